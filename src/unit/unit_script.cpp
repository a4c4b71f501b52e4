// Script functions of units: the game switches, creating, moving, ordering
// and killing units, the units of a player, and reading or setting unit
// variables. Units are named by slot number; a slot that holds no live unit,
// a tile off the map or a malformed area is refused with "incorrect
// argument", an inverted area holds no unit, and dying or dead units are
// passed over.
#include "unit/unit.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/trigger.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/commands.h"
#include "unit/unit_cache.h"
#include "unit/unit_damage.h"
#include "unit/unit_find.h"
#include "unit/unit_place.h"
#include "unit/unit_save.h"
#include "unit/unit_variables.h"
#include "unit/unit_variables_update.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"

namespace {

// Units found in an area, copied before any of them is changed.
CUnit *Found[UnitMax];

// Units made before a variable is defined get room for it, as zeros.
void ExtendUnitVariableArrays()
{
	for (int i = 0; i < NumUnits; ++i) {
		ExtendVariableArray(Units[i]->Variable);
	}
}

// The numbers of the table argument at index: exactly count of them, or,
// with count 2 and pairs set, 2 or 4 (the second corner then defaults to
// the first).
void ReadArea(lua_State *l, int index, bool pairs, int *x1, int *y1, int *x2, int *y2)
{
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	const size_t n = lua_objlen(l, index);
	if (!(n == 4 || (pairs && n == 2))) {
		LuaError(l, "incorrect argument");
	}
	int v[4];
	for (size_t i = 0; i < n; ++i) {
		lua_rawgeti(l, index, int(i + 1));
		v[i] = ScriptToNumber(l, -1);
		lua_pop(l, 1);
	}
	if (n == 2) {
		v[2] = v[0];
		v[3] = v[1];
	}
	*x1 = v[0], *y1 = v[1], *x2 = v[2], *y2 = v[3];
}

// A tile {x, y} on the map.
void ReadTile(lua_State *l, int index, const char *error, int *x, int *y)
{
	if (!lua_istable(l, index) || lua_objlen(l, index) != 2) {
		LuaError(l, error);
	}
	lua_rawgeti(l, index, 1);
	lua_rawgeti(l, index, 2);
	*x = ScriptToNumber(l, -2);
	*y = ScriptToNumber(l, -1);
	lua_pop(l, 2);
	if (!Map.IsOnMap(*x, *y)) {
		LuaError(l, "incorrect argument");
	}
}

int PlayerArgument(lua_State *l, int index)
{
	lua_pushvalue(l, index);
	const int player = ParseTriggerPlayer(l);
	lua_pop(l, 1);
	return player;
}

CTriggerUnitType FilterArgument(lua_State *l, int index)
{
	lua_pushvalue(l, index);
	const CTriggerUnitType filter = ParseTriggerUnitType(l);
	lua_pop(l, 1);
	return filter;
}

bool OwnedBy(const CUnit &unit, int player)
{
	return player == -1 || unit.Player->Index == player;
}

// A corner coordinate held within one field of the map's edge: the area
// keeps the same fields, and the corner past it cannot overflow.
int NearMapX(int x)
{
	return std::clamp(x, -1, Map.Info.MapWidth);
}

int NearMapY(int y)
{
	return std::clamp(y, -1, Map.Info.MapHeight);
}

// The live units of the corner-inclusive area, into Found; an inverted area
// holds none.
int UnitsInArea(int x1, int y1, int x2, int y2)
{
	if (x2 < x1 || y2 < y1) {
		return 0;
	}
	const int found = UnitCacheSelect(NearMapX(x1), NearMapY(y1), NearMapX(x2) + 1,
	                                  NearMapY(y2) + 1, Found);
	int n = 0;
	for (int i = 0; i < found; ++i) {
		if (!IsDeadOrDying(*Found[i])) {
			Found[n++] = Found[i];
		}
	}
	return n;
}

// Puts the unit on tile (x, y), or when it does not fit there on the first
// free tile around it; false, with the unit back where it was, when there
// is no room.
bool PutUnitAt(CUnit &unit, int x, int y, int heading)
{
	const bool placed = !unit.Removed;
	const int oldX = unit.X, oldY = unit.Y;
	if (placed) {
		RemoveUnit(unit, nullptr); // its own fields must not stand in its way
	}
	if (UnitFitsAt(unit, x, y)) {
		PlaceUnit(unit, x, y);
		return true;
	}
	SetUnitPosition(unit, x, y);
	if (DropOutOnSide(unit, heading, 1, 1)) {
		return true;
	}
	if (placed) {
		PlaceUnit(unit, oldX, oldY);
	} else {
		SetUnitPosition(unit, oldX, oldY);
	}
	return false;
}

int SetSwitch(lua_State *l, bool &setting)
{
	LuaCheckArgs(l, 1);
	setting = ScriptToBoolean(l, 1) != 0;
	return 0;
}

int VsfSetXPDamage(lua_State *l)
{
	return SetSwitch(l, XPDamage);
}

int VsfSetTrainingQueue(lua_State *l)
{
	return SetSwitch(l, EnableTrainingQueue);
}

int VsfSetBuildingCapture(lua_State *l)
{
	return SetSwitch(l, EnableBuildingCapture);
}

int VsfSetRevealAttacker(lua_State *l)
{
	return SetSwitch(l, RevealAttacker);
}

// MoveUnit(slot, {x, y}): the unit's first argument back.
int VsfMoveUnit(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CUnit &unit = UnitSlotArgument(l, 1);
	if (IsDeadOrDying(unit)) {
		LuaError(l, "incorrect argument");
	}
	int x, y;
	ReadTile(l, 2, "incorrect argument", &x, &y);
	const int heading = NextSyncRandom() % 256;
	PutUnitAt(unit, x, y, heading);
	lua_pushvalue(l, 1);
	return 1;
}

// CreateUnit(type, player, {x, y}): the new unit's slot, or nothing when no
// unit can be made or no tile around (x, y) takes it. One synchronised
// random number is drawn for every unit asked for.
int VsfCreateUnit(lua_State *l)
{
	LuaCheckArgs(l, 3);
	lua_pushvalue(l, 1);
	CUnitType &type = VsfDefinedUnitType(l);
	lua_pop(l, 1);
	int x, y;
	ReadTile(l, 3, "incorrect argument !!", &x, &y);
	const int heading = NextSyncRandom() % 256;
	const int player = PlayerArgument(l, 2);
	if (player == -1) {
		printf("CreateUnit: You cannot use 'any in create-unit, specify a player\n");
		LuaError(l, "bad player");
	}
	if (Players[player].Type == PlayerNobody) {
		// A slot the map gives a player but this game left empty (a closed
		// slot of a network game, the replay of one) takes no part: the
		// map's units for it are left out. Units for a slot the map leaves
		// empty itself are the map's fault.
		const int mapType = Map.Info.PlayerType[player];
		if (mapType != 0 && mapType != PlayerNobody) {
			printf("CreateUnit: player %d takes no part in this game, no unit for it\n", player);
			return 0;
		}
		printf("CreateUnit: player %d does not exist\n", player);
		LuaError(l, "bad player");
	}
	CUnit *unit = MakeUnit(type, &Players[player]);
	if (!unit) {
		return 0;
	}
	if (!PutUnitAt(*unit, x, y, heading)) {
		fprintf(stderr, "CreateUnit: no room for %s at %d, %d\n", type.Ident.c_str(), x, y);
		RemoveUnitFromPlayer(*unit);
		UnitClearOrders(*unit);
		ReleaseUnit(*unit);
		return 0;
	}
	UpdateForNewUnit(*unit, 0);
	lua_pushnumber(l, unit->Slot);
	return 1;
}

// SetResourcesHeld(slot or nil, amount)
int VsfSetResourcesHeld(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (lua_isnil(l, 1)) {
		return 0;
	}
	CUnit &unit = UnitSlotArgument(l, 1);
	unit.ResourcesHeld = ScriptToNumber(l, 2);
	return 0;
}

// OrderUnit(player, filter, area, destination, order): every matching unit
// in the area gets the order to the destination's centre, with flush.
int VsfOrderUnit(lua_State *l)
{
	LuaCheckArgs(l, 5);
	const int player = PlayerArgument(l, 1);
	const CTriggerUnitType filter = FilterArgument(l, 2);
	int x1, y1, x2, y2, dx1, dy1, dx2, dy2;
	ReadArea(l, 3, true, &x1, &y1, &x2, &y2);
	ReadArea(l, 4, true, &dx1, &dy1, &dx2, &dy2);
	const char *order = ScriptToString(l, 5);
	if (strcmp(order, "move") && strcmp(order, "attack") && strcmp(order, "patrol")) {
		LuaErrorFormat(l, "Unsupported order: %s", order);
	}
	const int cx = int((int64_t(dx1) + dx2) / 2), cy = int((int64_t(dy1) + dy2) / 2);
	if (!Map.IsOnMap(cx, cy)) {
		LuaError(l, "incorrect argument");
	}
	const int n = UnitsInArea(x1, y1, x2, y2);
	for (int i = 0; i < n; ++i) {
		CUnit &unit = *Found[i];
		if (!OwnedBy(unit, player) || !filter.Matches(unit, false)) {
			continue;
		}
		if (order[0] == 'm') {
			CommandMove(unit, cx, cy, 1);
		} else if (order[0] == 'p') {
			CommandPatrol(unit, cx, cy, 1);
		} else {
			CUnit *target = AttackTargetInArea(unit, NearMapX(dx1), NearMapY(dy1),
			                                   NearMapX(dx2) + 1, NearMapY(dy2) + 1);
			CommandAttack(unit, cx, cy, target, 1);
		}
	}
	return 0;
}

// KillUnit(filter, player): the last matching unit of the player's units
// (of every unit for "any") begins to die; whether there was one.
int VsfKillUnit(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const CTriggerUnitType filter = FilterArgument(l, 1);
	const int player = PlayerArgument(l, 2);
	CUnit *const *table = player == -1 ? Units : Players[player].Units;
	const int count = player == -1 ? NumUnits : Players[player].TotalNumUnits;
	for (int i = count - 1; i >= 0; --i) {
		CUnit &unit = *table[i];
		if (!IsDeadOrDying(unit) && filter.Matches(unit, true)) {
			BeginUnitDeath(unit);
			lua_pushboolean(l, 1);
			return 1;
		}
	}
	lua_pushboolean(l, 0);
	return 1;
}

// KillUnitAt(filter, player, count, {x1, y1, x2, y2}): up to count matching
// units of the area begin to die; how many did.
int VsfKillUnitAt(lua_State *l)
{
	LuaCheckArgs(l, 4);
	const CTriggerUnitType filter = FilterArgument(l, 1);
	const int player = PlayerArgument(l, 2);
	const int count = ScriptToNumber(l, 3);
	int x1, y1, x2, y2;
	ReadArea(l, 4, false, &x1, &y1, &x2, &y2);
	const int n = UnitsInArea(x1, y1, x2, y2);
	int killed = 0;
	for (int i = 0; i < n && killed < count; ++i) {
		CUnit &unit = *Found[i];
		// A unit an earlier death took along (a passenger, a teleporter's
		// exit) is passed over.
		if (!IsDeadOrDying(unit) && OwnedBy(unit, player) && filter.Matches(unit, true)) {
			BeginUnitDeath(unit);
			++killed;
		}
	}
	lua_pushnumber(l, killed);
	return 1;
}

// GetUnits(player): the slots of the player's units (of every unit for
// "any"), in table order.
int VsfGetUnits(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int player = PlayerArgument(l, 1);
	CUnit *const *table = player == -1 ? Units : Players[player].Units;
	const int count = player == -1 ? NumUnits : Players[player].TotalNumUnits;
	lua_newtable(l);
	int n = 0;
	for (int i = 0; i < count; ++i) {
		if (!IsDeadOrDying(*table[i])) {
			lua_pushnumber(l, table[i]->Slot);
			lua_rawseti(l, -2, ++n);
		}
	}
	return 1;
}

// The variable named by argument index; an undefined name is an error.
int VariableArgument(lua_State *l, int index)
{
	const char *name = ScriptToString(l, index);
	const int variable = GetVariableIndex(name);
	if (variable < 0) {
		LuaErrorFormat(l, "Bad variable name '%s'\n", name);
	}
	return variable;
}

// GetUnitVariable(slot, name): the variable's value, the computed ones
// (position, slot, ranges ...) brought up to date first.
int VsfGetUnitVariable(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CUnit &unit = UnitSlotArgument(l, 1);
	const int variable = VariableArgument(l, 2);
	UpdateUnitVariables(unit);
	lua_pushnumber(l, unit.Variable[variable].Value);
	return 1;
}

// SetUnitVariable(slot, name, value): the value, at most the variable's
// maximum; returns the value given.
int VsfSetUnitVariable(lua_State *l)
{
	LuaCheckArgs(l, 3);
	CUnit &unit = UnitSlotArgument(l, 1);
	const int variable = VariableArgument(l, 2);
	const int value = ScriptToNumber(l, 3);
	ExtendVariableArray(unit.Variable);
	CUnitVariable &var = unit.Variable[variable];
	var.Value = value < var.Max ? value : var.Max;
	lua_pushvalue(l, 3);
	return 1;
}

// In the order the units module lists them; Unit and SlotUsage are the
// loaders of saved games (unit_load.cpp).
const luaL_Reg UnitFunctions[] = {
	{"SetXPDamage", VsfSetXPDamage},
	{"SetTrainingQueue", VsfSetTrainingQueue},
	{"SetBuildingCapture", VsfSetBuildingCapture},
	{"SetRevealAttacker", VsfSetRevealAttacker},
	{"Unit", VsfUnit},
	{"MoveUnit", VsfMoveUnit},
	{"CreateUnit", VsfCreateUnit},
	{"SetResourcesHeld", VsfSetResourcesHeld},
	{"OrderUnit", VsfOrderUnit},
	{"KillUnit", VsfKillUnit},
	{"KillUnitAt", VsfKillUnitAt},
	{"GetUnits", VsfGetUnits},
	{"GetUnitVariable", VsfGetUnitVariable},
	{"SetUnitVariable", VsfSetUnitVariable},
	{"SlotUsage", VsfSlotUsage},
};

} // namespace

void UnitScriptRegister()
{
	AddDefinitionGrowthHook(ExtendUnitVariableArrays);
	for (const luaL_Reg &f : UnitFunctions) {
		lua_register(Lua, f.name, f.func);
	}
}

CUnit &UnitSlotArgument(lua_State *l, int index)
{
	const int slot = ScriptToNumber(l, index);
	if (slot < 0 || slot >= int(UnitSlotFree) || !UnitSlots[slot] || !UnitSlots[slot]->Type ||
	    UnitSlots[slot]->Destroyed) {
		LuaError(l, "incorrect argument");
	}
	return *UnitSlots[slot];
}
