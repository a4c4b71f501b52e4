// The repair order: a worker walks up to a damaged unit and mends it for
// its type's repair costs, or helps a building under construction along as
// a builder outside it does.
#include "orders/actions.h"

#include <algorithm>
#include <cstdio>

#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/translate.h"
#include "kestrovan/util.h"
#include "orders/action_move.h"
#include "orders/action_services.h"
#include "orders/action_work.h"
#include "orders/harvest.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// The longest repair notice, with its end.
constexpr size_t RepairNoticeLength = 100;

void EndRepair(CUnit &worker)
{
	EndCurrentOrder(worker);
	if (worker.Selected) {
		UpdateButtonPanel();
	}
}

bool Damaged(const CUnit &unit)
{
	return !unit.Variable.empty() && unit.Variable[HP_INDEX].Value < unit.Variable[HP_INDEX].Max;
}

// A goal the worker's player can no longer see is let go; the order keeps
// its tile. True when the goal is gone.
bool LoseUnseenGoal(CUnit &worker)
{
	COrder &order = *worker.CurrentOrder();
	if (!order.Goal) {
		return true;
	}
	if (order.Goal->IsVisibleAsGoal(*worker.Player)) {
		return false;
	}
	order.X = order.Goal->X;
	order.Y = order.Goal->Y;
	ReleaseOrderGoal(order);
	return true;
}

void Approach(CUnit &worker)
{
	const int d = DoActionMove(worker);
	if (worker.AnimState.Unbreakable) {
		return;
	}
	COrder &order = *worker.CurrentOrder();
	if (order.Goal && LoseUnseenGoal(worker)) {
		ResetPath(worker);
	}
	CUnit *goal = order.Goal;
	if (goal && MapDistanceBetweenUnits(worker, *goal) <= worker.Type->RepairRange &&
	    Damaged(*goal)) {
		worker.OrderData.Repair.Cycles = 0;
		worker.State = 0;
		worker.SubAction = RepairWorking;
		UnitHeadingFromDeltaXY(worker, goal->X + (goal->Type->TileWidth - 1) / 2 - worker.X,
		                       goal->Y + (goal->Type->TileHeight - 1) / 2 - worker.Y);
		return;
	}
	if (!goal && worker.Player->AiEnabled) {
		EndCurrentOrder(worker);
		return;
	}
	if (d < 0) {
		EndRepair(worker); // arrived out of reach, or no way there
	}
}

// False when the player lacks some of the costs: each missing resource is
// named to the player.
bool CanPay(CUnit &worker, const int *costs)
{
	CPlayer &player = *worker.Player;
	bool ok = true;
	for (int i = 1; i < MaxCosts; ++i) {
		if (costs[i] > player.Resources[i]) {
			char text[RepairNoticeLength];
			snprintf(text, sizeof text, TranslateFormat("We need more %s for repair!"),
			         DefaultResourceNames[i].c_str());
			player.ShowNotice(1, worker.X, worker.Y, "%s", text);
			ok = false;
		}
	}
	return ok;
}

void Repair(CUnit &worker)
{
	const CAnimations *anims = worker.Type->Animations;
	if (anims && anims->Repair) {
		AnimateUnit(worker, anims->Repair);
	}
	int &cycles = worker.OrderData.Repair.Cycles;
	cycles = ClampToInt(static_cast<long long>(cycles) + 1);
	if (worker.AnimState.Unbreakable) {
		return;
	}
	COrder &order = *worker.CurrentOrder();
	if (LoseUnseenGoal(worker)) {
		EndRepair(worker);
		return;
	}
	CUnit &goal = *order.Goal;
	// A goal an enemy took over is not mended at the worker's cost.
	if (worker.IsEnemy(goal)) {
		EndRepair(worker);
		return;
	}
	if (MapDistanceBetweenUnits(worker, goal) > worker.Type->RepairRange) {
		worker.State = 0;
		worker.SubAction = RepairStart; // walk up again
		return;
	}
	if (goal.CurrentAction() == UnitActionBuilt) {
		// The count comes from a saved game too: bounded before the
		// factors, so that the product cannot overflow.
		AddBuildProgress(goal, ClampToInt(static_cast<long long>(cycles) * SpeedBuild) * 100LL);
		cycles = 0;
	} else if (!Damaged(goal) || goal.Type->RepairHP <= 0) {
		// Mended already, or of a type repair gives nothing: nothing to
		// pay for, and the order ends.
		EndRepair(worker);
		return;
	} else if (!CanPay(worker, goal.Type->RepairCosts)) {
		if (worker.Player->AiEnabled) {
			EndRepair(worker);
		}
		return; // a person's worker keeps trying
	} else {
		worker.Player->SubCosts(goal.Type->RepairCosts);
		CUnitVariable &hp = goal.Variable[HP_INDEX];
		hp.Value = std::min(hp.Max, ClampToInt(static_cast<long long>(hp.Value) + goal.Type->RepairHP));
	}
	if (!Damaged(goal)) {
		EndRepair(worker);
	}
}

} // namespace

void HandleActionRepair(CUnit &worker)
{
	switch (worker.SubAction) {
	case RepairStart:
		ResetPath(worker);
		worker.SubAction = RepairApproach;
		[[fallthrough]];
	case RepairApproach:
		Approach(worker);
		return;
	case RepairWorking:
		Repair(worker);
		return;
	default:
		return;
	}
}
