// The demo map drawn headless in the game's viewport matches a stored
// picture of our own (tests/map/fixtures/demo_map.png). Setting
// KESTROVAN_UPDATE_PICTURES=1 writes the stored picture anew.
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "support/test_support.h"
#include "video/video_support.h"
#include "video/font.h"
#include "video/png.h"

namespace {

std::string ShotFile;

// Called by the test's trigger while the game runs: the screen as the last
// frame left it.
int TestSaveScreen(lua_State *)
{
	SaveScreenshotPNG(ShotFile.c_str());
	return 0;
}

std::string MagickRGB(const std::string &file)
{
	std::string out;
	FILE *p = popen(("convert '" + file + "' -depth 8 rgb:-").c_str(), "r");
	char buf[4096];
	size_t n;
	while (p && (n = fread(buf, 1, sizeof(buf), p)) > 0) {
		out.append(buf, n);
	}
	if (p) {
		pclose(p);
	}
	return out;
}

} // namespace

TEST(DemoMapPicture, TheViewportShowsTheStoredPicture)
{
	EnsureScreen(); // with the named colours
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	ShotFile = MakeTempDir() + "/demo.png";
	lua_State *l = EnsureScriptHost();
	lua_register(l, "TestSaveScreen", TestSaveScreen);
	ASSERT_EQ("", RunScriptProtected(l, R"(
	  Load("scripts/kestrovan.lua")
	  function SinglePlayerTriggers()
	    local frames = 0
	    AddTrigger(function() frames = frames + 1 return frames == 20 end,
	      function() TestSaveScreen() StopGame(GameVictory) end)
	  end)"));
	LoadFonts(); // as the start-up does after the start script
	StartMap("maps/demo.kvp");

	const std::string stored = KESTROVAN_SOURCE_DIR "/tests/map/fixtures/demo_map.png";
	if (getenv("KESTROVAN_UPDATE_PICTURES")) {
		ASSERT_EQ(0, std::system(("cp '" + ShotFile + "' '" + stored + "'").c_str()));
	}
	const std::string shot = MagickRGB(ShotFile), expected = MagickRGB(stored);
	ASSERT_EQ(320u * 240 * 3, shot.size());
	EXPECT_TRUE(shot == expected) << "the drawn demo map differs from " << stored;
	KestrovanLibPath = savedLib;
	CleanPlayers();
}
