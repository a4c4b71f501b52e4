// Build restrictions: where a building may be placed. A type holds a list of
// alternatives; each alternative holds rules that must all hold.
#pragma once

#include <string>
#include <vector>

struct lua_State;
class CUnit;
class CUnitType;

class CBuildRestriction
{
public:
	virtual ~CBuildRestriction() = default;
	// Resolves the rule's type names; before each game.
	virtual void Init() {}
	// Whether a building of type may have its top-left field at (x, y)
	// under this rule. An on-top rule that holds sets ontop to the unit the
	// building would stand on. A rule whose type name named no unit type
	// never holds.
	virtual bool Check(const CUnitType &type, int x, int y, CUnit *&ontop) const = 0;
};

// One alternative: every rule in it must hold.
class CBuildRestrictionAnd : public CBuildRestriction
{
public:
	~CBuildRestrictionAnd() override;
	void Init() override;
	bool Check(const CUnitType &type, int x, int y, CUnit *&ontop) const override;

	std::vector<CBuildRestriction *> And; // owned, in definition order
};

// An add-on stands at a fixed offset (in fields) from a parent unit.
class CBuildRestrictionAddOn : public CBuildRestriction
{
public:
	void Init() override;
	bool Check(const CUnitType &type, int x, int y, CUnit *&ontop) const override;

	int OffsetX = 0; // the parent stands at (x - OffsetX, y - OffsetY)
	int OffsetY = 0;
	std::string ParentName;
	CUnitType *Parent = nullptr; // derived from ParentName
};

// A building placed exactly on top of a parent unit.
class CBuildRestrictionOnTop : public CBuildRestriction
{
public:
	void Init() override;
	bool Check(const CUnitType &type, int x, int y, CUnit *&ontop) const override;

	std::string ParentName;
	CUnitType *Parent = nullptr; // derived from ParentName
	int ReplaceOnDie = 0;
	int ReplaceOnBuild = 0;
};

// Comparisons of a distance rule.
enum {
	DistanceEqual = 0,
	DistanceNotEqual = 1,
	DistanceLessThan = 2,
	DistanceLessThanEqual = 3,
	DistanceGreaterThan = 4,
	DistanceGreaterThanEqual = 5,
};

// The distance to the nearest unit of a type, compared with a number.
class CBuildRestrictionDistance : public CBuildRestriction
{
public:
	void Init() override;
	bool Check(const CUnitType &type, int x, int y, CUnit *&ontop) const override;

	int Distance = 0; // in fields
	// One of the comparisons above. A rule without a recognised comparison
	// keeps "equal", so it is never left undefined.
	int DistanceType = DistanceEqual;
	std::string RestrictTypeName;
	CUnitType *RestrictType = nullptr; // derived from RestrictTypeName
};

// Reads the "BuildingRules" value at the stack index into rules, replacing
// what was there. Raises script errors on malformed rules.
void ParseBuildingRules(lua_State *l, int index, std::vector<CBuildRestrictionAnd *> &rules);
// Deletes every alternative and empties the list.
void ClearBuildingRules(std::vector<CBuildRestrictionAnd *> &rules);
