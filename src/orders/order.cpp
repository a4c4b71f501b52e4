// The order queue of a unit: appending, flushing, removing and moving orders.
#include "orders/order.h"

#include <algorithm>
#include <cstring>

#include "orders/harvest.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unittype.h"

// Keeps each unit's orders as heap objects owned by its Orders vector, with the current order at
// index 0 and OrderCount matching the vector's size. GetNextOrder adds orders, while FlushOrders
// and RemoveOrder free them. An order holds one counted reference on its goal, so copying one adds
// a reference and dropping one gives it back.
const char *const UnitActionNames[UnitActionCount] = {
	"action-none",   "action-still",       "action-stand-ground", "action-follow",
	"action-move",   "action-attack",      "action-attack-ground", "action-die",
	"action-spell-cast", "action-train",   "action-upgrade-to",   "action-research",
	"action-built",  "action-board",       "action-unload",       "action-patrol",
	"action-build",  "action-repair",      "action-resource",     "action-return-goods",
	"action-transform-into",
};

int UnitActionByName(const char *name)
{
	for (int i = 0; i < UnitActionCount; ++i) {
		if (!strcmp(name, UnitActionNames[i])) {
			return i;
		}
	}
	return -1;
}

void COrder::ResetToStill()
{
	// Saved across the assignment, which would otherwise null the pointer and lose a reference
	// still to be released.
	CUnit *goal = Goal;
	*this = COrder();
	Action = UnitActionStill;
	Goal = goal;
}

void ReleaseOrderGoal(COrder &order)
{
	if (order.Goal) {
		order.Goal->DecreaseRefs();
		order.Goal = nullptr;
	}
}

void ReleaseCurrentOrderGoal(CUnit &unit)
{
	COrder &order = *unit.Orders[0];
	// SubAction describes the current order only, so this count can be settled only here, and
	// before the release below clears Goal.
	if (order.Goal && order.Action == UnitActionResource && unit.SubAction == HarvestGathering) {
		--order.Goal->OrderData.Resource.Active;
	}
	ReleaseOrderGoal(order);
}

void FlushOrders(CUnit &unit)
{
	// Last first: a released goal may be recycled at once, and every host
	// must recycle in the same order.
	while (unit.Orders.size() > 1) {
		COrder *order = unit.Orders.back();
		unit.Orders.pop_back();
		ReleaseOrderGoal(*order);
		delete order;
	}
	unit.OrderCount = 1;
	unit.OrderFlush = 1;
}

COrder *GetNextOrder(CUnit &unit, int flush)
{
	if (flush) {
		FlushOrders(unit);
	}
	// Reached with a full queue only when not flushing, as a flush leaves one order.
	if (unit.OrderCount >= MaxOrders) {
		return nullptr;
	}
	COrder *order = new COrder();
	unit.Orders.push_back(order);
	++unit.OrderCount;
	return order;
}

void RemoveOrder(CUnit &unit, int index)
{
	if (index < 0 || index >= unit.OrderCount) {
		return;
	}
	COrder *order = unit.Orders[index];
	ReleaseOrderGoal(*order);
	if (unit.OrderCount == 1) {
		// A unit always keeps one order: the last one becomes still.
		order->ResetToStill();
		unit.SubAction = 0;
		return;
	}
	unit.Orders.erase(unit.Orders.begin() + index);
	delete order;
	--unit.OrderCount;
}

void ClearSavedOrder(CUnit &unit)
{
	ReleaseOrderGoal(unit.SavedOrder);
	unit.SavedOrder.ResetToStill();
}

void QueueOrderCopy(CUnit &unit, const COrder &order, int flush)
{
	COrder *copy = GetNextOrder(unit, flush);
	if (!copy) {
		return;
	}
	*copy = order;
	// The copied pointer needs its own reference, taken before the saved order is cleared: order
	// may be SavedOrder itself, whose release could otherwise drop the last one.
	if (copy->Goal) {
		copy->Goal->IncreaseRefs();
	}
	ClearSavedOrder(unit);
}

void MoveOrder(CUnit &unit, int from, int to)
{
	const int n = unit.OrderCount;
	if (from < 0 || to < 0 || from >= n || to >= n || from == to) {
		return;
	}
	auto first = unit.Orders.begin();
	if (from < to) {
		// With A B C D, moving 1 to 3 gives A C D B.
		std::rotate(first + from, first + from + 1, first + to + 1);
	} else {
		// With A B C D, moving 3 to 1 gives A D B C.
		std::rotate(first + to, first + from, first + from + 1);
	}
}

bool CanMove(const CUnit &unit)
{
	const CAnimations *anims = unit.Type->Animations;
	return anims && anims->Move;
}
