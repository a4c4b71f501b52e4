// Fixtures and utilities the unit tests share.
#include "support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/module_orders.h"
#include "kestrovan/iolib.h"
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

std::string StreamText(const std::function<void(CFileStream &)> &write)
{
	const std::string dir = MakeTempDir();
	const std::string name = dir + "/stream.txt";
	CFileStream file;
	if (file.Open(name.c_str(), CL_OPEN_WRITE) != 0) {
		return "";
	}
	write(file);
	file.Close();
	std::ifstream in(name);
	std::stringstream text;
	text << in.rdbuf();
	std::remove(name.c_str());
	std::remove(dir.c_str());
	return text.str();
}
