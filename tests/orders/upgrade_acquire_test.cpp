// Acquiring an upgrade in a running game: the player's units change with
// their statistics, sight and radar move at once and stay balanced, and
// conversions transform units and rename training.
#include "unit/upgrade.h"

#include "map/map.h"
#include "orders/order.h"
#include "orders/production_world.h"
#include "unit/unit_sight.h"

namespace {

// Runs on an open 20 by 20 map. Each test defines its modifier by script, calls UpgradeAcquire for
// player 0 directly and reads the outcome from units, per-player statistics and map counters.
class UpgradeAcquireTest : public ProductionWorld
{
protected:
	void SetUp() override { BuildWorld(std::vector<std::string>(20, std::string(20, '.'))); }

	// Adds the player's sight and radar counters over the whole map, so a mark that is never taken
	// back leaves the sum too high.
	static int VisibleSum(int player)
	{
		int sum = 0;
		for (int i = 0; i < Map.Info.MapWidth * Map.Info.MapHeight; ++i) {
			sum += Map.Fields[i].Visible[player] + Map.Fields[i].Radar[player];
		}
		return sum;
	}
};

TEST_F(UpgradeAcquireTest, SightAndRadarMoveAtOnceAndTheirCountersStayBalanced)
{
	// Taken before any unit stands on the map, so the sum must return to exactly this once player
	// 0's units are gone.
	const int before = VisibleSum(0);
	CUnit &fighter = Place(*fighter_, 4, 4, 0);
	CUnit &enemy = Place(*fighter_, 14, 4, 1); // another player's: unchanged
	CUnit &worker = Place(*worker_, 4, 10, 0);
	CommandBuild(worker, 4, 10, *hall_, 1);
	Cycle();
	CUnit *hall = worker.Container;
	ASSERT_NE(nullptr, hall);
	ASSERT_EQ(UnitActionBuilt, hall->CurrentAction());
	EXPECT_LT(Map.Field(10, 4)->Visible[0], 2); // 6 fields away: not seen yet

	CUpgrade &eyes = *CUpgrade::New("upgrade-eyes");
	// Sight goes from 4 to 6, which just reaches (10, 4) from the fighter on (4, 4). The hall's
	// type is changed while its site is still being built, so the finished hall must start with 6.
	Script("DefineModifier('upgrade-eyes', {'SightRange', 2}, {'RadarRange', 3},"
	       " {'apply-to', 'unit-fighter'}, {'apply-to', 'unit-hall'})");
	UpgradeAcquire(Players[0], eyes);
	EXPECT_EQ('R', UpgradeIdAllowed(Players[0], eyes.ID));
	EXPECT_EQ(6, fighter.CurrentSightRange);
	EXPECT_EQ(4, enemy.CurrentSightRange);
	EXPECT_EQ(0, hall->CurrentSightRange); // under construction: sees nothing yet
	EXPECT_GE(Map.Field(10, 4)->Visible[0], 2);
	EXPECT_GT(Map.Field(7, 4)->Radar[0], 0);

	ASSERT_TRUE(RunUntil([&] { return hall->CurrentAction() == UnitActionStill; }, 100));
	EXPECT_EQ(6, hall->CurrentSightRange);
	// Each unit must take off as much sight and radar as it has marked by now; unmarking with the
	// old ranges would leave counts behind.
	for (CUnit *unit : {&fighter, &worker, hall}) {
		FinishUnitDeath(*unit);
	}
	EXPECT_EQ(before, VisibleSum(0));
	EXPECT_EQ(4, enemy.CurrentSightRange);
}

TEST_F(UpgradeAcquireTest, VariablesChangeForThePlayersUnitsOnly)
{
	// Changed for every player before units are placed, so both sides start with armour 5.
	for (CUnitStats &stats : fighter_->Stats) {
		stats.Variables[ARMOR_INDEX] = CUnitVariable{5, 5, 0, 1};
		stats.Variables[BASICDAMAGE_INDEX] = CUnitVariable{4, 4, 0, 1};
	}
	CUnit &mine = Place(*fighter_, 2, 2, 0);
	CUnit &theirs = Place(*fighter_, 8, 8, 1);
	CUnit &inside = Place(*fighter_, 3, 3, 0);
	RemoveUnit(inside, nullptr); // removed units change too
	CUpgrade &up = *CUpgrade::New("upgrade-steel");
	// A plain number moves Value and Max together: 5 + 2 = 7. The table names Max alone: 4 - 10
	// would be -6, so Max stops at 0 and Value is pulled down to it.
	Script("DefineModifier('upgrade-steel', {'Armor', 2}, {'BasicDamage', {Max = -10}},"
	       " {'apply-to', 'unit-fighter'})");
	UpgradeAcquire(Players[0], up);
	const CUnitStats &stats = fighter_->Stats[0];
	EXPECT_EQ(7, stats.Variables[ARMOR_INDEX].Value);
	EXPECT_EQ(7, stats.Variables[ARMOR_INDEX].Max);
	EXPECT_EQ(0, stats.Variables[BASICDAMAGE_INDEX].Max);
	EXPECT_EQ(0, stats.Variables[BASICDAMAGE_INDEX].Value);
	for (const CUnit *unit : {&mine, &inside}) {
		EXPECT_EQ(7, unit->Variable[ARMOR_INDEX].Value);
		EXPECT_EQ(0, unit->Variable[BASICDAMAGE_INDEX].Value);
	}
	EXPECT_EQ(5, theirs.Variable[ARMOR_INDEX].Value);
	EXPECT_EQ(5, fighter_->Stats[1].Variables[ARMOR_INDEX].Value);
}

TEST_F(UpgradeAcquireTest, AConversionTransformsUnitsAndKeepsTheShareOfTraining)
{
	CUnitType &knight = File(Soldier(SoldierShape()), "unit-knight", 200, {0, 10});
	for (CUnitStats &stats : fighter_->Stats) {
		stats.Costs[0] = 100;
	}
	AllowUnitId(Players[0], knight.Slot, UnitMax);
	CUnit &fighter = Place(*fighter_, 2, 2, 0);
	CUnit &barracks = Place(*barracks_, 6, 6, 0);
	// With the queue on, the second training is held behind the first. The switch is global, so it
	// is turned off again.
	EnableTrainingQueue = true;
	CommandTrain(barracks, *fighter_, 0);
	CommandTrain(barracks, *fighter_, 0);
	EnableTrainingQueue = false;
	RemoveOrder(barracks, 0); // the first training is current
	// Progress is set by hand to have round numbers: 50 of the fighter's 100 is half, and half of
	// the knight's 200 is the 100 expected below.
	barracks.SubAction = 1;
	barracks.OrderData.Train.Ticks = 50;
	CUpgrade &up = *CUpgrade::New("upgrade-knighthood");
	Script("DefineModifier('upgrade-knighthood', {'apply-to', 'unit-fighter'},"
	       " {'convert-to', 'unit-knight'})");
	UpgradeAcquire(Players[0], up);
	// The unit on the map only receives a critical order, carried out in the next cycle, while
	// training orders change type at once.
	EXPECT_EQ(UnitActionTransformInto, fighter.CriticalOrder.Action);
	EXPECT_EQ(&knight, barracks.Orders[0]->Type);
	EXPECT_EQ(&knight, barracks.Orders[1]->Type);
	EXPECT_EQ(100, barracks.OrderData.Train.Ticks);
	Cycle();
	EXPECT_EQ(&knight, fighter.Type);
}

} // namespace
