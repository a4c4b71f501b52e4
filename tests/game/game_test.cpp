// Game creation and clean-up: the fixed module orders, the diplomacy set-ups
// of the game types, and the player presets.
#include <gtest/gtest.h>

#include "ai/ai.h"
#include "game/game.h"
#include "game/module_orders.h"
#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "support/test_support.h"

namespace {

using Names = std::vector<std::string>;

// Checks the order in which game creation, saving and clean-up call their modules, and what
// creation makes of players and settings. GameHookTrace points to a list that collects hook names
// while it is set; the order tests compare that list whole, so a missing, extra or swapped hook
// fails. The creation tests fill Map.Info, GameSettings or Players, run CreateGame or
// ApplyGameType, and read the players back. All of this is global state, so tests clean or reset
// what they depend on before they run.
Names Trace(void (*run)())
{
	Names trace;
	GameHookTrace = &trace;
	run();
	// The list is local, so the pointer must be cleared before returning or a later hook would
	// write to a dead object.
	GameHookTrace = nullptr;
	return trace;
}

void PrepareScriptHost()
{
	// The empty function replaces one that another test may have left, so no triggers are added. A
	// failed ASSERT leaves just this helper, not the test that called it.
	ASSERT_EQ(RunScriptProtected(EnsureScriptHost(), "function SinglePlayerTriggers() end"), "");
}

TEST(GameOrders, EveryModuleHookRunsInItsFixedOrder)
{
	PrepareScriptHost();
	// The rows run from top to bottom on the same globals, so each one starts from the state the
	// row before it left.
	const struct {
		const char *what;
		void (*run)();
		Names expected;
	} orders[] = {
		{"RegisterModuleScripts", RegisterModuleScripts,
		 {"RegisterCommandsScript", "IconScriptRegister", "MissileScriptRegister",
		  "PlayerScriptRegister", "RegisterTilesetScript", "RegisterMapScript",
		  "RegisterPathfinderScript", "RegisterOrderScript", "RegisterConstructionScript",
		  "DecorationScriptRegister", "UnitTypeScriptRegister", "UpgradeScriptRegister",
		  "DependencyScriptRegister", "SelectionScriptRegister", "GroupScriptRegister",
		  "UnitScriptRegister", "RegisterSoundScript", "UserInterfaceScriptRegister",
		  "AiScriptRegister", "RegisterTriggerScriptFunctions", "SpellScriptRegister",
		  "EditorScriptRegister"}},
		{"CreateGame",
		 [] {
			 // This direct call adds no name to the expected list, although CleanGame's list
			 // contains "CleanPlayers": names are recorded when an order runs its hooks, not by
			 // the functions themselves.
			 CleanPlayers();
			 // A null path means no map file is read and Map is used as it stands.
			 CreateGame(nullptr, &Map);
		 },
		 {"SetPlayersPalette", "InitIcons", "LoadIcons", "LoadCursors", "UnitUnderCursor",
		  "ResolveMissileTypeLinks", "LoadMissileSprites", "InitConstructions",
		  "LoadConstructions", "LoadUnitTypes", "LoadDecorations", "InitSelectionLists",
		  "InitUserInterface", "CUserInterface::Load", "CMinimap::Create", "InitFogOfWar",
		  "CMap::ResetSeenTiles", "LoadUnitSounds", "MapUnitTypeSounds", "InitGameSounds",
		  "NullSpellInit", "InitUnitGroups", "NullPlayerHook", "InitPlayersAi", "UnitTypeHook",
		  "InitDependencies", "InitButtons", "StartTriggers", "SetDefaultTextColors",
		  "CViewport::Center", "InitAStarTables"}},
		{"InitModules", InitModules,
		 {"InitIcons", "InitCursors", "InitUserInterface", "InitPlayers",
		  "ResolveMissileTypeLinks", "NullMissileInit", "InitConstructions", "InitUnitTypes",
		  "UnitHook", "InitSelectionLists", "InitUnitGroups", "NullSpellInit", "UnitTypeHook",
		  "InitDependencies", "InitButtons", "StartTriggers", "InitAiModule", "InitFogOfWar"}},
		{"LoadModules", LoadModules,
		 {"LoadFonts", "LoadIcons", "LoadCursors", "CUserInterface::Load", "LoadMissileSprites",
		  "LoadConstructions", "LoadDecorations", "LoadUnitTypes", "InitAStarTables",
		  "LoadUnitSounds", "MapUnitTypeSounds", "InitGameSounds", "SetPlayersPalette",
		  "CMinimap::Create", "SetDefaultTextColors"}},
		{"EndGameCleanup", EndGameCleanup,
		 {"CloseCommandLog", "CleanMessages", "ResetTriggers", "CleanUnits", "FreePlayersAi",
		  "CleanSelectionLists", "CleanUnitGroups", "FreeAllMissiles", "CleanTileset",
		  "CMap::Clean", "CleanReplayLog", "FreeVisionTable", "FreeAStarTables"}},
		{"CleanGame", CleanGame,
		 {"CloseCommandLog", "CleanMessages", "CleanIcons", "CleanCursors",
		  "CleanUserInterface", "CleanFonts", "ResetTriggers", "CleanAi", "CleanPlayers",
		  "CleanRaceNames", "CleanConstructions", "CleanDecorations", "CleanUnitTypes",
		  "CleanUnits", "CleanSelectionLists", "CleanUnitGroups", "CleanUpgrades",
		  "CleanDependencies", "CleanButtons", "CleanMissileTypes", "FreeAllMissiles",
		  "CleanTileset", "CMap::Clean", "FreeFogOfWar", "CleanReplayLog", "CleanSpellTypes",
		  "FreeVisionTable", "FreeAStarTables", "InitDefinedVariables"}},
	};
	for (const auto &order : orders) {
		EXPECT_EQ(Trace(order.run), order.expected) << order.what;
	}
}

TEST(GameOrders, SavedGamesWriteTheModulesSectionsInTheirOrder)
{
	PrepareScriptHost();
	const std::string path = MakeTempDir() + "/sections.lua";
	CFileStream file;
	ASSERT_EQ(0, file.Open(path.c_str(), CL_OPEN_WRITE));
	Names sections;
	// SaveModuleSections takes the file as an argument, which Trace's plain function pointer
	// cannot pass, so the trace is set and cleared by hand.
	GameHookTrace = &sections;
	SaveModuleSections(file);
	GameHookTrace = nullptr;
	file.Close();
	EXPECT_EQ(Names({"SaveScriptSettings", "SaveUnitTypes", "SaveUpgrades", "SavePlayers", "CMap::Save",
	                 "SaveUnits", "SaveViewports", "SaveAi", "SaveSelectionState", "SaveUnitGroups",
	                 "SaveMissiles", "WriteTriggerState", "SaveCommandLog"}),
	          sections);
}

TEST(GameOrders, CreateGameAfterASavedGameOnlyClearsTheFlag)
{
	PrepareScriptHost();
	SaveGameLoading = 1;
	// A full creation resets the result to GameNoResult, as the next test shows. Finding the
	// victory still there proves that CreateGame returned early.
	GameResult = GameVictory;
	EXPECT_TRUE(Trace([] { CreateGame(nullptr, &Map); }).empty());
	EXPECT_EQ(SaveGameLoading, 0);
	EXPECT_EQ(GameResult, GameVictory);
}

TEST(GameCreation, PresetTypesOverrideTheMapsTypes)
{
	PrepareScriptHost();
	Map.Clean();
	for (int i = 0; i < PlayerMax; ++i) {
		Map.Info.PlayerType[i] = PlayerNobody;
	}
	Map.Info.PlayerType[0] = PlayerPerson;
	Map.Info.PlayerType[1] = PlayerComputer;
	// Clears presets left by other tests before two are set below.
	InitGameSettings();
	GameSettings.Presets[1].Type = PlayerPerson; // a second person plays as a computer
	GameSettings.Presets[2].Type = PlayerComputer;
	// A stale result, there to show that creation resets it.
	GameResult = GameDefeat;
	CleanPlayers();
	// The computer players need an AI type to run.
	ASSERT_EQ(RunScriptProtected(EnsureScriptHost(),
	                             "DefineAi('ai-passive', '*', 'ai-passive', function() end)"), "");
	CreateGame(nullptr, &Map);
	EXPECT_EQ(Players[0].Type, PlayerPerson);
	EXPECT_EQ(Players[1].Type, PlayerComputer);
	EXPECT_EQ(Players[2].Type, PlayerComputer);
	// Slot 3 has neither a preset nor a map type, so it stays nobody.
	EXPECT_EQ(Players[3].Type, PlayerNobody);
	EXPECT_EQ(ThisPlayer, &Players[0]);
	EXPECT_EQ(GameResult, GameNoResult);
	// The presets would otherwise carry over into the next game created.
	InitGameSettings();
	EndGameCleanup();
	// EndGameCleanup's order frees the players' AI but does not include CleanAi, so the type
	// defined above is removed here.
	CleanAi();
}

TEST(GameCreation, InitGameSettingsKeepsFogAndReveal)
{
	// The five fields get values that differ from the defaults, so that kept and reset ones can be
	// told apart: the team goes from 3 back to -1, the fog flag stays true.
	GameSettings.NoFogOfWar = true;
	GameSettings.RevealMap = 1;
	GameSettings.NetGameType = 2;
	GameSettings.Presets[7].Team = 3;
	GameSettings.MapRichness = 4;
	InitGameSettings();
	EXPECT_TRUE(GameSettings.NoFogOfWar);
	EXPECT_EQ(GameSettings.RevealMap, 1);
	EXPECT_EQ(GameSettings.NetGameType, 1);
	EXPECT_EQ(GameSettings.Presets[7].Team, -1);
	EXPECT_EQ(GameSettings.MapRichness, -1);
	// InitGameSettings would keep the fog and reveal values, so a fresh object is assigned to
	// clear them too.
	GameSettings = Settings();
}

// Players of the given types, starting on the given rows; everything else
// neutral-free: no relations at all.
void SetPlayers(const std::vector<int> &types, const std::vector<int> &rows)
{
	CleanPlayers();
	for (int i = 0; i < PlayerMax; ++i) {
		Players[i].Index = i;
		// Slots beyond the end of types become nobody, and those beyond rows start at 0, so a case
		// may leave its rows empty.
		Players[i].Type = i < static_cast<int>(types.size()) ? types[i] : PlayerNobody;
		Players[i].StartY = i < static_cast<int>(rows.size()) ? rows[i] : 0;
		// The column equals the row, so on the square map below a split by either coordinate gives
		// the same sides.
		Players[i].StartX = Players[i].StartY;
	}
}

TEST(GameCreation, GameTypesSetTheDiplomacy)
{
	CMap map;
	// Half of 64 is 32, the border that the rows in the table lie around.
	map.Info.MapWidth = 64;
	map.Info.MapHeight = 64;
	const int P = PlayerPerson, C = PlayerComputer, N = PlayerNobody;
	// Relation letters of player i towards players 0-4: a allied and sharing,
	// e enemy, - nothing.
	const struct {
		int type;
		std::vector<int> types;
		std::vector<int> rows;
		// In the type 2 case player 0 starts on row 0 and reads "-aeea": allied with players 1 and
		// 4 on rows 32 and 10, enemy of players 2 and 3 on rows 33 and 63. Relations may be
		// one-sided: under type 4 player 0 is an enemy of the empty slot 4, whose own row is
		// "-----".
		std::vector<std::string> relations; // players 0-4, towards 0-4
	} cases[] = {
		{1, {P, C, C, N, N}, {}, {"-eeee", "e-eee", "ee-ee", "eee-e", "eeee-"}},
		// Rows up to 32 are one side, 33 and more the other.
		{2, {P, C, C, C, C}, {0, 32, 33, 63, 10}, {"-aeea", "a-eea", "ee-ae", "eea-e", "aaee-"}},
		{3, {P, C, C, C, C}, {0, 32, 33, 63, 10}, {"-aeea", "a-eea", "ee-ae", "eea-e", "aaee-"}},
		// Persons with persons, computers with computers; nobody is left alone.
		{4, {P, P, C, C, N}, {}, {"-aeee", "a-eee", "ee-ae", "eea-e", "-----"}},
		{-1, {P, C, C, N, N}, {}, {"-----", "-----", "-----", "-----", "-----"}},
		{0, {P, C, C, N, N}, {}, {"-----", "-----", "-----", "-----", "-----"}},
		{6, {P, C, C, N, N}, {}, {"-----", "-----", "-----", "-----", "-----"}},
	};
	for (const auto &c : cases) {
		// Wipes the relations of the previous case, which would otherwise add to this one.
		SetPlayers(c.types, c.rows);
		ApplyGameType(c.type, map);
		for (int i = 0; i < 5; ++i) {
			std::string got;
			for (int j = 0; j < 5; ++j) {
				const bool allied = Players[i].IsAllied(Players[j]);
				const bool shares = Players[i].IsSharedVision(Players[j]);
				const bool enemy = Players[i].IsEnemy(Players[j]);
				// A half-set relation, such as allied without shared vision or allied and enemy at
				// once, becomes '?'. No expected string contains that, so it fails.
				got += allied && shares && !enemy ? 'a' : enemy && !allied ? 'e' : allied || shares ? '?' : '-';
			}
			EXPECT_EQ(got, c.relations[i]) << "game type " << c.type << ", player " << i;
		}
		// Player 15 never takes part.
		EXPECT_EQ(Players[15].Enemy | Players[15].Allied | Players[15].SharedVision, 0u);
		// The masks above are player 15's own; this looks from the other side, at what player 0
		// holds towards it.
		EXPECT_FALSE(Players[0].IsEnemy(Players[15]) || Players[0].IsAllied(Players[15]));
	}
}

TEST(GameCreation, GameTypeFiveSetsTheTeams)
{
	CMap map;
	SetPlayers({PlayerPerson, PlayerComputer, PlayerNobody}, {});
	// Neither team given out here is 7, so finding it afterwards shows that the empty slot was
	// left untouched.
	Players[2].Team = 7;
	ApplyGameType(5, map);
	EXPECT_EQ(Players[0].Team, 2);
	EXPECT_EQ(Players[1].Team, 1);
	EXPECT_EQ(Players[2].Team, 7);
	// Differing teams are not all that type 5 sets: the person and the computer also become
	// enemies.
	EXPECT_TRUE(Players[0].IsEnemy(Players[1]));
	CleanPlayers();
}

} // namespace
