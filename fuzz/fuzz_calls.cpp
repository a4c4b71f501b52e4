// Random script calls: the arguments of random kinds, the calls, and their
// printing as script text.
#include "fuzz_calls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "kestrovan/script.h"

namespace {

// Numbers at the edges: of the map sizes, of bytes and words, of the int
// range, and those no integer is.
const double Numbers[] = {
	0, 1, -1, 2, 3, 7, 15, 16, 17, 31, 32, 255, 256, 257, 511, 512, 513, 65535, 65536,
	2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0, 4294967296.0, 1e10, -1e10,
	1e300, -1e300, 0.5, -0.5, NAN, INFINITY, -INFINITY,
};
constexpr unsigned NumNumbers = sizeof(Numbers) / sizeof(Numbers[0]);

bool Print = getenv("KESTROVAN_FUZZ_PRINT") != nullptr;

void PrintValue(lua_State *l, int index)
{
	switch (lua_type(l, index)) {
	case LUA_TNIL: fputs("nil", stderr); break;
	case LUA_TBOOLEAN: fputs(lua_toboolean(l, index) ? "true" : "false", stderr); break;
	case LUA_TNUMBER: {
		const double v = lua_tonumber(l, index);
		if (std::isnan(v)) {
			fputs("0/0", stderr);
		} else if (std::isinf(v)) {
			fputs(v > 0 ? "1/0" : "-1/0", stderr);
		} else {
			fprintf(stderr, "%.17g", v);
		}
		break;
	}
	case LUA_TSTRING: {
		size_t n;
		const char *s = lua_tolstring(l, index, &n);
		fputc('"', stderr);
		for (size_t i = 0; i < n; ++i) {
			const unsigned char c = s[i];
			if (c >= ' ' && c < 127 && c != '"' && c != '\\') {
				fputc(c, stderr);
			} else {
				fprintf(stderr, "\\%d", c);
			}
		}
		fputc('"', stderr);
		break;
	}
	default: {
		// The list part, then the other entries as [key] = value.
		fputc('{', stderr);
		const int n = static_cast<int>(lua_objlen(l, index));
		const char *separator = "";
		for (int i = 1; i <= n; ++i) {
			lua_rawgeti(l, index, i);
			fputs(separator, stderr);
			PrintValue(l, lua_gettop(l));
			lua_pop(l, 1);
			separator = ", ";
		}
		lua_pushnil(l);
		while (lua_next(l, index) != 0) {
			const int key = lua_gettop(l) - 1;
			if (lua_type(l, key) != LUA_TNUMBER || lua_tonumber(l, key) < 1 ||
			    lua_tonumber(l, key) > n) {
				fputs(separator, stderr);
				fputc('[', stderr);
				PrintValue(l, key);
				fputs("] = ", stderr);
				PrintValue(l, key + 1);
				separator = ", ";
			}
			lua_pop(l, 1);
		}
		fputc('}', stderr);
	}
	}
}

// Pushes one argument of a random kind.
void PushValue(lua_State *l, const FuzzCallTable &table, FuzzBytes &in, int depth)
{
	switch (in.Below(depth < 3 ? 8 : 7)) {
	case 0: lua_pushnil(l); break;
	case 1: lua_pushboolean(l, in.Byte() & 1); break;
	case 2: lua_pushnumber(l, static_cast<int>(in.Byte()) - 64); break;
	case 3: lua_pushnumber(l, Numbers[in.Below(NumNumbers)]); break;
	case 4: lua_pushnumber(l, in.Double()); break;
	case 5: lua_pushstring(l, table.words[in.Below(table.numWords)]); break;
	case 6: {
		const std::string text = in.Text(24);
		lua_pushlstring(l, text.data(), text.size());
		break;
	}
	default: {
		// A table of up to 5 entries: a list (a position, frames, flags,
		// key-value pairs in turn) or, with the high bit of the count, a
		// record under words as keys (a definition's fields).
		const uint8_t count = in.Byte();
		const int n = (count & 0x7F) % 6;
		lua_createtable(l, n, 0);
		for (int i = 1; i <= n; ++i) {
			if (count & 0x80) {
				lua_pushstring(l, table.words[in.Below(table.numWords)]);
				PushValue(l, table, in, depth + 1);
				lua_rawset(l, -3);
			} else {
				PushValue(l, table, in, depth + 1);
				lua_rawseti(l, -2, i);
			}
		}
	}
	}
}

} // namespace

bool FuzzPrintCalls()
{
	return Print;
}

void FuzzPrintLine(const char *text)
{
	if (Print) {
		fprintf(stderr, "%s\n", text);
	}
}

void RunFuzzCalls(lua_State *l, const FuzzCallTable &table, FuzzBytes &in, bool stopAtEnd)
{
	while (!in.Empty()) {
		const uint8_t choice = in.Byte();
		if (choice == 0xFF) {
			if (stopAtEnd) {
				return;
			}
			continue;
		}
		const char *name = table.functions[choice % table.numFunctions];
		const int base = lua_gettop(l);
		lua_getglobal(l, name);
		const int args = in.Below(table.maxArgs + 1);
		for (int i = 0; i < args; ++i) {
			PushValue(l, table, in, 0);
		}
		if (Print) {
			fprintf(stderr, "%s(", name);
			for (int i = 1; i <= args; ++i) {
				PrintValue(l, base + 1 + i);
				fputs(i < args ? ", " : "", stderr);
			}
			fputs(")\n", stderr);
		}
		if (lua_pcall(l, args, 0, 0) != 0 && Print) {
			fprintf(stderr, "-- error: %s\n", lua_tostring(l, -1));
		}
		lua_settop(l, base);
	}
}
