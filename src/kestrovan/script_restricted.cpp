// Files from other people that run as scripts (saved games): a restricted
// environment and an instruction budget.
#include "kestrovan/script_restricted.h"

#include <string>

#include "kestrovan/script.h"

namespace {

// Reads of the environment: the names it allows, from the global table;
// every other name is nil, so the file reaches no file, no debug hook and
// no environment function.
int RestrictedIndex(lua_State *l)
{
	lua_pushvalue(l, 2);
	lua_rawget(l, lua_upvalueindex(1));
	const bool allowed = lua_toboolean(l, -1);
	lua_pop(l, 1);
	if (!allowed) {
		lua_pushnil(l);
		return 1;
	}
	lua_pushvalue(l, 2);
	lua_rawget(l, LUA_GLOBALSINDEX);
	return 1;
}

// Whether the global value on top of the stack is the engine's: a
// function, or an object of the bindings (userdata, a table with a
// metatable such as UnitTypes).
bool IsEngineValue(lua_State *l)
{
	switch (lua_type(l, -1)) {
	case LUA_TFUNCTION:
	case LUA_TUSERDATA:
	case LUA_TLIGHTUSERDATA:
	case LUA_TTHREAD: return true;
	case LUA_TTABLE:
		if (lua_getmetatable(l, -1)) {
			lua_pop(l, 1);
			return true;
		}
		return false;
	default: return false;
	}
}

// Assignments of the environment go into the global table, as the dump of
// the globals that a saved game ends with asks. A function that exists is
// never replaced, and no function is defined; an object of the bindings
// keeps its value (saves written before they were left out of the dump
// assign an empty table to UnitTypes).
int RestrictedNewIndex(lua_State *l)
{
	const char *name = lua_type(l, 2) == LUA_TSTRING ? lua_tostring(l, 2) : "?";
	lua_pushvalue(l, 2);
	lua_rawget(l, LUA_GLOBALSINDEX);
	const bool function = lua_isfunction(l, -1);
	const bool engine = IsEngineValue(l);
	lua_pop(l, 1);
	if (function) {
		return luaL_error(l, "the function %s cannot be replaced", name);
	}
	if (lua_isfunction(l, 3)) {
		return luaL_error(l, "no function can be defined here (%s)", name);
	}
	if (engine) {
		return 0;
	}
	lua_pushvalue(l, 2);
	lua_pushvalue(l, 3);
	lua_rawset(l, LUA_GLOBALSINDEX);
	return 0;
}

// The instructions left to the restricted run; counted down by the hook.
long BudgetLeft = 0;
const int BudgetStep = 1000;

void BudgetHook(lua_State *l, lua_Debug *)
{
	BudgetLeft -= BudgetStep;
	if (BudgetLeft < 0) {
		lua_sethook(l, nullptr, 0, 0);
		luaL_error(l, "it runs too long (more than %d million instructions)",
		           int(RestrictedInstructionBudget / 1000000));
	}
}

} // namespace

void SetRestrictedEnvironment(lua_State *l, const std::vector<std::string> &names)
{
	lua_newtable(l); // the environment
	lua_newtable(l); // its metatable
	lua_newtable(l); // the allowed names
	for (const std::string &name : names) {
		lua_pushstring(l, name.c_str());
		lua_pushboolean(l, 1);
		lua_rawset(l, -3);
	}
	lua_pushcclosure(l, RestrictedIndex, 1);
	lua_setfield(l, -2, "__index");
	lua_pushcfunction(l, RestrictedNewIndex);
	lua_setfield(l, -2, "__newindex");
	// The environment's own metatable stays out of the file's reach.
	lua_pushboolean(l, 0);
	lua_setfield(l, -2, "__metatable");
	lua_setmetatable(l, -2);
	lua_setfenv(l, -2);
}

void StartInstructionBudget(lua_State *l)
{
	BudgetLeft = RestrictedInstructionBudget;
	lua_sethook(l, BudgetHook, LUA_MASKCOUNT, BudgetStep);
}

void EndInstructionBudget(lua_State *l)
{
	// Ctrl-C may have put its own hook in place meanwhile; it is left.
	if (lua_gethook(l) == BudgetHook) {
		lua_sethook(l, nullptr, 0, 0);
	}
}
