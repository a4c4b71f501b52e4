// The program's entry point: options, script host, start script, menus
// (engine_start.h).
#include "kestrovan/engine_start.h"
#include "kestrovan/sanitizer_options.h"

KESTROVAN_SANITIZER_OPTIONS

int main(int argc, char **argv)
{
	return RunEngine(argc, argv);
}
