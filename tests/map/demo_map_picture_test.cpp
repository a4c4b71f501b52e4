// The demo game drawn headless matches stored pictures of our own: the map
// as the main command shows it (tests/map/fixtures/demo_map.png, which the
// test under a real X server looks for too), the same scene with units of
// both players selected, and the demo font in every colour set.
// KESTROVAN_UPDATE_PICTURES=1 writes them anew.
#include <algorithm>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/savegame.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "network/commands.h"
#include "orders/commands.h"
#include "support/test_pictures.h"
#include "support/test_screen.h"
#include "support/test_support.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/font.h"
#include "video/video_support.h"

namespace {

std::string StoredPicture;
std::string Difference;
bool SelectFirst = false;
int ShotFrame = 20;

// Selects what the local player has of workers and fighters, puts them in
// group 1, lets player 1 team-select its own fighter, has the second worker
// begin a barracks below the paths' cross and shows the orders.
void SelectBothSides()
{
	CUnit *enemyFighter = nullptr;
	CUnit *builder = nullptr;
	for (int i = 0; i < NumUnits; ++i) {
		CUnit &unit = *Units[i];
		const std::string &ident = unit.Type->Ident;
		if (unit.Player == ThisPlayer && (ident == "unit-worker" || ident == "unit-fighter")) {
			AddUnitToSelection(unit);
			if (ident == "unit-worker") {
				builder = &unit;
			}
		} else if (unit.Player->Index == 1 && ident == "unit-fighter") {
			enemyFighter = &unit;
		}
	}
	// Marked as in group 1 (the demo's types are not selectable by
	// rectangle, so the group functions would take only one of them).
	for (int i = 0; i < NumSelected; ++i) {
		Selected[i]->GroupId |= 1 << 1;
	}
	if (enemyFighter) {
		ChangeTeamSelection(1, &enemyFighter, 0, 1);
	}
	if (builder) {
		CommandBuild(*builder, 5, 6, *UnitTypeByIdent("unit-barracks"), 1);
	}
	Preference.ShowOrders = -1;
}

// Called by the test's triggers while the game runs.
int TestSelect(lua_State *)
{
	if (SelectFirst) {
		SelectBothSides();
	}
	return 0;
}

int TestShotFrame(lua_State *l)
{
	lua_pushnumber(l, ShotFrame);
	return 1;
}

int TestCompareScreen(lua_State *)
{
	Difference = CompareScreenWithPicture(StoredPicture);
	return 0;
}

std::string PlayDemoAndCompare(const std::string &stored, bool select, int frame)
{
	EnsureScreen(); // with the named colours
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	StoredPicture = stored;
	SelectFirst = select;
	ShotFrame = frame;
	Difference = "the game never got to the frame of the picture";
	lua_State *l = EnsureScriptHost();
	lua_register(l, "TestSelect", TestSelect);
	lua_register(l, "TestCompareScreen", TestCompareScreen);
	lua_register(l, "TestShotFrame", TestShotFrame);
	EXPECT_EQ("", RunScriptProtected(l, R"(
	  Load("scripts/kestrovan.lua")
	  function SinglePlayerTriggers()
	    local frames = 0
	    AddTrigger(function() return frames == 1 end, function() TestSelect() end)
	    AddTrigger(function() frames = frames + 1 return frames == TestShotFrame() end,
	      function() TestCompareScreen() StopGame(GameVictory) end)
	  end)"));
	LoadFonts(); // as the start-up does after the start script
	StartMap("maps/demo.kvp");
	ClearSelection();
	Preference.ShowOrders = 0;
	KestrovanLibPath = savedLib;
	CleanPlayers();
	return Difference;
}

} // namespace

TEST(DemoMapPicture, TheViewportShowsTheStoredPicture)
{
	EXPECT_EQ("", PlayDemoAndCompare("tests/map/fixtures/demo_map.png", false, 20));
}

TEST(DemoMapPicture, SelectedUnitsOfBothSidesShowTheirMarks)
{
	// Green corners and the group number 1 on the local player's workers
	// and fighter, red ones on the enemy fighter its owner selected, the
	// selected units' order lines, a barracks going up and the fighters'
	// damage numbers.
	EXPECT_EQ("", PlayDemoAndCompare("tests/map/fixtures/demo_selection.png", true, 90));
}

TEST(DemoMapPicture, TheDemoFontInEveryColourSet)
{
	EnsureScreen();
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	lua_State *l = EnsureScriptHost();
	ASSERT_EQ("", RunScriptProtected(l, R"(Load("scripts/kestrovan.lua"))"));
	LoadFonts();
	KestrovanLibPath = savedLib;
	ASSERT_TRUE(GameFont);
	ASSERT_EQ(96, GameFont->NumGlyphs());
	// Every character is drawn within the width it is measured at: its
	// last inked column (the black shadow's, on grey) is the last one
	// measured.
	const Uint16 grey = 0x8410;
	for (int c = 33; c < 128; ++c) {
		FillTestScreen(grey);
		const std::string text(1, char(c));
		const int w = DrawText(0, 0, GameFont, c == '~' ? "~~" : text);
		int last = -1;
		for (const auto &[x, y, pixel] : PixelsNotEqual(grey)) {
			last = std::max(last, x);
		}
		EXPECT_EQ(GameFont->CharWidth[c - 32], last + 1) << "character " << c;
		EXPECT_EQ(last + 2, w) << "character " << c;
	}
	// The 96 characters in every colour set, three lines each, and a
	// negative number in reverse text.
	FillTestScreen(grey);
	int y = 0;
	for (const CFontColor *set : AllFontColors) {
		for (int line = 0; line < 3; ++line) {
			std::string text = "~" + set->Ident + "~";
			for (int c = 32 + 32 * line; c < 64 + 32 * line; ++c) {
				text += c == '~' ? std::string("~~") : std::string(1, char(c));
			}
			DrawText(2, y, GameFont, text);
			y += 9;
		}
	}
	DrawReverseNumber(2, y, GameFont, -1234567);
	EXPECT_EQ("", CompareScreenWithPicture("tests/map/fixtures/demo_font.png"));
	CleanFonts();
}

// The progress line shows what a loading game loads; when the saved game
// has loaded, its last line has left the screen with the loading.
TEST(DemoMapPicture, TheLoadingLinesLeaveWhenTheSavedGameHasLoaded)
{
	EnsureScreen();
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	// The saved game goes into ./home of a folder of the test's own.
	char cwd[4096];
	ASSERT_NE(nullptr, getcwd(cwd, sizeof(cwd)));
	ASSERT_EQ(0, chdir(MakeTempDir().c_str()));
	lua_State *l = EnsureScriptHost();
	ASSERT_EQ("", RunScriptProtected(l, R"(
	  Load("scripts/kestrovan.lua")
	  function SinglePlayerTriggers()
	    AddTrigger(function() return GameCycle() >= 5 end,
	      function() SaveGame("strip.sav") StopGame(GameVictory) end)
	  end)"));
	LoadFonts();
	StartMap("maps/demo.kvp");
	FillTestScreen(0);
	// As StartSavedGame loads it, without the game loop that follows.
	const bool logOff = CommandLogOff;
	SaveGameLoading = 1;
	CleanPlayers();
	ASSERT_EQ(0, LoadGame(SaveDirectory() + "strip.sav.gz"));
	CommandLogOff = logOff;
	int inked = 0;
	for (const auto &[x, y, pixel] : PixelsNotEqual(0)) {
		inked += y >= Video.Height - 8;
	}
	EXPECT_EQ(0, inked);
	SaveGameLoading = 0;
	EndGameCleanup();
	RunScriptProtected(l, "SinglePlayerTriggers = nil");
	ASSERT_EQ(0, chdir(cwd));
	KestrovanLibPath = savedLib;
	CleanPlayers();
}
