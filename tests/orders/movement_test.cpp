// Walking: the move step, and the move, follow and patrol orders run
// through the per-cycle loop after the command functions gave them.
#include <memory>

#include "kestrovan/mainloop.h"
#include "kestrovan/selection.h"
#include "orders/action_move.h"
#include "orders/actions.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "pathfinder/path_world.h"
#include "unit/animation.h"

namespace {

// Runs units through whole game cycles on small text maps and checks where they stand afterwards.
// Build comes first in a test, because it draws the map, links the animations and makes the two
// types; units are then placed, a command function queues an order, and Run or RunUntilIdle lets
// HandleUnitActions carry it out. The exact cycle counts rest on the shared walk of 4 pixels a
// cycle, so a change to that animation shifts the expected positions.
class MovementTest : public PathWorld
{
protected:
	// Walkers: the Move animation advances 4 pixels a cycle, so a field of
	// 16 pixels takes four cycles.
	void Build(const std::vector<std::string> &rows)
	{
		DrawMap(rows);
		move_ = {Step(AnimationMove, 4), Step(AnimationWait, 1)};
		still_ = {Step(AnimationFrame, 0), Step(AnimationWait, 1)};
		Link(move_);
		Link(still_);
		// The type's animations point straight into the two vectors, so these must not be resized
		// afterwards. A second Build fills them anew and takes the addresses again.
		anims_.Move = move_.data();
		anims_.Still = still_.data();
		TestTypeShape shape;
		walker_ = &MakeType(shape);
		walker_->Animations = &anims_;
		shape.Building = true;
		building_ = &MakeType(shape);
		GameCycle = 1; // away from the once-a-second work
	}
	void Run(int cycles)
	{
		for (int i = 0; i < cycles; ++i) {
			HandleUnitActions();
		}
	}
	// Runs until the unit stands still with an empty queue; false when it
	// has not within limit cycles.
	bool RunUntilIdle(CUnit &unit, int limit)
	{
		for (int i = 0; i < limit; ++i) {
			HandleUnitActions();
			// A fresh command waits at index 1 behind the still order, so the current action alone
			// can read still while work is queued; the order count rules that out.
			if (unit.CurrentAction() == UnitActionStill && unit.OrderCount == 1 && !unit.Moving) {
				return true;
			}
		}
		return false;
	}

	std::vector<CAnimationStep> move_, still_;
	CAnimations anims_;
	CUnitType *walker_ = nullptr;
	CUnitType *building_ = nullptr;
};

TEST_F(MovementTest, AStepEntersTheFieldAtOnceAndTheOffsetWalksBack)
{
	Build({"......"});
	CUnit &unit = PlaceWalker(*walker_, 0, 0);
	CommandMove(unit, 1, 0, 0);
	Run(1);
	EXPECT_EQ(unit.X, 1);
	// The offset starts a whole field back at -16 and the first cycle already walks 4 pixels of
	// it.
	EXPECT_EQ(unit.IX, -16 + 4);
	EXPECT_TRUE(unit.Moving);
	EXPECT_EQ(Map.Field(1, 0)->Flags & FieldLandUnit, FieldLandUnit);
	// Occupancy changes at the start of the step, so the field behind is free while the walker is
	// still drawn partly over it.
	EXPECT_EQ(Map.Field(0, 0)->Flags & FieldLandUnit, 0);
	Run(3);
	EXPECT_EQ(unit.IX, 0);
	EXPECT_FALSE(unit.Moving);
	EXPECT_TRUE(RunUntilIdle(unit, 2));
	EXPECT_EQ(unit.X, 1);
}

// Positions after given numbers of cycles on a straight run: one field per
// four cycles, the field entered at the first of them.
TEST_F(MovementTest, PositionsAfterGivenCycles)
{
	Build({"............"});
	CUnit &unit = PlaceWalker(*walker_, 0, 0);
	CommandMove(unit, 10, 0, 0);
	struct Case
	{
		// Cycle 5 is the first of the second field, so X is 2 and the offset -16 + 4 = -12. Cycle
		// 20 ends the fifth field, with nothing left of the offset.
		int Cycles, X, IX;
	} cases[] = {{1, 1, -12}, {4, 1, 0}, {5, 2, -12}, {20, 5, 0}, {40, 10, 0}};
	int done = 0;
	for (const Case &c : cases) {
		// The cycle numbers count from the start, so just the difference is run: 4 - 1 = 3 for the
		// second case.
		Run(c.Cycles - done);
		done = c.Cycles;
		EXPECT_EQ(unit.X, c.X) << c.Cycles;
		EXPECT_EQ(unit.IX, c.IX) << c.Cycles;
	}
	EXPECT_TRUE(RunUntilIdle(unit, 2));
}

TEST_F(MovementTest, LongPathsAreSearchedAgainWhenTheStepsRunOut)
{
	Build({std::string(42, '.')});
	CUnit &unit = PlaceWalker(*walker_, 0, 0);
	CommandMove(unit, 40, 0, 0);
	Run(2);
	// The way is 40 fields long but a stored path is capped at MaxPathLength, and the first step
	// has been taken from it.
	EXPECT_EQ(unit.OrderData.Move.Length, MaxPathLength - 1);
	// Two cycles have passed already, so this ends at cycle 112, the last one of field 28.
	Run(28 * 4 - 2); // 28 fields, four cycles each
	EXPECT_EQ(unit.X, 28);
	EXPECT_EQ(unit.IX, 0);
	EXPECT_EQ(unit.OrderData.Move.Length, 0);
	Run(1);
	EXPECT_EQ(unit.X, 29);
	EXPECT_EQ(unit.OrderData.Move.Length, 12 - 1); // searched again: 12 steps
	EXPECT_TRUE(RunUntilIdle(unit, 12 * 4 + 2));
	EXPECT_EQ(unit.X, 40);
}

TEST_F(MovementTest, BlockedStepsWaitTenCycles)
{
	Build({"......"});
	CUnit &unit = PlaceWalker(*walker_, 0, 0);
	CommandMove(unit, 4, 0, 0);
	Run(1);
	EXPECT_EQ(unit.X, 1);
	// Finishes the first field, so that the next cycle has to begin a new step.
	Run(3);
	// A unit steps into the way after the path was planned.
	CUnit &other = PlaceWalker(*walker_, 2, 0, 2);
	Run(1);
	EXPECT_EQ(unit.X, 1);
	EXPECT_EQ(unit.Wait, 10);
	EXPECT_FALSE(unit.Moving);
	Run(10);
	EXPECT_EQ(unit.Wait, 0);
	// With the wait run out and the blocker gone, the next try gets through.
	FinishUnitDeath(other);
	EXPECT_TRUE(RunUntilIdle(unit, 40));
	EXPECT_EQ(unit.X, 4);
}

TEST_F(MovementTest, AnUnreachableTileEndsTheOrderOnceTheRangePassesTheMap)
{
	std::vector<std::string> rows(32, std::string(32, '.'));
	// The wall fills row 20 over the full width, so no path leads from row 5 to row 25 and the
	// order must end by itself. The 2000 cycles below are an upper bound.
	rows[20] = std::string(32, '#');
	Build(rows);
	CUnit &unit = PlaceWalker(*walker_, 5, 5);
	CommandMove(unit, 5, 25, 0);
	EXPECT_TRUE(RunUntilIdle(unit, 2000));
	EXPECT_LT(unit.Y, 20); // never crossed the wall
	EXPECT_GE(unit.Y, 19 - 1); // went as near as the band allowed
}

TEST_F(MovementTest, ABuildingKeepsTheMoveAsItsStandingOrder)
{
	Build({"......"});
	CUnit &hall = PlaceWalker(*building_, 0, 0);
	CommandMove(hall, 4, 0, 0);
	// The queue keeps its one order. The move goes to NewOrder, from which a trained unit gets its
	// first order.
	EXPECT_EQ(hall.OrderCount, 1);
	EXPECT_EQ(hall.NewOrder.Action, UnitActionMove);
	EXPECT_EQ(hall.NewOrder.X, 4);
}

TEST_F(MovementTest, APatrolGoesBackAndForth)
{
	Build({"........"});
	CUnit &unit = PlaceWalker(*walker_, 1, 0);
	CommandPatrol(unit, 5, 0, 0);
	// The extremes start off the 8 field map, so the first cycle replaces both. The first leg goes
	// right, hence dir 1, and setting out is not taken for a turn.
	int min_x = 8, max_x = -1, turns = 0, last = 1, dir = 1;
	for (int i = 0; i < 100; ++i) {
		Run(1);
		min_x = std::min(min_x, unit.X);
		max_x = std::max(max_x, unit.X);
		if (unit.X != last) {
			const int d = unit.X > last ? 1 : -1;
			turns += d != dir;
			dir = d;
			last = unit.X;
		}
	}
	EXPECT_EQ(min_x, 1);
	EXPECT_EQ(max_x, 5);
	// A leg of four fields takes 16 cycles, so 100 cycles leave room for several. Two turns show
	// that the unit came back and set out again.
	EXPECT_GE(turns, 2);
	EXPECT_EQ(unit.CurrentAction(), UnitActionPatrol);
}

TEST_F(MovementTest, APatrolBlockedFourTimesTurnsRound)
{
	// The corridor is one field high, so there is no way round a blocker.
	Build({"############", "#..........#", "############"});
	CUnit &unit = PlaceWalker(*walker_, 1, 1);
	CommandPatrol(unit, 10, 1, 0);
	Run(4); // one field walked, the rest of the path stored
	COrder &order = *unit.CurrentOrder();
	ASSERT_EQ(unit.X, 2);
	PlaceWalker(*walker_, 3, 1, 2); // stands in the corridor
	// Each blocked try uses up a stored step and sleeps ten cycles.
	for (int tries = 1; tries <= 3; ++tries) {
		Run(1);
		// SubAction counts the blocked tries upwards from 1, giving 2, 3 and 4 here; the fourth
		// try turns the patrol and sets it back to 1.
		EXPECT_EQ(unit.SubAction, 1 + tries) << tries;
		EXPECT_EQ(order.X, 10) << tries;
		Run(10);
	}
	Run(1);
	EXPECT_EQ(unit.SubAction, 1);
	EXPECT_EQ(order.X, 1); // turned round towards where it started
	// The ends trade places: 10 moves into Arg1 and the starting 1 into X.
	EXPECT_EQ(order.Arg1.Int, 10);
	EXPECT_EQ(unit.X, 2);
}

TEST_F(MovementTest, AFollowerStaysNextToItsGoal)
{
	Build({"............", "............", "............"});
	CUnit &leader = PlaceWalker(*walker_, 0, 1);
	CUnit &follower = PlaceWalker(*walker_, 0, 0);
	CommandMove(leader, 10, 1, 0);
	CommandFollow(follower, leader, 0);
	EXPECT_EQ(leader.Refs, 2u); // the follow order holds one
	Run(200);
	EXPECT_EQ(leader.X, 10);
	EXPECT_LE(std::abs(follower.X - leader.X), 1);
	EXPECT_LE(std::abs(follower.Y - leader.Y), 1);
	EXPECT_EQ(follower.CurrentAction(), UnitActionFollow);
}

TEST_F(MovementTest, AMoveToADeadGoalGoesToItsCentre)
{
	Build({"............"});
	CUnit &unit = PlaceWalker(*walker_, 0, 0);
	CUnit &goal = PlaceWalker(*walker_, 9, 0, 2);
	CommandMove(unit, 9, 0, 0);
	// CommandMove gave a place without a goal, so the queued order is changed by hand into a move
	// to a unit.
	COrder &order = *unit.Orders[1];
	order.Goal = &goal;
	// The order gives a reference back when it drops its goal, so one has to be taken here.
	goal.IncreaseRefs();
	order.Range = 1;
	Run(2);
	FinishUnitDeath(goal);
	Run(1);
	EXPECT_EQ(unit.CurrentOrder()->Goal, nullptr);
	EXPECT_EQ(unit.CurrentOrder()->X, 9);
	EXPECT_TRUE(RunUntilIdle(unit, 60));
}

TEST_F(MovementTest, ATeleporterPassesItsFollowerToTheExitsOrder)
{
	Build({"............", "............", "............"});
	TestTypeShape gate_shape;
	CUnitType &gate_type = MakeType(gate_shape);
	gate_type.Teleporter = true;
	CUnit &gate = PlaceWalker(gate_type, 2, 1, 2);
	CUnit &exit = PlaceWalker(gate_type, 9, 1, 2);
	gate.Goal = &exit; // the link holds a reference
	exit.IncreaseRefs();
	exit.NewOrder.Action = UnitActionMove;
	exit.NewOrder.X = 11;
	exit.NewOrder.Y = 2;
	CUnit &unit = PlaceWalker(*walker_, 0, 1);
	CommandFollow(unit, gate, 0);
	// The gate stands at x 2 and the exit at 9, so an x of 5 or more shows the jump. The 40 cycles
	// end the loop if it never comes.
	for (int i = 0; i < 40 && unit.X < 5; ++i) {
		Run(1);
	}
	EXPECT_LE(std::abs(unit.X - exit.X), 1);
	// The follow order has given way to the move set in the exit's NewOrder.
	EXPECT_EQ(unit.CurrentAction(), UnitActionMove);
	EXPECT_EQ(unit.CurrentOrder()->X, 11);
	EXPECT_TRUE(RunUntilIdle(unit, 60));
	EXPECT_EQ(unit.X, 11);
	EXPECT_EQ(unit.Y, 2);
}

TEST_F(MovementTest, APatrolAttacksAnEnemyInReachAndKeepsItsPatrol)
{
	Build({"............", "............"});
	walker_->CanAttack = true;
	walker_->CanTarget = CanTargetLand;
	walker_->ReactRangeComputer = 3;
	for (CUnitStats &stats : walker_->Stats) {
		stats.Variables[HP_INDEX] = CUnitVariable{50, 50, 0, 1};
		stats.Variables[ATTACKRANGE_INDEX].Max = 1;
	}
	// Enemy is a mask with one bit for a player, and enmity is set in both directions.
	Players[1].Enemy |= 1u << 2;
	Players[2].Enemy |= 1u << 1;
	CUnit &unit = PlaceWalker(*walker_, 0, 0);
	CommandPatrol(unit, 4, 0, 0);
	Run(1);
	EXPECT_EQ(unit.CurrentAction(), UnitActionPatrol);
	// Placed after the patrol has begun. The walker is at x 1, so the enemy is 3 fields off, just
	// within the reaction range.
	CUnit &enemy = PlaceWalker(*walker_, 4, 1, 2);
	Run(1);
	// The attack is queued behind the patrol with the flush flag set, while SavedOrder keeps the
	// patrol to return to.
	ASSERT_EQ(unit.OrderCount, 2);
	EXPECT_EQ(unit.OrderFlush, 1);
	EXPECT_EQ(unit.Orders[1]->Action, UnitActionAttack);
	EXPECT_EQ(unit.Orders[1]->X, enemy.X);
	EXPECT_EQ(unit.SavedOrder.Action, UnitActionPatrol);
	EXPECT_EQ(unit.SavedOrder.X, 4);
	EXPECT_EQ(unit.SavedOrder.Arg1.Int, 0);
}

TEST_F(MovementTest, ASelectedUnitWalkingIntoFogLeavesTheSelection)
{
	for (bool revealed : {false, true}) {
		Build({"......"});
		CUnit &unit = PlaceWalker(*walker_, 0, 0);
		for (int x = 0; x < 6; ++x) {
			Map.Field(x, 0)->Visible[0] = x < 1 ? 2 : 0; // the local player sees only (0, 0)
		}
		ReplayRevealMap = revealed;
		SelectSingleUnit(unit);
		CommandMove(unit, 3, 0, 0);
		Run(1);
		EXPECT_EQ(unit.X, 1);
		// A revealed map overrides the fog, so the second round keeps the unit selected on the
		// same unseen field.
		EXPECT_EQ(unit.Selected, revealed ? 1u : 0u) << revealed;
		EXPECT_EQ(NumSelected, revealed ? 1 : 0) << revealed;
		CleanSelectionLists();
		ReplayRevealMap = false;
		// The next round builds a new world, so this one is taken down by hand. The framework
		// calls TearDown again after the body, so it must bear a repeated call.
		TearDown();
	}
}

} // namespace
