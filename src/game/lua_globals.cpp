// The dump of script values as script text.
#include "game/lua_globals.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

extern "C" {
#include <lua.h>
}

#include "kestrovan/script_literal.h"

// Globals that belong to the script library or to the engine's definitions
// and are rebuilt at start-up, so a root dump leaves them out.
static const char *const UnsavedGlobals[] = {
	"assert", "gcinfo", "getfenv", "unpack", "tostring", "tonumber",
	"setmetatable", "require", "pcall", "rawequal", "collectgarbage", "type",
	"getmetatable", "next", "print", "xpcall", "rawset", "setfenv", "rawget",
	"newproxy", "ipairs", "loadstring", "dofile", "_TRACEBACK", "_VERSION",
	"pairs", "__pow", "error", "loadfile", "arg", "_LOADED", "loadlib",
	"string", "os", "io", "debug", "coroutine", "Icons", "Upgrades", "Fonts",
	"FontColors", "expansion",
};

static bool IsUnsavedGlobal(const std::string &name)
{
	for (const char *unsaved : UnsavedGlobals) {
		if (name == unsaved) {
			return true;
		}
	}
	return false;
}

// A global table with a metatable is an object of the bindings (the lookup
// tables UnitTypes, Icons and the like answer from the engine): its raw
// contents are not what it holds, and writing them would replace it with an
// empty table when the dump is read back.
static bool IsBoundObject(lua_State *l)
{
	if (lua_type(l, -1) != LUA_TTABLE || !lua_getmetatable(l, -1)) {
		return false;
	}
	lua_pop(l, 1);
	return true;
}

static bool IsNameText(const std::string &key)
{
	for (const char c : key) {
		if (!isalnum(static_cast<unsigned char>(c)) && c != '_') {
			return false;
		}
	}
	return true;
}

// Lua's reserved words are names the reader does not take as keys.
static const char *const ReservedWords[] = {
	"and", "break", "do", "else", "elseif", "end", "false", "for", "function",
	"if", "in", "local", "nil", "not", "or", "repeat", "return", "then",
	"true", "until", "while",
};

// The key as the left side of an assignment inside a table constructor: a
// plain name where the reader takes one, else the bracketed literal.
static std::string KeyText(const std::string &key)
{
	bool plain = !key.empty() && !isdigit(static_cast<unsigned char>(key[0]));
	for (const char *word : ReservedWords) {
		plain = plain && key != word;
	}
	return plain ? key : "[" + ScriptStringLiteral(key) + "]";
}

// The tables being dumped now, outermost first. A table that holds itself
// (directly or deeper) cannot be written as text and fails like a function.
static std::vector<const void *> TablesInDump;

// Tables nested deeper below the dumped one fail like a function too: the
// script library reads back no more than about 200 nested levels of a
// script, and each level of the dump takes a few slots of the script stack.
static const size_t MaxDumpDepth = 100;
// The script stack slots one level of the dump uses at most.
static const int StackSlotsPerLevel = 8;

// The value at the top of the stack as script text; false when it has none.
static bool ValueText(lua_State *l, std::string &text)
{
	switch (lua_type(l, -1)) {
	case LUA_TNIL: text = "nil"; return true;
	case LUA_TBOOLEAN: text = lua_toboolean(l, -1) ? "true" : "false"; return true;
	case LUA_TNUMBER: {
		// The reader has no literal for infinity or not-a-number; these
		// expressions give them back.
		const lua_Number number = lua_tonumber(l, -1);
		if (std::isnan(number)) {
			text = "(0/0)";
		} else if (std::isinf(number)) {
			text = number > 0 ? "(1/0)" : "(-1/0)";
		} else {
			// The shortest of 14 or 17 digits that reads back as the same
			// number (the script library's own text keeps only 14).
			char buf[32];
			snprintf(buf, sizeof(buf), "%.14g", number);
			if (strtod(buf, nullptr) != number) {
				snprintf(buf, sizeof(buf), "%.17g", number);
			}
			text = buf;
		}
		return true;
	}
	case LUA_TSTRING:
		text = ScriptStringLiteral(std::string(lua_tostring(l, -1), lua_objlen(l, -1)));
		return true;
	case LUA_TTABLE: {
		const void *table = lua_topointer(l, -1);
		for (const void *open : TablesInDump) {
			if (open == table) {
				return false;
			}
		}
		if (TablesInDump.size() > MaxDumpDepth || !lua_checkstack(l, StackSlotsPerLevel)) {
			return false;
		}
		lua_pushvalue(l, -1);
		char *nested = SaveLuaGlobals(l, false);
		if (!nested) {
			return false;
		}
		text = std::string("{") + nested + "}";
		delete[] nested;
		return true;
	}
	default:
		return false;
	}
}

char *SaveLuaGlobals(lua_State *l, bool root)
{
	if (root) {
		lua_getglobal(l, "_G");
	}
	TablesInDump.push_back(lua_topointer(l, -1));
	const char *separator = root ? "" : ", ";
	std::string out;
	bool first = true;
	// The run 1 ... n of a list is written by position, in order; every
	// other key in brackets, so entries keep their keys (a hole in a list
	// would otherwise shift the entries after it).
	int listLength = 0;
	if (!root) {
		for (;; ++listLength) {
			lua_rawgeti(l, -1, listLength + 1);
			const bool present = !lua_isnil(l, -1);
			std::string value;
			const bool hasValue = present && ValueText(l, value);
			lua_pop(l, 1);
			if (!present) {
				break;
			}
			if (!hasValue) {
				lua_pop(l, 1);
				TablesInDump.pop_back();
				return nullptr;
			}
			out += (first ? "" : separator) + value + "\n";
			first = false;
		}
	}
	std::vector<std::pair<std::string, std::string>> items;
	lua_pushnil(l);
	while (lua_next(l, -2)) {
		if (lua_type(l, -2) == LUA_TNUMBER) {
			const lua_Number k = lua_tonumber(l, -2);
			if (k >= 1 && k <= listLength && k == static_cast<int>(k)) {
				lua_pop(l, 1);
				continue;
			}
		}
		// The key's text without converting the key in place (lua_next needs
		// it unchanged).
		const bool stringKey = lua_type(l, -2) == LUA_TSTRING;
		const std::string key = stringKey ? lua_tostring(l, -2) : "";
		// Any other key is written in brackets, so entries keep their keys
		// whatever order the table hands them out in.
		std::string otherKey;
		if (!stringKey) {
			lua_pushvalue(l, -2);
			const bool keyWritable = lua_type(l, -1) != LUA_TTABLE && ValueText(l, otherKey);
			lua_pop(l, 1);
			if (!keyWritable) {
				otherKey.clear();
			}
		}
		if (key == "_G" || (root && (IsUnsavedGlobal(key) || IsBoundObject(l)))) {
			lua_pop(l, 1);
			continue;
		}
		std::string value;
		const bool hasValue = ValueText(l, value);
		lua_pop(l, 1);
		// A global needs a plain name: "end = 1" would not read back.
		const bool writableKey =
			stringKey ? IsNameText(key) && (!root || KeyText(key) == key) : !root && !otherKey.empty();
		if (!writableKey || !hasValue) {
			if (root) {
				continue;
			}
			// One entry that cannot be written drops the whole table.
			lua_pop(l, 2);
			TablesInDump.pop_back();
			return nullptr;
		}
		if (stringKey && key == value) {
			continue;
		}
		const std::string keyText = stringKey ? KeyText(key) : "[" + otherKey + "]";
		items.emplace_back(keyText, keyText + "=" + value);
	}
	// In the order of their keys, not the table's: the text then depends
	// only on what the table holds, not on the order its entries were made.
	std::sort(items.begin(), items.end());
	for (const auto &item : items) {
		if (!first) {
			out += separator;
		}
		first = false;
		out += item.second;
		out += '\n';
	}
	lua_pop(l, 1);
	TablesInDump.pop_back();
	char *result = new char[out.size() + 1];
	memcpy(result, out.c_str(), out.size() + 1);
	return result;
}
