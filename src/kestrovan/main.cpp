// The program's entry point.
#include <cstdio>

#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"

int main(int argc, char **argv)
{
	for (int i = 1; i + 1 < argc; ++i) {
		if (std::string(argv[i]) == "-d") {
			KestrovanLibPath = argv[i + 1];
		}
	}
	InitSyncRandom();
	InitScriptHost();
	LoadStartScript();
	char buf[1024];
	ScriptRunFile(FindDataFile("scripts/guichan.lua", buf, sizeof(buf)));
	return 0;
}
