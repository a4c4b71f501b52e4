// The condition functions of triggers that count units and players, and
// the readers of their player and unit-type arguments.
#include "game/trigger_query.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "game/trigger.h"
#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"

namespace {

// The comparisons of IfNearUnit and IfRescuedNearUnit: counted (left) with
// given (right).
struct TriggerComparison
{
	const char *Text;
	bool (*Holds)(int left, int right);
};
const TriggerComparison Comparisons[] = {
	{"==", [](int a, int b) { return a == b; }},
	{"=", [](int a, int b) { return a == b; }},
	{"!=", [](int a, int b) { return a != b; }},
	{">=", [](int a, int b) { return a >= b; }},
	{">", [](int a, int b) { return a > b; }},
	{"<=", [](int a, int b) { return a <= b; }},
	{"<", [](int a, int b) { return a < b; }},
};

const TriggerComparison *FindComparison(const char *text)
{
	for (const TriggerComparison &c : Comparisons) {
		if (!strcmp(c.Text, text)) {
			return &c;
		}
	}
	return nullptr;
}

bool OwnerMatches(const CUnit &unit, int player)
{
	return player == -1 || (unit.Player && unit.Player->Index == player);
}

// The tiles a unit of the anchor's kind counts as near: 1 field around a
// land unit, 2 around a flyer or a ship.
int NearMargin(const CUnitType &type)
{
	return type.UnitKind == UnitTypeLand ? 1 : 2;
}

// IfNearUnit and IfRescuedNearUnit: true when some unit of the anchor type
// has a count of other units near it (of the type and player) for which the
// comparison holds. The anchor itself is never counted.
int NearUnitCondition(lua_State *l, bool rescuedOnly, const char *what)
{
	LuaCheckArgs(l, 5);
	lua_pushvalue(l, 1);
	const int player = ParseTriggerPlayer(l);
	lua_pop(l, 1);
	const char *op = ScriptToString(l, 2);
	const TriggerComparison *cmp = FindComparison(op);
	if (!cmp) {
		LuaErrorFormat(l, "Illegal comparison operation in %s: %s", what, op);
	}
	const int number = ScriptToNumber(l, 3);
	lua_pushvalue(l, 4);
	const CTriggerUnitType filter = ParseTriggerUnitType(l);
	lua_pop(l, 1);
	lua_pushvalue(l, 5);
	const CUnitType *anchorType = &VsfDefinedUnitType(l);
	lua_pop(l, 1);

	// The anchors first: the cache selection below is not reentrant, and
	// the unit table does not change while a condition runs.
	static CUnit *anchors[UnitMax];
	int numAnchors = 0;
	for (int i = 0; i < NumUnits && numAnchors < UnitMax; ++i) {
		if (Units[i]->Type == anchorType && !Units[i]->IsUnusable()) {
			anchors[numAnchors++] = Units[i];
		}
	}
	static CUnit *near[UnitMax];
	for (int a = 0; a < numAnchors; ++a) {
		const CUnit &anchor = *anchors[a];
		const int m = NearMargin(*anchor.Type);
		const int n = UnitCacheSelect(anchor.X - m, anchor.Y - m, anchor.X + anchor.Type->TileWidth + m,
		                              anchor.Y + anchor.Type->TileHeight + m, near);
		int count = 0;
		for (int i = 0; i < n; ++i) {
			const CUnit &unit = *near[i];
			if (&unit != &anchor && filter.Matches(unit, true) && OwnerMatches(unit, player) &&
			    (!rescuedOnly || unit.RescuedFrom)) {
				++count;
			}
		}
		if (cmp->Holds(count, number)) {
			lua_pushboolean(l, 1);
			return 1;
		}
	}
	lua_pushboolean(l, 0);
	return 1;
}

} // namespace

bool CTriggerUnitType::Matches(const CUnit &unit, bool unfinished) const
{
	switch (Code) {
	case TriggerTypeAny:
		return true;
	case TriggerTypeUnits:
		return !unit.Type->Building;
	case TriggerTypeBuildings:
		return unit.Type->Building;
	case TriggerTypeNamed:
		return unit.Type == Type && (unfinished || !unit.Constructed);
	default: // TriggerTypeAll
		return false;
	}
}

int ParseTriggerPlayer(lua_State *l)
{
	if (lua_type(l, -1) == LUA_TNUMBER) {
		const int player = ScriptNumberTo<int>(lua_tonumber(l, -1));
		if (!IsValidPlayerIndex(player)) {
			LuaErrorFormat(l, "bad player: %d", player);
		}
		return player;
	}
	const char *text = lua_isstring(l, -1) ? lua_tostring(l, -1) : luaL_typename(l, -1);
	if (!strcmp(text, "any")) {
		return -1;
	}
	if (!strcmp(text, "this") && ThisPlayer) {
		return ThisPlayer->Index;
	}
	LuaErrorFormat(l, "bad player: %s", text);
}

CTriggerUnitType ParseTriggerUnitType(lua_State *l)
{
	static const struct
	{
		const char *Text;
		int Code;
	} keywords[] = {
		{"any", TriggerTypeAny},
		{"all", TriggerTypeAll},
		{"units", TriggerTypeUnits},
		{"buildings", TriggerTypeBuildings},
	};
	CTriggerUnitType filter;
	if (lua_type(l, -1) == LUA_TSTRING) {
		const char *text = lua_tostring(l, -1);
		for (const auto &k : keywords) {
			if (!strcmp(text, k.Text)) {
				filter.Code = k.Code;
				return filter;
			}
		}
	}
	filter.Code = TriggerTypeNamed;
	filter.Type = &VsfDefinedUnitType(l);
	return filter;
}

// GetNumUnitsAt(player, type, {x1, y1}, {x2, y2}): the units of the type
// and player (-1 any) on the fields of the rectangle, corners included.
int VsfGetNumUnitsAt(lua_State *l)
{
	LuaCheckArgs(l, 4);
	const int player = ScriptToNumber(l, 1);
	lua_pushvalue(l, 2);
	const CTriggerUnitType filter = ParseTriggerUnitType(l);
	lua_pop(l, 1);
	int from[2], to[2];
	lua_pushvalue(l, 3);
	ReadScriptNumbers(l, 2, from);
	lua_pop(l, 1);
	lua_pushvalue(l, 4);
	ReadScriptNumbers(l, 2, to);
	lua_pop(l, 1);

	// Corners the wrong way round enclose no field (the cache would take
	// such a rectangle for its first field). The far corner is kept below
	// INT_MAX so that the exclusive bound cannot overflow.
	static CUnit *table[UnitMax];
	const int n = from[0] <= to[0] && from[1] <= to[1]
	                  ? UnitCacheSelect(from[0], from[1], std::min(to[0], INT_MAX - 1) + 1,
	                                    std::min(to[1], INT_MAX - 1) + 1, table)
	                  : 0;
	int count = 0;
	for (int i = 0; i < n; ++i) {
		if (filter.Matches(*table[i], false) && OwnerMatches(*table[i], player)) {
			++count;
		}
	}
	lua_pushnumber(l, count);
	return 1;
}

int VsfIfNearUnit(lua_State *l)
{
	return NearUnitCondition(l, false, "if-near-unit");
}

int VsfIfRescuedNearUnit(lua_State *l)
{
	return NearUnitCondition(l, true, "if-rescued-near-unit");
}

// GetNumOpponents(player): the players at war with it either way that
// still have units.
int VsfGetNumOpponents(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int p = ScriptToNumber(l, 1);
	if (!IsValidPlayerIndex(p)) {
		LuaErrorFormat(l, "bad player: %d", p);
	}
	int count = 0;
	for (int i = 0; i < PlayerMax; ++i) {
		const bool enemies = ((Players[p].Enemy >> i) & 1) || ((Players[i].Enemy >> p) & 1);
		if (enemies && Players[i].TotalNumUnits != 0) {
			++count;
		}
	}
	lua_pushnumber(l, count);
	return 1;
}
