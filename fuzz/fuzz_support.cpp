// The fuzz targets' scratch files, input reader and screen.
#include "fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "support/test_support.h"
#include "video/video.h"

const std::string &FuzzDir()
{
	// Made on the first call and kept until the process ends, so later inputs write into the same
	// folder.
	static const std::string dir = MakeTempDir();
	return dir;
}

std::string WriteFuzzFile(const std::string &name, const uint8_t *data, size_t size)
{
	const std::string path = FuzzDir() + "/" + name;
	FILE *f = fopen(path.c_str(), "wb");
	// fwrite returns 0 for zero bytes, which would look like a failure, so an empty input skips it
	// and leaves an empty file. fclose is checked because buffered bytes may fail to reach the
	// disk only there.
	if (!f || (size && fwrite(data, size, 1, f) != 1) || fclose(f) != 0) {
		fprintf(stderr, "fuzz: cannot write %s\n", path.c_str());
		abort();
	}
	return path;
}

void FuzzOpenScreen()
{
	if (ScreenSurface) {
		return;
	}
	// The final 0 keeps a driver already named in the environment. SDL reads these variables when
	// it starts, so they are set before InitVideoSdl.
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	Video.Width = 320;
	Video.Height = 240;
	InitVideoSdl();
}

void FuzzUseDemoData(const char *gameName)
{
	// The links below have relative names, so the folder is changed first. symlink fails on an
	// existing name, so a second call in one process aborts.
	if (chdir(FuzzDir().c_str()) != 0) {
		abort();
	}
	for (const char *folder : {"scripts", "graphics", "sounds"}) {
		if (symlink((std::string(KESTROVAN_DATA_DIR) + "/" + folder).c_str(), folder) != 0) {
			abort();
		}
	}
	GameName = gameName;
	KestrovanLibPath = FuzzDir();
}

void FuzzStartGameHost()
{
	FuzzOpenScreen();
	FuzzUseDemoData("fuzz");
	InitScriptHost(RegisterModuleScripts);
	if (ScriptRunString("Load(\"scripts/sounds.lua\")") != 0) {
		abort();
	}
}

const char *const FuzzDemoDefinitions = R"(
DefineDefaultResourceNames("time", "gold", "wood", "stone")
DefineDefaultActions("stop", "mine", "chop", "quarry")
DefineDefaultIncomes(0, 100, 100, 100)
DefineDefaultResourceAmounts("gold", 30000, "wood", 400, "stone", 12000)
DefineRaceNames("race", {"name", "human", "display", "Human", "visible"},
  "race", {"name", "orc", "display", "Orc", "visible"})
Load("scripts/missiles.lua")
Load("scripts/spells.lua")
Load("scripts/constructions.lua")
Load("scripts/units.lua")
Load("scripts/upgrades.lua")
Load("scripts/ui.lua")
Load("scripts/ai/demo.lua")
function SinglePlayerTriggers() end
)";

double FuzzBytes::Double()
{
	// Read through Byte(), so an input that ends early is filled up with zero bytes.
	uint8_t bytes[8];
	for (uint8_t &b : bytes) {
		b = Byte();
	}
	double value;
	memcpy(&value, bytes, sizeof(value));
	return value;
}

std::string FuzzBytes::Text(size_t max)
{
	// The length byte is taken before Left() is asked, so n covers only what follows it. With max
	// 10, a byte of 25 gives 25 % 11 = 3.
	const size_t wanted = Byte() % (max + 1);
	const size_t n = std::min(Left(), wanted);
	std::string text(reinterpret_cast<const char *>(data_ + pos_), n);
	pos_ += n;
	return text;
}

std::string FuzzBytes::Rest()
{
	std::string text(reinterpret_cast<const char *>(data_ + pos_), Left());
	pos_ = size_;
	return text;
}
