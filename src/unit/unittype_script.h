// Script functions of unit types and the readers they share.
#pragma once

#include <cstring>

#include "kestrovan/script.h"

class CUnitType;

// A script error with a formatted message (lua_pushfstring's conversions:
// %s, %d, %c, %%), raised with the standard convention. The message lives on
// the script stack, so nothing of the caller's needs freeing when it unwinds.
#define LuaErrorFormat(L, ...)                                                \
  do {                                                                        \
    lua_pushfstring((L), __VA_ARGS__);                                        \
    LuaError((L), lua_tostring((L), -1));                                     \
  } while (0)

// For loops over a table with lua_next (key at -2, value at -1): whether
// the key is the string name.
inline bool TableKeyIs(lua_State *l, const char *name)
{
	return lua_type(l, -2) == LUA_TSTRING && !strcmp(lua_tostring(l, -2), name);
}

// The key's text, for messages. Pushes a copy of the key so that a number
// key is not converted in place, which would confuse lua_next.
inline const char *TableKeyText(lua_State *l)
{
	lua_pushvalue(l, -2);
	const char *text = lua_tostring(l, -1);
	return text ? text : "?";
}

// The cost slot 0-6 named by the string on top of the stack; raises
// "Unsupported resource tag: %s" when no slot has that name.
int GetResourceByName(lua_State *l);

// Reads the table at the top of the stack, which must hold exactly count
// numbers ("incorrect argument" otherwise), into out.
void ReadScriptNumbers(lua_State *l, int count, int *out);

// A pixel size or offset halved, rounding away from zero: 73 gives 37, -3
// gives -2.
inline int HalveAwayFromZero(int v)
{
	return v / 2 + v % 2;
}
// The unit type given by the value on top of the stack: an identifier, or
// a value of UnitType. Null for an unknown identifier.
CUnitType *VsfGetUnitType(lua_State *l);
// The same for a type that must exist: an unknown one raises "unit '%s' not
// defined" rather than naming nothing.
CUnitType &VsfDefinedUnitType(lua_State *l);

int VsfDefineUnitType(lua_State *l);
int VsfDefineUnitStats(lua_State *l);
