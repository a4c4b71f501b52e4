// Triggers: the walk over the trigger table, action lists and waits, the
// game results, the timer, the saved-game section and its reading back.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "game/game.h"
#include "game/trigger.h"
#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "support/test_support.h"
#include "video/events.h"

namespace {

// Scripts note what they run into the global "log", one word a call.
const char *const Notes = R"(
log = ""
function note(word) log = log .. (log == "" and "" or " ") .. word end
-- A condition that notes its name and answers result.
function cond(name, result) return function() note(name) return result end end
function act(name, result) return function() note(name) return result end end
)";

class TriggerTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		l_ = EnsureScriptHost();
		ResetTriggers();
		ASSERT_EQ(RunScriptProtected(l_, Notes), "");
		FrameCounter = 1;
		GameCycle = 0;
		VideoSyncSpeed = 100;
		WaitUntilFrame = 0;
		WaitTriggerSlot = 0;
		GamePaused = false;
		GameRunning = true;
		GameResult = GameNoResult;
	}
	void TearDown() override
	{
		ResetTriggers();
		GamePaused = false;
		GameRunning = false;
		GameResult = GameNoResult;
		FrameCounter = 0;
	}

	void Run(const std::string &chunk) { ASSERT_EQ(RunScriptProtected(l_, chunk), ""); }
	// The frames of the game loop: the frame count goes up, then the walk.
	void Frames(int n)
	{
		for (int i = 0; i < n; ++i) {
			++FrameCounter;
			RunTriggersCycle();
		}
	}
	std::string Global(const char *name)
	{
		lua_getglobal(l_, name);
		std::string text = lua_isstring(l_, -1) ? lua_tostring(l_, -1) : "";
		lua_pop(l_, 1);
		return text;
	}
	std::string Log() { return Global("log"); }
	// The value of a script expression, as text.
	std::string Eval(const std::string &expr)
	{
		Run("result_ = tostring(" + expr + ")");
		return Global("result_");
	}

	lua_State *l_ = nullptr;
};

TEST_F(TriggerTest, FramesOfTheWalk)
{
	const struct
	{
		const char *what;
		const char *triggers;
		bool paused;
		int frames;
		const char *log;
	} cases[] = {
	    {"one condition a frame, in turn, wrapping",
	     "AddTrigger(cond('c0'), act('a0')) AddTrigger(cond('c1'), act('a1'))"
	     " AddTrigger(cond('c2'), act('a2'))",
	     false, 4, "c0 c1 c2 c0"},
	    {"a one-shot trigger runs once; spent ones are passed over",
	     "AddTrigger(cond('c0', true), act('a0')) AddTrigger(cond('c1'), act('a1'))", false, 5,
	     "c0 a0 c1 c1 c1 c1"},
	    {"an action that returns true keeps its trigger", "AddTrigger(cond('c0', true), act('a0', true))",
	     false, 3, "c0 a0 c0 a0 c0 a0"},
	    {"a condition that returns nothing keeps its trigger",
	     "AddTrigger(function() note('c0') end, act('a0'))", false, 3, "c0 c0 c0"},
	    {"the actions of a table run in order",
	     "AddTrigger(cond('c0', true), {act('a0'), act('a1'), act('a2')})", false, 2, "c0 a0 a1 a2"},
	    {"a paused game tests no condition", "AddTrigger(cond('c0', true), act('a0'))", true, 3, ""},
	    // 100 ms at speed 100 are 3 frames: the list runs again from its
	    // start in the third frame after the one that began the wait.
	    {"a wait runs the list again from its start",
	     "waited = false AddTrigger(cond('c0', true), {act('a0'),"
	     " function() if not waited then waited = true note('w') ActionWait(100) end end,"
	     " act('a1')}) AddTrigger(cond('c1'), act('x'))",
	     false, 6, "c0 a0 w a0 a1 c1 c1"},
	    {"a wait of nothing does not run the list twice",
	     "AddTrigger(cond('c0', true), {act('a0'), function() ActionWait(0) end, act('a1')})", false, 3,
	     "c0 a0 a1"},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.what);
		ResetTriggers();
		WaitUntilFrame = 0;
		Run(std::string("log = '' ") + c.triggers);
		GamePaused = c.paused;
		Frames(c.frames);
		EXPECT_EQ(Log(), c.log);
	}
}

TEST_F(TriggerTest, AWaitThatRunsOutGoesOnInAPausedGame)
{
	Run("AddTrigger(cond('c0', true), {function() if not w then w = true ActionWait(1000) end end,"
	    " act('a1')})");
	Frames(1);
	EXPECT_EQ(Log(), "c0");
	EXPECT_EQ(WaitUntilFrame, 2u + 30u);
	GamePaused = true;
	Frames(29);
	EXPECT_EQ(Log(), "c0");
	Frames(1);
	EXPECT_EQ(Log(), "c0 a1");
	EXPECT_EQ(Eval("_triggers_[1]"), "-1");
}

TEST_F(TriggerTest, ActionWaitFramesAtEachSpeed)
{
	const struct
	{
		int speed, ms;
		uint32_t frames;
	} cases[] = {
	    {100, 500, 15}, {200, 500, 30}, {100, 1000, 30}, {100, 1, 1}, {50, 1, 1}, {100, 0, 0},
	    {100, -40, 0},  {0, 500, 0},
	    // 300 x 2147483647 does not fit in 32 bits.
	    {1000, 2147483647, 644245095},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << "speed " << c.speed << " ms " << c.ms);
		VideoSyncSpeed = c.speed;
		FrameCounter = 7;
		Run("ActionWait(" + std::to_string(c.ms) + ")");
		EXPECT_EQ(WaitUntilFrame - 7, c.frames);
	}
}

TEST_F(TriggerTest, ResultActionsEndTheGame)
{
	const struct
	{
		const char *call;
		int result;
	} cases[] = {{"ActionVictory()", GameVictory}, {"ActionDefeat()", GameDefeat}, {"ActionDraw()", GameDraw}};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.call);
		GameRunning = true;
		GamePaused = false;
		Run(c.call);
		EXPECT_EQ(GameResult, c.result);
		EXPECT_FALSE(GameRunning);
		EXPECT_TRUE(GamePaused);
	}
}

// The timer moves by the game cycles between the interface's updates while
// it runs, never below 0.
TEST_F(TriggerTest, TimerCountsGameCycles)
{
	const struct
	{
		uint32_t cycle;
		const char *call; // then one update at that cycle
		int timer;
	} steps[] = {
	    {5, "", 0},
	    {10, "ActionSetTimer(100, false)", 100},
	    {20, "", 100}, // set, not running
	    {20, "ActionStartTimer()", 100},
	    {50, "", 70},
	    {60, "ActionStopTimer()", 70},
	    {90, "ActionStartTimer()", 70}, // the stopped cycles are not counted
	    {150, "", 10},
	    {170, "", 0},
	    {171, "ActionSetTimer(5, true)", 5},
	    {181, "", 15},
	    {182, "ActionStartTimer()", 16}, // starting a running timer changes nothing
	};
	for (const auto &s : steps) {
		SCOPED_TRACE(testing::Message() << "cycle " << s.cycle << " " << s.call);
		GameCycle = s.cycle;
		Run(s.call);
		AdvanceTriggerTimer();
		EXPECT_EQ(Eval("GetTimer()"), std::to_string(s.timer));
	}
	ResetTriggers();
	EXPECT_EQ(Eval("GetTimer()"), "0");
	EXPECT_FALSE(TriggerTimer.Running);
}

TEST_F(TriggerTest, SetTriggersKeepsTheCursorOnAConditionEntry)
{
	const int cases[][2] = {{0, 0}, {3, 2}, {7, 6}, {8, 8}, {-3, 0}};
	for (const auto &c : cases) {
		Run("SetTriggers(" + std::to_string(c[0]) + ", 4, 9)");
		EXPECT_EQ(TriggerCursor, c[1]) << c[0];
	}
	EXPECT_EQ(WaitTriggerSlot, 4);
	EXPECT_EQ(WaitUntilFrame, 9u);
}

TEST_F(TriggerTest, ArgumentErrors)
{
	const struct
	{
		const char *call;
		const char *error;
	} cases[] = {
	    {"AddTrigger(1, function() end)", "incorrect argument"},
	    {"AddTrigger(function() end, 'x')", "incorrect argument"},
	    {"AddTrigger(function() end, {function() end, 3})", "incorrect argument"},
	    {"AddTrigger(function() end)", "incorrect argument"},
	    {"SetTriggers(1, 2)", "incorrect argument"},
	    {"ActionWait()", "incorrect argument"},
	    {"ActionSetTimer(1)", "incorrect argument"},
	    {"GetTimer(1)", "incorrect argument"},
	    {"ActionVictory(1)", "incorrect argument"},
	    {"GetNumOpponents(16)", "bad player: 16"},
	    {"GetNumOpponents(-1)", "bad player: -1"},
	    {"IfNearUnit(16, '>=', 1, 'any', 'any')", "bad player: 16"},
	    {"IfNearUnit('someone', '>=', 1, 'any', 'any')", "bad player: someone"},
	    {"IfNearUnit('any', '=>', 1, 'any', 'any')", "Illegal comparison operation in if-near-unit: =>"},
	    {"IfRescuedNearUnit('any', '~=', 1, 'any', 'any')",
	     "Illegal comparison operation in if-rescued-near-unit: ~="},
	    {"GetNumUnitsAt(-1, 'any', {0}, {1, 1})", "incorrect argument"},
	    {"GetNumUnitsAt(-1, 'any', {0, 0}, {1, 1, 1})", "incorrect argument"},
	    {"GetNumUnitsAt(-1, 'unit-none-such', {0, 0}, {1, 1})", "unit 'unit-none-such' not defined"},
	    {"IfNearUnit('any', '>=', 1, 'any', 'unit-none-such')", "unit 'unit-none-such' not defined"},
	};
	for (const auto &c : cases) {
		// The script library puts the chunk's line before the message.
		EXPECT_EQ(RunScriptProtected(l_, c.call), std::string("test:1: ") + c.error) << c.call;
	}
	EXPECT_EQ(Eval("_triggers_"), "nil");
}

TEST_F(TriggerTest, GetNumOpponentsCountsEnemiesEitherWayWithUnits)
{
	for (int i = 0; i < PlayerMax; ++i) {
		Players[i].Index = i;
		Players[i].Enemy = 0;
		Players[i].TotalNumUnits = 1;
	}
	Players[0].Enemy = (1 << 1) | (1 << 2); // 0 at war with 1 and 2
	Players[3].Enemy = 1 << 0;              // 3 at war with 0
	Players[2].TotalNumUnits = 0;           // 2 has no units left
	Players[5].Enemy = 1 << 15;
	const int cases[][2] = {{0, 2}, {1, 1}, {2, 1}, {3, 1}, {4, 0}, {15, 1}};
	for (const auto &c : cases) {
		EXPECT_EQ(Eval("GetNumOpponents(" + std::to_string(c[0]) + ")"), std::to_string(c[1])) << c[0];
	}
	for (CPlayer &p : Players) {
		p.Enemy = 0;
		p.TotalNumUnits = 0;
	}
}

std::string ReadFile(const std::string &name)
{
	std::ifstream in(name);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

std::string WriteSection(const std::string &name)
{
	CFileStream file;
	EXPECT_EQ(file.Open(name.c_str(), CL_OPEN_WRITE), 0);
	WriteTriggerState(file);
	file.Close();
	return ReadFile(name);
}

// A spent trigger is saved as spent and stays spent when the loaded game
// adds its triggers again; the ones after it keep their places and flags.
TEST_F(TriggerTest, SavedStateReadsBackTheSame)
{
	Run(R"(
function SinglePlayerTriggers()
  AddTrigger(cond('c0'), act('a0'))
  AddTrigger(cond('c1', true), act('a1'))
  AddTrigger(cond('c2'), act('a2'))
  AddTrigger(cond('c3', true), act('a3', true))
end)");
	StartTriggers();
	Frames(3);
	EXPECT_EQ(Log(), "c0 c1 a1 c2");
	GameCycle = 40;
	Run("ActionSetTimer(90, true) ActionStartTimer()");
	const std::string dir = MakeTempDir();
	const std::string saved = WriteSection(dir + "/first.lua");
	EXPECT_EQ(saved, "SetActiveTriggers(true, false, true, true)\n"
	                 "SetTriggers(6, 4, 0)\n"
	                 "ActionSetTimer(90, true)\n"
	                 "ActionStartTimer()\n");

	ResetTriggers();
	Run(saved);
	Run("log = ''");
	StartTriggers();
	EXPECT_EQ(Eval("_triggers_[3]"), "-1");
	EXPECT_EQ(Eval("type(_triggers_[7])"), "function");
	EXPECT_EQ(WriteSection(dir + "/second.lua"), saved);
	// The walk goes on from the restored cursor; trigger 1 stays spent.
	Frames(4);
	EXPECT_EQ(Log(), "c3 a3 c0 c2 c3 a3");
}

// A game is saved between cycles, a cycle after the timer's last update;
// the loaded timer counts from the cycle it was saved in, and reads as the
// one of the game that saved it from the next cycle on.
TEST_F(TriggerTest, ASavedTimerCountsOnInTheLoadedGameAsInTheGameThatSavedIt)
{
	// The game loop's order: the timer's update, then the next cycle.
	const auto cycles = [](int n) {
		for (int i = 0; i < n; ++i) {
			AdvanceTriggerTimer();
			++GameCycle;
		}
	};
	const struct {
		const char *start;
		const char *saved;
		const char *after;
	} cases[] = {
		{"ActionSetTimer(0, true) ActionStartTimer()", "ActionSetTimer(10, true)\nActionStartTimer()\n", "14"},
		{"ActionSetTimer(100, false) ActionStartTimer()", "ActionSetTimer(90, false)\nActionStartTimer()\n", "86"},
		{"ActionSetTimer(12, false)", "ActionSetTimer(12, false)\n", "12"},
	};
	const std::string dir = MakeTempDir();
	for (const auto &c : cases) {
		SCOPED_TRACE(c.start);
		ResetTriggers();
		GameCycle = 10;
		Run(c.start);
		cycles(10);
		const std::string saved = WriteSection(dir + "/timer.lua");
		EXPECT_NE(saved.find(c.saved), std::string::npos) << saved;
		cycles(5);
		EXPECT_EQ(Eval("GetTimer()"), c.after);

		ResetTriggers();
		GameCycle = 20;
		Run(saved);
		cycles(5);
		EXPECT_EQ(Eval("GetTimer()"), c.after);
	}
}

TEST_F(TriggerTest, TriggersBeyondTheRestoredFlagsComeInLive)
{
	Run("SetActiveTriggers(false) AddTrigger(cond('c0'), act('a0')) AddTrigger(cond('c1'), act('a1'))");
	EXPECT_EQ(Eval("_triggers_[1]"), "-1");
	EXPECT_EQ(Eval("type(_triggers_[3])"), "function");
	Run("SetTriggers(0, 0, 0)");
	Frames(2);
	EXPECT_EQ(Log(), "c1 c1");
}

TEST_F(TriggerTest, StartTriggersAddsTheMapsTriggersOnlyWhenThereAreNone)
{
	Run("calls = 0 function SinglePlayerTriggers() calls = calls + 1 AddTrigger(cond('c'), act('a')) end");
	WaitUntilFrame = 99;
	StartTriggers();
	EXPECT_EQ(WaitUntilFrame, 0u);
	StartTriggers();
	EXPECT_EQ(Eval("calls"), "1");
	EXPECT_EQ(Eval("#_triggers_"), "2");
}

} // namespace
