// Fixtures and utilities the unit tests share.
#include "support/test_support.h"

#include <cstdlib>

#include "game/module_orders.h"
#include "kestrovan/script.h"

lua_State *EnsureScriptHost()
{
	if (!Lua) {
		InitScriptHost(RegisterModuleScripts);
	}
	return Lua;
}

std::string RunScriptProtected(lua_State *l, const std::string &chunk)
{
	if (luaL_loadbuffer(l, chunk.data(), chunk.size(), "=test") != 0 ||
	    lua_pcall(l, 0, 0, 0) != 0) {
		std::string msg = lua_tostring(l, -1) ? lua_tostring(l, -1) : "(error with no message)";
		lua_pop(l, 1);
		return msg;
	}
	return "";
}

std::string MakeTempDir()
{
	char pattern[] = "/tmp/kestrovan-test-XXXXXX";
	const char *dir = mkdtemp(pattern);
	return dir ? dir : "";
}
