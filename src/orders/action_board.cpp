// The board order: the unit walks to its transporter, waits beside it until
// it may come aboard, and goes inside. A transporter that cannot be reached
// is approached with a widening range; after 199 more tries at full range
// the order ends.
#include "orders/actions.h"

#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "orders/action_move.h"
#include "orders/order.h"
#include "pathfinder/pathfinder.h"
#include "ui/interface.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"

namespace {

// SubAction of a board order: 1-199 walking (counting the tries at full
// range), then waiting beside the transporter, then going aboard.
constexpr int BoardGiveUp = 200;
constexpr int BoardWaiting = 201;
constexpr int BoardEntering = 202;

void EndBoard(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	ReleaseOrderGoal(order);
	order.Action = UnitActionStill;
	unit.SubAction = 0;
}

void Walk(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	const int x = unit.X, y = unit.Y;
	const int result = DoActionMove(unit);
	if (unit.X != x || unit.Y != y) {
		// The transporter may have moved: aim at it afresh after each field.
		order.Range = 1;
		ResetPath(unit);
	}
	if (result == PathFinderSamePosition) {
		unit.SubAction = BoardWaiting;
	} else if (result == PathFinderUnreachable) {
		if (++unit.SubAction == BoardGiveUp) {
			EndBoard(unit);
		} else if (order.Range <= Map.Info.MapWidth || order.Range <= Map.Info.MapHeight) {
			++order.Range; // only the tries at full range count
			--unit.SubAction;
		}
	}
}

// Beside the transporter, until it may take the unit; it goes aboard in
// the next cycle.
void WaitBeside(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	if (unit.Wait) {
		--unit.Wait;
	} else if (!order.Goal || IsDeadOrDying(*order.Goal)) {
		// The transporter is gone or dying (its corpse carries nobody):
		// there is nothing left to wait for.
		EndBoard(unit);
		return;
	} else if (!CanTransport(*order.Goal, unit)) {
		unit.Wait = 6;
	} else if (!order.Goal->IsVisibleAsGoal(*unit.Player)) {
		ReleaseOrderGoal(order);
		unit.Wait = 6;
	} else if (MapDistanceBetweenUnits(unit, *order.Goal) <= 1) {
		unit.SubAction = BoardEntering;
		return;
	} else {
		unit.SubAction = 0; // walk closer
		order.Range = 1;
		unit.Wait = 10;
	}
	const CAnimations *anims = unit.Type->Animations;
	if (anims && anims->Still) {
		AnimateUnit(unit, anims->Still);
	}
}

// The queued orders of a person's unit go when it boards; a computer
// player's unit keeps them for when it gets off.
void DropQueuedOrders(CUnit &unit)
{
	while (unit.OrderCount > 1) {
		RemoveOrder(unit, unit.OrderCount - 1);
	}
}

void Enter(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	order.Action = UnitActionStill;
	unit.SubAction = 0;
	CUnit *transporter = order.Goal;
	if (!transporter) {
		return;
	}
	if (!transporter->IsVisibleAsGoal(*unit.Player)) {
		ReleaseOrderGoal(order);
		return;
	}
	// A full transporter leaves the unit standing beside it.
	if (transporter->BoardCount < transporter->Type->MaxOnBoard) {
		RemoveUnit(unit, transporter);
		++transporter->BoardCount;
		unit.Boarded = 1;
		if (!unit.Player->AiEnabled) {
			DropQueuedOrders(unit);
		}
	}
	if (NumSelected == 1 && Selected[0] == transporter) {
		UpdateButtonPanel();
	}
	ReleaseOrderGoal(order);
}

} // namespace

void HandleActionBoard(CUnit &unit)
{
	switch (unit.SubAction) {
	case 0:
		if (unit.Wait) {
			--unit.Wait;
			return;
		}
		ResetPath(unit);
		unit.SubAction = 1;
		[[fallthrough]];
	default:
		if (unit.SubAction < BoardGiveUp) {
			Walk(unit);
		}
		return;
	case BoardWaiting:
		WaitBeside(unit);
		return;
	case BoardEntering:
		Enter(unit);
		return;
	}
}
