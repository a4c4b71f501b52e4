// Unit queries. Candidate orders come from the unit cache and the unit
// table, never from pointers, so every host chooses alike; the costs are
// 64-bit so that high priorities and hit points cannot overflow.
#include "unit/unit_find.h"

#include <algorithm>
#include <cstdint>
#include <tuple>

#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "orders/action_services.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// Fixed candidate tables: no allocation per query. Queries do not nest.
CUnit *Found[UnitMax];

// Fills the shared Found table and returns the first entry, in cache order, that pred accepts. The
// predicate runs while Found is being walked, so it must not start another query, which would
// overwrite the entries still to be tested.
template <class Pred>
CUnit *FirstOnTile(int x, int y, Pred pred)
{
	const int n = UnitCacheOnTile(x, y, Found);
	for (int i = 0; i < n; ++i) {
		if (pred(*Found[i])) {
			return Found[i];
		}
	}
	return nullptr;
}

// A unit without this variable counts as 0, so callers can add or compare the result without a
// test of their own.
int StatValue(const CUnit &unit, int index)
{
	const CUnitVariable *stat = UnitStatsVariable(unit, index);
	return stat ? stat->Value : 0;
}

int StatMax(const CUnit &unit, int index)
{
	const CUnitVariable *stat = UnitStatsVariable(unit, index);
	return stat ? stat->Max : 0;
}

int HitPoints(const CUnit &unit)
{
	return unit.Variable.empty() ? 0 : unit.Variable[HP_INDEX].Value;
}

} // namespace

CUnit *UnitOnTileOfKind(int x, int y, int kind)
{
	const int n = UnitCacheOnTile(x, y, Found);
	// Counts down from n - 1 to 0, so the last match wins and an empty tile ends the loop before
	// its first pass.
	for (int i = n; i-- > 0;) {
		if (Found[i]->Type->UnitKind == kind) {
			return Found[i];
		}
	}
	return nullptr;
}

CUnit *UnitOnMapTile(int x, int y)
{
	return FirstOnTile(x, y, [](const CUnit &u) { return !u.Type->Vanishes; });
}

CUnit *ResourceUnitOnTile(int x, int y, int resource)
{
	return FirstOnTile(x, y, [resource](const CUnit &u) {
		return !u.IsUnusable() && u.Type->CanHarvest && u.ResourcesHeld &&
		       u.Type->GivesResource == resource;
	});
}

CUnit *ResourceDepotOnTile(int x, int y, int resource)
{
	// The resource indexes CanStore below, so it has to be checked here; ResourceUnitOnTile only
	// compares its number and needs no such check.
	if (resource < 0 || resource >= MaxCosts) {
		return nullptr;
	}
	return FirstOnTile(x, y, [resource](const CUnit &u) {
		return !u.IsUnusable() && u.Type->CanStore[resource];
	});
}

int FindUnitsByType(const CUnitType &type, CUnit **table)
{
	int n = 0;
	for (int i = 0; i < NumUnits; ++i) {
		if (Units[i]->Type == &type && !Units[i]->IsUnusable()) {
			table[n++] = Units[i];
		}
	}
	return n;
}

int FindPlayerUnitsByType(const CPlayer &player, const CUnitType &type, CUnit **table)
{
	// The owner's count for the type ends the scan early: with a count of 3 it stops after the
	// third match. An unusable match uses up the count too, although it is not written to the
	// table.
	int left = player.UnitTypesCount[type.Slot];
	int n = 0;
	for (int i = 0; i < player.TotalNumUnits && left > 0; ++i) {
		CUnit *unit = player.Units[i];
		if (unit->Type != &type) {
			continue;
		}
		--left;
		if (!unit->IsUnusable()) {
			table[n++] = unit;
		}
	}
	return n;
}

CUnit *AttackTargetInArea(const CUnit &unit, int x1, int y1, int x2, int y2)
{
	const int n = UnitCacheSelect(x1, y1, x2, y2, Found);
	CUnit *best = nullptr;
	for (int i = 0; i < n; ++i) {
		CUnit &dest = *Found[i];
		const CUnitType &type = *dest.Type;
		// The low edges test the whole footprint: with x1 = 5, a unit 2 tiles wide at X = 4 passes
		// because it covers tile 5, while one at X = 3 ends before it and is skipped.
		if (!dest.IsVisibleAsGoal(*unit.Player) || dest.X > x2 || dest.X + type.TileWidth <= x1 ||
		    dest.Y > y2 || dest.Y + type.TileHeight <= y1 || !CanTarget(*unit.Type, type)) {
			continue;
		}
		if (!best || type.Priority > best->Type->Priority) {
			best = &dest;
		}
	}
	return best;
}

CUnit *BestSingleTarget(const CUnit &unit, int range)
{
	const CUnitType &type = *unit.Type;
	int n = UnitCacheSelect(unit.X - range, unit.Y - range, unit.X + range + type.TileWidth,
	                        unit.Y + range + type.TileHeight, Found);
	// With the nearest units first, a low cost tends to be found early, and later units then fail
	// the cost comparison before UnitCanReach is called. The slot breaks equal distances, which
	// keeps the order the same on every host.
	if (range > 25 && n > 9) {
		std::sort(Found, Found + n, [&unit](const CUnit *a, const CUnit *b) {
			return std::make_tuple(MapDistanceBetweenUnits(unit, *a), a->Slot) <
			       std::make_tuple(MapDistanceBetweenUnits(unit, *b), b->Slot);
		});
	}
	const int attack_range = StatMax(unit, ATTACKRANGE_INDEX);
	CUnit *best = nullptr;
	int64_t best_cost = INT64_MAX;
	for (int i = 0; i < n; ++i) {
		CUnit &dest = *Found[i];
		if (!dest.IsVisibleAsGoal(*unit.Player) || !unit.Player->IsEnemy(*dest.Player) ||
		    !CanTarget(type, *dest.Type)) {
			continue;
		}
		const int64_t d = MapDistanceBetweenUnits(unit, dest);
		if (d > range) {
			continue;
		}
		// Lower cost is better. One point of priority is worth 65536 hit points, so hit points
		// mostly decide between equal priorities: priority 60 with 40 hit points gives 40 -
		// 3932160 = -3932120.
		int64_t cost = HitPoints(dest) - int64_t(dest.Type->Priority) * 65536;
		// Strictly between the minimum and the attack range, a tile of distance costs one priority
		// point and the target gains 256 points; otherwise each tile costs 16. At distance 3 the
		// first case adds 196608 - 16777216 = -16580608, while distance 8 in the second adds
		// 8388608.
		if (d < attack_range && d > type.MinAttackRange) {
			cost += d * 65536 - 16777216; // it can be hit from here
		} else {
			cost += d * 1048576;
		}
		if (CanTarget(*dest.Type, type)) {
			cost -= 1048576; // it fights back
		}
		// A target at the attack range itself is in reach as well: the path
		// finder calls a unit already within range unreachable (no steps).
		if (cost < best_cost && (d <= attack_range || UnitCanReach(unit, dest, attack_range))) {
			best = &dest;
			best_cost = cost;
		}
	}
	return best;
}

namespace {

// Grids of the area search: (2R + 1) cells each way, R at most 13.
constexpr int AreaGridMax = 32;

struct AreaGrids
{
	int Size = 0; // 2R + 1
	int64_t Good[AreaGridMax][AreaGridMax] = {};
	// Holds magnitudes, not negative numbers: Add flips the sign, so both sums in Score stay at
	// zero or above.
	int64_t Bad[AreaGridMax][AreaGridMax] = {};

	bool Holds(int gx, int gy) const { return gx >= 0 && gy >= 0 && gx < Size && gy < Size; }
	// Adds weight to the w x w cells from (gx, gy); cells outside are skipped.
	void Add(int gx, int gy, int w, int64_t weight)
	{
		for (int y = gy; y < gy + w; ++y) {
			for (int x = gx; x < gx + w; ++x) {
				if (Holds(x, y)) {
					(weight < 0 ? Bad : Good)[y][x] += weight < 0 ? -weight : weight;
				}
			}
		}
	}
	// Good over bad within reach of (gx, gy), that cell counted twice.
	int64_t Score(int gx, int gy, int reach) const
	{
		int64_t good = 0, bad = 0;
		for (int y = gy - reach; y <= gy + reach; ++y) {
			for (int x = gx - reach; x <= gx + reach; ++x) {
				if (Holds(x, y)) {
					good += Good[y][x];
					bad += Bad[y][x];
				}
			}
		}
		if (Holds(gx, gy)) {
			good += Good[gy][gx];
			bad += Bad[gy][gx];
		}
		// The floor of 20 prevents division by zero and makes slight harm count as none: good 4000
		// scores 200 with bad 0 or 19, but 100 with bad 40.
		return good / (bad <= 19 ? 20 : bad);
	}
};

} // namespace

CUnit *BestAreaTarget(const CUnit &unit, int range, int splash)
{
	const CUnitType &type = *unit.Type;
	const int r = range + splash - 1;
	// The grid needs 2r + 1 cells each way, so r = 15 still fits with 31, and r = 16 would need 33
	// and falls back to the single-target choice.
	if (r < 0 || 2 * r + 1 > AreaGridMax) {
		return BestSingleTarget(unit, range);
	}
	// A unit carried inside another is not on the map itself, so distances and grid cells are
	// taken from its host.
	const CUnit &centre = unit.Removed && unit.Container ? *unit.Container : unit;
	const int64_t damage = StatValue(unit, PIERCINGDAMAGE_INDEX) + StatValue(unit, BASICDAMAGE_INDEX);
	const int attack_range = StatMax(unit, ATTACKRANGE_INDEX);
	const int n = UnitCacheSelect(centre.X - r, centre.Y - r, centre.X + r + centre.Type->TileWidth,
	                              centre.Y + r + centre.Type->TileHeight, Found);
	static AreaGrids grids;
	// The grids are static and keep the last call's sums, so they must be cleared before any
	// weight is added.
	grids = AreaGrids();
	grids.Size = 2 * r + 1;
	CUnit *candidates[UnitMax];
	int count = 0;
	for (int i = 0; i < n; ++i) {
		CUnit &dest = *Found[i];
		const CUnitType &dtype = *dest.Type;
		if (!dest.IsVisibleAsGoal(*unit.Player) || !CanTarget(type, dtype)) {
			continue;
		}
		// The weight is divided over w x w cells, so a large unit does not count more merely for
		// covering more tiles. The minimum of 1 keeps the divisor from being zero.
		const int64_t w = std::max(dtype.TileWidth, 1);
		const int64_t hp = HitPoints(dest);
		int64_t weight;
		if (!unit.Player->IsEnemy(*dest.Player)) {
			// Harm to a unit that is not an enemy grows as its hit points fall below twice the
			// damage. With damage 15 and width 1, 20 hit points give -10, while 60 give -1, the
			// least penalty.
			const int64_t q = (2 * damage - hp) / (w * w);
			weight = q > 0 ? -q : -1;
		} else {
			// An enemy with few hit points adds a bonus of at most the damage. With damage 15, hit
			// points of 40, 20 and 5 add 0, 10 and 15.
			weight = (int64_t(dtype.Priority) * 65536 - std::max(-damage, std::min<int64_t>(0, hp - 2 * damage)) +
			          (CanTarget(dtype, type) ? 1048576 : 0)) /
			         (w * w);
			// Add sorts weights by sign, so an enemy must stay positive to count as good.
			weight = std::max<int64_t>(weight, 1);
			const int d = MapDistanceBetweenUnits(centre, dest);
			// Enemies out of reach still add their weight to the grid, but only those listed here
			// can be returned as the target.
			if (d <= attack_range || (d <= range && UnitCanReach(unit, dest, attack_range))) {
				candidates[count++] = &dest;
			}
		}
		// The offset r + 1 must match the one used for scoring below, or the scores would be read
		// from the wrong cells.
		grids.Add(dest.X - centre.X + r + 1, dest.Y - centre.Y + r + 1, int(w), weight);
	}
	CUnit *best = nullptr;
	int64_t best_score = -1;
	for (int i = 0; i < count; ++i) {
		int ax = 0, ay = 0;
		candidates[i]->GetNearestTile(centre.X, centre.Y, &ax, &ay);
		const int64_t score = grids.Score(ax - centre.X + r + 1, ay - centre.Y + r + 1, splash - 1);
		// Scores are never negative, so the start value of -1 lets the first candidate win even
		// with 0; on ties the earlier one stays.
		if (score > best_score) {
			best = candidates[i];
			best_score = score;
		}
	}
	return best;
}

CUnit *AttackUnitsInDistance(const CUnit &unit, int range)
{
	// A missile type may give any splash range: the sum is taken in 64 bits.
	const int splash = UnitWeaponSplashRange(*unit.Type);
	// A sum of 14 gives r = 13 in BestAreaTarget, a grid of 27 cells each way.
	if (splash < 2 || int64_t(range) + splash > 14) {
		return BestSingleTarget(unit, range);
	}
	return BestAreaTarget(unit, range, splash);
}

CUnit *AttackUnitsInRange(const CUnit &unit)
{
	return AttackUnitsInDistance(unit, StatMax(unit, ATTACKRANGE_INDEX));
}

CUnit *AttackUnitsInReactRange(const CUnit &unit)
{
	const CUnitType &type = *unit.Type;
	const int range =
		unit.Player->Type == PlayerPerson ? type.ReactRangePerson : type.ReactRangeComputer;
	return AttackUnitsInDistance(unit, range);
}
