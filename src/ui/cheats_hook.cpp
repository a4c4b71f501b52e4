// The "HandleCheats" hook.
#include "ui/cheats_hook.h"

#include <cstdio>

#include "kestrovan/script.h"

// Passes the text to the script function and accepts a single boolean back, restoring the saved
// stack height on each return path.
bool CallCheatsHook(const std::string &text)
{
	const int top = lua_gettop(Lua);
	lua_getglobal(Lua, "HandleCheats");
	if (!lua_isfunction(Lua, -1)) {
		lua_settop(Lua, top);
		return false;
	}
	lua_pushlstring(Lua, text.data(), text.size());
	ScriptCall(1, false);
	// The call consumes the function and its argument, so one result leaves top + 1 entries.
	if (lua_gettop(Lua) != top + 1 || !lua_isboolean(Lua, -1)) {
		lua_settop(Lua, top);
		static const char message[] = "HandleCheats must return a boolean";
		printf("%s:%d: %s\n", __FILE__, __LINE__, message);
		fflush(stdout);
		lua_pushstring(Lua, message);
		ScriptHandleError(LUA_ERRRUN);
		lua_settop(Lua, top);
		return false;
	}
	const bool used = lua_toboolean(Lua, -1) != 0;
	lua_settop(Lua, top);
	return used;
}
