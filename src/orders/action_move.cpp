// The move step every walking handler shares, and the three plain moving
// orders: move, follow (with teleporters) and patrol. A unit enters the next
// field at once in the map's bookkeeping; its drawn position lags behind as
// a pixel offset that the Move animation walks back to zero.
#include "orders/actions.h"

#include "ai/ai.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "orders/action_move.h"
#include "orders/action_services.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "pathfinder/pathfinder.h"
#include "ui/interface.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "sound/sound.h"
#include "unit/unit_find.h"
#include "unit/unit_place.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"

namespace {

constexpr int VoiceDocking = 7;
// SubAction of a follower standing by its goal and watching it.
constexpr int FollowWatching = 128;
// Blocked tries in a row after which a patrol turns round.
constexpr int PatrolBlockedLimit = 5;

const CAnimations *AnimationsOf(const CUnit &unit)
{
	return unit.Type ? unit.Type->Animations : nullptr;
}

// The first call of a moving order starts a fresh path.
void StartWalking(CUnit &unit)
{
	if (unit.SubAction == 0) {
		ResetPath(unit);
		unit.SubAction = 1;
	}
}

// A sleeping unit counts its wait down and does nothing else; false then.
bool WakeAndStart(CUnit &unit)
{
	if (unit.Wait) {
		--unit.Wait;
		return false;
	}
	StartWalking(unit);
	return true;
}

bool IsOnlySelected(const CUnit &unit)
{
	return NumSelected == 1 && Selected[0] == &unit;
}

void StandStill(CUnit &unit)
{
	unit.Frame = unit.Type->StillFrame;
	UnitUpdateHeading(unit);
}

// The order's tile becomes the centre of its goal, which is let go.
void AimAtGoalCentre(COrder &order)
{
	const CUnit &goal = *order.Goal;
	order.X = goal.X + goal.Type->TileWidth / 2;
	order.Y = goal.Y + goal.Type->TileHeight / 2;
	ReleaseOrderGoal(order);
}

// An unreachable goal: the range grows one field a try until it exceeds
// both map dimensions. False once it has.
bool WidenRange(COrder &order)
{
	if (order.Range <= Map.Info.MapWidth || order.Range <= Map.Info.MapHeight) {
		++order.Range;
		return true;
	}
	return false;
}

bool RangeExhausted(const COrder &order)
{
	return order.Range > Map.Info.MapWidth && order.Range > Map.Info.MapHeight;
}

void EndMovingOrder(CUnit &unit, bool only_selected)
{
	COrder &order = *unit.CurrentOrder();
	unit.SubAction = 0;
	ReleaseOrderGoal(order);
	order.Action = UnitActionStill;
	if (only_selected ? IsOnlySelected(unit) : unit.Selected) {
		UpdateButtonPanel();
	}
}

// An enemy in reaction range interrupts a patrol or a follow: the unit
// attacks its tile and takes the interrupted order back afterwards. The
// goal's reference moves to the saved order with it.
bool ReactToEnemy(CUnit &unit)
{
	if (unit.AnimState.Unbreakable || !unit.Type->CanAttack) {
		return false;
	}
	CUnit *target = AttackUnitsInReactRange(unit);
	if (!target) {
		return false;
	}
	CommandAttack(unit, target->X, target->Y, nullptr, 1);
	COrder &order = *unit.CurrentOrder();
	ReleaseOrderGoal(unit.SavedOrder);
	unit.SavedOrder = order;
	order.Goal = nullptr;
	order.Action = UnitActionStill;
	unit.SubAction = 0;
	return true;
}

// After leaving a teleporter the unit takes the exit's standing order, when
// it can carry it out.
void TakeExitOrder(CUnit &unit, CUnit &exit)
{
	COrder &standing = exit.NewOrder;
	const CUnitType &type = *unit.Type;
	if ((standing.Action == UnitActionResource && !type.Harvester) ||
	    (standing.Action == UnitActionAttack && !type.CanAttack) ||
	    (standing.Action == UnitActionBoard && type.UnitKind != UnitTypeLand)) {
		return;
	}
	if (standing.Goal && standing.Goal->Destroyed) {
		ReleaseOrderGoal(standing);
		standing.Action = UnitActionStill;
	}
	COrder &order = *unit.CurrentOrder();
	order = standing;
	if (order.Goal) {
		order.Goal->IncreaseRefs();
	}
}

bool Teleport(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	CUnit *gate = order.Goal;
	if (!gate || !gate->Type->Teleporter || !gate->Goal ||
	    MapDistanceBetweenUnits(unit, *gate) > 1) {
		return false;
	}
	CUnit &exit = *gate->Goal;
	RemoveUnit(unit, nullptr);
	unit.X = exit.X;
	unit.Y = exit.Y;
	DropOutOnSide(unit, unit.Direction, 1, 1);
	unit.SubAction = 0;
	ReleaseOrderGoal(order);
	order.Action = UnitActionStill;
	TakeExitOrder(unit, exit);
	return true;
}

} // namespace

void ResetPath(CUnit &unit)
{
	unit.OrderData.Move.Fast = 1;
	unit.OrderData.Move.Length = 0;
}

int DoActionMove(CUnit &unit)
{
	const CUnitType &type = *unit.Type;
	const CAnimations *anims = AnimationsOf(unit);
	const CAnimationStep *move = anims ? anims->Move : nullptr;
	int dx, dy, result;
	if (unit.Moving || (move && unit.AnimState.CurrAnim == move && unit.AnimState.Wait)) {
		// Between fields: keep walking in the heading's direction.
		const int eighth = unit.Direction / 32;
		dx = HeadingX[eighth];
		dy = HeadingY[eighth];
		result = unit.OrderData.Move.Length + 1;
	} else {
		unit.IX = unit.IY = 0;
		UnmarkUnitFieldFlags(unit);
		result = NextPathStep(unit, &dx, &dy);
		MarkUnitFieldFlags(unit);
		if (result == PathFinderSamePosition) {
			unit.Moving = 0;
			return result;
		}
		if (result == PathFinderOk) {
			StandStill(unit);
			unit.Moving = 0;
			unit.Wait = 10;
			return result;
		}
		if (result == PathFinderUnreachable) {
			if (unit.Player && unit.Player->AiEnabled) {
				AiCanNotMove(&unit);
			}
			unit.Moving = 0;
			return result;
		}
		unit.Moving = 1;
		const int nx = unit.X + dx, ny = unit.Y + dy;
		if (!type.CanTransport.empty() && Map.IsOnMap(nx, ny)) {
			const bool water_to_coast = Map.IsWaterField(unit.X, unit.Y) && Map.IsCoastField(nx, ny);
			const bool coast_to_water = Map.IsCoastField(unit.X, unit.Y) && Map.IsWaterField(nx, ny);
			if (water_to_coast || coast_to_water) {
				PlayUnitSound(unit, VoiceDocking);
			}
		}
		unit.MoveToXY(nx, ny);
		if (unit.Selected && ThisPlayer && Map.GetFieldVisibility(*ThisPlayer, nx, ny) < 2) {
			if (NumSelected == 1) {
				EndBuildingPlacement();
			}
			if (!ReplayRevealMap) {
				RemoveUnitFromSelection(&unit);
				CancelBuildingMode();
			}
		}
		unit.IX = (signed char)(-dx * TilePixelWidth);
		unit.IY = (signed char)(-dy * TilePixelHeight);
		unit.Frame = type.StillFrame;
		UnitHeadingFromDeltaXY(unit, dx, dy);
	}
	// The Move animation walks the offset back towards zero.
	const int m = move ? RunUnitAnimation(unit, move, Map.Field(unit.X, unit.Y)->Cost) : 0;
	unit.IX += m * dx;
	unit.IY += m * dy;
	if (!move || unit.IX * unit.IX + unit.IY * unit.IY <= 2) {
		unit.Moving = 0;
		unit.AnimState.Unbreakable = false;
		unit.IX = unit.IY = 0;
		unit.AnimState.Wait = 0;
		if (anims && anims->Still) {
			AnimateUnit(unit, anims->Still);
		}
	}
	return result;
}

void SwapPatrolPoints(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	const int x = order.Arg1.Int, y = order.Arg2;
	order.Arg1.Int = order.X;
	order.Arg2 = order.Y;
	order.X = x;
	order.Y = y;
	ResetPath(unit);
}

void HandleActionMove(CUnit &unit)
{
	if (!WakeAndStart(unit)) {
		return;
	}
	COrder &order = *unit.CurrentOrder();
	int d = DoActionMove(unit);
	if (d == PathFinderUnreachable && !WidenRange(order)) {
		d = PathFinderSamePosition;
	}
	if (d == PathFinderSamePosition) {
		EndMovingOrder(unit, false);
		return;
	}
	if (order.Goal && order.Goal->Destroyed) {
		AimAtGoalCentre(order);
		ResetPath(unit);
	}
}

void HandleActionPatrol(CUnit &unit)
{
	if (!WakeAndStart(unit)) {
		return;
	}
	COrder &order = *unit.CurrentOrder();
	switch (DoActionMove(unit)) {
		case PathFinderOk:
			if (++unit.SubAction == PatrolBlockedLimit) {
				unit.SubAction = 1;
				order.Range = 0;
				SwapPatrolPoints(unit);
			}
			break;
		case PathFinderSamePosition:
			unit.SubAction = 1;
			order.Range = 0;
			SwapPatrolPoints(unit);
			break;
		case PathFinderUnreachable:
			unit.SubAction = 1;
			if (RangeExhausted(order)) {
				order.Range = 0;
				SwapPatrolPoints(unit);
			} else {
				++order.Range;
			}
			break;
		default:
			unit.SubAction = 1;
			break;
	}
	ReactToEnemy(unit);
}

void HandleActionFollow(CUnit &unit)
{
	if (unit.Wait) {
		--unit.Wait;
		return;
	}
	COrder &order = *unit.CurrentOrder();
	if (unit.SubAction == FollowWatching) {
		if (!order.Goal || !unit.Player || !order.Goal->IsVisibleAsGoal(*unit.Player)) {
			ReleaseOrderGoal(order);
			EndMovingOrder(unit, true);
			return;
		}
		if (order.Goal->X == order.X && order.Goal->Y == order.Y) {
			if (unit.OrderCount > 1) {
				ReleaseOrderGoal(order);
				unit.SubAction = 0;
				order.Action = UnitActionStill;
				return;
			}
			StandStill(unit);
			unit.Wait = 10;
			if (order.Range > 1) {
				order.Range = 1;
				unit.SubAction = 0;
			}
			return;
		}
		unit.SubAction = 0;
	}
	StartWalking(unit);
	int d = DoActionMove(unit);
	if (d == PathFinderUnreachable && !WidenRange(order)) {
		d = PathFinderSamePosition;
	}
	if (d == PathFinderSamePosition) {
		if (Teleport(unit)) {
			return;
		}
		if (!order.Goal) {
			EndMovingOrder(unit, true);
			return;
		}
		order.X = order.Goal->X;
		order.Y = order.Goal->Y;
		unit.SubAction = FollowWatching;
	}
	if (order.Goal && (!unit.Player || !order.Goal->IsVisibleAsGoal(*unit.Player))) {
		AimAtGoalCentre(order);
		ResetPath(unit);
	}
	// Followers join the fight only while the goal attacks or stands.
	if (order.Goal && order.Goal->CurrentAction() != UnitActionAttack &&
	    order.Goal->CurrentAction() != UnitActionStill) {
		return;
	}
	ReactToEnemy(unit);
}
