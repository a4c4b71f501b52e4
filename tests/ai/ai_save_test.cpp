// The computer players' section of saved games: its exact text for a small
// state, save - read - save giving the same bytes, and damaged sections
// refused whole with a clear error.
#include <gtest/gtest.h>

#include "ai/ai_world.h"
#include "kestrovan/iolib.h"
#include "kestrovan/script_core.h"
#include "unit/unit.h"

namespace {

// Checks that a computer player's state survives being written by SaveAi and run back as a script.
// The written section is a DefineAiPlayer call, so the tests save to text, pass that text or a
// damaged call to the script engine, and compare the result with Players[0].Ai. A successful call
// puts a new record in place of the old one, so a test must fetch ai_ again before looking at what
// was read. The fixture also swaps the global resource names for fixed ones while a test runs.
class AiSave : public AiWorld
{
protected:
	void SetUp() override
	{
		StartAi({"........", "........", "........", "........"});
		// The names are global and outlive the test, so TearDown needs these copies to put them
		// back.
		for (int r = 0; r < MaxCosts; ++r) {
			saved_names_[r] = DefaultResourceNames[r];
		}
		DefaultResourceNames[0] = "time";
		DefaultResourceNames[1] = "gold";
		DefaultResourceNames[2] = "wood";
		// The remaining resources get empty names but are still written, as the four "" pairs in
		// each cost list of the expected text.
		for (int r = 3; r < MaxCosts; ++r) {
			DefaultResourceNames[r] = "";
		}
	}
	void TearDown() override
	{
		for (int r = 0; r < MaxCosts; ++r) {
			DefaultResourceNames[r] = saved_names_[r];
		}
		AiWorld::TearDown();
	}
	static std::string Section()
	{
		return WrittenText([](CFileStream &file) { SaveAi(file); });
	}
	// A state with something in every list.
	void Fill()
	{
		CUnit &fighter = Place(*fighter_, 2, 2, 0);
		fighter_slot_ = fighter.Slot;
		ai_->ScriptDebug = true;
		// Above 2147483647, the largest signed 32-bit value, so a writer or reader that went
		// through a signed int would show up.
		ai_->SleepCycles = 4000000000u;
		ai_->Force[0].Types.push_back({2, fighter_});
		ai_->Force[0].Units.push_back(&fighter);
		ai_->Force[0].Attacking = ai_->Force[0].Defending = true;
		ai_->Force[0].Role = AiForceRoleDefend;
		ai_->Force[11].State = 1;
		ai_->Force[11].GoalX = 5;
		ai_->Force[11].GoalY = 6;
		ai_->Force[11].MustTransport = true;
		ai_->Reserve[1] = 100;
		// Each bit stands for the resource of that index: bits 1 and 2 are written as "gold" and
		// "wood".
		ai_->NeedMask = (1 << 1) | (1 << 2);
		ai_->NeedSupply = true;
		// The hexadecimal mask comes out in decimal: 0x1000 is written as 4096.
		ai_->Exploration.push_back({3, 4, 0x1000});
		ai_->LastExplorationCycle = 300;
		ai_->LastCanNotMoveCycle = 12;
		ai_->UnitTypeRequests.push_back({3, worker_});
		ai_->UpgradeToRequests.push_back(barracks_);
		// The entry holds the wanted count before the made count, but the text has them the other
		// way round: {2, 1, hall_} becomes "unit-hall", 1, 2.
		ai_->BuildQueue.push_back({2, 1, hall_});
		ai_->RepairBuilding = fighter.Slot;
		ai_->RepairWorkers[fighter.Slot] = 2;
		ai_->RepairWorkers[600] = 1;
	}
	std::string saved_names_[MaxCosts];
	int fighter_slot_ = 0;
};

TEST_F(AiSave, ASmallStateWritesItsExactText)
{
	Fill();
	const std::string text = Section();
	const std::string slot = std::to_string(fighter_slot_);
	// Spaces, commas and line ends all count here. Only the fighter's slot is spliced in, since
	// the fixture does not choose that number.
	std::string expected =
		"\n--- -----------------------------------------\n--- MODULE: AI (every computer player's state)\n\n"
		"DefineAiPlayer(0,\n"
		"  \"ai-type\", \"ai-test\",\n"
		"  \"script\", \"ai-testai-test\",\n"
		"  \"script-debug\", true,\n"
		"  \"sleep-cycles\", 4000000000,\n"
		"  \"force\", {0, \"recruit\", \"attack\", \"defend\", \"role\", \"defend\",\n"
		"    \"types\", { 2, \"unit-fighter\", },\n"
		"    \"units\", { " + slot + ", \"unit-fighter\",},\n"
		"    \"state\", 0, \"goalx\", 0, \"goaly\", 0, \"must-transport\", 0,},\n";
	// Forces are written even when empty, numbered 0 to 29. Force 11 is the only one here with a
	// plan, so it alone gets state 1, the goal 5, 6 and must-transport 1.
	for (int f = 1; f < 30; ++f) {
		const bool planned = f == 11;
		expected += "  \"force\", {" + std::to_string(f) + ", \"recruit\", \"role\", \"attack\",\n"
		            "    \"types\", { },\n    \"units\", {},\n    \"state\", " +
		            (planned ? "1, \"goalx\", 5, \"goaly\", 6, \"must-transport\", 1,},\n"
		                     : "0, \"goalx\", 0, \"goaly\", 0, \"must-transport\", 0,},\n");
	}
	// Fill does not touch the collect shares, so the 50 for gold and for wood is what the state
	// held beforehand. The need-supply tag stands alone, without a value.
	expected +=
		"  \"reserve\", {\"time\", 0, \"gold\", 100, \"wood\", 0, \"\", 0, \"\", 0, \"\", 0, \"\", 0, },\n"
		"  \"used\", {\"time\", 0, \"gold\", 0, \"wood\", 0, \"\", 0, \"\", 0, \"\", 0, \"\", 0, },\n"
		"  \"needed\", {\"time\", 0, \"gold\", 0, \"wood\", 0, \"\", 0, \"\", 0, \"\", 0, \"\", 0, },\n"
		"  \"collect\", {\"time\", 0, \"gold\", 50, \"wood\", 50, \"\", 0, \"\", 0, \"\", 0, \"\", 0, },\n"
		"  \"need-mask\", {\"gold\", \"wood\", },\n"
		"  \"need-supply\",\n"
		"  \"exploration\", {{3, 4, 4096}, },\n"
		"  \"last-exploration-cycle\", 300,\n"
		"  \"last-can-not-move-cycle\", 12,\n"
		"  \"unit-type\", {\"unit-worker\", 3, },\n"
		"  \"upgrade\", {\"unit-barracks\", },\n"
		"  \"research\", {},\n"
		"  \"building\", {\"unit-hall\", 1, 2, },\n"
		"  \"repair-building\", " + slot + ",\n"
		"  \"repair-workers\", {" + slot + ", 2, 600, 1, })\n\n";
	EXPECT_EQ(expected, text);
}

TEST_F(AiSave, SavedReadAndSavedAgainGivesTheSameBytes)
{
	Fill();
	// Fill leaves this unset, and the exact text above shows such a force as "recruit"; setting it
	// sends the other case through the round trip.
	ai_->Force[0].Completed = true;
	const std::string first = Section();
	ASSERT_EQ("", RunScriptProtected(L, first));
	EXPECT_NE(ai_, Players[0].Ai); // the second call replaced the state
	// ai_ still points to the record from before the read; without this the checks below would
	// look at the old state.
	ai_ = Players[0].Ai;
	EXPECT_EQ(first, Section());
	// Equal bytes cannot reveal a value that the writer drops both times, so a few fields are
	// checked directly.
	EXPECT_TRUE(ai_->Force[0].Completed);
	EXPECT_EQ(AiForceRoleDefend, ai_->Force[0].Role);
	EXPECT_EQ(2, ai_->RepairWorkers[fighter_slot_]);
}

// A record read without a type (DefineAiPlayer(3) in a map's setup) is
// saved without a type line, and that save reads back.
TEST_F(AiSave, NoAiTypeWritesNoTypeLineThatLoadsBackAndNamesAreEscaped)
{
	ai_->AiType = nullptr;
	// The quotes and the line end must be escaped, or the string would end early and the section
	// would not read back.
	ai_->Script = "say \"hi\"\n";
	const std::string text = Section();
	EXPECT_EQ(std::string::npos, text.find("ai-type"));
	EXPECT_NE(std::string::npos, text.find("  \"script\", \"say \\\"hi\\\"\\n\",\n"));
	ASSERT_EQ("", RunScriptProtected(L, text));
	ai_ = Players[0].Ai;
	EXPECT_EQ(nullptr, ai_->AiType);
	EXPECT_EQ("say \"hi\"\n", ai_->Script);
	EXPECT_EQ(text, Section());
}

// Each damaged call: a clear script error, and the player's state stays.
TEST_F(AiSave, DamagedCallsAreRefusedWholeAndChangeNothing)
{
	// The transport shape case needs an occupied slot, so that it fails for its missing order list
	// and not for an empty slot.
	CUnit &fighter = Place(*fighter_, 2, 2, 0);
	const std::string unit = std::to_string(fighter.Slot);
	const struct {
		const char *What;
		std::string Call;
		const char *Error;
	} cases[] = {
		{"player 16", "DefineAiPlayer(16, 'script', 'x')", "bad player number: 16"},
		{"player -1", "DefineAiPlayer(-1)", "bad player number: -1"},
		{"force 30", "DefineAiPlayer(0, 'force', {30, 'recruit'})", "force out of range: 30"},
		{"force -1", "DefineAiPlayer(0, 'force', {-1})", "force out of range: -1"},
		{"repair slot", "DefineAiPlayer(0, 'repair-workers', {70000, 1})",
		 "repair slot out of range: 70000"},
		{"repair position", "DefineAiPlayer(0, 'repair-workers', {3, -5})",
		 "repair position out of range: -5"},
		{"resource", "DefineAiPlayer(0, 'reserve', {'mana', 5})", "Unsupported resource: mana"},
		{"unit type", "DefineAiPlayer(0, 'unit-type', {'unit-none', 1})",
		 "unit type not found: unit-none"},
		{"force type", "DefineAiPlayer(0, 'force', {1, 'types', {1, 'unit-none'}})",
		 "unit type not found: unit-none"},
		{"upgrade", "DefineAiPlayer(0, 'research', {'upgrade-none'})", "upgrade not found"},
		{"ai type", "DefineAiPlayer(0, 'ai-type', 'ai-none')", "ai-type not found: ai-none"},
		{"tag", "DefineAiPlayer(0, 'colour', 3)", "Unsupported tag: colour"},
		{"force tag", "DefineAiPlayer(0, 'force', {1, 'sing'})", "Unsupported force tag: sing"},
		{"role", "DefineAiPlayer(0, 'force', {1, 'role', 'hide'})", "Unsupported force tag: hide"},
		{"empty slot", "DefineAiPlayer(0, 'force', {1, 'units', {4000, 'unit-fighter'}})",
		 "no unit in slot 4000"},
		{"transport shape", "DefineAiPlayer(0, 'transport', {{" + unit + "}})", "incorrect argument"},
		{"transport slot", "DefineAiPlayer(0, 'transport', {{4000, {'action-still'}}})",
		 "no unit in slot 4000"},
		{"exploration shape", "DefineAiPlayer(0, 'exploration', {{1, 2}})", "incorrect argument"},
		{"list", "DefineAiPlayer(0, 'upgrade', 'unit-hall')", "incorrect argument"},
		{"no value", "DefineAiPlayer(0, 'script')", "incorrect argument"},
	};
	ai_->UnitTypeRequests.push_back({1, worker_});
	for (const auto &c : cases) {
		// The good call comes first in every chunk, so each case starts from a known state
		// whatever the case before it did.
		const std::string error = RunScriptProtected(L, "DefineAiPlayer(0, 'script', 'changed')\n" +
		                                                    std::string(c.Call));
		EXPECT_NE(std::string::npos, error.find(c.Error)) << c.What << ": " << error;
		// The first call of the chunk went through; the damaged one left it.
		ASSERT_TRUE(Players[0].Ai) << c.What;
		EXPECT_EQ("changed", Players[0].Ai->Script) << c.What;
	}
	// A player without a state gets none from a refused call.
	ASSERT_NE("", RunScriptProtected(L, "DefineAiPlayer(5, 'force', {30})"));
	EXPECT_EQ(nullptr, Players[5].Ai);
}

// Exploration requests read back from a section may lie anywhere, even at the
// ends of the numbers: the exploration pass finds them off the map, sends
// nobody and lets them go.
TEST_F(AiSave, ExplorationRequestsFarOffTheMapSendNobody)
{
	CUnit &fighter = Place(*fighter_, 2, 2, 0);
	// These are the two ends of a 32-bit int, where adding to or subtracting from the position
	// could overflow. The type is named again because the call builds a new record.
	ASSERT_EQ("", RunScriptProtected(L, "DefineAiPlayer(0, 'ai-type', 'ai-test', 'exploration',"
	                                    " {{2147483647, 2147483647, 0}, {-2147483648, 5, 0}})"));
	ai_ = Players[0].Ai;
	ASSERT_EQ(2u, ai_->Exploration.size());
	EXPECT_EQ(2147483647, ai_->Exploration[0].X);
	{
		// The block ends the pass before the results are checked.
		AiPass pass(ai_);
		AiRunExploration();
	}
	EXPECT_TRUE(ai_->Exploration.empty());
	EXPECT_EQ(0u, ai_->LastExplorationCycle);
	// The fighter stood idle on the map and could have been picked, so its lack of an order shows
	// that the requests were dropped.
	EXPECT_EQ(UnitActionStill, fighter.CurrentAction());
}

// A script running in a computer player's turn cannot replace a state: the
// turn goes on with the one it started with.
TEST_F(AiSave, TheSectionIsRefusedDuringAComputerPlayersTurn)
{
	// Player 1 has no state and it is not his turn, yet the call is refused: the ban covers every
	// player number, not just the running one.
	EXPECT_NE(std::string::npos, AsAi("DefineAiPlayer(1, 'script', 'x')").find("turn"));
	EXPECT_EQ(nullptr, Players[1].Ai);
	// pcall catches the refusal so the function can go on to AiNeed, and select(2, ...) keeps the
	// message that follows pcall's false result.
	Script("DefineAi('ai-reload', '*', 'ai-reload', function()"
	       " Said = select(2, pcall(DefineAiPlayer, AiPlayer(), 'script', 'ai-testai-test'))"
	       " AiNeed('unit-worker') end)");
	// The key is the two names given to DefineAi joined together, which makes AiEachSecond run the
	// function defined above.
	ai_->Script = "ai-reloadai-reload";
	AiEachSecond(&Players[0]);
	EXPECT_EQ(ai_, Players[0].Ai);
	EXPECT_EQ("ai-reloadai-reload", ai_->Script);
	EXPECT_NE(std::string::npos, Global("Said").find("turn")) << Global("Said");
	ASSERT_EQ(1u, ai_->UnitTypeRequests.size()); // the script went on in its own state
	// The refused call inside the turn must not leave a current player set once the turn is over.
	EXPECT_EQ(nullptr, CurrentPlayerAi);
}

} // namespace
