// The script host's argument conversions and protected running.
#include <climits>

#include <gtest/gtest.h>
#include <zlib.h>

#include "kestrovan/script.h"
#include "support/test_support.h"

namespace {

// Exercises the script host through Lua itself: small C functions wrap the argument conversions,
// are registered as globals and are called from one-line chunks, so a conversion's error surfaces
// as text from the protected run. The other tests check which libraries a script can see, that an
// oversized file is refused, and that a failed file run leaves the current path as it was. They
// get their Lua state from EnsureScriptHost.
int CallToNumber(lua_State *l)
{
	lua_pushinteger(l, ScriptToNumber(l, 1));
	return 1;
}

int CallToUnsigned(lua_State *l)
{
	// Pushed as a Lua number because a double holds 4294967295 exactly, while lua_Integer can be
	// too narrow for it.
	lua_pushnumber(l, ScriptToUnsigned(l, 1));
	return 1;
}

int CallToString(lua_State *l)
{
	lua_pushstring(l, ScriptToString(l, 1));
	return 1;
}

struct ConversionCase {
	const char *expression;
	const char *expected; // result as text, or the start of the error
};

} // namespace

TEST(ScriptHost, ConversionsCheckTypesAndRange)
{
	lua_State *l = EnsureScriptHost();
	lua_register(l, "ToNumber", CallToNumber);
	lua_register(l, "ToString", CallToString);
	lua_register(l, "ToUnsigned", CallToUnsigned);
	// ToNumber drops the fraction and clamps to the int range, with NaN giving 0. ToUnsigned wraps
	// modulo 2^32 instead: 4294967296 + 7 leaves 7, and -1 becomes 4294967295. Neither conversion
	// takes a value of another type, not even the string '5'.
	const ConversionCase cases[] = {
		{"ToNumber(3.9)", "3"},
		{"ToNumber(-3.9)", "-3"},
		{"ToNumber(1e12)", "2147483647"},
		{"ToNumber(-1e12)", "-2147483648"},
		{"ToNumber(0/0)", "0"},
		{"ToNumber('5')", "bad argument #1 to 'ToNumber' (number expected, got string)"},
		{"ToUnsigned(4294967295.5)", "4294967295"},
		{"ToUnsigned(-1)", "4294967295"},
		{"ToUnsigned(4294967296 + 7)", "7"},
		{"ToUnsigned(1/0)", "0"},
		{"ToUnsigned(true)", "bad argument #1 to 'ToUnsigned' (number expected, got boolean)"},
		{"ToString('x')", "x"},
		{"ToString(5)", "bad argument #1 to 'ToString' (string expected, got number)"},
	};
	for (const ConversionCase &c : cases) {
		const std::string chunk = std::string("result = tostring(") + c.expression + ")";
		std::string err = RunScriptProtected(l, chunk);
		// A chunk that fails never reaches its assignment, so "result" would still hold an earlier
		// case's value; it is read only after success.
		if (err.empty()) {
			lua_getglobal(l, "result");
			EXPECT_STREQ(c.expected, lua_tostring(l, -1)) << c.expression;
			// Popped only after the comparison, as the string's pointer is guaranteed only while
			// the value is on the stack.
			lua_pop(l, 1);
		} else {
			// Searched for, not compared whole, because Lua puts the chunk's name and line before
			// the message.
			EXPECT_NE(std::string::npos, err.find(c.expected)) << c.expression << ": " << err;
		}
	}
}

TEST(ScriptHost, OnlyTheChosenLibrariesAreOpen)
{
	lua_State *l = EnsureScriptHost();
	EXPECT_EQ("", RunScriptProtected(l,
		"assert(type(coroutine) == 'table' and type(table) == 'table')\n"
		"assert(type(string) == 'table' and type(math) == 'table' and type(debug) == 'table')\n"
		"assert(io == nil and os == nil and package == nil)"));
}

// The whole text of a script is held in memory and counted in an int: a
// small gzip file that unpacks to more than any game's script is refused
// before either runs out.
TEST(ScriptHost, AFileTooLargeForAScriptIsNotRead)
{
	const std::string path = MakeTempDir() + "/large.lua.gz";
	gzFile out = gzopen(path.c_str(), "wb9");
	ASSERT_NE(nullptr, out);
	const std::string blanks(1 << 20, ' ');
	for (int i = 0; i < 64; ++i) {
		ASSERT_EQ(int(blanks.size()), gzwrite(out, blanks.data(), unsigned(blanks.size())));
	}
	// 64 blocks of 1048576 blanks make exactly 64 MB; this byte takes the text one past it.
	ASSERT_EQ(1, gzwrite(out, " ", 1));
	// Closing flushes the compressed data, so it must come before the read.
	ASSERT_EQ(Z_OK, gzclose(out));
	char *text = nullptr;
	// Starts at -1 so that the 0 expected below must have been written by ReadWholeFile.
	int size = -1;
	testing::internal::CaptureStderr();
	ReadWholeFile(path, &text, &size);
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find(
		"Can't read file '" + path + "': more than 64 MB"));
	EXPECT_EQ(nullptr, text);
	EXPECT_EQ(0, size);
	delete[] text;
}

TEST(ScriptHost, RunFileOfMissingFileRestoresPath)
{
	EnsureScriptHost();
	// A recognisable value, to show that the failed run puts the caller's path back.
	CurrentLuaPath = "before.lua";
	EXPECT_EQ(-1, ScriptRunFile("/nonexistent/missing.lua"));
	EXPECT_EQ("before.lua", CurrentLuaPath);
}
