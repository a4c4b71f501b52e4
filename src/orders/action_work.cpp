// The helpers of the production handlers.
#include "orders/action_work.h"

#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/util.h"
#include "orders/order.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_variables_update.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

// Cycles a unit at timed work sleeps between two steps.
constexpr int WorkWait = 5;

void AnimateWork(CUnit &unit, CAnimationStep *CAnimations::*kind)
{
	const CAnimations *anims = unit.Type->Animations;
	if (!anims) {
		return;
	}
	if (const CAnimationStep *animation = anims->*kind ? anims->*kind : anims->Still) {
		AnimateUnit(unit, animation);
	}
}

bool WorkTimeDone(CUnit &unit, int &progress, int speed, int time)
{
	if (unit.Wait) {
		--unit.Wait;
		return false;
	}
	progress = ClampToInt(static_cast<long long>(progress) + speed);
	if (progress < time) {
		unit.Wait = WorkWait;
		return false;
	}
	return true;
}

CUnitType *UnitTypeWorkDone(CUnit &unit, int &ticks, CAnimationStep *CAnimations::*kind,
                            int speed)
{
	CUnitType *type = unit.CurrentOrder()->Type;
	if (!type) {
		EndCurrentOrder(unit);
		return nullptr;
	}
	if (unit.SubAction == 0) {
		ticks = 0;
		unit.SubAction = 1;
	}
	AnimateWork(unit, kind);
	const int time = type->Stats[unit.Player->Index].Costs[0];
	return WorkTimeDone(unit, ticks, speed, time) ? type : nullptr;
}

void EndCurrentOrder(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	ReleaseOrderGoal(order);
	order.ResetToStill();
	unit.SubAction = 0;
	unit.State = 0;
	// The data of the work done is no path: a still unit saves its data as
	// one, and a pointer's bytes read as a path length would run past it.
	ClearOrderData(unit.OrderData);
}

bool IsOnlySelected(const CUnit &unit)
{
	return NumSelected == 1 && Selected[0] == &unit;
}

namespace {

// The progress of a production order, for the unit's displayed variables.
bool OrderProgress(const CUnit &unit, int *variable, int *progress, int *timeCost)
{
	if (unit.Orders.empty() || !unit.Type) {
		return false;
	}
	const COrder &order = *unit.CurrentOrder();
	const int player = unit.Player ? unit.Player->Index : 0;
	switch (order.Action) {
	case UnitActionBuilt:
		*variable = BUILD_INDEX;
		*progress = unit.OrderData.Built.Progress;
		*timeCost = unit.Type->Stats[player].Costs[0];
		return true;
	case UnitActionTrain:
	case UnitActionUpgradeTo:
		if (!order.Type) {
			return false;
		}
		*variable = order.Action == UnitActionTrain ? TRAINING_INDEX : UPGRADINGTO_INDEX;
		*progress = order.Action == UnitActionTrain ? unit.OrderData.Train.Ticks
		                                            : unit.OrderData.UpgradeTo.Ticks;
		*timeCost = order.Type->Stats[player].Costs[0];
		return true;
	case UnitActionResearch: {
		const CUpgrade *upgrade = static_cast<const CUpgrade *>(order.Arg1.Ptr);
		if (!upgrade || !unit.Player) {
			return false;
		}
		*variable = RESEARCH_INDEX;
		*progress = unit.Player->UpgradeTimers[upgrade->ID];
		*timeCost = upgrade->Costs[0];
		return true;
	}
	default:
		return false;
	}
}

// Installed before any game runs.
const bool ProgressInstalled = (UnitVarServices.OrderProgress = OrderProgress, true);

} // namespace
