// The script side of orders for headless scenarios: OrderUnit and
// FollowUnit give orders through the command functions, GetUnitVariable
// reads where units stand and GetSyncHash what the game has computed. The unit module's own OrderUnit
// and GetUnitVariable, registered after these, take their place.
#include "orders/commands.h"

#include <cstring>
#include <string>

#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "orders/actions.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_find.h"
#include "unit/unittype.h"

namespace {

// {x1, y1[, x2, y2]} at index: the second corner defaults to the first.
void ReadArea(lua_State *l, int index, int *x1, int *y1, int *x2, int *y2)
{
	if (!lua_istable(l, index) || lua_objlen(l, index) < 2) {
		LuaError(l, "incorrect argument");
	}
	int v[4];
	const int n = lua_objlen(l, index) >= 4 ? 4 : 2;
	for (int i = 0; i < n; ++i) {
		lua_rawgeti(l, index, i + 1);
		v[i] = ScriptToNumber(l, -1);
		lua_pop(l, 1);
	}
	if (n == 2) {
		v[2] = v[0];
		v[3] = v[1];
	}
	*x1 = v[0], *y1 = v[1], *x2 = v[2], *y2 = v[3];
}

bool MatchesFilter(const CUnit &unit, const char *filter)
{
	return !strcmp(filter, "any") || unit.Type->Ident == filter ||
	       (!strcmp(filter, "units") && !unit.Type->Building) ||
	       (!strcmp(filter, "buildings") && unit.Type->Building);
}

// OrderUnit(player or "any", type filter, area, destination, order): every
// matching unit in the area gets the order with flush.
int VsfOrderUnit(lua_State *l)
{
	LuaCheckArgs(l, 5);
	int player = -1;
	if (!(lua_isstring(l, 1) && !lua_isnumber(l, 1) && !strcmp(lua_tostring(l, 1), "any"))) {
		player = ScriptToNumber(l, 1);
	}
	const std::string filter = ScriptToString(l, 2);
	int x1, y1, x2, y2, dx1, dy1, dx2, dy2;
	ReadArea(l, 3, &x1, &y1, &x2, &y2);
	ReadArea(l, 4, &dx1, &dy1, &dx2, &dy2);
	const std::string order = ScriptToString(l, 5);
	if (order != "move" && order != "attack" && order != "patrol") {
		luaL_error(l, "Unsupported order: %s", order.c_str());
	}
	const int cx = (dx1 + dx2) / 2, cy = (dy1 + dy2) / 2;
	CUnit *table[UnitMax];
	const int n = UnitCacheSelect(x1, y1, x2 + 1, y2 + 1, table);
	for (int i = 0; i < n; ++i) {
		CUnit &unit = *table[i];
		if ((player != -1 && unit.Player->Index != player) || !MatchesFilter(unit, filter.c_str())) {
			continue;
		}
		if (order == "move") {
			CommandMove(unit, cx, cy, 1);
		} else if (order == "patrol") {
			CommandPatrol(unit, cx, cy, 1);
		} else {
			CUnit *target = AttackTargetInArea(unit, dx1, dy1, dx2 + 1, dy2 + 1);
			CommandAttack(unit, cx, cy, target, 1);
		}
	}
	return 0;
}

// GetUnitVariable(slot, name): the positions and the slot of a unit.
int VsfGetUnitVariable(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const CUnit &unit = UnitSlotArgument(l, 1);
	const char *name = ScriptToString(l, 2);
	if (!strcmp(name, "PosX")) {
		lua_pushnumber(l, unit.X);
	} else if (!strcmp(name, "PosY")) {
		lua_pushnumber(l, unit.Y);
	} else if (!strcmp(name, "Slot")) {
		lua_pushnumber(l, unit.Slot);
	} else {
		luaL_error(l, "Bad variable name '%s'\n", name);
	}
	return 1;
}

// FollowUnit(slot, goal slot): the unit follows the goal, with flush.
int VsfFollowUnit(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CommandFollow(UnitSlotArgument(l, 1), UnitSlotArgument(l, 2), 1);
	return 0;
}

// GetSyncHash(): the hash of every unit's state so far, as the network
// check compares it.
int VsfGetSyncHash(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushnumber(l, SyncHash);
	return 1;
}

} // namespace

void RegisterOrderScript()
{
	lua_register(Lua, "OrderUnit", VsfOrderUnit);
	lua_register(Lua, "GetUnitVariable", VsfGetUnitVariable);
	lua_register(Lua, "FollowUnit", VsfFollowUnit);
	lua_register(Lua, "GetSyncHash", VsfGetSyncHash);
}
