// Units onto and off the map: placement, removal, tile moves and field flags.
#include "unit/unit_place.h"

#include "kestrovan/selection.h"
#include "kestrovan/mainloop.h"
#include "map/map.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_relations.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"

// Calls f on every on-map field the unit covers.
template <typename F>
static void ForEachCoveredField(const CUnit &unit, F f)
{
	Map.ForEachFieldIn(unit.X, unit.Y, unit.Type->TileWidth, unit.Type->TileHeight, f);
}

void MarkUnitFieldFlags(const CUnit &unit)
{
	// A dying unit or a corpse stands in the unit cache but blocks no field
	// (a saved game places it again like every other unit).
	if (!unit.Orders.empty() && unit.CurrentAction() == UnitActionDie) {
		return;
	}
	const int flags = unit.Type->FieldFlags;
	ForEachCoveredField(unit, [flags](CMapField &mf) { mf.Flags |= flags; });
}

void UnmarkUnitFieldFlags(const CUnit &unit)
{
	const int flags = unit.Type->FieldFlags;
	ForEachCoveredField(unit, [&unit, flags](CMapField &mf) {
		// The unit's flags go, and so do those of dying units still listed
		// here, so that a dying unit no longer blocks; the others standing
		// here put theirs back.
		int clear = flags;
		for (const CUnit *other : mf.UnitCache) {
			if (other != &unit && other->CurrentAction() == UnitActionDie) {
				clear |= other->Type->FieldFlags;
			}
		}
		mf.Flags &= ~clear;
		for (const CUnit *other : mf.UnitCache) {
			if (other != &unit && other->CurrentAction() != UnitActionDie) {
				mf.Flags |= other->Type->FieldFlags;
			}
		}
	});
}

void PlaceUnit(CUnit &unit, int x, int y)
{
	if (unit.Container) {
		MapUnmarkUnitSight(unit);
		RemoveUnitFromContainer(unit);
	}
	if (!SaveGameLoading) {
		UpdateUnitSightRange(unit);
	}
	unit.Removed = 0;
	SetUnitPosition(unit, x, y);
	MarkUnitFieldFlags(unit);
	UnitCacheInsert(&unit);
	UnitCountSeen(unit);
	MapMarkUnitSight(unit);
}

void RemoveUnit(CUnit &unit, CUnit *host)
{
	if (unit.Removed) {
		return;
	}
	UnitCacheRemove(&unit);
	MapUnmarkUnitSight(unit);
	UnmarkUnitFieldFlags(unit);
	if (host) {
		AddUnitInContainer(unit, *host);
		UpdateUnitSightRange(unit);
		SetUnitPosition(unit, host->X, host->Y);
		MapMarkUnitSight(unit);
	}
	unit.Removed = 1;

	// The local interface lets go of a unit that left the map.
	if (unit.Selected) {
		if (NumSelected == 1) {
			EndBuildingPlacement();
		}
		RemoveUnitFromSelection(&unit);
		CancelBuildingMode();
	}
	if (!unit.Selected && unit.TeamSelectedMask) {
		RemoveUnitFromSelection(&unit);
	}
	if (UnitUnderCursor == &unit) {
		UnitUnderCursor = nullptr;
	}
}

void CUnit::MoveToXY(int x, int y)
{
	MapUnmarkUnitSight(*this);
	UnitCacheRemove(this);
	UnmarkUnitFieldFlags(*this);
	SetUnitPosition(*this, x, y);
	UnitCacheInsert(this);
	MarkUnitFieldFlags(*this);
	UnitCountSeen(*this);
	MapMarkUnitSight(*this);
}

namespace {

// A walk of sides around a host: each side checks its tiles one by one,
// moving a tile in the side's direction after each check.
struct CSpiralWalk
{
	int X, Y;   // next tile to check
	bool OnMap; // some tile of the current ring lay on the map
};

// Directions in the order the walks turn: west, south, east, north.
const int TurnDX[4] = {-1, 0, 1, 0};
const int TurnDY[4] = {0, 1, 0, -1};

// Checks len tiles in direction dir; calls fits on each on-map tile and
// stops early when it returns true.
template <typename F>
bool WalkSide(CSpiralWalk &walk, int dir, int len, F fits)
{
	for (int i = 0; i < len; ++i) {
		if (Map.IsOnMap(walk.X, walk.Y)) {
			walk.OnMap = true;
			if (fits(walk.X, walk.Y)) {
				return true;
			}
		}
		walk.X += TurnDX[dir];
		walk.Y += TurnDY[dir];
	}
	return false;
}

} // namespace

bool DropOutOnSide(CUnit &unit, int heading, int addx, int addy)
{
	const CUnit &from = unit.Container ? *unit.Container : unit;
	const int x = from.X, y = from.Y;
	// The first side by heading: its start tile, direction and length.
	int dir, len[2];
	CSpiralWalk walk = {0, 0, false};
	if (heading > 224 || heading < 32) { // north: the row above, leftwards
		walk.X = x + addx - 1, walk.Y = y - 1, dir = 0, len[0] = addx, len[1] = addy + 1;
	} else if (heading < 96) { // east: the column right, upwards
		walk.X = x + addx, walk.Y = y + addy - 1, dir = 3, len[0] = addy, len[1] = addx + 1;
	} else if (heading < 160) { // south: the row below, rightwards
		walk.X = x, walk.Y = y + addy, dir = 2, len[0] = addx, len[1] = addy + 1;
	} else { // west: the column left, downwards
		walk.X = x - 1, walk.Y = y, dir = 1, len[0] = addy, len[1] = addx + 1;
	}
	auto fits = [&unit](int tx, int ty) { return UnitFitsAt(unit, tx, ty); };
	// The sides alternate between the two axes; each axis' next side is one
	// tile longer. Four sides make one ring around the host.
	for (int side = 0;; ++side) {
		if (side % 4 == 0) {
			if (side > 0 && !walk.OnMap) {
				return false; // the whole ring lay off the map
			}
			walk.OnMap = false;
		}
		if (WalkSide(walk, dir, len[side % 2], fits)) {
			PlaceUnit(unit, walk.X, walk.Y);
			return true;
		}
		++len[side % 2];
		dir = (dir + 1) % 4;
	}
}

bool DropOutNearest(CUnit &unit, int gx, int gy, int addx, int addy)
{
	const CUnit &from = unit.Container ? *unit.Container : unit;
	CSpiralWalk walk = {from.X - 1, from.Y, false};
	int best = -1, bestX = 0, bestY = 0;
	auto consider = [&](int tx, int ty) {
		if (UnitFitsAt(unit, tx, ty)) {
			const int d = MapDistance(tx, ty, gx, gy);
			if (best < 0 || d < best) {
				best = d, bestX = tx, bestY = ty;
			}
		}
		return false; // every tile of the ring is looked at
	};
	// Down the left, along the bottom, up the right, back along the top; the
	// walk ends one tile left of and above where the ring began.
	for (int ring = 0;; ++ring) {
		walk.OnMap = false;
		const int lens[4] = {addy + 2 * ring, addx + 1 + 2 * ring, addy + 1 + 2 * ring,
		                     addx + 2 + 2 * ring};
		const int dirs[4] = {1, 2, 3, 0};
		for (int side = 0; side < 4; ++side) {
			WalkSide(walk, dirs[side], lens[side], consider);
		}
		if (best >= 0) {
			PlaceUnit(unit, bestX, bestY);
			return true;
		}
		if (!walk.OnMap) {
			return false;
		}
	}
}
