// The argument readers of the saved-unit loaders.
#include "unit/unit_load_args.h"

#include "kestrovan/script.h"
#include "map/map.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"

// The number at index, which must lie in min ... max.
long long NumberIn(lua_State *l, int index, long long min, long long max)
{
	if (lua_type(l, index) != LUA_TNUMBER) {
		LuaError(l, "incorrect argument");
	}
	const double value = lua_tonumber(l, index);
	if (!(value >= double(min) && value <= double(max))) {
		LuaError(l, "incorrect argument");
	}
	return static_cast<long long>(value);
}

// The numbers of the table at index: exactly count of them, each in
// min ... max.
void NumbersIn(lua_State *l, int index, int count, long long min, long long max, int *out)
{
	if (!lua_istable(l, index) || int(lua_objlen(l, index)) != count) {
		LuaError(l, "incorrect argument");
	}
	for (int i = 0; i < count; ++i) {
		lua_rawgeti(l, index, i + 1);
		out[i] = int(NumberIn(l, -1, min, max));
		lua_pop(l, 1);
	}
}

// The string at index, for a key that takes a name.
const char *NameAt(lua_State *l, int index)
{
	if (lua_type(l, index) != LUA_TSTRING) {
		LuaError(l, "incorrect argument");
	}
	return lua_tostring(l, index);
}

CUnitType &UnitTypeNamed(lua_State *l, const char *ident)
{
	CUnitType *type = UnitTypeByIdent(ident);
	if (!type) {
		LuaErrorFormat(l, "Unsupported tag: %s", ident);
	}
	return *type;
}

// An order's tile: none (-1, -1) or a field of the map.
void ReadOrderTile(lua_State *l, int index, int *x, int *y)
{
	int tile[2];
	NumbersIn(l, index, 2, -1, MaxMapWidth, tile);
	if (!(tile[0] == -1 && tile[1] == -1) && !Map.IsOnMap(tile[0], tile[1])) {
		LuaError(l, "incorrect argument");
	}
	*x = tile[0];
	*y = tile[1];
}

