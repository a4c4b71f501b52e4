// The demo game drawn headless matches stored pictures of our own: the map
// as the main command shows it (tests/map/fixtures/demo_map.png, which the
// test under a real X server looks for too), and the same scene with units
// of both players selected. KESTROVAN_UPDATE_PICTURES=1 writes them anew.
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "support/test_pictures.h"
#include "support/test_support.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/font.h"
#include "video/video_support.h"

namespace {

std::string StoredPicture;
std::string Difference;
bool SelectFirst = false;

// Selects what the local player has of workers and fighters, puts them in
// group 1, and lets player 1 team-select its own fighter.
void SelectBothSides()
{
	CUnit *enemyFighter = nullptr;
	for (int i = 0; i < NumUnits; ++i) {
		CUnit &unit = *Units[i];
		const std::string &ident = unit.Type->Ident;
		if (unit.Player == ThisPlayer && (ident == "unit-worker" || ident == "unit-fighter")) {
			AddUnitToSelection(unit);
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
}

// Called by the test's triggers while the game runs.
int TestSelect(lua_State *)
{
	if (SelectFirst) {
		SelectBothSides();
	}
	return 0;
}

int TestCompareScreen(lua_State *)
{
	Difference = CompareScreenWithPicture(StoredPicture);
	return 0;
}

std::string PlayDemoAndCompare(const std::string &stored, bool select)
{
	EnsureScreen(); // with the named colours
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	StoredPicture = stored;
	SelectFirst = select;
	Difference = "the game never got to its 20th frame";
	lua_State *l = EnsureScriptHost();
	lua_register(l, "TestSelect", TestSelect);
	lua_register(l, "TestCompareScreen", TestCompareScreen);
	EXPECT_EQ("", RunScriptProtected(l, R"(
	  Load("scripts/kestrovan.lua")
	  function SinglePlayerTriggers()
	    local frames = 0
	    AddTrigger(function() return frames == 1 end, function() TestSelect() end)
	    AddTrigger(function() frames = frames + 1 return frames == 20 end,
	      function() TestCompareScreen() StopGame(GameVictory) end)
	  end)"));
	LoadFonts(); // as the start-up does after the start script
	StartMap("maps/demo.kvp");
	ClearSelection();
	KestrovanLibPath = savedLib;
	CleanPlayers();
	return Difference;
}

} // namespace

TEST(DemoMapPicture, TheViewportShowsTheStoredPicture)
{
	EXPECT_EQ("", PlayDemoAndCompare("tests/map/fixtures/demo_map.png", false));
}

TEST(DemoMapPicture, SelectedUnitsOfBothSidesShowTheirMarks)
{
	// Green corners and the group number 1 on the local player's workers
	// and fighter, red ones on the enemy fighter its owner selected.
	EXPECT_EQ("", PlayDemoAndCompare("tests/map/fixtures/demo_selection.png", true));
}
