// Fixtures and utilities the unit tests share.
#include "support/test_support.h"

#include <cstdlib>

#include <gtest/gtest.h>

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

void RunScriptCases(const ScriptCase *begin, const ScriptCase *end)
{
	lua_State *l = EnsureScriptHost();
	for (const ScriptCase *c = begin; c != end; ++c) {
		const std::string err = RunScriptProtected(l, std::string("result = nil\n") + c->chunk +
		                                                  "\nresult = tostring(result)");
		if (!err.empty()) {
			EXPECT_NE(std::string::npos, err.find(c->expected)) << c->chunk << ": " << err;
			continue;
		}
		lua_getglobal(l, "result");
		EXPECT_STREQ(c->expected, lua_tostring(l, -1)) << c->chunk;
		lua_pop(l, 1);
	}
}

std::string MakeTempDir()
{
	char pattern[] = "/tmp/kestrovan-test-XXXXXX";
	const char *dir = mkdtemp(pattern);
	return dir ? dir : "";
}
