// The "HandleCommandKey" and "HandleCheats" hooks.
#include "ui/script_hooks.h"

#include <cstdio>

#include "kestrovan/script.h"
#include "ui/input.h"
#include "video/events.h"

namespace {

// Calls the global function name with the arguments push puts on the stack
// (push gives their count). The function must leave exactly one boolean;
// anything else is the script error message, raised as every script
// error is (the program ends, or a protected run gets it back).
template <typename Push>
bool CallBooleanHook(const char *name, const char *message, Push push)
{
	const int top = lua_gettop(Lua);
	lua_getglobal(Lua, name);
	if (!lua_isfunction(Lua, -1)) {
		lua_settop(Lua, top);
		return false;
	}
	const int nargs = push();
	ScriptCall(nargs, false);
	if (lua_gettop(Lua) != top + 1 || !lua_isboolean(Lua, -1)) {
		lua_settop(Lua, top);
		printf("%s:%d: %s\n", __FILE__, __LINE__, message);
		fflush(stdout);
		lua_pushstring(Lua, message);
		ScriptHandleError(LUA_ERRRUN);
		lua_settop(Lua, top);
		return false;
	}
	const bool used = ScriptToBoolean(Lua, -1) != 0;
	lua_settop(Lua, top);
	return used;
}

} // namespace

bool CallCommandKeyHook(unsigned key)
{
	return CallBooleanHook("HandleCommandKey", "HandleCommandKey must return a boolean", [key] {
		const std::string &name = KeyCodeToName(static_cast<int>(key));
		lua_pushlstring(Lua, name.data(), name.size());
		lua_pushboolean(Lua, (KeyModifiers & ModifierControl) != 0);
		lua_pushboolean(Lua, (KeyModifiers & ModifierAlt) != 0);
		lua_pushboolean(Lua, (KeyModifiers & ModifierShift) != 0);
		return 4;
	});
}

bool CallCheatsHook(const std::string &text)
{
	return CallBooleanHook("HandleCheats", "HandleCheats must return a boolean", [&text] {
		lua_pushlstring(Lua, text.data(), text.size());
		return 1;
	});
}
