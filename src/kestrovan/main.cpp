// The program's entry point: options, script host, start script, menus.
#include <cstdlib>

#include "ai/ai.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/options.h"
#include "kestrovan/sanitizer_options.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"

KESTROVAN_SANITIZER_OPTIONS

int main(int argc, char **argv)
{
	// The handheld options come first, so that -stdlog catches every line.
	ParseHandheldOptions(argc, argv);
	// Registered first, so it runs last, after the video library's handlers.
	atexit(ReplaceWithMenuProgram);
	SetStartupDefaults();
	ParseStandardOptions(argc, argv);

	InitSyncRandom();
	InitScriptHost(RegisterModuleScripts);
	InitAiModule();
	LoadStartScript();

	InitAndRunMenus();
	return 0;
}
