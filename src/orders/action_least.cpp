// The handlers of the orders whose own code is not written yet do the least
// their order needs: each ends at once (the unit stands still and the queue
// moves on next cycle).
#include "orders/actions.h"

#include "orders/order.h"
#include "unit/unit.h"

namespace {

// Ends the current order by making it still. A handler run for the critical
// order leaves the current one alone.
void EndOrder(CUnit &unit, int action)
{
	if (unit.CriticalOrder.Action == action) {
		return;
	}
	COrder &order = *unit.CurrentOrder();
	ReleaseOrderGoal(order);
	order.ResetToStill();
	unit.SubAction = 0;
	unit.State = 0;
}

} // namespace

void HandleActionNone(CUnit &)
{
}

void HandleActionNotWritten(CUnit &)
{
}

#define LEAST_HANDLER(name, action)                                                                \
	void name(CUnit &unit)                                                                     \
	{                                                                                          \
		EndOrder(unit, action);                                                            \
	}

LEAST_HANDLER(HandleActionRepair, UnitActionRepair)
LEAST_HANDLER(HandleActionResource, UnitActionResource)
LEAST_HANDLER(HandleActionReturnGoods, UnitActionReturnGoods)
