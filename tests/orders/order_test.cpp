// The order queue: limit, flush, removal, moves and goal references.
#include "unit/unit_world.h"

#include <vector>

#include "unit/animation.h"

namespace {

// Works on one unit's order queue by calling the queue functions directly, without running cycles.
// The orders belong to unit_ and aim at goal_, whose Refs serves as the gauge: it starts at 1, an
// order that holds the goal adds one, and dropping that order must take one off. A count too high
// means a reference was kept, one too low that it was given back twice.
class OrderTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(8, 8);
		type_ = &MakeType({});
		unit_ = MakeUnit(*type_, &Players[0]);
		goal_ = MakeUnit(*type_, &Players[1]);
	}
	// Queues an order aimed at goal_, holding a reference as the command
	// functions do.
	COrder *QueueAtGoal(int flush = 0)
	{
		COrder *order = GetNextOrder(*unit_, flush);
		// A full queue yields null. No reference may be taken then, since no order would exist to
		// give it back.
		if (order) {
			order->Action = UnitActionAttack;
			order->Goal = goal_;
			goal_->IncreaseRefs();
		}
		return order;
	}
	CUnitType *type_ = nullptr;
	CUnit *unit_ = nullptr;
	CUnit *goal_ = nullptr;
};

TEST_F(OrderTest, FreshOrderValues)
{
	COrder *o = GetNextOrder(*unit_, 0);
	ASSERT_NE(o, nullptr);
	EXPECT_EQ(o->Action, UnitActionNone);
	EXPECT_EQ(o->X, -1);
	EXPECT_EQ(o->Y, -1);
	EXPECT_EQ(o->Goal, nullptr);
	EXPECT_EQ(unit_->OrderCount, 2);
	// OrderCount and the size of the vector have to agree after a change to the queue.
	EXPECT_EQ(unit_->Orders.size(), 2u);
	// Queuing leaves the current order in place; the new one waits at index 1.
	EXPECT_EQ(unit_->CurrentAction(), UnitActionStill);
}

TEST_F(OrderTest, QueueHoldsAtMost127)
{
	while (unit_->OrderCount < MaxOrders) {
		ASSERT_NE(QueueAtGoal(), nullptr);
	}
	// The unit's own reference plus one for each of the 126 orders queued behind the still order.
	EXPECT_EQ(goal_->Refs, 1u + MaxOrders - 1);
	EXPECT_EQ(GetNextOrder(*unit_, 0), nullptr);
	// A refused request changes neither the count nor the flush flag.
	EXPECT_EQ(unit_->OrderCount, MaxOrders);
	EXPECT_EQ(unit_->OrderFlush, 0);

	// With flush the queue first shrinks to the current order; each dropped
	// goal is given back once.
	EXPECT_NE(GetNextOrder(*unit_, 1), nullptr);
	EXPECT_EQ(unit_->OrderCount, 2);
	EXPECT_EQ(unit_->Orders.size(), 2u);
	EXPECT_EQ(unit_->OrderFlush, 1);
	EXPECT_EQ(goal_->Refs, 1u);
}

TEST_F(OrderTest, FlushOfOneOrderOnlySetsTheFlag)
{
	COrder *current = unit_->CurrentOrder();
	FlushOrders(*unit_);
	EXPECT_EQ(unit_->OrderFlush, 1);
	EXPECT_EQ(unit_->OrderCount, 1);
	EXPECT_EQ(unit_->CurrentOrder(), current);
}

TEST_F(OrderTest, RemoveOrder)
{
	// Removing the only order leaves one still order and SubAction 0; its
	// goal is given back.
	unit_->CurrentOrder()->Action = UnitActionAttack;
	unit_->CurrentOrder()->Goal = goal_;
	goal_->IncreaseRefs();
	// Any value but 0 would do, so that the reset shows.
	unit_->SubAction = 5;
	RemoveOrder(*unit_, 0);
	EXPECT_EQ(unit_->OrderCount, 1);
	EXPECT_EQ(unit_->CurrentAction(), UnitActionStill);
	EXPECT_EQ(unit_->CurrentOrder()->Goal, nullptr);
	EXPECT_EQ(unit_->SubAction, 0);
	EXPECT_EQ(goal_->Refs, 1u);

	COrder *second = QueueAtGoal();
	QueueAtGoal();
	EXPECT_EQ(goal_->Refs, 3u);
	// The queue holds the still order and two attacks. Taking out the first moves the others up,
	// so second becomes current.
	RemoveOrder(*unit_, 0);
	EXPECT_EQ(unit_->OrderCount, 2);
	EXPECT_EQ(unit_->CurrentOrder(), second);
	RemoveOrder(*unit_, 1);
	// From 3 to 2: the last attack lets go, while second still holds the goal.
	EXPECT_EQ(goal_->Refs, 2u);

	// Outside the queue: nothing happens.
	for (int index : {-1, 1, 127, 300}) {
		RemoveOrder(*unit_, index);
		EXPECT_EQ(unit_->OrderCount, 1);
		EXPECT_EQ(unit_->CurrentOrder(), second);
	}
}

TEST_F(OrderTest, MoveOrder)
{
	std::vector<COrder *> o = {unit_->CurrentOrder()};
	for (int i = 0; i < 4; ++i) {
		o.push_back(GetNextOrder(*unit_, 0));
	}
	// For 1 to 3, order 1 is taken out, 2 and 3 close up, and it goes back in at index 3. The
	// current order may be moved too, as in 0 to 4. With five orders index 5 is outside, and such
	// a call changes nothing.
	const struct {
		int from, to;
		std::vector<int> result;
	} cases[] = {
	    {1, 3, {0, 2, 3, 1, 4}}, {4, 1, {0, 4, 1, 2, 3}}, {2, 2, {0, 1, 2, 3, 4}},
	    {0, 4, {1, 2, 3, 4, 0}}, {1, 5, {0, 1, 2, 3, 4}}, {-1, 2, {0, 1, 2, 3, 4}},
	};
	for (const auto &c : cases) {
		// Restores the first arrangement, so that no case builds on the one before.
		unit_->Orders.assign(o.begin(), o.end());
		MoveOrder(*unit_, c.from, c.to);
		std::vector<COrder *> want;
		for (int i : c.result) {
			want.push_back(o[i]);
		}
		EXPECT_EQ(unit_->Orders, want) << c.from << " -> " << c.to;
	}
	unit_->Orders.assign(o.begin(), o.end());
}

TEST_F(OrderTest, QueueOrderCopyTakesAReferenceAndClearsTheSavedOrder)
{
	// The model points at the goal without holding a reference, so the queued copy has to take its
	// own.
	COrder model;
	model.Action = UnitActionFollow;
	model.Goal = goal_;
	model.X = 3;
	unit_->SavedOrder.Action = UnitActionPatrol;
	unit_->SavedOrder.Goal = goal_;
	goal_->IncreaseRefs();

	QueueOrderCopy(*unit_, model, 0);
	ASSERT_EQ(unit_->OrderCount, 2);
	EXPECT_EQ(unit_->Orders[1]->Action, UnitActionFollow);
	EXPECT_EQ(unit_->Orders[1]->X, 3);
	EXPECT_EQ(unit_->SavedOrder.Action, UnitActionStill);
	EXPECT_EQ(unit_->SavedOrder.Goal, nullptr);
	EXPECT_EQ(goal_->Refs, 2u); // saved order's given back, the copy's taken
}

TEST_F(OrderTest, ClearOrdersGivesGoalsBackExceptTheCriticalOrders)
{
	QueueAtGoal();
	QueueAtGoal();
	// These slots lie outside the queue but can hold goals as well. The count is now 1 + 2 + 3 =
	// 6.
	for (COrder *slot : {&unit_->NewOrder, &unit_->SavedOrder, &unit_->CriticalOrder}) {
		slot->Goal = goal_;
		goal_->IncreaseRefs();
	}
	unit_->State = 2;
	UnitClearOrders(*unit_);
	EXPECT_EQ(unit_->OrderCount, 1);
	EXPECT_EQ(unit_->Orders.size(), 1u);
	EXPECT_EQ(unit_->CurrentAction(), UnitActionStill);
	EXPECT_EQ(unit_->State, 0);
	EXPECT_EQ(unit_->CriticalOrder.Goal, goal_);
	// Left are the unit's own reference and the critical order's, since that slot is not cleared.
	EXPECT_EQ(goal_->Refs, 2u);
}

// A goal that dies while orders point at it stays until the last order
// lets go.
TEST_F(OrderTest, DestroyedGoalWaitsForItsOrders)
{
	QueueAtGoal();
	ReleaseUnit(*goal_);
	EXPECT_TRUE(goal_->Destroyed);
	// The release marks the goal destroyed, but the queued attack still refers to it, so it goes
	// on being counted.
	EXPECT_EQ(NumUnits, 2);
	RemoveOrder(*unit_, 1);
	EXPECT_EQ(NumUnits, 1);
	EXPECT_EQ(ReleasedHead, goal_);
}

TEST_F(OrderTest, CanMoveNeedsAMoveAnimation)
{
	EXPECT_FALSE(CanMove(*unit_));
	CAnimations anims;
	type_->Animations = &anims;
	// Having an animation set is not enough; its Move entry must be there too.
	EXPECT_FALSE(CanMove(*unit_));
	CAnimationStep step;
	anims.Move = &step;
	EXPECT_TRUE(CanMove(*unit_));
	// The animations are locals of this test and the type outlives them, so the pointer is taken
	// away.
	type_->Animations = nullptr;
}

} // namespace
