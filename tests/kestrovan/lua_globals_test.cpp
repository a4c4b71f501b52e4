// The dump of script values, read back by the script library.
#include <gtest/gtest.h>

#include "game/lua_globals.h"
#include "kestrovan/script_literal.h"
#include "support/test_support.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace {

// Dumps the table built by chunk (global "t") in nested mode; "<null>" when
// the dump fails.
std::string NestedDump(const std::string &chunk)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	EXPECT_EQ("", RunScriptProtected(l, chunk));
	lua_getglobal(l, "t");
	char *text = SaveLuaGlobals(l, false);
	EXPECT_EQ(0, lua_gettop(l));
	std::string result = text ? text : "<null>";
	delete[] text;
	lua_close(l);
	return result;
}

// The root dump of a fresh script state after chunk ran.
std::string RootDump(const std::string &chunk)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	EXPECT_EQ("", RunScriptProtected(l, chunk));
	char *text = SaveLuaGlobals(l, true);
	EXPECT_NE(nullptr, text);
	std::string result = text ? text : "";
	delete[] text;
	lua_close(l);
	return result;
}

// Runs the dump in a fresh script state, then check; the first error, if any.
std::string ReadBack(const std::string &dump, const std::string &check)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	std::string error = RunScriptProtected(l, dump);
	if (error.empty()) {
		error = RunScriptProtected(l, check);
	}
	lua_close(l);
	return error;
}

} // namespace

TEST(SaveLuaGlobals, NestedDumps)
{
	const struct {
		const char *chunk;
		const char *expected;
	} cases[] = {
		{"t = {}", ""},
		{"t = {'a', 'b'}", "\"a\"\n, \"b\"\n"},
		{"t = {x = {1}}", "x={1\n}\n"},
		{"t = {f = print}", "<null>"},
		{"t = {x = {y = {math}}}", "<null>"},
		{"t = {['a-b'] = 1}", "<null>"},
		{"t = {['end'] = 1}", "[\"end\"]=1\n"},
		{"t = {} t.self = t", "<null>"},
		{"t = {['true'] = true}", ""},
		{"t = {1/0, -1/0, 0.5}", "(1/0)\n, (-1/0)\n, 0.5\n"},
		// Keys in their order, however the table was filled: the list part
		// first, then names and other keys sorted by their text.
		{"t = {} t.zeta = 1 t[9] = 2 t.alpha = 3 t[1] = 'x' t.mid = 4",
		 "\"x\"\n, [9]=2\n, alpha=3\n, mid=4\n, zeta=1\n"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.expected, NestedDump(c.chunk)) << c.chunk;
	}
}

TEST(SaveLuaGlobals, RootDumpSkipsWhatItCannotWriteAndReadsBack)
{
	const std::string dump = RootDump(
		"n = 5\nnames = {'a\"', 'b\\\\', 'c\\n'}\nholes = {[1] = 1, [2] = 2, [5] = 5}\n"
		"mixed = {[0] = 'y', 'x', [-2] = true, f = 0.1 + 0.2}\n"
		"withfn = {f = print}\n_G['bad-name'] = 1\n");
	EXPECT_NE(std::string::npos, dump.find("n=5\n"));
	EXPECT_EQ(std::string::npos, dump.find("withfn"));
	EXPECT_EQ(std::string::npos, dump.find("bad-name"));
	EXPECT_EQ(std::string::npos, dump.find("print="));
	EXPECT_EQ("", ReadBack(dump,
		"assert(n == 5)\nassert(names[1] == 'a\"' and names[2] == 'b\\\\' and names[3] == 'c\\n')\n"
		"assert(holes[1] == 1 and holes[2] == 2 and holes[3] == nil and holes[5] == 5)\n"
		"assert(mixed[0] == 'y' and mixed[1] == 'x' and mixed[-2] == true and mixed.f == 0.1 + 0.2)"));
}

// A chain of tables (a list made of {value, next} pairs, say) is written as
// deep as the reader takes it back; a deeper one is left out like a table
// holding a function, instead of overrunning the stack as it is written.
TEST(SaveLuaGlobals, TablesTooDeepToReadBackAreLeftOut)
{
	const std::string dump = RootDump(
		"local function chain(n) local t = {} for i = 1, n do t = {t} end return t end\n"
		"shallow = chain(99)\ndeep = chain(100000)\ninside = {ok = 1, deep = deep}\n");
	EXPECT_NE(std::string::npos, dump.find("shallow="));
	EXPECT_EQ(std::string::npos, dump.find("deep="));
	EXPECT_EQ(std::string::npos, dump.find("inside="));
	EXPECT_EQ("", ReadBack(dump, "local n, t = 0, shallow while t[1] do n, t = n + 1, t[1] end assert(n == 99, n)"));
}

TEST(ScriptStringLiteral, EveryByteReadsBack)
{
	std::string all;
	for (int c = 1; c < 256; ++c) {
		all += static_cast<char>(c);
	}
	all += std::string("\0" "7", 2);
	lua_State *l = luaL_newstate();
	const std::string chunk = "return " + ScriptStringLiteral(all);
	ASSERT_EQ(0, luaL_loadbuffer(l, chunk.data(), chunk.size(), "=literal"));
	ASSERT_EQ(0, lua_pcall(l, 0, 1, 0));
	size_t len = 0;
	const char *back = lua_tolstring(l, -1, &len);
	EXPECT_EQ(all, std::string(back, len));
	lua_close(l);
}

// The lookup tables of the bindings are objects of the engine: the dump
// leaves them out, so that a saved game read back keeps them answering.
TEST(SaveLuaGlobals, TheBindingsLookupTablesAreLeftOut)
{
	lua_State *l = EnsureScriptHost();
	ASSERT_EQ("", RunScriptProtected(l, "own = setmetatable({}, {})"));
	char *text = SaveLuaGlobals(l, true);
	ASSERT_NE(nullptr, text);
	// Each item stands on a line of its own.
	const std::string dump = std::string("\n") + text;
	delete[] text;
	for (const char *name : {"UnitTypes=", "Icons=", "Upgrades=", "Fonts=", "FontColors=", "own="}) {
		EXPECT_EQ(std::string::npos, dump.find(std::string("\n") + name)) << name;
	}
	ASSERT_EQ("", RunScriptProtected(l, dump));
	EXPECT_EQ("", RunScriptProtected(l, "assert(getmetatable(UnitTypes))\n"
	                                    "assert(UnitTypes['unit-none'] == nil) own = nil"));
}
