// The script functions that map presentation and setup files call, in their
// least form, for as long as the modules that own them (the user interface,
// the bindings) have not registered their own: each is registered only when
// no function of that name exists yet.
#include "game/map_file_functions.h"

#include "kestrovan/script.h"
#include "map/map.h"

namespace {

// PresentMap(description, players, width, height, map id). The size is
// the fields' own: once they exist (a setup file runs) it cannot change.
int VsfPresentMap(lua_State *l)
{
	LuaCheckArgs(l, 5);
	if (Map.Fields) {
		LuaError(l, "PresentMap: the map's fields exist already");
	}
	Map.Info.Description = ScriptToString(l, 1);
	Map.Info.MapWidth = ScriptToNumber(l, 3);
	Map.Info.MapHeight = ScriptToNumber(l, 4);
	Map.Info.MapUID = ScriptToNumber(l, 5);
	return 0;
}

int VsfDefineMapSetup(lua_State *l)
{
	LuaCheckArgs(l, 1);
	Map.Info.Filename = ScriptToString(l, 1);
	return 0;
}

// SetTile(tile, x, y [, value])
int VsfSetTile(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args != 3 && args != 4) {
		LuaError(l, "incorrect argument");
	}
	SetTile(ScriptToNumber(l, 1), ScriptToNumber(l, 2), ScriptToNumber(l, 3),
	        args == 4 ? ScriptToNumber(l, 4) : 0);
	return 0;
}

const luaL_Reg MapFileFunctions[] = {
	{"PresentMap", VsfPresentMap},
	{"DefineMapSetup", VsfDefineMapSetup},
	{"SetTile", VsfSetTile},
};

} // namespace

void RegisterMapFileFunctions(lua_State *l)
{
	for (const luaL_Reg &f : MapFileFunctions) {
		lua_getglobal(l, f.name);
		const bool taken = !lua_isnil(l, -1);
		lua_pop(l, 1);
		if (!taken) {
			lua_register(l, f.name, f.func);
		}
	}
}
