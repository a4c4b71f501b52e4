// The engine core's script functions and the section they save.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "kestrovan/util.h"
#include "support/script_cases.h"
#include "support/test_support.h"
#include "orders/actions.h"
#include "video/events.h"

// The tests call the engine's script functions from Lua chunks and check either the Lua result or
// the C++ globals behind them. RunScriptProtected returns an empty string on success and the error
// text otherwise; RunScriptCases runs tables of chunks with the result or error expected of each.
// All tests share one script host and one set of globals, so those that change speeds, god mode,
// names or the library path put them back at the end. Directory, map and save tests work on files
// in temporary directories.
TEST(CoreScriptFunctions, SpeedPauseAndCycle)
{
	// Game speed is 30 cycles a second at a sync speed of 100, so 150 gives 45. Negative speeds
	// end as 0. The cycle 3000000000 is above the signed 32-bit range and must come back whole,
	// and a player name of 20 letters is cut to 15.
	const ScriptCase cases[] = {
		{"SetGameSpeed(30) result = GetGameSpeed()", "30"},
		{"SetVideoSyncSpeed(150) result = GetGameSpeed()", "45"},
		{"SetGameSpeed(-10) result = GetGameSpeed()", "0"},
		{"SetVideoSyncSpeed(-1) result = GetGameSpeed()", "0"},
		{"SetGameCycle(77) result = GameCycle()", "77"},
		{"SetGameCycle(3000000000) result = GameCycle()", "3000000000"},
		{"SetGamePaused(2)", "nil"},
		{"SetGamePaused('x')", "incorrect argument"},
		{"result = SetSpeeds(3)", "3"},
		{"result = SetSpeedTrain(5)", "5"},
		{"result = LoadMap('m.kvp')", "unknown map format"},
		{"result = SyncRand(0)", "SyncRand needs a bound other than 0"},
		{"result = CompileFeature('ZLIB')", "true"},
		{"result = CompileFeature('OGG')", "false"},
		{"result = ListDirectory('a.b')", "Forbidden directory"},
		{"result = ListDirectory('~/../x')", "Forbidden directory"},
		{"SetLocalPlayerName('abcdefghijklmnopqrst') result = GetLocalPlayerName()", "abcdefghijklmno"},
	};
	RunScriptCases(cases);
	// The last case that sets a speed asked for -1, which was stored as 0.
	EXPECT_EQ(0, VideoSyncSpeed);
	VideoSyncSpeed = 100;
}

TEST(CoreScriptFunctions, GameSpeedConversions)
{
	lua_State *l = EnsureScriptHost();
	// The sync speed is gameSpeed * 100 / 30 without the fraction: 45 gives 150, and 1 gives 3
	// instead of 3.33.
	const struct {
		int gameSpeed;
		int syncSpeed;
	} cases[] = {{30, 100}, {45, 150}, {1, 3}, {0, 0}};
	for (const auto &c : cases) {
		ASSERT_EQ("", RunScriptProtected(l, "SetGameSpeed(" + std::to_string(c.gameSpeed) + ")"));
		EXPECT_EQ(c.syncSpeed, VideoSyncSpeed) << c.gameSpeed;
	}
	for (const char *chunk : {"SetGamePaused(true)", "SetGamePaused(2)"}) {
		// Cleared before each chunk, so the second cannot pass on what the first one set. A 2 must
		// be stored as 1, like true.
		GamePaused = 0;
		ASSERT_EQ("", RunScriptProtected(l, chunk));
		EXPECT_EQ(1, GamePaused) << chunk;
	}
	ASSERT_EQ("", RunScriptProtected(l, "SetGamePaused(0)"));
	EXPECT_EQ(0, GamePaused);
	VideoSyncSpeed = 100;
}

TEST(CoreScriptFunctions, SyncRandAdvancesTheGeneratorOnce)
{
	lua_State *l = EnsureScriptHost();
	InitSyncRandom();
	ASSERT_EQ("", RunScriptProtected(l, "r = SyncRand(10)"));
	lua_getglobal(l, "r");
	// From its start state the generator yields 34661 first, and the bound of 10 leaves the
	// remainder 1.
	EXPECT_EQ(34661 % 10, lua_tonumber(l, -1));
	lua_pop(l, 1);
	// 19015 is the second value of the sequence, so the script call used up exactly one.
	EXPECT_EQ(19015, NextSyncRandom());
	// A refused bound leaves the generator where it was.
	InitSyncRandom();
	EXPECT_NE("", RunScriptProtected(l, "SyncRand(0)"));
	EXPECT_EQ(34661, NextSyncRandom());
}

TEST(CoreScriptFunctions, ResourceTables)
{
	lua_State *l = EnsureScriptHost();
	ASSERT_EQ("", RunScriptProtected(l,
		"DefineDefaultResourceNames('time', 'gold', 'wood')\n"
		"DefineDefaultIncomes(1, 2, 3, 4, 5, 6, 7, 8, 9)\n"
		"DefineDefaultResourceAmounts('gold', 1000, 'wood', 50)\n"
		"SetSpeedResourcesHarvest('wood', 4)"));
	EXPECT_EQ(1, FindResourceByName("gold"));
	// Slots 3 to 6 have no name at this point, and a lookup without a name must not find one of
	// them.
	EXPECT_EQ(-1, FindResourceByName(""));
	// Nine incomes were given for seven slots: the seventh lands in slot 6, and the 8 and the 9
	// are dropped.
	EXPECT_EQ(7, DefaultIncomes[6]);
	EXPECT_EQ(1000, DefaultResourceAmounts[1]);
	EXPECT_EQ(4, SpeedResourcesHarvest[2]);

	// Remembered because two of the refused calls below, SetSpeedBuild(-1) and SetSpeeds(0), would
	// change it.
	const int build = SpeedBuild;
	const ScriptCase cases[] = {
		// An odd count is refused before anything changes.
		{"DefineDefaultResourceAmounts('gold', 7, 'wood')", "incorrect argument"},
		{"DefineDefaultResourceAmounts('oil', 7)", "Resource not found: oil"},
		{"SetSpeedResourcesReturn('stone', 1)", "Resource not found: stone"},
		{"DefineDefaultIncomes(1, 'x')", "incorrect argument"},
		// Work divides by these factors or adds them up: below 1 is refused.
		{"SetSpeedResourcesHarvest('wood', 0)", "speed factor must be at least 1, not 0"},
		{"SetSpeedResourcesReturn('gold', -2)", "speed factor must be at least 1, not -2"},
		{"SetSpeedBuild(-1)", "speed factor must be at least 1, not -1"},
		{"SetSpeeds(0)", "speed factor must be at least 1, not 0"},
	};
	RunScriptCases(cases);
	// Still 1000: the call with the odd argument count named gold with 7 before the part that was
	// wrong.
	EXPECT_EQ(1000, DefaultResourceAmounts[1]);
	EXPECT_EQ(4, SpeedResourcesHarvest[2]);
	EXPECT_EQ(build, SpeedBuild);

	// Fewer names than slots clear the rest.
	ASSERT_EQ("", RunScriptProtected(l, "DefineDefaultResourceNames('time')"));
	EXPECT_EQ("", DefaultResourceNames[1]);
}

TEST(CoreScriptFunctions, SavedSectionListsGodModeThenTheSpeeds)
{
	lua_State *l = EnsureScriptHost();
	// SetSpeeds sets all factors to 1, so it has to come before the two single ones. The quote
	// inside the resource name checks that the saved text escapes it.
	ASSERT_EQ("", RunScriptProtected(l,
		"DefineDefaultResourceNames('time', 'go\"ld')\nSetSpeeds(1)\nSetGodMode(true)\n"
		"SetSpeedResourcesHarvest('go\"ld', 2)\nSetSpeedBuild(9)"));
	const std::string path = MakeTempDir() + "/section.lua";
	{
		// The stream lives only in this block, so it is finished with the file before the file is
		// read back.
		CFileStream file;
		ASSERT_EQ(0, file.Open(path.c_str(), CL_OPEN_WRITE));
		SaveScriptSettings(file);
	}
	std::ifstream in(path);
	std::stringstream text;
	text << in.rdbuf();
	// The five resources without a name are left out: no name would read
	// them back.
	std::string expected = "SetGodMode(true)\n"
	                       "SetSpeedResourcesHarvest(\"time\", 1)\nSetSpeedResourcesReturn(\"time\", 1)\n"
	                       "SetSpeedResourcesHarvest(\"go\\\"ld\", 2)\nSetSpeedResourcesReturn(\"go\\\"ld\", 1)\n";
	expected += "SetSpeedBuild(9)\nSetSpeedTrain(1)\nSetSpeedUpgrade(1)\nSetSpeedResearch(1)\n";
	EXPECT_EQ(expected, text.str());
	GodMode = 0;
}

TEST(CoreScriptFunctions, GameNameIsKeptOrRefused)
{
	GameName = "kept";
	// Without a name, or with nil, the call succeeds and changes nothing; the others are refused.
	// After the C++ and the Lua escapes, the last name holds a single backslash.
	const ScriptCase cases[] = {
		{"SetGameName() result = 1", "1"},
		{"SetGameName(nil) result = 1", "1"},
		{"SetGameName('a', 'b')", "incorrect argument"},
		{"SetGameName({})", "incorrect argument"},
		{"SetGameName('..')", "game name must not be"},
		{"SetGameName('x\\\\y')", "game name must not be"},
	};
	RunScriptCases(cases);
	EXPECT_EQ("kept", GameName);
	// A number is accepted and kept as its text.
	ASSERT_EQ("", RunScriptProtected(EnsureScriptHost(), "SetGameName(5)"));
	EXPECT_EQ("5", GameName);
	GameName.clear();
}

TEST(CoreScriptFunctions, DirectoryListingsAndFiles)
{
	const std::string root = MakeTempDir();
	const std::string saved = KestrovanLibPath;
	KestrovanLibPath = root;
	// b.kvp is created before a.kvp, so the expected a, b order comes from sorting. Directories
	// are listed before files, which puts z first.
	ASSERT_EQ(0, system(("mkdir -p " + root + "/maps/z && touch " + root + "/maps/b.kvp " + root +
	                     "/maps/a.kvp && printf 'x = \"y\"' > " + root + "/maps/text.lua").c_str()));
	const std::string file = root + "/maps/text.lua";
	const ScriptCase cases[] = {
		{"result = table.concat(ListDirectory('maps'), ',')", "z,a.kvp,b.kvp,text.lua"},
		{"result = table.concat(ListFilesInDirectory('maps'), ',')", "a.kvp,b.kvp,text.lua"},
		{"result = table.concat(ListDirsInDirectory('maps'), ',')", "z"},
		{"result = #ListDirectory('nothere')", "0"},
		{"result = LibraryPath(1, 2)", root.c_str()},
	};
	// Without HOME and a game name, "~" is the working directory, never "/".
	unsetenv("HOME");
	GameName.clear();
	const std::string rootName = "result = #ListDirectory('~tmp')"; // /tmp holds this test's files
	RunScriptCases(cases);
	const ScriptCase home[] = {{rootName.c_str(), "0"}};
	RunScriptCases(std::begin(home), std::end(home));
	// The cases hold only pointers to the chunk text, so the strings are kept in named variables
	// that live as long as the table.
	const std::string load = "result = LoadBuffer('" + file + "')";
	// select('#') counts the returned values: for a file that is not there LoadBuffer returns none
	// at all, not even nil.
	const std::string nothing = "result = select('#', LoadBuffer('" + root + "/none.lua'))";
	const ScriptCase files[] = {
		{load.c_str(), "x = \"y\""},
		{nothing.c_str(), "0"},
	};
	RunScriptCases(std::begin(files), std::end(files));
	KestrovanLibPath = saved;
}

TEST(CoreScriptFunctions, SavedGameInfoRestoresTheHeader)
{
	const std::string root = MakeTempDir();
	const std::string saved = KestrovanLibPath;
	KestrovanLibPath = root;
	// The map is itself a script. The global it sets shows later that SavedGameInfo not only
	// stored the path but ran the file, found under the library path.
	ASSERT_EQ(0, system(("printf 'presented = 1' > " + root + "/m.kvp").c_str()));
	lua_State *l = EnsureScriptHost();
	ASSERT_EQ("", RunScriptProtected(l,
		"SavedGameInfo({SaveFile = 'm.kvp', SyncHash = 77, SyncRandSeed = 1234})"));
	EXPECT_EQ("m.kvp", CurrentMapPath);
	EXPECT_EQ(77u, SyncHash);
	EXPECT_EQ(1234u, SyncRandSeed);
	lua_getglobal(l, "presented");
	EXPECT_EQ(1, lua_tonumber(l, -1));
	lua_pop(l, 1);
	// Seeds and hashes use all 32 bits (the start seed is 0x87654321); a
	// value written as unsigned or as signed gives back the same bits.
	struct Header {
		const char *Fields;
		uint32_t Hash, Seed;
	};
	// 2271560481 - 4294967296 = -2023406815, so both spellings are the bits 0x87654321. 2147483648
	// is one more than a signed 32-bit number can hold and must not be limited to 2147483647.
	const Header headers[] = {
		{"SyncHash = 4294967295, SyncRandSeed = 2271560481", 0xFFFFFFFFu, 0x87654321u},
		{"SyncHash = -1, SyncRandSeed = -2023406815", 0xFFFFFFFFu, 0x87654321u},
		{"SyncHash = 2147483648, SyncRandSeed = 0", 0x80000000u, 0u},
	};
	for (const Header &h : headers) {
		ASSERT_EQ("", RunScriptProtected(l, std::string("SavedGameInfo({") + h.Fields + "})"));
		EXPECT_EQ(h.Hash, SyncHash) << h.Fields;
		EXPECT_EQ(h.Seed, SyncRandSeed) << h.Fields;
	}
	// The last header set the seed to 0, so the generator is put back to its start state.
	InitSyncRandom();
	const ScriptCase cases[] = {
		{"SavedGameInfo({Other = 1})", "Unsupported tag: Other"},
		{"SavedGameInfo({SaveFile = string.rep('x', 1024)})", "SaveFile too long"},
		{"SavedGameInfo('m.kvp')", "incorrect argument"},
	};
	RunScriptCases(cases);
	CurrentMapPath.clear();
	KestrovanLibPath = saved;
}
