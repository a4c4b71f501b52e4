// The attack order: walk until the target is in range, turn to it and play
// the Attack animation, whose attack step fires the weapon. A unit that
// picked its target itself may switch to a better one; a target that walks
// away is chased, one that cannot be seen any more is dropped; when the
// attack ends the unit takes back the order kept in SavedOrder.
#include "orders/actions.h"

#include "map/map.h"
#include "orders/action_move.h"
#include "orders/action_services.h"
#include "orders/order.h"
#include "pathfinder/pathfinder.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// SubAction of an attack: walking to the target, then attacking it; the
// bit TargetChosen is added when the unit picked its target itself.
constexpr unsigned char AttackMoving = 4;
constexpr unsigned char AttackFiring = 5;
constexpr unsigned char TargetChosen = 2;

int AttackRange(const CUnit &unit)
{
	const CUnitVariable *range = UnitStatsVariable(unit, ATTACKRANGE_INDEX);
	return range ? range->Max : 0;
}

bool IsWallTile(int x, int y)
{
	return Map.IsOnMap(x, y) && Map.IsWallField(x, y);
}

// Firing at a tile rather than a unit: a wall, or the ground itself.
bool FiresAtTile(const COrder &order)
{
	return !order.Goal && (IsWallTile(order.X, order.Y) || order.Action == UnitActionAttackGround);
}

void TurnToGoal(CUnit &unit, const CUnit &goal)
{
	UnitHeadingFromDeltaXY(unit, goal.X + (goal.Type->TileWidth - 1) / 2 - unit.X,
	                       goal.Y + (goal.Type->TileHeight - 1) / 2 - unit.Y);
}

// SavedOrder becomes still with no goal; its goal reference has moved on.
void ForgetSavedOrder(CUnit &unit)
{
	unit.SavedOrder.ResetToStill();
	unit.SavedOrder.Goal = nullptr;
}

// The current order becomes the saved one, which takes its goal reference
// with it; the current order's own goal is let go.
void ResumeSavedOrder(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	ReleaseOrderGoal(order);
	order = unit.SavedOrder;
	ForgetSavedOrder(unit);
	ResetPath(unit);
}

void EndAttack(CUnit &unit)
{
	unit.SubAction = 0;
	unit.State = 0;
	ResumeSavedOrder(unit);
}

// With nothing saved yet, the attack on the goal is saved as an attack on
// the tile at the goal's centre, to come back to after another fight.
void SaveAttackOnGoalTile(CUnit &unit)
{
	if (unit.SavedOrder.Action != UnitActionStill) {
		return;
	}
	const COrder &order = *unit.CurrentOrder();
	const CUnit &goal = *order.Goal;
	unit.SavedOrder = order;
	unit.SavedOrder.Goal = nullptr; // no reference was taken for the copy
	unit.SavedOrder.X = goal.X + goal.Type->TileWidth / 2;
	unit.SavedOrder.Y = goal.Y + goal.Type->TileHeight / 2;
	unit.SavedOrder.Range = 0;
	unit.SavedOrder.MinRange = 0;
}

// A unit that picked its target itself switches to one of higher priority
// in its reaction range. True when it switched.
bool SwitchToBetterTarget(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	CUnit *better = AttackUnitsInReactRange(unit);
	if (!better || better->Type->Priority <= order.Goal->Type->Priority) {
		return false;
	}
	SaveAttackOnGoalTile(unit);
	ReleaseOrderGoal(order);
	better->IncreaseRefs();
	order.Goal = better;
	order.X = order.Y = -1;
	ResetPath(unit);
	return true;
}

// An attack on a tile takes the target it met on the way; the attack on
// the tile is saved to go on with afterwards.
void TakeTarget(CUnit &unit, CUnit &target)
{
	COrder &order = *unit.CurrentOrder();
	if (unit.SavedOrder.Action == UnitActionStill) {
		unit.SavedOrder = order;
	}
	target.IncreaseRefs();
	order.Goal = &target;
	order.X = order.Y = -1;
	order.Range = AttackRange(unit);
	order.MinRange = unit.Type->MinAttackRange;
	unit.SubAction |= TargetChosen;
	ResetPath(unit);
}

// The goal the unit's player can no longer see as a goal (dead ones too) is
// dropped: the unit goes on to its last tile, or back to the saved order (1).
int DropLostTarget(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	if (!order.Goal || order.Goal->IsVisibleAsGoal(*unit.Player)) {
		return 0;
	}
	order.X = order.Goal->X;
	order.Y = order.Goal->Y;
	order.Range = order.MinRange = 0;
	ReleaseOrderGoal(order);
	if (unit.SavedOrder.Action == UnitActionStill) {
		return 0;
	}
	order = unit.SavedOrder;
	ForgetSavedOrder(unit);
	unit.State = unit.SubAction = 0;
	ResetPath(unit);
	return 1;
}

// Looks for a target (a better one, or a first one on an attack on a tile),
// then drops a lost one; 1 when the order was replaced.
int RetargetAttack(CUnit &unit)
{
	const COrder &order = *unit.CurrentOrder();
	if (order.Goal) {
		if (unit.SubAction & TargetChosen) {
			SwitchToBetterTarget(unit);
		}
	} else if (!IsWallTile(order.X, order.Y) && order.Action != UnitActionAttackGround) {
		if (CUnit *target = AttackUnitsInReactRange(unit)) {
			TakeTarget(unit, *target);
		}
	}
	return DropLostTarget(unit);
}

// Back to walking: after a target that moved out of range or came too close.
void WalkAgain(CUnit &unit)
{
	unit.SubAction = (unit.SubAction & TargetChosen) + AttackMoving;
	ResetPath(unit);
}

// One cycle of attacking.
void AttackStep(CUnit &unit)
{
	PlayAttackAnimation(unit);
	if (unit.AnimState.Unbreakable) {
		return; // between the frames of the animation
	}
	COrder &order = *unit.CurrentOrder();
	if (FiresAtTile(order)) {
		return; // it keeps firing at the tile
	}
	if (DropLostTarget(unit)) {
		return;
	}
	if (!order.Goal) {
		unit.State = 0;
		CUnit *target = AttackUnitsInReactRange(unit);
		if (!target) {
			if (unit.SavedOrder.Action == UnitActionStill) {
				unit.SubAction = AttackMoving; // on to the order's tile
			} else {
				unit.SubAction = 0;
				ResumeSavedOrder(unit);
			}
			return;
		}
		TakeTarget(unit, *target);
	} else if ((unit.SubAction & TargetChosen) && SwitchToBetterTarget(unit)) {
		order.MinRange = unit.Type->MinAttackRange;
		WalkAgain(unit);
	}
	const CUnit &goal = *order.Goal;
	const int d = MapDistanceBetweenUnits(unit, goal);
	if (d > AttackRange(unit)) {
		// The target walked away: chase it.
		SaveAttackOnGoalTile(unit);
		WalkAgain(unit);
		unit.State = 0;
		unit.Frame = 0;
	}
	if (d < unit.Type->MinAttackRange) {
		WalkAgain(unit); // away to the least distance
	}
	TurnToGoal(unit, goal);
}

// One cycle of walking to the target.
void MoveToTarget(CUnit &unit)
{
	if (!CanMove(unit)) {
		// A tower whose target left its range.
		unit.State = 0;
		unit.SubAction = 0;
		ResumeSavedOrder(unit);
		return;
	}
	const int d = DoActionMove(unit);
	if (unit.AnimState.Unbreakable) {
		return;
	}
	if (d >= 0) {
		RetargetAttack(unit);
		return;
	}
	COrder &order = *unit.CurrentOrder();
	if (d == PathFinderSamePosition) {
		if (order.Goal && MapDistanceBetweenUnits(unit, *order.Goal) <= AttackRange(unit)) {
			unit.State = 0;
			TurnToGoal(unit, *order.Goal);
			++unit.SubAction;
			return;
		}
		if (FiresAtTile(order) && MapDistanceToUnit(order.X, order.Y, unit) <= AttackRange(unit)) {
			unit.State = 0;
			UnitHeadingFromDeltaXY(unit, order.X - unit.X, order.Y - unit.Y);
			unit.SubAction = (unit.SubAction & TargetChosen) + AttackFiring;
			return;
		}
	} else if (d == PathFinderUnreachable) {
		unit.State = 0;
		// An unreachable tile is approached with a range one tile wider
		// every 5 cycles; an unreachable unit ends the attack.
		if (!order.Goal && (order.Range < Map.Info.MapWidth || order.Range < Map.Info.MapHeight)) {
			++order.Range;
			unit.Wait = 5;
			return;
		}
	}
	EndAttack(unit);
}

} // namespace

void PlayAttackAnimation(CUnit &unit)
{
	const CAnimations *anims = unit.Type->Animations;
	if (anims && anims->Attack) {
		AnimateUnit(unit, anims->Attack);
		return;
	}
	FireUnitWeapon(unit);
	if (INVISIBLE_INDEX < int(unit.Variable.size())) {
		unit.Variable[INVISIBLE_INDEX].Value = 0;
	}
}

void HandleActionAttack(CUnit &unit)
{
	if (unit.Wait) {
		--unit.Wait;
		return;
	}
	switch (unit.SubAction) {
	case 0: {
		if (RetargetAttack(unit)) {
			return;
		}
		const COrder &order = *unit.CurrentOrder();
		// The bit of a target picked on the first look is kept, so that
		// the unit may still switch to a better one.
		const unsigned char chosen = unit.SubAction & TargetChosen;
		if (order.Goal) {
			const int d = MapDistanceBetweenUnits(unit, *order.Goal);
			if (d > unit.Type->MinAttackRange && d <= AttackRange(unit)) {
				TurnToGoal(unit, *order.Goal);
				unit.SubAction = chosen + AttackFiring;
				AttackStep(unit);
				return;
			}
		}
		unit.SubAction = chosen + AttackMoving;
		ResetPath(unit);
		MoveToTarget(unit);
		return;
	}
	case AttackMoving:
	case AttackMoving + TargetChosen:
		MoveToTarget(unit);
		return;
	case AttackFiring:
	case AttackFiring + TargetChosen:
		AttackStep(unit);
		return;
	default:
		return;
	}
}
