// Orders and the per-unit order queue.
#pragma once

class CUnit;
class CUnitType;

// Action codes of orders; the values are fixed by the save names
// "action-none" ... "action-transform-into" and index ActionHandlerTable.
enum UnitAction : unsigned char {
	UnitActionNone = 0,
	UnitActionStill = 1,
	UnitActionStandGround = 2,
	UnitActionFollow = 3,
	UnitActionMove = 4,
	UnitActionAttack = 5,
	UnitActionAttackGround = 6,
	UnitActionDie = 7,
	UnitActionSpellCast = 8,
	UnitActionTrain = 9,
	UnitActionUpgradeTo = 10,
	UnitActionResearch = 11,
	UnitActionBuilt = 12,
	UnitActionBoard = 13,
	UnitActionUnload = 14,
	UnitActionPatrol = 15,
	UnitActionBuild = 16,
	UnitActionRepair = 17,
	UnitActionResource = 18,
	UnitActionReturnGoods = 19,
	UnitActionTransformInto = 20,
};

// The save names of the actions, by code: "action-none" ... "action-transform-into".
constexpr int UnitActionCount = 21;
extern const char *const UnitActionNames[UnitActionCount];
// The code of a save name, or -1.
int UnitActionByName(const char *name);

// Most orders one unit holds in its queue; the current order counts.
constexpr int MaxOrders = 127;

// One order. Synchronised game state: every host builds the same queues.
// Goal holds one counted reference on its unit while set.
class COrder
{
public:
	unsigned char Action = UnitActionNone;
	int Range = 0;              // tiles at which the target counts as reached
	int MinRange = 0;           // closest the unit may come (attacks)
	unsigned char Width = 0;    // target area in tiles (build: building size)
	unsigned char Height = 0;
	CUnit *Goal = nullptr;      // counted reference, or none
	int X = -1;                 // target tile; -1 none
	int Y = -1;
	CUnitType *Type = nullptr;  // train, upgrade-to, build, transform-into
	// Action words: spell-cast the SpellType, research the CUpgrade,
	// patrol the other end point (Arg1 x, Arg2 y), resource and
	// return-goods the "mine" number.
	union {
		void *Ptr;
		int Int;
	} Arg1 = {nullptr};
	int Arg2 = 0;

	// Action 1 and every other field as for a fresh order; the goal pointer
	// is left alone (the caller owns its reference).
	void ResetToStill();
};

// Appends a fresh order to the unit's queue (flushing first when asked);
// null when the queue already holds MaxOrders.
COrder *GetNextOrder(CUnit &unit, int flush);
// Drops every order after the current one (their goals released) and sets
// OrderFlush.
void FlushOrders(CUnit &unit);
// Takes the order at index out of the queue and frees it, releasing its
// goal. The only order is reset to still in place instead. An index outside
// the queue changes nothing.
void RemoveOrder(CUnit &unit, int index);
// Gives the goal's reference back and clears it; nothing without a goal.
void ReleaseOrderGoal(COrder &order);
// The same for the unit's current order; a worker gathering at its goal
// from outside first leaves the goal's count of workers.
void ReleaseCurrentOrderGoal(CUnit &unit);
// Releases SavedOrder's goal and resets it to still.
void ClearSavedOrder(CUnit &unit);
// Queues a copy of order (its goal gains a reference), then clears the
// saved order; nothing when the queue is full.
void QueueOrderCopy(CUnit &unit, const COrder &order, int flush);
// Moves the queued order at from to to, shifting those between; positions
// outside the queue change nothing. No reference counts change.
void MoveOrder(CUnit &unit, int from, int to);
// The unit's type has an animation set with a Move animation.
bool CanMove(const CUnit &unit);
