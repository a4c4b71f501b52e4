// The executors of network commands: what a received message runs and
// logs, and what it is refused for.
#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/spells.h"
#include "network/commands.h"
#include "network/send.h"
#include "support/test_support.h"
#include "unit/unit_world.h"

namespace {

// Feeds received messages to ExecNetworkCommand and ExecExtendedCommand, and a few commands to the
// send functions, then reads the replay log held in memory to see which were recorded and with
// what fields. Each test starts in its own temporary directory with an 8 by 8 map and one unit
// each for players 0 and 1. A refusal shows as an entry that is absent, so the log has to be empty
// when a test begins. TearDown closes the log, empties the global spell table and returns to the
// old directory.
class Executors : public UnitWorld
{
protected:
	void SetUp() override
	{
		char here[PATH_MAX];
		ASSERT_NE(nullptr, getcwd(here, sizeof(here)));
		cwd_ = here;
		ASSERT_EQ(0, chdir(MakeTempDir().c_str()));
		GameName = "executors";
		// Whatever an earlier test logged goes.
		CloseCommandLog();
		MakeWorld(8, 8);
		type_ = &MakeType({});
		mine_ = MakeUnitAndPlace(2, 2, *type_, &Players[0]);
		theirs_ = MakeUnitAndPlace(5, 5, *type_, &Players[1]);
		ASSERT_TRUE(mine_ && theirs_);
	}

	void TearDown() override
	{
		CloseCommandLog();
		CleanReplayLog();
		// SpellTypes holds plain pointers, so a spell pushed by a test is deleted here before the
		// table is cleared.
		for (SpellType *spell : SpellTypes) {
			delete spell;
		}
		SpellTypes.clear();
		UnitWorld::TearDown();
		GameName.clear();
		ASSERT_EQ(0, chdir(cwd_.c_str()));
	}

	// The entries logged so far.
	std::vector<CLogEntry> Logged() const
	{
		// Entries are copied in list order; with no CurrentReplay the result is empty, which the
		// refusal tests count as nothing logged.
		std::vector<CLogEntry> out;
		for (const CLogEntry *e = CurrentReplay ? CurrentReplay->Commands : nullptr; e; e = e->Next) {
			out.push_back(*e);
		}
		return out;
	}

	std::string cwd_;
	CUnitType *type_ = nullptr;
	CUnit *mine_ = nullptr;
	CUnit *theirs_ = nullptr;
};

TEST_F(Executors, AMoveIsLoggedWithTheReceivedPositionAndRuns)
{
	GameCycle = 12;
	// Type 14 is the move and 0x80 the flush bit, logged as Flush 1; the destination 0xffff means
	// none and is logged as -1.
	ExecNetworkCommand(0, 14 | 0x80, mine_->Slot, 6, 1, 0xffff);
	const std::vector<CLogEntry> log = Logged();
	ASSERT_EQ(1u, log.size());
	EXPECT_EQ("move", log[0].Action);
	EXPECT_EQ(12u, log[0].GameCycle);
	EXPECT_EQ(mine_->Slot, log[0].UnitNumber);
	EXPECT_EQ(1, log[0].Flush);
	EXPECT_EQ(6, log[0].PosX);
	EXPECT_EQ(1, log[0].PosY);
	EXPECT_EQ(-1, log[0].DestUnitNumber);
	// A unit without a move animation keeps the order for what it makes.
	EXPECT_EQ(UnitActionMove, mine_->NewOrder.Action);
}

TEST_F(Executors, RefusedMessagesRunNothingAndLogNothing)
{
	struct Case {
		const char *what;
		int sender;
		int type;
		int unit;
		uint16_t x, y, dest;
	};
	// Valid positions on this map run from 0 to 7, so x = 8 is the first column outside. Type 27
	// takes its unit type slot from dest, type 31 its upgrade from x, and 34 + 5 names spell slot
	// 5.
	const Case cases[] = {
		{"another player's unit", 0, 14, theirs_->Slot, 1, 1, 0xffff},
		{"a unit slot never used", 0, 14, 4000, 1, 1, 0xffff},
		{"a position off the map", 0, 14, mine_->Slot, 8, 1, 0xffff},
		{"a destination that does not exist", 0, 13, mine_->Slot, 0, 0, 4000},
		{"a follow without a destination", 0, 13, mine_->Slot, 0, 0, 0xffff},
		{"a unit type slot beyond the list", 0, 27, mine_->Slot, 0, 0, 300},
		{"an upgrade beyond the list", 0, 31, mine_->Slot, 77, 0, 0xffff},
		{"a spell the table lacks", 0, 34 + 5, mine_->Slot, 1, 1, 0xffff},
		{"a type that is no command", 0, 10, mine_->Slot, 0, 0, 0xffff},
	};
	const int before = mine_->NewOrder.Action;
	for (const Case &c : cases) {
		ExecNetworkCommand(c.sender, c.type, c.unit, c.x, c.y, c.dest);
		// The log is never emptied between rows, so once one row logs something the later ones
		// fail too: the first label reported is the culprit.
		EXPECT_TRUE(Logged().empty()) << c.what;
	}
	EXPECT_EQ(before, mine_->NewOrder.Action);
}

TEST_F(Executors, AUnitDestroyedMeanwhileIsDroppedWithoutALine)
{
	mine_->Destroyed = 1;
	ExecNetworkCommand(0, 11, mine_->Slot, 0, 0, 0xffff);
	mine_->Destroyed = 0;
	EXPECT_TRUE(Logged().empty());
}

TEST_F(Executors, SwitchesAndQueueSlotsAreLoggedAsALocalSendLogsThem)
{
	ExecNetworkCommand(0, 16, mine_->Slot, 1, 0xffff, 0xffff);
	// This type comes without 0x80, yet its entry has Flush 1. The 0xffff arguments end up as Num
	// -1 and an empty Value.
	ExecNetworkCommand(0, 28, mine_->Slot, 0xffff, 0, 0xffff);
	const std::vector<CLogEntry> log = Logged();
	ASSERT_EQ(2u, log.size());
	EXPECT_EQ("auto-repair", log[0].Action);
	EXPECT_EQ(1, log[0].PosX);
	EXPECT_EQ(-1, log[0].PosY);
	EXPECT_EQ(0, log[0].Num);
	EXPECT_EQ(1u, mine_->AutoRepair);
	EXPECT_EQ("cancel-train", log[1].Action);
	EXPECT_EQ(1, log[1].Flush);
	EXPECT_EQ(-1, log[1].Num);
	EXPECT_EQ("", log[1].Value);
}

TEST_F(Executors, ASpellMessageWithoutATileSwitchesAutoCast)
{
	SpellTypes.push_back(new SpellType(0, "spell-test"));
	// One entry, switched off, for spell slot 0. The message below has type 34 + 0, and its y of
	// 0xffff marks the missing tile, so x = 1 is read as the new state.
	mine_->AutoCastSpell.assign(1, 0);
	ExecNetworkCommand(0, 0x80 | 34, mine_->Slot, 1, 0xffff, 0xffff);
	const std::vector<CLogEntry> log = Logged();
	ASSERT_EQ(1u, log.size());
	EXPECT_EQ("auto-spell-cast", log[0].Action);
	EXPECT_EQ(0, log[0].Num);
	EXPECT_EQ(1, log[0].PosX);
	EXPECT_EQ(-1, log[0].PosY);
	EXPECT_EQ(1, mine_->AutoCastSpell[0]);
	// The slot that would reach the flush bit is refused by the send road.
	SendCommandAutoSpellCast(*mine_, MessageSpellSlots, 1);
	EXPECT_EQ(1u, Logged().size());
}

TEST_F(Executors, DiplomacyChangesOnlyTheSendersRelations)
{
	// Of the five calls two are logged: state 2 (enemy) from player 0 to 1, and shared vision,
	// whose value 5 is logged as "1". State 7, a change in player 1's name sent by player 0, and
	// subtype 2 leave no entry.
	ExecExtendedCommand(0, 0, 0, 255, 0, 2, 1);
	ExecExtendedCommand(0, 0, 0, 255, 0, 7, 1);
	ExecExtendedCommand(0, 0, 0, 255, 1, 2, 0);
	ExecExtendedCommand(0, 1, 0, 255, 0, 5, 1);
	ExecExtendedCommand(0, 2, 0, 255, 0, 1, 1);
	const std::vector<CLogEntry> log = Logged();
	ASSERT_EQ(2u, log.size());
	EXPECT_EQ("diplomacy", log[0].Action);
	EXPECT_EQ("enemy", log[0].Value);
	EXPECT_EQ(0, log[0].Flush);
	EXPECT_EQ(0, log[0].PosX);
	EXPECT_EQ(1, log[0].PosY);
	EXPECT_TRUE(Players[0].IsEnemy(Players[1]));
	EXPECT_FALSE(Players[1].IsEnemy(Players[0]));
	EXPECT_EQ("shared-vision", log[1].Action);
	EXPECT_EQ("1", log[1].Value);
	EXPECT_TRUE(Players[0].IsSharedVision(Players[1]));
}

TEST_F(Executors, AnEntryStaysInMemoryWhileTheLogFileCannotOpen)
{
	// A file where the logs folder should be: no log file can open.
	ASSERT_EQ(0, system("mkdir -p home/executors && touch home/executors/logs"));
	SendCommandStop(*mine_);
	SendCommandStop(*mine_);
	EXPECT_EQ(2u, Logged().size());
	const std::string saved = WrittenText(SaveCommandLog);
	EXPECT_NE(std::string::npos, saved.find("ReplayLog( {"));
	size_t lines = 0;
	// The leading newline keeps the "Log( {" inside "ReplayLog( {" from being counted as a
	// command.
	for (size_t at = saved.find("\nLog( {"); at != std::string::npos; at = saved.find("\nLog( {", at + 1)) {
		++lines;
	}
	EXPECT_EQ(2u, lines);
}

} // namespace

namespace {

// What a replay would refuse is refused when sent, so that every logged
// command plays back.
TEST_F(Executors, ASendRefusesWhatAReplayWouldRefuse)
{
	// Column 8 is off the map, so only the follow below, whose target is still alive, reaches the
	// log.
	SendCommandMove(*mine_, 8, 0, 1);
	SendCommandFollow(*mine_, *theirs_, 1);
	theirs_->Destroyed = 1;
	SendCommandAttack(*mine_, 5, 5, theirs_, 1);
	theirs_->Destroyed = 0;
	const std::vector<CLogEntry> log = Logged();
	ASSERT_EQ(1u, log.size());
	EXPECT_EQ("follow", log[0].Action);
	EXPECT_EQ(theirs_->Slot, log[0].DestUnitNumber);
	EXPECT_NE(UnitActionMove, mine_->NewOrder.Action);
}

} // namespace
