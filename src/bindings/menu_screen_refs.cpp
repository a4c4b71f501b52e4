// References that keep stacked menu screens alive for the menu stack.
#include "bindings/menu_screen_refs.h"

#include <algorithm>

#include "ui/menu_screen.h"

extern "C" {
#include <lua.h>
}

namespace {

// The registry's table of held screens: screen value -> true.
const char StackedScreensKey[] = "kestrovan stacked menu screens";

void PushStackedScreens(lua_State *l)
{
	lua_getfield(l, LUA_REGISTRYINDEX, StackedScreensKey);
	if (lua_istable(l, -1)) {
		return;
	}
	lua_pop(l, 1);
	lua_newtable(l);
	lua_pushvalue(l, -1);
	lua_setfield(l, LUA_REGISTRYINDEX, StackedScreensKey);
}

bool OnMenuStack(void *screen)
{
	return std::find(MenuStack.begin(), MenuStack.end(), screen) != MenuStack.end();
}

} // namespace

void KeepStackedMenuScreen(lua_State *l, int idx)
{
	idx = idx < 0 ? lua_gettop(l) + idx + 1 : idx;
	PushStackedScreens(l);
	lua_pushvalue(l, idx);
	lua_pushboolean(l, 1);
	lua_rawset(l, -3);
	lua_pop(l, 1);
}

void ReleaseUnstackedMenuScreens(lua_State *l)
{
	PushStackedScreens(l);
	const int table = lua_gettop(l);
	// Clearing the key the walk stands on is allowed during lua_next.
	lua_pushnil(l);
	while (lua_next(l, table)) {
		lua_pop(l, 1);
		void **screen = static_cast<void **>(lua_touserdata(l, -1));
		if (!screen || !*screen || !OnMenuStack(*screen)) {
			lua_pushvalue(l, -1);
			lua_pushnil(l);
			lua_rawset(l, table);
		}
	}
	lua_pop(l, 1);
}
