// Where a building may be placed: the map's bounds, the shore, the type's
// building rules and the fields under it.
#pragma once

class CBuildRestrictionOnTop;
class CUnit;
class CUnitType;

// The answer of a placement check.
struct BuildSite
{
	bool Allowed = false;
	CUnit *OnTop = nullptr; // the unit the building would stand on, or none
	explicit operator bool() const { return Allowed; }
};

// Field (x, y) lies on the map and its flags hold none of mask's bits.
bool CanBuildOn(int x, int y, int mask);
// The bounds (negative tiles refused), the shore and the building rules,
// tried in order until one alternative holds; the fields are not looked at.
BuildSite CanBuildHere(const CUnit *worker, const CUnitType &type, int x, int y);
// CanBuildHere, then, unless the building stands on another unit, every
// field of its box must be free of the type's movement mask (the worker's
// own fields do not count) and, for a person player's worker, explored by
// that player. With real false the flags of units that player cannot see do
// not block (the preview while placing).
BuildSite CanBuildUnitType(const CUnit *worker, const CUnitType &type, int x, int y, bool real);
// The on-top rule of the unit's type among its building rules (inside an
// alternative too) whose parent is parent, any parent when null; null when
// it has none.
const CBuildRestrictionOnTop *OnTopDetails(const CUnit &unit, const CUnitType *parent);
