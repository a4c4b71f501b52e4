// The program's start-up (engine_start.h).
#include "kestrovan/engine_start.h"

#include <cstdlib>

#include "ai/ai.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/options.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"

int RunEngine(int argc, char **argv, AfterScriptHost afterScriptHost)
{
	// The handheld options come first, so that -stdlog catches every line.
	ParseHandheldOptions(argc, argv);
	// Registered first, so it runs last, after the video library's handlers.
	atexit(ReplaceWithMenuProgram);
	SetStartupDefaults();
	ParseStandardOptions(argc, argv);

	InitSyncRandom();
	InitScriptHost(RegisterModuleScripts);
	if (afterScriptHost) {
		afterScriptHost();
	}
	InitAiModule();
	LoadStartScript();

	InitAndRunMenus();
	return 0;
}
