// The demo game played inside a test.
#include "support/demo_game.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/trigger.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "network/commands.h"
#include "support/test_support.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/font.h"
#include "video/video_support.h"

namespace {

// Feeds a list of callbacks into a running demo game. PlayDemoGame and PlayDemoGameFrames fill
// this shared list, then call PlayDemoMap, whose StartMap call returns once the game is over; only
// then is the list cleared. One drives the steps from a script trigger through TestStep, the other
// from a replaced loop step. The helpers further down are for use inside the steps, which note
// failures in Problems.
std::vector<std::function<void()>> Steps;

// The returned flag is the trigger's condition: true makes its action stop the game. With three
// steps, indexes 0 and 1 give false and 2 gives true, after that step has run. An empty list gives
// true at once.
int TestStep(lua_State *l)
{
	const size_t step = static_cast<size_t>(lua_tonumber(l, 1));
	if (step < Steps.size()) {
		Steps[step]();
	}
	lua_pushboolean(l, step + 1 >= Steps.size());
	return 1;
}

} // namespace

namespace {

// Plays the demo map with the trigger the script text gives; the working
// directory and the data path as PlayDemoGame says.
void PlayDemoMap(const char *triggers)
{
	EnsureScreen();
	char cwd[4096];
	ASSERT_TRUE(getcwd(cwd, sizeof(cwd)));
	ASSERT_EQ(0, chdir(MakeTempDir().c_str()));
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	lua_State *l = EnsureScriptHost();
	lua_register(l, "TestStep", TestStep);
	// The triggers text runs after the start script is loaded, so its SinglePlayerTriggers is the
	// definition in force when the map starts.
	EXPECT_EQ("", RunScriptProtected(l, std::string("Load(\"scripts/kestrovan.lua\")\n") + triggers));
	LoadFonts();
	StartMap("maps/demo.kvp");
	ClearSelection();
	KestrovanLibPath = savedLib;
	CleanPlayers();
	Steps.clear();
	EXPECT_EQ(0, chdir(cwd));
}

// Counts loop passes, not steps: pass n runs step n - 1. With two steps, pass 0 runs none, pass 1
// runs the first, and pass 2 runs the second and stops the game.
size_t FrameStep = 0;

void UpdateMessagesAndStep()
{
	// This function stands in for the loop's own step, so it must still do the default work, or
	// messages would go unhandled.
	DefaultLoopSteps.UpdateMessages();
	// The first pass only starts the game.
	if (FrameStep > 0 && FrameStep - 1 < Steps.size()) {
		Steps[FrameStep - 1]();
	}
	if (FrameStep >= Steps.size()) {
		StopGame(GameVictory);
	}
	++FrameStep;
}

} // namespace

void PlayDemoGame(std::vector<std::function<void()>> steps)
{
	Steps = std::move(steps);
	PlayDemoMap(R"(
	  function SinglePlayerTriggers()
	    local frames = 0
	    AddTrigger(function() frames = frames + 1 return frames >= 2 and TestStep(frames - 2) end,
	      function() StopGame(GameVictory) end)
	  end)");
}

void PlayDemoGameFrames(std::vector<std::function<void()>> steps)
{
	Steps = std::move(steps);
	FrameStep = 0;
	LoopSteps.UpdateMessages = UpdateMessagesAndStep;
	PlayDemoMap("function SinglePlayerTriggers() end");
	// LoopSteps outlives this game; without this, a later game in the same process would run the
	// counter and stop itself.
	LoopSteps.UpdateMessages = DefaultLoopSteps.UpdateMessages;
}

CUnit *DemoUnit(const std::string &ident, int skip)
{
	for (int i = 0; i < NumUnits; ++i) {
		// The count drops only on a unit that matches player and type, as && stops earlier
		// otherwise. With skip 1, the first match lowers it to 0 and the second is returned.
		if (Units[i]->Player == ThisPlayer && Units[i]->Type->Ident == ident && skip-- == 0) {
			return Units[i];
		}
	}
	return nullptr;
}

std::vector<std::string> LoggedCommands()
{
	if (!CurrentReplay) {
		return {}; // nothing logged yet
	}
	const std::string dir = MakeTempDir();
	const std::string log = dir + "/log.lua", out = dir + "/lines.txt";
	{
		CFileStream file;
		if (file.Open(log.c_str(), CL_OPEN_WRITE) == 0) {
			WriteReplayLog(file);
			file.Close();
		}
	}
	const std::string command = "python3 -c \"import sys; sys.path.insert(0, '" KESTROVAN_SOURCE_DIR
	                            "/tests/blackbox'); import replaykit\n"
	                            "for line in replaykit.log_lines(open('" + log + "').read()):\n"
	                            "    print(' '.join('%s=%s' % kv for kv in replaykit.parse_log_line(line)"
	                            " if kv[0] not in ('GameCycle', 'SyncRandSeed')))\" > '" + out + "'";
	std::vector<std::string> lines;
	if (std::system(command.c_str()) != 0) {
		// A failed reader shows up as a line of its own, so that it can't pass for an empty log.
		lines.push_back("the Python reader failed");
		return lines;
	}
	std::ifstream in(out);
	for (std::string line; std::getline(in, line);) {
		lines.push_back(line);
	}
	return lines;
}

std::vector<std::string> Problems;

void Expect(bool ok, const std::string &what)
{
	if (!ok) {
		Problems.push_back(what);
	}
}

void Select(std::initializer_list<CUnit *> units)
{
	ClearSelection();
	for (CUnit *unit : units) {
		AddUnitToSelection(*unit);
	}
	UpdateButtonPanel();
}
