// The handlers of the orders whose own code is not written yet do the least
// their order needs: the standing orders play the Still animation, a dying
// unit plays its Death animation and leaves, and every other order ends at
// once (the unit stands still and the queue moves on next cycle).
#include "orders/actions.h"

#include "orders/order.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unittype.h"

namespace {

const CAnimations *AnimationsOf(const CUnit &unit)
{
	return unit.Type ? unit.Type->Animations : nullptr;
}

void PlayStill(CUnit &unit)
{
	if (const CAnimations *anims = AnimationsOf(unit)) {
		AnimateUnit(unit, anims->Still);
	}
}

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

void FinishUnitDeath(CUnit &unit)
{
	if (unit.Destroyed) {
		return;
	}
	if (!unit.Removed) {
		RemoveUnit(unit, nullptr);
	}
	if (unit.Player) {
		RemoveUnitFromPlayer(unit);
	}
	UnitClearOrders(unit);
	ReleaseUnit(unit);
}

void HandleActionNone(CUnit &)
{
}

void HandleActionNotWritten(CUnit &)
{
}

void HandleActionStill(CUnit &unit)
{
	PlayStill(unit);
}

void HandleActionStandGround(CUnit &unit)
{
	PlayStill(unit);
}

// The Death animation plays once; when it is back at its first step with no
// wait left, the unit is gone.
void HandleActionDie(CUnit &unit)
{
	const CAnimations *anims = AnimationsOf(unit);
	const CAnimationStep *death = anims ? anims->Death : nullptr;
	if (death) {
		AnimateUnit(unit, death);
		if (unit.Anim.Current != death || unit.Anim.Wait) {
			return;
		}
	}
	FinishUnitDeath(unit);
}

#define LEAST_HANDLER(name, action)                                                                \
	void name(CUnit &unit)                                                                     \
	{                                                                                          \
		EndOrder(unit, action);                                                            \
	}

LEAST_HANDLER(HandleActionSpellCast, UnitActionSpellCast)
LEAST_HANDLER(HandleActionTrain, UnitActionTrain)
LEAST_HANDLER(HandleActionUpgradeTo, UnitActionUpgradeTo)
LEAST_HANDLER(HandleActionResearch, UnitActionResearch)
LEAST_HANDLER(HandleActionBuilt, UnitActionBuilt)
LEAST_HANDLER(HandleActionBoard, UnitActionBoard)
LEAST_HANDLER(HandleActionUnload, UnitActionUnload)
LEAST_HANDLER(HandleActionBuild, UnitActionBuild)
LEAST_HANDLER(HandleActionRepair, UnitActionRepair)
LEAST_HANDLER(HandleActionResource, UnitActionResource)
LEAST_HANDLER(HandleActionReturnGoods, UnitActionReturnGoods)
LEAST_HANDLER(HandleActionTransformInto, UnitActionTransformInto)

// Attack and attack-ground share one handler.
void HandleActionAttack(CUnit &unit)
{
	EndOrder(unit, unit.CurrentAction());
}
