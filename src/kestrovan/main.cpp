// The program's entry point.
#include <cstdio>

#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"
#include "sound/sound_server.h"
#include "video/video.h"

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
	InitVideo();
	InitSoundServer(); // without a device the engine runs silent
	SetClipping(0, 0, Video.Width - 1, Video.Height - 1);
	Video.ClearScreen();
	InvalidateScreen();
	FlushScreen();
	char buf[1024];
	ScriptRunFile(FindDataFile("scripts/guichan.lua", buf, sizeof(buf)));
	return 0;
}
