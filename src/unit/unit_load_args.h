// The argument readers of the saved-unit loaders: each checks what it reads
// and raises "incorrect argument" or "Unsupported tag: %s" for anything else.
#pragma once

class CUnit;
class CUnitType;
struct lua_State;

// Bounds of 32-bit fields.
constexpr long long IntMin = -2147483647LL - 1, IntMax = 2147483647LL;
constexpr long long CycleMax = 4294967295LL;

// The number at index, which must lie in min ... max.
long long NumberIn(lua_State *l, int index, long long min, long long max);
// The numbers of the table at index: exactly count of them, each in
// min ... max.
void NumbersIn(lua_State *l, int index, int count, long long min, long long max, int *out);
// The string at index, for a key that takes a name.
const char *NameAt(lua_State *l, int index);
// The unit type of that identifier.
CUnitType &UnitTypeNamed(lua_State *l, const char *ident);
// An order's tile: none (-1, -1) or a field of the map.
void ReadOrderTile(lua_State *l, int index, int *x, int *y);
// The object a unit reference ("U" and the slot in hexadecimal) names in the
// pool the saved game's SlotUsage made; a later Unit call may fill it.
CUnit &ReferencedObject(lua_State *l, const char *text);
