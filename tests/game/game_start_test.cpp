// The starters: a game from a map, the names they use for files, SaveReplay.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <guichan.hpp>

#include "game/game.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "ui/interface.h"
#include "kestrovan/player.h"
#include "support/test_screen.h"
#include "support/test_support.h"

namespace {

// Drives path expansion, replay saving and complete games through process-wide state: the
// environment, the working directory and globals such as GameName, KestrovanLibPath, ThisPlayer
// and Gui. The tests put back the paths and pointers they replace, because later tests in the
// process share them. The game tests write a small map into a temporary data folder and define the
// Lua function SinglePlayerTriggers, whose trigger calls StopGame after a few frames. That trigger
// is what lets StartMap return, after which the tests inspect the globals and the Lua variables
// the game left behind.
TEST(ExpandPath, TildeMeansTheUsersDirectoryElseTheDataPath)
{
	const char *home = getenv("HOME");
	// The value is copied because setenv may invalidate what getenv returned. From here on home
	// serves just as a flag, telling an unset HOME from an empty one.
	const std::string savedHome = home ? home : "";
	const std::string savedGame = GameName;
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = "data";
	// What counts is whether HOME is set, not its value: "/somewhere" turns up in no expected
	// path.
	const struct {
		bool home;
		const char *game;
		const char *name;
		const char *expected;
	} cases[] = {
		{true, "mygame", "~save1.sav", "./home/mygame/save1.sav"},
		{false, "mygame", "~save1.sav", "mygame/save1.sav"},
		{true, "", "~save1.sav", "/save1.sav"},
		{true, "mygame", "maps/demo.kvp", "data/maps/demo.kvp"},
		{false, "mygame", "logs/x.log", "data/logs/x.log"},
	};
	for (const auto &c : cases) {
		if (c.home) {
			setenv("HOME", "/somewhere", 1);
		} else {
			unsetenv("HOME");
		}
		GameName = c.game;
		EXPECT_EQ(ExpandPath(c.name), c.expected) << c.name;
	}
	// A long name is never cut short.
	const std::string longName(5000, 'a');
	// The result has 5005 characters, more than a 4096-byte path buffer could hold.
	EXPECT_EQ(ExpandPath(longName), "data/" + longName);

	if (home) {
		setenv("HOME", savedHome.c_str(), 1);
	} else {
		unsetenv("HOME");
	}
	GameName = savedGame;
	KestrovanLibPath = savedLib;
}

} // namespace

namespace {

TEST(SaveReplay, CopiesTheLocalPlayersLogOrSaysWhyNot)
{
	char cwd[4096];
	ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
	const std::string dir = MakeTempDir();
	// With HOME set, the user's directory expands to the relative "./home/g/", so the test moves
	// into an empty folder and needs HOME to be present.
	ASSERT_EQ(chdir(dir.c_str()), 0);
	const std::string savedGame = GameName;
	GameName = "g";
	CPlayer *savedThis = ThisPlayer;

	ThisPlayer = nullptr;
	testing::internal::CaptureStderr();
	EXPECT_EQ(SaveReplay("r"), -1);
	EXPECT_NE(testing::internal::GetCapturedStderr(), "");

	ThisPlayer = &Players[2];
	// The index picks the log's name, here log_of_kestrovan_2.log. No such file exists yet, hence
	// the failing stat.
	Players[2].Index = 2;
	testing::internal::CaptureStderr();
	EXPECT_EQ(SaveReplay("r"), -1);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "stat failed\n");

	// "taken" is a directory, so opening it as the target of a copy fails; -p also makes the logs
	// folder on the way.
	ASSERT_EQ(system("mkdir -p home/g/logs/taken"), 0);
	// The zero byte is added as a char, since a literal would end there. All 19 bytes must arrive,
	// which a copy that stops at a zero would miss.
	const std::string log = std::string("log line 1\n") + '\0' + "binary\n";
	// The temporary stream closes at the end of this statement, so the log is on disk before
	// SaveReplay reads it.
	std::ofstream("home/g/logs/log_of_kestrovan_2.log", std::ios::binary) << log;
	EXPECT_EQ(SaveReplay("copy"), 0);
	EXPECT_EQ(FileBytes("home/g/logs/copy"), log);

	testing::internal::CaptureStderr();
	EXPECT_EQ(SaveReplay("taken"), -1);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Can't save to `./home/g/logs/taken'\n");

	ThisPlayer = savedThis;
	GameName = savedGame;
	ASSERT_EQ(chdir(cwd), 0);
}

} // namespace

namespace {

// A 3 x 2 map with no units, whose game stops itself after two frames.
void WriteLittleMap(const std::string &data)
{
	mkdir((data + "/maps").c_str(), 0755);
	std::ofstream(data + "/maps/tiles.lua")
		<< "DefineTileset(\"size\", {32, 32}, \"slots\", {\"solid\", {\"g\", \"land\", {1}}})\n";
	std::ofstream(data + "/maps/little.kvp") << "DefinePlayerTypes(\"person\")\n"
	                                            "PresentMap(\"little\", 1, 3, 2, 0)\n"
	                                            "DefineMapSetup(\"little.kvs\")\n";
	std::ofstream(data + "/maps/little.kvs") << "LoadTileModels(\"maps/tiles.lua\")\n";
}

// The screen open and the data path at a folder of its own holding the
// little map; the data path it had is returned.
std::string UseLittleMap()
{
	OpenTestScreen();
	const std::string data = MakeTempDir();
	WriteLittleMap(data);
	// The caller has to put this path back when its game is over.
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = data;
	return savedLib;
}

TEST(StartMap, AGameRunsAndTheMenusGetTheirStateBack)
{
	const std::string savedLib = UseLittleMap();
	// The condition is false on its first call and true on its second, which runs the action. seen
	// is a Lua global so that it can be read after the game; frames stays local to the closures.
	ASSERT_EQ(RunScriptProtected(EnsureScriptHost(), R"(
	  seen = nil
	  function SinglePlayerTriggers()
	    local frames = 0
	    AddTrigger(function()
	        frames = frames + 1
	        seen = Map.Info.Description
	        return frames == 2
	      end,
	      function() StopGame(GameDefeat) end)
	  end)"),
	          "");
	gcn::Gui gui;
	gcn::Container menus;
	gui.setTop(&menus);
	gcn::Gui *savedGui = Gui;
	Gui = &gui;
	MenusActive = 1;

	StartMap("maps/little.kvp");

	EXPECT_EQ(gui.getTop(), &menus);
	EXPECT_EQ(MenusActive, 1);
	EXPECT_EQ(GameResult, GameDefeat);
	// The description was noted while the game ran, proving that the map had really been loaded
	// before its state was cleared.
	EXPECT_EQ(RunScriptProtected(Lua, "assert(seen == 'little', seen)"), "");
	// Per-game state is gone.
	EXPECT_EQ(Map.Fields, nullptr);
	EXPECT_EQ(Map.Info.MapWidth, 0);
	EXPECT_EQ(Map.Tileset.NumTiles, 0);
	EXPECT_EQ(CurrentMapPath, "maps/little.kvp");

	// gui lives on this test's stack, so the global must stop pointing at it before the test
	// returns.
	Gui = savedGui;
	KestrovanLibPath = savedLib;
	CleanPlayers();
}

} // namespace

namespace {

// A trigger of a running game that starts a map, a replay or a saved game
// gets a script error naming the function; the running game goes on to its
// own end.
TEST(StartMap, StartersAreRefusedWhileAGameRuns)
{
	const std::string savedLib = UseLittleMap();
	// pcall turns each refusal into a "false message" entry, so the loop reaches all three
	// starters and then StopGame. An error that escaped would skip StopGame and the victory
	// checked below.
	ASSERT_EQ(RunScriptProtected(EnsureScriptHost(), R"(
	  refused = {}
	  function SinglePlayerTriggers()
	    local frames = 0
	    AddTrigger(function()
	        frames = frames + 1
	        return frames == 3
	      end,
	      function()
	        for _, start in ipairs({function() StartMap("maps/little.kvp") end,
	                                function() StartReplay("~x.log") end,
	                                function() StartSavedGame("~x.sav") end}) do
	          local ok, message = pcall(start)
	          table.insert(refused, tostring(ok) .. " " .. tostring(message))
	        end
	        StopGame(GameVictory)
	      end)
	  end)"),
	          "");
	StartMap("maps/little.kvp");
	EXPECT_EQ(GameResult, GameVictory);
	// The ".*" leaves room for the script position Lua may put before the message.
	EXPECT_EQ(RunScriptProtected(Lua, R"(
	  assert(#refused == 3, #refused)
	  for i, name in ipairs({"StartMap", "StartReplay", "StartSavedGame"}) do
	    assert(refused[i]:find("^false .*" .. name .. ": not while a game runs"), refused[i])
	  end)"),
	          "");
	KestrovanLibPath = savedLib;
	CleanPlayers();
}

} // namespace
