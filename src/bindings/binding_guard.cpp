// Exception guards around the wrappers of the bound interface.
#include "bindings/binding_guard.h"

#include <cstring>
#include <exception>
#include <string>

#include <guichan/exception.hpp>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Calls the wrapper held as upvalue 1. The message is copied out of the
// handler first: the script error is raised only once no exception object
// is alive.
int GuardedCall(lua_State *l)
{
	const lua_CFunction wrapped = lua_tocfunction(l, lua_upvalueindex(1));
	std::string message;
	try {
		return wrapped(l);
	} catch (const gcn::Exception &e) {
		message = e.getMessage();
	} catch (const std::exception &e) {
		message = e.what();
	}
	return luaL_error(l, "%s", message.c_str());
}

// A wrapper of the package at `index` (value) named by the key below it.
// Metamethods ("__gc", "__index" ...) are tolua++'s own event handlers, and
// functions with upvalues are not plain wrappers: both stay as they are.
bool IsUnguardedWrapper(lua_State *l, int index)
{
	index = index < 0 ? lua_gettop(l) + index + 1 : index;
	if (!lua_iscfunction(l, index) || lua_tocfunction(l, index) == GuardedCall) {
		return false;
	}
	if (lua_type(l, index - 1) == LUA_TSTRING && !strncmp(lua_tostring(l, index - 1), "__", 2)) {
		return false;
	}
	if (lua_getupvalue(l, index, 1)) {
		lua_pop(l, 1);
		return false;
	}
	return true;
}

void GuardField(lua_State *l, int table, bool nested);

// Replaces every C function value of the table with its guarded form.
void GuardEntries(lua_State *l, int table, bool nested)
{
	table = table < 0 ? lua_gettop(l) + table + 1 : table;
	lua_pushnil(l);
	while (lua_next(l, table)) {
		// key at -2, value at -1
		if (IsUnguardedWrapper(l, -1)) {
			lua_pushvalue(l, -2);
			lua_pushvalue(l, -2);
			lua_pushcclosure(l, GuardedCall, 1);
			lua_rawset(l, table);
		} else if (nested && lua_istable(l, -1)) {
			// An array proxy: its accessors sit in its own metatable.
			GuardField(l, lua_gettop(l), false);
		}
		lua_pop(l, 1);
	}
}

// The accessor tables of a class or module table: ".get", ".set", and the
// array proxies inside ".get".
void GuardField(lua_State *l, int table, bool nested)
{
	GuardEntries(l, table, false);
	for (const char *name : {".get", ".set"}) {
		lua_pushstring(l, name);
		lua_rawget(l, table);
		if (lua_istable(l, -1)) {
			GuardEntries(l, -1, nested);
		}
		lua_pop(l, 1);
	}
}

} // namespace

void GuardTableFunctions(lua_State *l, int index)
{
	index = index < 0 ? lua_gettop(l) + index + 1 : index;
	GuardField(l, index, true);
}

void GuardBoundInterface(lua_State *l, int before)
{
	before = before < 0 ? lua_gettop(l) + before + 1 : before;
	// Global functions and tables that are new; a class table is its own
	// metatable's home, so guarding it covers methods, class functions and
	// the class call.
	lua_pushnil(l);
	while (lua_next(l, LUA_GLOBALSINDEX)) {
		lua_pushvalue(l, -2);
		lua_rawget(l, before);
		const bool old = !lua_isnil(l, -1);
		lua_pop(l, 1);
		if (!old && IsUnguardedWrapper(l, -1)) {
			lua_pushvalue(l, -2);
			lua_pushvalue(l, -2);
			lua_pushcclosure(l, GuardedCall, 1);
			lua_rawset(l, LUA_GLOBALSINDEX);
		} else if (!old && lua_istable(l, -1) && lua_getmetatable(l, -1)) {
			// Only tolua's tables carry ".get"; the lookup tables of the
			// embedded chunks do not.
			lua_pop(l, 1);
			GuardTableFunctions(l, lua_gettop(l));
		}
		lua_pop(l, 1);
	}
	// Global variables: the accessors in the global table's metatable.
	if (lua_getmetatable(l, LUA_GLOBALSINDEX)) {
		GuardField(l, lua_gettop(l), true);
		lua_pop(l, 1);
	}
}
