// The players' script functions and the players section of saved games:
// written and read back to the same bytes, and what the loader and the
// functions refuse.

#include <gtest/gtest.h>

#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "kestrovan/selection.h"
#include "support/script_cases.h"
#include "support/test_support.h"
#include "unit/unit.h"

namespace {

// These tests run Lua chunks against the engine's global player tables and check the error text,
// the Lua result or the C++ fields afterwards. The fixture makes a person in slot 0 and computers
// in slots 1 and 2, then defines the resource and race names that the scripts refer to. The round
// trip writes the players section, clears the players, runs the text as a script and writes it
// again, so writer and loader check each other. The other tests feed single calls to the loader
// and the script functions. The tables outlast a test, so TearDown puts them back.
class PlayerScriptTest : public testing::Test
{
protected:
	void SetUp() override
	{
		L = EnsureScriptHost();
		CleanPlayers();
		for (int i = 0; i < 3; ++i) {
			CreatePlayer(i == 0 ? PlayerPerson : PlayerComputer);
		}
		// Race 0 is elf and race 1 is orc; resources 0 to 3 are time, gold, wood and oil. Saved
		// text names races and resources by these words, so they must be defined before any
		// Player() call that uses them.
		ASSERT_EQ("", RunScriptProtected(L, "DefineDefaultResourceNames('time', 'gold', 'wood', 'oil')"
		                                    "DefineRaceNames('race', {'name', 'elf', 'display', 'Elves',"
		                                    " 'visible'}, 'race', {'name', 'orc'})"));
	}
	void TearDown() override
	{
		CleanPlayers();
		CleanRaceNames();
		// CleanPlayers keeps the three limits, so they are reset by hand; otherwise the 20 set by
		// SetAllPlayersUnitLimit below would reach later tests.
		for (CPlayer &p : Players) {
			p.UnitLimit = p.BuildingLimit = p.TotalUnitLimit = UnitMax;
		}
		for (int i = 0; i < PlayerMax; ++i) {
			PlayerColorSetRGB[i].clear();
			PlayerColorSetPixels[i].clear();
		}
		NumPlayerColors = PlayerColorStart = 0;
		MaxSelectable = UnitMax;
	}
	std::string Save() { return WrittenText(SavePlayers); }

	lua_State *L = nullptr;
};

TEST_F(PlayerScriptTest, TheSectionReadsBackToTheSameBytes)
{
	CPlayer &p = Players[1];
	// Quotes and a newline in the name: unless the writer escapes them, the saved section is no
	// valid script.
	p.SetName("the \"red\"\nplayer");
	p.Race = 1;
	p.AiName = "ai-passive";
	// Each mask is written as 16 characters, bit 0 first. 0x5 has bits 0 and 2 set and gives X_X
	// followed by underscores; 0x8000 below is bit 15 and puts the only X at the end.
	p.Enemy = 0x5;
	p.Allied = 0;
	p.SharedVision = 0x8000;
	p.StartX = 7;
	p.StartY = 9;
	p.Resources[1] = 500;
	p.Resources[3] = 12;
	p.Revenue[2] = -60;
	p.TotalResources[6] = 4;
	p.Score = 33;
	p.UnitLimit = 40;
	p.UpgradeTimers[255] = 8;
	p.TotalKills = 7;
	p.TotalRazings = 3;
	// With five, six and five bits a channel, 248, 4 and 8 become 31, 1 and 1, so the pixel can
	// hold this colour without rounding.
	p.Color = ScreenPixelOf(SDL_Color{248, 4, 8, 0});
	ThisPlayer = &Players[0];

	const std::string first = Save();
	EXPECT_NE(std::string::npos,
	          first.find("Player(1,\n  \"name\", \"the \\\"red\\\"\\nplayer\",\n  \"type\", \"computer\","
	                     " \"race\", \"orc\", \"ai-name\", \"ai-passive\",\n  \"team\", 1,"
	                     " \"enemy\", \"X_X_____________\", \"allied\", \"________________\","
	                     " \"shared-vision\", \"_______________X\",\n  \"start\", {7, 9},\n"
	                     "  \"resources\", {\"time\", 0, \"gold\", 500, \"wood\", 0,\n \"oil\", 12,},\n"))
		<< first;
	// These amounts are listed by position, not by resource name, so every slot is written; index
	// 6 is the seventh and last value.
	EXPECT_NE(std::string::npos, first.find("\"total-resources\", {0, 0, 0, 0, 0, 0, 4,},"));
	// The colour as the screen shows it: an open screen's format may give
	// the five-bit red back as 255.
	Uint8 r = 248, g = 4, b = 8;
	if (const SDL_Surface *screen = SDL_GetVideoSurface()) {
		SDL_GetRGB(p.Color, screen->format, &r, &g, &b);
	}
	EXPECT_NE(std::string::npos, first.find("\"color\", { " + std::to_string(r) + ", " +
	                                        std::to_string(g) + ", " + std::to_string(b) + " },"))
		<< first;
	// The 8 from UpgradeTimers[255] is the last timer, and it closes the record just before the
	// next player's begins.
	EXPECT_NE(std::string::npos, first.find(" 0, 8,})\n\nPlayer(2,"));
	EXPECT_NE(std::string::npos, first.find("SetThisPlayer(0)\n\n"));

	// With the players cleared, the values checked below can come only from the script text. The
	// race and resource names stay, as the text needs them.
	CleanPlayers();
	ASSERT_EQ("", RunScriptProtected(L, first));
	EXPECT_EQ(3, NumPlayers);
	EXPECT_EQ(&Players[0], ThisPlayer);
	EXPECT_EQ(first, Save());
	// Read back by value: a field left out of the section would leave both
	// texts alike.
	EXPECT_EQ(7, Players[1].TotalKills);
	EXPECT_EQ(3, Players[1].TotalRazings);
	EXPECT_EQ(33, Players[1].Score);
	EXPECT_EQ(40, Players[1].UnitLimit);
	EXPECT_EQ(8, Players[1].UpgradeTimers[255]);
}

// Races defined again, fewer of them, while a player has a later one: the
// stale name would make the saved game unreadable.
TEST_F(PlayerScriptTest, ARaceNoLongerDefinedSavesAsTheFirst)
{
	Players[1].Race = 1;
	ASSERT_EQ("", RunScriptProtected(L, "DefineRaceNames('race', {'name', 'elf'})"));
	const std::string text = Save();
	EXPECT_NE(std::string::npos, text.find("Player(1,\n  \"name\", \"Computer\",\n"
	                                       "  \"type\", \"computer\", \"race\", \"\","))
		<< text;
	CleanPlayers();
	ASSERT_EQ("", RunScriptProtected(L, text));
	// Race 1 is gone, so the player comes back with race 0, the only one still defined.
	EXPECT_EQ(0, Players[1].Race);
}

TEST_F(PlayerScriptTest, ThePlayerLoader)
{
	// Bits beyond a short text keep their values.
	Players[4].Enemy = 0xFFF0;
	// 'X_X' sets bits 0 and 2, which turns 0xFFF0 into 0xFFF5. In '-x ' the small x counts too and
	// sets bit 1, giving 0x2. 'ai-enabled' takes no value, so the word after it is read as the
	// next tag.
	ASSERT_EQ("", RunScriptProtected(L, "Player(4, 'enemy', 'X_X', 'allied', '-x ', 'ai-enabled',"
	                                    " 'race', '', 'demand', 3)"));
	EXPECT_EQ(0xFFF5u, Players[4].Enemy);
	EXPECT_EQ(0x2u, Players[4].Allied);
	// Loading slot 4 raises the count from 3 to 5, one more than the highest slot used, although
	// slot 3 was never made.
	EXPECT_EQ(5, NumPlayers);
	EXPECT_EQ(4, Players[4].Index);
	EXPECT_EQ(1, Players[4].AiEnabled);
	EXPECT_EQ(0, Players[4].Race);
	const ScriptCase cases[] = {
		{"Player(16, 'name', 'x')", "bad player number: 16"},
		{"Player(1, 'type', 'alien')", "Unsupported tag: alien"},
		{"Player(1, 'race', 'dwarf')", "Unsupported race: dwarf"},
		{"Player(1, 'resources', {'coal', 5})", "Unsupported tag: coal"},
		{"Player(1, 'total-resources', {1, 2})", "Wrong number of total-resources: 2"},
		{"Player(1, 'timers', {1, 2, 3})", "Wrong upgrade timer length: 3"},
		{"Player(1, 'start', {1})", "incorrect argument"},
		{"Player(1, 'colour', {1, 2, 3})", "Unsupported tag: colour"},
		{"Player(1, 'name')", "incorrect argument"},
	};
	RunScriptCases(cases);

	// A record the units have joined is not made again under them: its
	// table of units would lose them.
	CUnit unit;
	// The link is made by hand in both directions: the table entry points to the unit, and the
	// unit's PlayerSlot points back to that entry.
	Players[1].Units[0] = &unit;
	unit.PlayerSlot = &Players[1].Units[0];
	Players[1].TotalNumUnits = 1;
	EXPECT_NE(std::string::npos, RunScriptProtected(L, "Player(1, 'name', 'x')").find("incorrect argument"));
	EXPECT_EQ(&unit, Players[1].Units[0]);
	EXPECT_EQ(1, Players[1].TotalNumUnits);
	// The unit is a local variable, so the player must count no units when TearDown clears the
	// records.
	Players[1].TotalNumUnits = 0;
}

TEST_F(PlayerScriptTest, TheScriptFunctions)
{
	ThisPlayer = &Players[0];
	// The cases share the global tables, so their order matters. One moves the local player to 2
	// and the next moves it back to 0; Diplomacy and SharedVision name no acting player and work
	// for the local one, which must be 0 by then. Seven colours from index 250 would end at 256,
	// past the last palette entry, 255.
	const ScriptCase cases[] = {
		{"result = GetThisPlayer()", "0"},
		{"result = SetThisPlayer(2)", "2"},
		{"SetThisPlayer(0) result = GetPlayerData(1, 'RaceName')", "elf"},
		{"SetPlayerData(1, 'RaceName', 'orc') result = GetPlayerData(1, 'RaceName')", "orc"},
		{"SetPlayerData(1, 'RaceName', 'dwarf')", "invalid race name 'dwarf'"},
		{"SetPlayerData(2, 'Resources', 'oil', 7) result = GetPlayerData(2, 'Resources', 'oil')", "7"},
		{"SetPlayerData(2, 'Resources', 'coal', 7)", "Invalid resource \"coal\""},
		{"SetPlayerData(2, 'Score', 9) result = GetPlayerData(2, 'Score')", "9"},
		{"SetPlayerData(2, 'Supply', 9)", "Invalid field: Supply"},
		{"result = GetPlayerData(2, 'Wealth')", "Invalid field: Wealth"},
		{"result = GetPlayerData(17, 'Name')", "bad player number: 17"},
		{"result = GetPlayerData(0, 'AiEnabled')", "false"},
		{"result = SetAllPlayersUnitLimit(20)", "20"},
		{"result = GetPlayerData(15, 'UnitLimit')", "20"},
		{"SetDiplomacy(0, 'allied', 1) SetDiplomacy(0, 'friend', 1)"
		 " result = Players[0]:IsAllied(Players[1])",
		 "true"},
		{"Diplomacy('enemy', 2) result = Players[0]:IsEnemy(Players[2])", "true"},
		{"SetDiplomacy(0, 'allied', 16)", "bad player number: 16"},
		{"SharedVision(true, 1) result = Players[0]:IsSharedVision(Players[1])", "true"},
		{"result = SetMaxSelectable(18)", "18"},
		{"SetMaxSelectable(0)", "incorrect argument"},
		{"SetAiType(1)", "incorrect argument"},
		{"SetAiType(1, 'ai-land', 'ignored') result = 1", "1"},
		{"ChangeUnitsOwner({0, 0}, {1}, 0, 1)", "incorrect argument"},
		{"ChangeUnitsOwner({0, 0}, {1, 1}, 0, 16)", "bad player number: 16"},
		{"DefineRaceNames('people', {})", "Unsupported tag: people"},
		{"DefineRaceNames('race', 'elf')", "incorrect argument"},
		{"DefineRaceNames('race', {'name', 'elf', 'size', 3})", "Unsupported tag: size"},
		{"DefinePlayerColorIndex(250, 7)", "incorrect argument"},
		{"DefinePlayerColorIndex(208, 2) DefinePlayerColors({'red', {{255, 0, 0}}})",
		 "You should use 2 colors (See DefinePlayerColorIndex())"},
		{"DefinePlayerColorIndex(208, 1) DefinePlayerColors({'red', {{255, 0, 0, 1}}})",
		 "incorrect argument"},
		{"DefinePlayerColorIndex(208, 1) DefinePlayerColors({'red', {{255, 0, 0}}, 'blue', {{0, 0, 255}}})"
		 " NewColors() result = 1",
		 "1"},
	};
	RunScriptCases(cases);
	// The third argument of SetAiType was accepted but did not end up in the name.
	EXPECT_EQ("ai-land", Players[1].AiName);
	EXPECT_EQ("blue", PlayerColorSetNames[1]);
	EXPECT_EQ(255, PlayerColorSetRGB[1][0].b);
	// NewColors has handed the sets to the players: set 1, blue, holds one colour, so player 1's
	// table has one entry.
	EXPECT_EQ(1u, Players[1].ColorTable.size());
	// Nine races, or seventeen colour sets, are more than the tables hold.
	std::string races = "DefineRaceNames(";
	std::string sets = "DefinePlayerColors({";
	for (int i = 0; i < 17; ++i) {
		races += std::string(i ? ", " : "") + "'race', {'name', 'r" + std::to_string(i) + "'}";
		sets += std::string(i ? ", " : "") + "'s" + std::to_string(i) + "', {{1, 2, 3}}";
	}
	EXPECT_NE(std::string::npos, RunScriptProtected(L, races + ")").find("At most 8 races"));
	// The last case left one colour per set as the rule, and each set here has exactly one. So it
	// is the number of sets, 17 for 16 players, that is refused.
	EXPECT_NE(std::string::npos, RunScriptProtected(L, sets + "})").find("incorrect argument"));
}

} // namespace
