// The AI script functions in small scenes: the step protocol of AiSleep,
// requests, forces under their class representatives, reserves, the unit
// check's counting, the dump, and calls refused outside a computer
// player's turn.
#include <gtest/gtest.h>

#include "ai/ai_world.h"
#include "unit/unit.h"
#include "unit/upgrade.h"

namespace {

// The scenes use an open field of 8 by 4 tiles. The AI type set up for player 0 has a script that
// does nothing, so each test brings about the state it checks, through chunks or by calling an AI
// step directly.
class AiScript : public AiWorld
{
protected:
	void SetUp() override { StartAi({"........", "........", "........", "........"}); }
};

TEST_F(AiScript, SleepHoldsUntilItsCycleHasPassedThenWakesOnce)
{
	// The rows build on each other, since SleepCycles carries over from call to call. At cycle
	// 1000 the wake time becomes 1000 + 30 = 1030. Cycle 1030 itself still holds, because the
	// comparison is strict. Cycle 1060 clears the stored value to 0, so the call at 1090 counts as
	// a new sleep and stores 1120.
	const struct {
		unsigned Cycle;
		const char *Result;
		unsigned Stored;
	} steps[] = {
		{1000, "true", 1030}, // starts the sleep
		{1030, "true", 1030}, // not yet past
		{1060, "false", 0},   // past: woken, the sleep is cleared
		{1090, "true", 1120}, // the next call sleeps again
	};
	for (const auto &s : steps) {
		GameCycle = s.Cycle;
		ASSERT_EQ("", AsAi("r = AiSleep(30)"));
		EXPECT_EQ(s.Result, Global("r")) << s.Cycle;
		EXPECT_EQ(s.Stored, ai_->SleepCycles) << s.Cycle;
	}
	// The loop leaves a sleep until 1120 pending, which would still hold at cycle 5. With it
	// cleared, a sleep of no length lets the script go on at once.
	ai_->SleepCycles = 0;
	GameCycle = 5;
	ASSERT_EQ("", AsAi("r = AiSleep(0)"));
	EXPECT_EQ("false", Global("r"));
}

TEST_F(AiScript, NeedAddsAnEntryEachTimeAndSetChangesTheFirst)
{
	// The two needs append two worker entries of 1 each. AiSet then raises the first to 3 and
	// leaves the second alone. The fighter has no entry yet, so setting it appends one, which
	// makes three.
	ASSERT_EQ("", AsAi("a = AiNeed('unit-worker') AiNeed('unit-worker') AiSet('unit-worker', 3)"
	                   " AiSet('unit-fighter', 2)"));
	EXPECT_EQ("false", Global("a"));
	ASSERT_EQ(3u, ai_->UnitTypeRequests.size());
	EXPECT_EQ(worker_, ai_->UnitTypeRequests[0].Type);
	EXPECT_EQ(3, ai_->UnitTypeRequests[0].Count);
	EXPECT_EQ(1, ai_->UnitTypeRequests[1].Count);
	EXPECT_EQ(fighter_, ai_->UnitTypeRequests[2].Type);
	EXPECT_EQ(2, ai_->UnitTypeRequests[2].Count);
}

TEST_F(AiScript, ForcesWantTheSmallerSlotOfAClassAndCountZeroRemoves)
{
	// The fighter is declared equivalent to the worker, whose slot is smaller.
	ASSERT_EQ("", AsAi("DefineAiHelper({'unit-equiv', 'unit-fighter', 'unit-worker'})"
	                   " AiForce(0, {'unit-fighter', 2, 'unit-hall', 1})"));
	ASSERT_EQ(2u, ai_->Force[0].Types.size());
	EXPECT_EQ(worker_, ai_->Force[0].Types[0].Type);
	EXPECT_EQ(2, ai_->Force[0].Types[0].Want);
	// Naming the representative itself reaches the entry made through the fighter: its want goes
	// from 2 to 4 and no second entry appears.
	ASSERT_EQ("", AsAi("AiForce(0, {'unit-worker', 4})"));
	EXPECT_EQ(4, ai_->Force[0].Types[0].Want);
	// The count of 0 is given for the fighter, yet it removes the entry stored as a worker,
	// because the lookup goes through the class too.
	ASSERT_EQ("", AsAi("AiForce(0, {'unit-fighter', 0}) AiForce(0, {'unit-hall', 0})"));
	EXPECT_TRUE(ai_->Force[0].Types.empty());

	for (const char *bad : {"AiForce(10, {})", "AiForce(-1, {})", "AiCheckForce(10)",
	                        "AiWaitForce(10)", "AiAttackWithForce(10)"}) {
		EXPECT_NE(std::string::npos, AsAi(bad).find("Force out of range")) << bad;
	}
	EXPECT_NE(std::string::npos, AsAi("AiForceRole(0, 'hide')").find("Unknown force role 'hide'"));
	EXPECT_NE(std::string::npos, AsAi("AiForceRole(12, 'attack')").find("Force 12 out of range"));
	ASSERT_EQ("", AsAi("AiForceRole(3, 'defend')"));
	EXPECT_EQ(AiForceRoleDefend, ai_->Force[3].Role);
}

TEST_F(AiScript, WaitIsTrueOnlyForWhatIsRequestedOrAnUpgradePending)
{
	// Nothing has asked for a barracks at the first wait, so it does not hold. The pending upgrade
	// makes the second hold, and the request for one worker, with none on the map, the third.
	ASSERT_EQ("", AsAi("a = AiWait('unit-barracks') AiUpgradeTo('unit-barracks')"
	                   " b = AiWait('unit-barracks') AiSet('unit-worker', 1)"
	                   " c = AiWait('unit-worker')"));
	EXPECT_EQ("false", Global("a"));
	EXPECT_EQ("true", Global("b"));
	EXPECT_EQ("true", Global("c"));
	// One worker on the map meets the requested count of 1, so the same wait lets go although the
	// request is still listed.
	Place(*worker_, 1, 1, 0);
	ASSERT_EQ("", AsAi("c = AiWait('unit-worker')"));
	EXPECT_EQ("false", Global("c"));
}

TEST_F(AiScript, SetReserveGivesBackTheOldValues)
{
	// The returned table has the form the function takes, so a script can hand it back to restore
	// the reserve. Lua's first element is resource 0, which makes Reserve[1] the second number.
	ASSERT_EQ("", AsAi("old = AiSetReserve({0, 10, 20, 30, 40, 50, 60})"
	                   " older = AiSetReserve(old)"
	                   " text = table.concat(old, ',') .. ';' .. table.concat(older, ',')"
	                   " AiSetCollect({0, 40, 60, 0, 0, 0, 0})"));
	EXPECT_EQ("0,0,0,0,0,0,0;0,10,20,30,40,50,60", Global("text"));
	EXPECT_EQ(0, ai_->Reserve[1]);
	EXPECT_EQ(60, ai_->Collect[2]);
	EXPECT_NE("", AsAi("AiSetReserve({1, 2})")); // too few numbers
	EXPECT_NE("", AsAi("AiSetCollect(5)"));
}

TEST_F(AiScript, InactiveUnitsAndAttackingForcesDoNotCount)
{
	// The fighter stands on the map but is inactive, so the request for one still queues one.
	CUnit &idle = Place(*fighter_, 1, 1, 0);
	idle.Active = 0;
	ai_->UnitTypeRequests.push_back({1, fighter_});
	{
		AiPass pass(ai_);
		AiCheckUnits();
	}
	ASSERT_EQ(1u, ai_->BuildQueue.size());
	EXPECT_EQ(fighter_, ai_->BuildQueue[0].Type);
	EXPECT_EQ(1, ai_->BuildQueue[0].Want);

	// A fighter in an attack force does not fill a script force's want.
	ai_->BuildQueue.clear();
	// With the request gone too, the next queue entry can come only from the want of force 0.
	ai_->UnitTypeRequests.clear();
	idle.Active = 1;
	ai_->Force[12].Units.push_back(&idle);
	ai_->Force[12].Attacking = true;
	ai_->Force[0].Types.push_back({1, fighter_});
	{
		AiPass pass(ai_);
		AiCheckUnits();
	}
	ASSERT_EQ(1u, ai_->BuildQueue.size());
	EXPECT_EQ(1, ai_->BuildQueue[0].Want);
	// The unit was listed without IncreaseRefs, so it is taken out again before TearDown cleans up
	// the AI.
	ai_->Force[12].Units.clear();
}

TEST_F(AiScript, DumpPrintsTheStateAsText)
{
	ai_->UnitTypeRequests.push_back({2, worker_});
	ai_->UpgradeToRequests.push_back(barracks_);
	// The wanted 2 comes first in the entry, but the dump prints it last, as (1/2).
	ai_->BuildQueue.push_back({2, 1, fighter_});
	ai_->Force[1].Types.push_back({3, fighter_});
	ai_->Force[1].Completed = true;
	ai_->Force[1].Attacking = true;
	testing::internal::CaptureStdout();
	ASSERT_EQ("", AsAi("r = AiDump()"));
	const std::string out = testing::internal::GetCapturedStdout();
	std::string expected = "------\n";
	for (int r = 0; r < MaxCosts; ++r) {
		char buf[64];
		snprintf(buf, sizeof buf, "%s(%4d) ", DefaultResourceNames[r].c_str(), Players[0].Resources[r]);
		expected += buf;
	}
	expected += "\n0:UnitTypeRequests(1):\nunit-worker \nUpgradeToRequests(1):\nunit-barracks \n"
	            "ResearchRequests(0):\n\nBuilding queue:\nunit-fighter(1/2) \n"
	            "Force(0,recruit):\n\nForce(1,complete,attack):\nunit-fighter(3) \n";
	for (int f = 2; f < 10; ++f) {
		expected += "Force(" + std::to_string(f) + ",recruit):\n\n";
	}
	EXPECT_EQ(expected, out);
	EXPECT_EQ("false", Global("r"));
}

TEST_F(AiScript, CallsOutsideATurnAndBadPlayersAreRefusedChangingNothing)
{
	// These chunks run without the AiPass that AsAi opens around a chunk.
	for (const char *call : {"AiNeed('unit-worker')", "AiSleep(3)", "AiPlayer()", "AiDump()",
	                         "AiForce(0, {})", "AiSetCollect({0, 0, 0, 0, 0, 0, 0})"}) {
		EXPECT_NE(std::string::npos,
		          RunScriptProtected(L, call).find("no computer player's turn is running"))
			<< call;
	}
	EXPECT_TRUE(ai_->UnitTypeRequests.empty());
	// In the first call player 0 is valid, but the bad second argument refuses the whole call, so
	// the flag stays off.
	for (const char *bad : {"AiDebugPlayer(0, 16)", "AiDebugPlayer(-1)", "AiDebugPlayer('me')"}) {
		EXPECT_NE("", RunScriptProtected(L, bad)) << bad;
		EXPECT_FALSE(ai_->ScriptDebug) << bad;
	}
	ASSERT_EQ("", RunScriptProtected(L, "AiDebugPlayer(0)"));
	EXPECT_TRUE(ai_->ScriptDebug);
	const int saved = NumPlayers;
	NumPlayers = 2;
	ASSERT_EQ("", RunScriptProtected(L, "AiDebugPlayer('none')"));
	EXPECT_FALSE(ai_->ScriptDebug);
	NumPlayers = saved;
	EXPECT_NE(std::string::npos, AsAi("AiResearch('upgrade-none')").find("upgrade not found"));
	EXPECT_NE(std::string::npos, AsAi("AiNeed('unit-none')").find("unit-none"));
}

TEST_F(AiScript, DefineAiTakesTheNewestTypeOfTheRaceAndName)
{
	Script("DefineAi('first', '*', 'ai-test', function() end)"
	       " DefineAi('second', '*', 'ai-test', function() end)"
	       " DefineAi('other', 'elves', 'ai-test', function() end)");
	// Newer types stand before older ones: "other" was defined last, which leaves "second" at
	// index 1. The race '*' is stored as an empty text.
	ASSERT_GE(AiTypes.size(), 3u);
	EXPECT_EQ("", AiTypes[1]->Race);
	EXPECT_EQ("second" "ai-test", AiTypes[1]->Script);
	AiInit(&Players[0]);
	ai_ = Players[0].Ai;
	EXPECT_EQ("second", ai_->AiType->Name); // "other" is of another race
	EXPECT_EQ(50, ai_->Collect[1]);
	EXPECT_EQ(50, ai_->Collect[2]);
	EXPECT_NE("", RunScriptProtected(L, "DefineAi('x', '*', 'y')"));
	EXPECT_NE("", RunScriptProtected(L, "DefineAi('x', '*', 'y', 3)"));
}

// The script of a type runs once a second from "_ai_scripts_"; players 8
// and 9 get their seconds too.
TEST_F(AiScript, EverySecondSlotRunsItsComputerPlayersScript)
{
	Script("Seconds = {} DefineAi('count', '*', 'ai-count', function()"
	       " Seconds[AiPlayer() + 1] = (Seconds[AiPlayer() + 1] or 0) + 1 end)");
	const int saved = NumPlayers;
	// NumPlayers is raised so that players 8 and 9 are within the count passed to RunSecondSlot.
	NumPlayers = 10;
	for (int p : {1, 8, 9}) {
		Players[p].AiEnabled = 1;
		Players[p].AiName = "ai-count";
		AiInit(&Players[p]);
	}
	for (uint32_t cycle = 0; cycle < 60; ++cycle) {
		GameCycle = cycle;
		RunSecondSlot(cycle, NumPlayers);
	}
	ASSERT_EQ("", RunScriptProtected(L, "text = (Seconds[2] or 0) .. ',' .. (Seconds[9] or 0)"
	                                    " .. ',' .. (Seconds[10] or 0)"));
	// Cycle 0 gives every player its second; then slots 1, 8 and 9 of
	// two seconds.
	EXPECT_EQ("3,3,3", Global("text"));
	// TearDown switches off only player 0, so the other computer players are switched off here.
	for (int p : {1, 8, 9}) {
		Players[p].AiEnabled = 0;
	}
	NumPlayers = saved;
}

} // namespace
