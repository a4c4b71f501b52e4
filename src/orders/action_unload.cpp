// The unload order: the transporter goes to a drop point (a landing spot
// for a ship, a free spot for a flyer, the order's tile when its passengers
// walk where it drives) and lets its passengers off on the nearest free
// fields. Passengers that find no field stay aboard and the transporter
// looks again from where it stands.
#include "orders/actions.h"

#include "kestrovan/selection.h"
#include "map/map.h"
#include "orders/action_move.h"
#include "orders/order.h"
#include "orders/transport.h"
#include "pathfinder/pathfinder.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unit_place.h"
#include "unit/unittype.h"

namespace {

// Rings of landing spots looked at around the goal.
constexpr int LandingRings = 20;

// Calls accept on the tiles of ring r around (x, y) in walking order until
// it returns true: south down the west side from (x - r, y), east along the
// south side, north up the east side, west along the north side, and down
// the west side back to where the ring began.
template <typename Accept>
bool WalkRing(int x, int y, int r, Accept accept, int *fx, int *fy)
{
	int tx = x - r, ty = y;
	auto visit = [&](int steps, int sx, int sy) {
		for (int i = 0; i < steps; ++i, tx += sx, ty += sy) {
			if (Map.IsOnMap(tx, ty) && accept(tx, ty)) {
				*fx = tx;
				*fy = ty;
				return true;
			}
		}
		return false;
	};
	return visit(r, 0, 1) || visit(2 * r, 1, 0) || visit(2 * r, 0, -1) || visit(2 * r, -1, 0) ||
	       visit(r, 0, 1);
}

bool IsOnlySelected(const CUnit &unit)
{
	return NumSelected == 1 && Selected[0] == &unit;
}

void EndUnload(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	ReleaseOrderGoal(order);
	order.Action = UnitActionStill;
	unit.SubAction = 0;
}

// The order's tile becomes where the passengers can get off; false when the
// transporter knows of no such place.
bool ChooseDropPoint(CUnit &unit, COrder &order)
{
	const CUnitType &passenger = *unit.UnitInside->Type;
	const int kind = unit.Type->UnitKind;
	if (passenger.UnitKind == UnitTypeFly || passenger.UnitKind == kind) {
		return true; // they get off where the transporter goes
	}
	int x, y;
	bool found = false;
	if (kind == UnitTypeFly) {
		const int mask = passenger.UnitKind == UnitTypeLand ? LandDropMask : SeaDropMask;
		found = FindDropSpot(order.X, order.Y, mask, &x, &y);
	} else if (kind == UnitTypeLand || kind == UnitTypeNaval) {
		found = FindLandingSpot(order.X, order.Y, &x, &y);
	}
	if (found) {
		order.X = x;
		order.Y = y;
	}
	return found;
}

// One passenger off; true when it found a field.
bool DropOne(CUnit &transporter, CUnit &passenger)
{
	if (!DropPassenger(passenger)) {
		return false;
	}
	--transporter.BoardCount;
	return true;
}

// Lets the order's passenger, or every boarded one, off where the
// transporter stands.
void UnloadHere(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	int failures = 0;
	if (CUnit *passenger = order.Goal) {
		// Only a unit aboard this transporter is let off. One that finds no
		// field stays the order's goal: the next look lets it off, not
		// every passenger.
		if (!passenger->Destroyed && passenger->Container == &unit && !DropOne(unit, *passenger)) {
			++failures;
		} else {
			ReleaseOrderGoal(order);
		}
	} else {
		// Dropping changes the ring: the passengers are listed first.
		CUnit *aboard[UnitMax];
		int n = 0;
		CUnit *inside = unit.UnitInside;
		for (int i = 0; i < unit.InsideCount && n < UnitMax; ++i, inside = inside->NextContained) {
			aboard[n++] = inside;
		}
		for (int i = 0; i < n; ++i) {
			if (aboard[i]->Boarded && !DropOne(unit, *aboard[i])) {
				++failures;
			}
		}
	}
	if (IsOnlySelected(unit)) {
		UpdateButtonPanel();
	}
	unit.SubAction = 0;
	if (failures) {
		// The rest stays aboard; look for a new drop point from here.
		order.Action = UnitActionUnload;
		order.X = unit.X;
		order.Y = unit.Y;
	} else {
		order.Action = UnitActionStill;
	}
}

// One pass of the handler; true when it let passengers off and the
// transporter should look for a new drop point at once.
bool UnloadPass(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	if (!CanMove(unit)) {
		unit.SubAction = 2;
	}
	switch (unit.SubAction) {
	case 0:
		if (!order.Goal && (!unit.InsideCount || !ChooseDropPoint(unit, order))) {
			EndUnload(unit);
			return false;
		}
		ResetPath(unit);
		unit.SubAction = 1;
		[[fallthrough]];
	case 1:
		if (!order.Goal) {
			const int result = DoActionMove(unit);
			if (result == PathFinderSamePosition || result == PathFinderUnreachable) {
				unit.SubAction = 2; // unload here next cycle
			}
			return false;
		}
		[[fallthrough]];
	case 2:
		UnloadHere(unit);
		return CanMove(unit) && unit.CurrentAction() != UnitActionStill;
	default:
		return false;
	}
}

} // namespace

bool FindDropSpot(int x, int y, int mask, int *dx, int *dy)
{
	auto clear = [mask](int tx, int ty) { return CanMoveToMask(tx, ty, mask); };
	return WalkRing(x, y, 1, clear, dx, dy) || WalkRing(x, y, 2, clear, dx, dy);
}

bool FindLandingSpot(int x, int y, int *lx, int *ly)
{
	int dx, dy;
	if (Map.IsOnMap(x, y) && Map.IsCoastField(x, y) && FindDropSpot(x, y, LandDropMask, &dx, &dy)) {
		*lx = x;
		*ly = y;
		return true;
	}
	auto lands = [&dx, &dy](int tx, int ty) {
		return Map.IsCoastField(tx, ty) && !UnitOnMapTile(tx, ty) &&
		       FindDropSpot(tx, ty, LandDropMask, &dx, &dy);
	};
	for (int r = 1; r <= LandingRings; ++r) {
		if (WalkRing(x, y, r, lands, lx, ly)) {
			return true;
		}
	}
	return false;
}

bool DropPassenger(CUnit &passenger)
{
	int x, y;
	if (!FindDropSpot(passenger.X, passenger.Y, passenger.Type->MovementMask, &x, &y)) {
		return false;
	}
	passenger.Boarded = 0;
	PlaceUnit(passenger, x, y);
	return true;
}

void HandleActionUnload(CUnit &unit)
{
	// At most one second look per cycle.
	if (UnloadPass(unit)) {
		UnloadPass(unit);
	}
}
