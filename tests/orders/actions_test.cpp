// The per-cycle unit actions: the once-a-second work, the queue, critical
// orders and the sync hash.
#include "orders/actions.h"

#include <vector>

#include "kestrovan/limits.h"
#include "orders/order.h"
#include "unit/unit_world.h"

namespace {

// Units in the order their handlers ran, so the tests can check both who was handled and when.
// SetUp empties it.
std::vector<CUnit *> Handled;
CUnit *Victim = nullptr;

void RecordHandler(CUnit &unit)
{
	Handled.push_back(&unit);
}

// Kills another unit in the middle of the cycle. The check of Destroyed keeps a second call from
// finishing the same death twice.
void DestroyVictimHandler(CUnit &unit)
{
	Handled.push_back(&unit);
	if (Victim && !Victim->Destroyed) {
		FinishUnitDeath(*Victim);
	}
}

// Adds a unit to the table while the cycle is still walking it. The new unit is not placed on the
// map.
void MakeUnitHandler(CUnit &unit)
{
	Handled.push_back(&unit);
	MakeUnit(*unit.Type, unit.Player);
}

// Tests overwrite entries of the global handler table to watch or replace single actions, so the
// fixture saves the table before and restores it after each test.
class ActionsTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(16, 16);
		TestTypeShape shape;
		type_ = &MakeType(shape);
		for (CUnitStats &stats : type_->Stats) {
			// The values are Max, Value, Increase and Enable. With a Max of 100, hit points read
			// directly as percent in the burning test.
			stats.Variables[HP_INDEX] = CUnitVariable{100, 100, 0, 1};
		}
		std::copy(std::begin(ActionHandlerTable), std::end(ActionHandlerTable), saved_);
		Handled.clear();
		Victim = nullptr;
		SyncHash = 0;
	}
	void TearDown() override
	{
		std::copy(std::begin(saved_), std::end(saved_), ActionHandlerTable);
		SyncHash = 0;
		UnitWorld::TearDown();
	}
	CUnit &Make(int x, int y)
	{
		return *MakeUnitAndPlace(x, y, *type_, &Players[1]);
	}
	// Runs cycles first .. last, setting GameCycle as the loop does.
	void RunCycles(unsigned long first, unsigned long last)
	{
		// The global itself is the loop variable, as the code under test reads it. The loop leaves
		// it at last + 1, which is why it is set back afterwards.
		for (GameCycle = first; GameCycle <= last; ++GameCycle) {
			HandleUnitActions();
		}
		GameCycle = last;
	}
	// Appends behind the current order without asking for a flush; tests that want the current
	// order cut short set OrderFlush themselves.
	COrder &Queue(CUnit &unit, int action)
	{
		COrder *order = GetNextOrder(unit, 0);
		order->Action = action;
		return *order;
	}

	CUnitType *type_ = nullptr;
	ActionHandler saved_[256];
};

TEST_F(ActionsTest, TableHoldsOneHandlerPerActionCode)
{
	EXPECT_EQ(ActionHandlerTable[UnitActionNone], HandleActionNone);
	EXPECT_EQ(ActionHandlerTable[UnitActionStill], HandleActionStill);
	EXPECT_EQ(ActionHandlerTable[UnitActionAttack], HandleActionAttack);
	EXPECT_EQ(ActionHandlerTable[UnitActionAttackGround], HandleActionAttack);
	EXPECT_EQ(ActionHandlerTable[UnitActionTransformInto], HandleActionTransformInto);
	// Codes above the last known action also have an entry, so looking up any value of a byte
	// finds a handler.
	for (int code = UnitActionTransformInto + 1; code < 256; ++code) {
		EXPECT_EQ(ActionHandlerTable[code], HandleActionNotWritten) << code;
	}
}

// Once-a-second work runs on cycles divisible by 30. A burning unit loses BurnDamageRate and has
// its Increase held at 0; above the limit Increase comes back from the type's stats.
TEST_F(ActionsTest, BurningHitsAndStopsRegeneration)
{
	type_->BurnPercent = 25;
	type_->BurnDamageRate = 2;
	for (CUnitStats &stats : type_->Stats) {
		stats.Variables[HP_INDEX].Increase = 1;
	}
	struct Case
	{
		int Value;
		unsigned long Cycle;
		int After, Increase;
	} cases[] = {
		{20, 30, 18, 0},   // at most 25 %: burns, no regeneration
		{25, 30, 23, 0},   // exactly 25 %
		{26, 30, 26, 1},   // above: regeneration resumes next second
		{20, 31, 20, 0},   // not a whole second: nothing
		{100, 30, 100, 1}, // at Max stays at Max
	};
	for (const Case &c : cases) {
		CUnit &unit = Make(1, 1);
		unit.Variable[HP_INDEX].Value = c.Value;
		// Starts at 0 while the type says 1, so the result tells whether regeneration was switched
		// back on. The unit at 26 keeps its value in this second, as the restored Increase has not
		// been applied yet.
		unit.Variable[HP_INDEX].Increase = 0;
		GameCycle = c.Cycle;
		HandleUnitActions();
		EXPECT_EQ(unit.Variable[HP_INDEX].Value, c.After) << c.Value << " at " << c.Cycle;
		EXPECT_EQ(unit.Variable[HP_INDEX].Increase, c.Increase) << c.Value << " at " << c.Cycle;
		FinishUnitDeath(unit);
	}
	// The next second it burns again while it stays at most 25 %.
	CUnit &unit = Make(2, 2);
	unit.Variable[HP_INDEX].Value = 20;
	unit.Variable[HP_INDEX].Increase = 0;
	// Cycles 30 and 60 are the two whole seconds in this span: 20 becomes 18, then 16.
	RunCycles(30, 60);
	EXPECT_EQ(unit.Variable[HP_INDEX].Value, 16);
}

TEST_F(ActionsTest, RegenerationAndEffectTimersEachSecond)
{
	CUnit &unit = Make(1, 1);
	// Gains 1 a second from 7 and stops at its Max of 10.
	unit.Variable[MANA_INDEX] = CUnitVariable{10, 7, 1, 1};
	// Effect timers lose 30 a second, one for each cycle. From 100 they go 70, 40, 10 and then
	// stop at 0 instead of -20.
	unit.Variable[HASTE_INDEX] = CUnitVariable{1000, 100, 0, 1};
	unit.Variable[SLOW_INDEX] = CUnitVariable{1000, 100, 0, 0}; // not enabled
	// A variable a script or a saved game set at the top of an int's range.
	unit.Variable[KILL_INDEX] = CUnitVariable{INT32_MAX, INT32_MAX - 1, 100, 1};
	std::vector<int> mana, haste;
	for (unsigned long second = 1; second <= 5; ++second) {
		// Each batch holds exactly one whole second: cycles 1 to 30, then 31 to 60, and so on.
		RunCycles(30 * second - 29, 30 * second);
		mana.push_back(unit.Variable[MANA_INDEX].Value);
		haste.push_back(unit.Variable[HASTE_INDEX].Value);
	}
	EXPECT_EQ(mana, (std::vector<int>{8, 9, 10, 10, 10}));
	EXPECT_EQ(haste, (std::vector<int>{70, 40, 10, 0, 0}));
	EXPECT_EQ(unit.Variable[SLOW_INDEX].Value, 100);
	EXPECT_EQ(unit.Variable[KILL_INDEX].Value, INT32_MAX);
}

// A unit starts losing 30 hit points a second once the cycles past its TTL exceed its hit points.
// With 60 left and TTL 1000, cycle 1050 is only 50 past and costs nothing, while 1080 is 80 past
// and leaves 30.
TEST_F(ActionsTest, TimeToLiveWastesAwayWithoutWrapping)
{
	struct Case
	{
		unsigned long TTL, Cycle;
		int Hp, After;
	} cases[] = {
		{1000, 1050, 60, 60},
		{1000, 1080, 60, 30},
		{10, 30, 60, 60},  // GameCycle below the hit points: no early loss
		{10, 90, 60, 30},
		{0, 3000, 60, 60}, // no time to live
	};
	for (const Case &c : cases) {
		CUnit &unit = Make(1, 1);
		unit.TTL = c.TTL;
		unit.Variable[HP_INDEX].Value = c.Hp;
		GameCycle = c.Cycle;
		HandleUnitActions();
		EXPECT_EQ(unit.Variable[HP_INDEX].Value, c.After) << c.TTL << " at " << c.Cycle;
		FinishUnitDeath(unit);
	}
}

// At cycle 1050 the unit is 50 past its TTL with 30 hit points, so the loss of 30 kills it. Mana
// still at 5 and hit points at 0, not -5, show that regeneration and burning were skipped.
TEST_F(ActionsTest, UnitDestroyedByTimeToLiveGetsNoFurtherSteps)
{
	type_->BurnPercent = 100;
	type_->BurnDamageRate = 5;
	CUnit &unit = Make(1, 1);
	unit.TTL = 1000;
	unit.Variable[HP_INDEX].Value = 30;
	unit.Variable[MANA_INDEX] = CUnitVariable{10, 5, 1, 1};
	GameCycle = 1050;
	HandleUnitActions();
	EXPECT_TRUE(unit.Destroyed);
	EXPECT_EQ(unit.Variable[MANA_INDEX].Value, 5);
	EXPECT_EQ(unit.Variable[HP_INDEX].Value, 0);
	EXPECT_EQ(NumUnits, 0);
}

TEST_F(ActionsTest, CriticalOrderRunsOnceBeforeTheQueue)
{
	ActionHandlerTable[UnitActionTransformInto] = RecordHandler;
	// Runs from the normal queue and checks that the critical order has been cleared by then.
	// RecordHandler never clears it, so the caller must have done so.
	ActionHandlerTable[UnitActionStill] = [](CUnit &unit) {
		EXPECT_EQ(unit.CriticalOrder.Action, UnitActionStill);
	};
	CUnit &unit = Make(1, 1);
	unit.CriticalOrder.Action = UnitActionTransformInto;
	RunCycles(1, 3);
	EXPECT_EQ(Handled, std::vector<CUnit *>{&unit});
	EXPECT_EQ(unit.CriticalOrder.Action, UnitActionStill);
}

// A waiting order replaces an unfinished one only if a flush is asked for and the animation can be
// interrupted. Both handlers just record, so a changed action can come only from the queue.
TEST_F(ActionsTest, QueueAdvancesOnlyWhenStillOrFlushedAndBreakable)
{
	ActionHandlerTable[UnitActionAttack] = RecordHandler; // keeps attacking
	ActionHandlerTable[UnitActionMove] = RecordHandler;
	struct Case
	{
		int Flush;
		bool Unbreakable;
		int Action; // after one cycle
	} cases[] = {
		{0, false, UnitActionAttack},
		{1, false, UnitActionMove},
		{1, true, UnitActionAttack},
	};
	for (const Case &c : cases) {
		CUnit &unit = Make(1, 1);
		unit.CurrentOrder()->Action = UnitActionAttack;
		Queue(unit, UnitActionMove);
		unit.OrderFlush = c.Flush;
		unit.AnimState.Unbreakable = c.Unbreakable;
		unit.SubAction = 5;
		// Not a whole second, so the once-a-second work stays out of these cases.
		GameCycle = 1;
		HandleUnitActions();
		EXPECT_EQ(unit.CurrentAction(), c.Action) << c.Flush << c.Unbreakable;
		if (c.Action == UnitActionMove) {
			EXPECT_EQ(unit.OrderFlush, 0);
			EXPECT_EQ(unit.OrderCount, 1);
		}
		unit.AnimState.Unbreakable = false;
		FinishUnitDeath(unit);
	}
}

// When the queue drops a resource order, the mine must get back its reference and, if the worker
// was counted there, its Active place. In the first case SubAction 60 lowers Active from 2 to 1
// and the part load of 50 is lost; in the second the count and the full load of 100 stay.
TEST_F(ActionsTest, FinishedOrderGivesBackItsGoalAndWorkers)
{
	ResourceInfo *info = new ResourceInfo();
	info->LoseResources = 1;
	info->ResourceCapacity = 100;
	type_->ResInfo[1] = info;
	CUnit &mine = Make(5, 5);
	mine.OrderData.Resource.Active = 2;
	struct Case
	{
		int SubAction, Held, Active, HeldAfter;
	} cases[] = {{60, 50, 1, 0}, {0, 100, 2, 100}};
	for (const Case &c : cases) {
		// The first case lowers the count, so it is put back for the second.
		mine.OrderData.Resource.Active = 2;
		CUnit &worker = Make(1, 1);
		COrder &done = *worker.CurrentOrder();
		done.Action = UnitActionStill;
		// The goal is assigned directly, so its reference has to be counted by hand; the queue
		// gives up exactly one when it drops the order.
		mine.IncreaseRefs();
		done.Goal = &mine;
		done.Arg1.Int = UnitActionResource; // unused by the queue
		done.Action = UnitActionResource;
		ActionHandlerTable[UnitActionResource] = [](CUnit &u) {
			u.CurrentOrder()->Action = UnitActionStill;
		};
		worker.CurrentResource = 1;
		worker.ResourcesHeld = c.Held;
		Queue(worker, UnitActionStill);
		worker.SubAction = c.SubAction;
		worker.OrderFlush = 1;
		const unsigned refs = mine.Refs;
		GameCycle = 1;
		HandleUnitActions();
		EXPECT_EQ(mine.OrderData.Resource.Active, c.Active);
		EXPECT_EQ(mine.Refs, refs - 1);
		EXPECT_EQ(worker.ResourcesHeld, c.HeldAfter);
		EXPECT_EQ(worker.SubAction, 0);
		FinishUnitDeath(worker);
	}
}

TEST_F(ActionsTest, RemovedUnitKeepsItsQueueButIsHashed)
{
	ActionHandlerTable[UnitActionMove] = RecordHandler;
	ActionHandlerTable[UnitActionStill] = RecordHandler;
	// Made but not placed, which leaves the unit in the removed state while it is still in the
	// unit table.
	CUnit &unit = *MakeUnit(*type_, &Players[1]); // removed
	Queue(unit, UnitActionMove);
	GameCycle = 1;
	HandleUnitActions();
	EXPECT_TRUE(Handled.empty());
	EXPECT_EQ(unit.OrderCount, 2);
	// State and SubAction are 0 and rotating a zero hash changes nothing, so only the action and
	// the single reference remain.
	EXPECT_EQ(SyncHash, (uint32_t(UnitActionStill) << 18) ^ (1u << 3));
}

// The first unit destroys the third before its turn, and the second creates one more. Neither the
// destroyed nor the new unit is handled or hashed, and the total is 3 - 1 + 1 = 3.
TEST_F(ActionsTest, DestroyedAndNewUnitsAreNotHandledThisCycle)
{
	ActionHandlerTable[UnitActionStill] = RecordHandler;
	ActionHandlerTable[UnitActionMove] = DestroyVictimHandler;
	ActionHandlerTable[UnitActionAttack] = MakeUnitHandler;
	CUnit &a = Make(1, 1);
	CUnit &b = Make(2, 2);
	CUnit &c = Make(3, 3);
	a.CurrentOrder()->Action = UnitActionMove;
	b.CurrentOrder()->Action = UnitActionAttack;
	Victim = &c;
	GameCycle = 1;
	HandleUnitActions();
	EXPECT_EQ(Handled, (std::vector<CUnit *>{&a, &b}));
	EXPECT_EQ(NumUnits, 3); // b's new unit waits for the next cycle
	// Only a and b were mixed in, in table order.
	uint32_t hash = 0;
	for (const CUnit *u : {&a, &b}) {
		// The hash is rotated left by 5 before each unit is mixed in, which makes the result
		// depend on the order of the units.
		hash = (hash << 5) | (hash >> 27);
		hash ^= (uint32_t(u->CurrentAction()) << 18) ^ (uint32_t(u->Refs) << 3);
	}
	EXPECT_EQ(SyncHash, hash);
}

TEST_F(ActionsTest, HashMixesActionStateSubActionAndRefs)
{
	// A handler that leaves the units alone keeps the fields at the values set below until they
	// are hashed.
	ActionHandlerTable[UnitActionStill] = HandleActionNone;
	ActionHandlerTable[UnitActionBuild] = HandleActionNone;
	CUnit &a = Make(1, 1);
	CUnit &b = Make(2, 2);
	b.CurrentOrder()->Action = UnitActionBuild;
	b.State = 3;
	b.SubAction = 2;
	b.IncreaseRefs();
	// The top bit is set to show that it wraps round: rotated by 5, 0x80000001 becomes 0x30, where
	// a plain shift would give 0x20.
	SyncHash = 0x80000001u;
	GameCycle = 1;
	HandleUnitActions();
	uint32_t hash = 0x80000001u;
	hash = ((hash << 5) | (hash >> 27)) ^ (1u << 18) ^ (1u << 3);
	// Build is 16, and the reference added above makes two. State goes in at bit 12, SubAction at
	// bit 6 and the references at bit 3.
	hash = ((hash << 5) | (hash >> 27)) ^ (16u << 18) ^ (3u << 12) ^ (2u << 6) ^ (2u << 3);
	EXPECT_EQ(SyncHash, hash);
	(void)a;
}

// The unit has no goal, product or load, so each of these orders ends in its first cycle, and
// SubAction returns to 0 for whatever order comes next.
TEST_F(ActionsTest, HandlersWithNothingToDoEndTheirOrders)
{
	CUnit &unit = Make(1, 1);
	for (int action : {UnitActionResearch, UnitActionAttack, UnitActionTrain, UnitActionReturnGoods}) {
		unit.CurrentOrder()->Action = action;
		unit.SubAction = 4;
		GameCycle = 1;
		HandleUnitActions();
		EXPECT_EQ(unit.CurrentAction(), UnitActionStill) << action;
		EXPECT_EQ(unit.SubAction, 0) << action;
	}
	unit.CurrentOrder()->Action = UnitActionDie; // no Death animation: gone at once
	HandleUnitActions();
	EXPECT_TRUE(unit.Destroyed);
}

} // namespace
