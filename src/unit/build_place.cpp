// Building placement checks: the tests of the building rules and the
// functions that combine them with the map.
#include "unit/build_place.h"

#include <algorithm>

#include "kestrovan/player.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "unit/build_restriction.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_place.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"

namespace {

// Scratch space shared by all distance checks: each query overwrites it, so results must be used
// up before another distance rule is checked.
CUnit *Found[UnitMax];

} // namespace

// All rules must pass, and an empty list passes. A rule may set ontop before a later one fails, so
// ontop means something only when the result is true.
bool CBuildRestrictionAnd::Check(const CUnitType &type, int x, int y, CUnit *&ontop) const
{
	for (const CBuildRestriction *rule : And) {
		if (!rule->Check(type, x, y, ontop)) {
			return false;
		}
	}
	return true;
}

bool CBuildRestrictionAddOn::Check(const CUnitType &, int x, int y, CUnit *&) const
{
	// The offset leads from the parent to the new building: with OffsetX 3, a site at x 10 needs
	// the parent at exactly x 7.
	const int px = x - OffsetX, py = y - OffsetY;
	if (!Parent || px < 0 || py < 0 || !Map.IsOnMap(px, py)) {
		return false;
	}
	for (const CUnit *unit : Map.Field(px, py)->UnitCache) {
		if (unit->Type == Parent && unit->X == px && unit->Y == py) {
			return true;
		}
	}
	return false;
}

bool CBuildRestrictionOnTop::Check(const CUnitType &, int x, int y, CUnit *&ontop) const
{
	if (!Parent || !Map.IsOnMap(x, y)) {
		return false;
	}
	for (CUnit *unit : Map.Field(x, y)->UnitCache) {
		const int action = unit->CurrentAction();
		// The parent must have its own position on the site, not merely cover it, and one still
		// being built, dying or destroyed cannot be built upon.
		if (unit->Type == Parent && unit->X == x && unit->Y == y && action != UnitActionBuilt &&
		    action != UnitActionDie && !unit->Destroyed) {
			ontop = unit;
			return true;
		}
	}
	return false;
}

bool CBuildRestrictionDistance::Check(const CUnitType &type, int x, int y, CUnit *&) const
{
	if (!RestrictType) {
		return false;
	}
	// "<" and ">=" compare against one less, in a rectangle one field wider.
	int margin, d;
	switch (DistanceType) {
	case DistanceEqual:
	case DistanceNotEqual:
	case DistanceLessThanEqual:
	case DistanceGreaterThan:
		margin = Distance;
		d = Distance;
		break;
	case DistanceLessThan:
	case DistanceGreaterThanEqual:
		// With Distance 3, "<" tests for a distance of at most 2, and ">=" is the negation of that
		// same test.
		margin = Distance + 1;
		d = Distance - 1;
		break;
	default:
		return false;
	}
	const int x1 = std::max(x - margin, 0), y1 = std::max(y - margin, 0);
	const int x2 = std::min(x + type.TileWidth + margin, Map.Info.MapWidth);
	const int y2 = std::min(y + type.TileHeight + margin, Map.Info.MapHeight);
	const int n = UnitCacheSelect(x1, y1, x2, y2, Found);
	bool equal = false, within = false;
	for (int i = 0; i < n; ++i) {
		const CUnit &unit = *Found[i];
		if (unit.Type != RestrictType) {
			continue;
		}
		const int distance = MapDistanceBetweenTypes(type, x, y, *unit.Type, unit.X, unit.Y);
		// One unit at exactly d settles "equal": with units at 2 and 5 and d 2, DistanceEqual
		// passes and DistanceNotEqual fails.
		equal = equal || distance == d;
		within = within || distance <= d;
	}
	// When no unit of RestrictType is found both flags stay false, so "=", "<" and "<=" fail while
	// "!=", ">" and ">=" pass.
	switch (DistanceType) {
	case DistanceEqual: return equal;
	case DistanceNotEqual: return !equal;
	case DistanceLessThan:
	case DistanceLessThanEqual: return within;
	default: return !within; // ">" and ">="
	}
}

// A single flag shared with mask blocks the field; a mask of 0 accepts any field on the map.
bool CanBuildOn(int x, int y, int mask)
{
	return Map.IsOnMap(x, y) && !(Map.Field(x, y)->Flags & mask);
}

namespace {

bool HasCoastUnder(const CUnitType &type, int x, int y)
{
	for (int j = 0; j < type.TileHeight; ++j) {
		for (int i = 0; i < type.TileWidth; ++i) {
			if (Map.IsCoastField(x + i, y + j)) {
				return true;
			}
		}
	}
	return false;
}

} // namespace

BuildSite CanBuildHere(const CUnit *, const CUnitType &type, int x, int y)
{
	BuildSite site;
	// The building may touch the far edge: 4 fields wide on a map of 128, it fits up to x 124. The
	// coast test below relies on this check to stay on the map.
	if (x < 0 || y < 0 || x + type.TileWidth > Map.Info.MapWidth ||
	    y + type.TileHeight > Map.Info.MapHeight) {
		return site;
	}
	if (type.ShoreBuilding && !HasCoastUnder(type, x, y)) {
		return site;
	}
	if (type.BuildingRules.empty()) {
		site.Allowed = true;
		return site;
	}
	// Alternatives are tried in order and the first that passes decides OnTop, so their order
	// matters when several would pass.
	for (const CBuildRestrictionAnd *alternative : type.BuildingRules) {
		// Cleared for each alternative, so that a unit found by a failed one is not reported with
		// the next.
		CUnit *ontop = nullptr;
		if (alternative->Check(type, x, y, ontop)) {
			site.Allowed = true;
			site.OnTop = ontop;
			return site;
		}
	}
	return site;
}

BuildSite CanBuildUnitType(const CUnit *worker, const CUnitType &type, int x, int y, bool real)
{
	BuildSite site = CanBuildHere(worker, type, x, y);
	if (!site || site.OnTop) {
		return site; // a building on top of a unit takes that unit's place
	}
	const CPlayer *player = nullptr;
	// The worker's own fields do not count; one that is off the map (inside
	// a building) has none to take off.
	const bool lift = worker && !worker->Removed;
	// The worker's flags must be put back below, so nothing between the two calls may return
	// early.
	if (lift) {
		UnmarkUnitFieldFlags(*worker);
	}
	// For any other owner, or without a worker, player stays null: the full mask applies and
	// visibility is not tested.
	if (worker && worker->Player && worker->Player->Type == PlayerPerson) {
		player = worker->Player;
	}
	// The inner break leaves only the row; the test of site ends the outer loop.
	for (int j = type.TileHeight - 1; j >= 0 && site; --j) {
		for (int i = type.TileWidth - 1; i >= 0; --i) {
			const int fx = x + i, fy = y + j;
			int mask = type.MovementMask;
			if (!real && player) {
				mask = FilterFlagsByVisibility(*player, fx, fy, mask);
			}
			if (!CanBuildOn(fx, fy, mask) ||
			    (player && !Map.GetFieldVisibility(*player, fx, fy))) {
				site = BuildSite();
				break;
			}
		}
	}
	if (lift) {
		MarkUnitFieldFlags(*worker);
	}
	return site;
}

// A null parent accepts the first on-top rule of any alternative; otherwise the rule must name
// that parent.
const CBuildRestrictionOnTop *OnTopDetails(const CUnit &unit, const CUnitType *parent)
{
	const auto matches = [parent](const CBuildRestriction *rule) {
		const auto *ontop = dynamic_cast<const CBuildRestrictionOnTop *>(rule);
		return ontop && (!parent || ontop->Parent == parent) ? ontop : nullptr;
	};
	for (const CBuildRestrictionAnd *alternative : unit.Type->BuildingRules) {
		if (const CBuildRestrictionOnTop *ontop = matches(alternative)) {
			return ontop;
		}
		for (const CBuildRestriction *rule : alternative->And) {
			if (const CBuildRestrictionOnTop *ontop = matches(rule)) {
				return ontop;
			}
		}
	}
	return nullptr;
}
