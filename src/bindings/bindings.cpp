// Opens the generated bindings.
#include "bindings/bindings.h"

#include "bindings/binding_guard.h"

extern "C" {
#include <lua.h>
}

int tolua_kestrovan_open(lua_State *l);

void OpenScriptApiBindings(lua_State *l)
{
	const int top = lua_gettop(l);
	// The globals that exist before the interface opens are the script
	// library's; only what the interface adds is guarded.
	lua_newtable(l);
	const int before = lua_gettop(l);
	lua_pushnil(l);
	while (lua_next(l, LUA_GLOBALSINDEX)) {
		lua_pop(l, 1);
		lua_pushvalue(l, -1);
		lua_pushboolean(l, 1);
		lua_rawset(l, before);
	}
	tolua_kestrovan_open(l);
	GuardBoundInterface(l, before);
	lua_settop(l, top);
}
