// Triggers: the least the game set-up and the game starters need; the
// condition functions and the timer come with the rest of the module.
#include "game/trigger.h"

#include <cstdio>

#include "game/game.h"
#include "game/game_services.h"
#include "game/map_script_stand_ins.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"

namespace {

// The script table "_triggers_": entry 2k + 1 the condition of trigger k,
// entry 2k + 2 a table holding its action; -1 in both once spent.
const char *const TriggerTable = "_triggers_";
// Synchronised: the 0-based index of the next entry to test.
int TriggerCursor = 0;

int VsfAddTrigger(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (!lua_isfunction(l, 1) || (!lua_isfunction(l, 2) && !lua_istable(l, 2))) {
		LuaError(l, "incorrect argument");
	}
	lua_getglobal(l, TriggerTable);
	if (lua_isnil(l, -1)) {
		puts("Trigger not set, defining trigger");
		lua_pop(l, 1);
		lua_newtable(l);
		lua_pushvalue(l, -1);
		lua_setglobal(l, TriggerTable);
	}
	const int n = static_cast<int>(lua_objlen(l, -1));
	lua_pushvalue(l, 1);
	lua_rawseti(l, -2, n + 1);
	lua_newtable(l);
	lua_pushvalue(l, 2);
	lua_rawseti(l, -2, 1);
	lua_rawseti(l, -2, n + 2);
	lua_pop(l, 1);
	return 0;
}

int VsfActionResult(lua_State *l, int result)
{
	LuaCheckArgs(l, 0);
	StopGame(result);
	return 0;
}
int VsfActionVictory(lua_State *l) { return VsfActionResult(l, GameVictory); }
int VsfActionDefeat(lua_State *l) { return VsfActionResult(l, GameDefeat); }
int VsfActionDraw(lua_State *l) { return VsfActionResult(l, GameDraw); }

// Runs the action of the trigger at entry `slot`; true when it is spent.
bool RunTriggerAction(int slot)
{
	lua_getglobal(Lua, TriggerTable);
	lua_rawgeti(Lua, -1, slot + 2);
	const int base = lua_gettop(Lua);
	lua_rawgeti(Lua, -1, 1);
	ScriptCall(0, false);
	const bool keep = lua_gettop(Lua) > base && lua_toboolean(Lua, -1);
	lua_settop(Lua, base - 2);
	return !keep;
}

void RetireTrigger(int slot)
{
	lua_getglobal(Lua, TriggerTable);
	lua_pushnumber(Lua, -1);
	lua_rawseti(Lua, -2, slot + 1);
	lua_pushnumber(Lua, -1);
	lua_rawseti(Lua, -2, slot + 2);
	lua_pop(Lua, 1);
}

} // namespace

void RunTriggersCycle()
{
	lua_getglobal(Lua, TriggerTable);
	if (!lua_istable(Lua, -1) || GamePaused) {
		lua_pop(Lua, 1);
		return;
	}
	const int n = static_cast<int>(lua_objlen(Lua, -1));
	if (TriggerCursor >= n) {
		TriggerCursor = 0;
	}
	// At most one condition a frame; spent triggers are passed over.
	while (TriggerCursor < n) {
		const int slot = TriggerCursor;
		TriggerCursor += 2;
		lua_rawgeti(Lua, -1, slot + 1);
		if (lua_isnumber(Lua, -1)) {
			lua_pop(Lua, 1);
			continue;
		}
		const int base = lua_gettop(Lua) - 1;
		ScriptCall(0, false);
		const bool holds = lua_gettop(Lua) > base && lua_toboolean(Lua, -1);
		lua_settop(Lua, base);
		if (holds && RunTriggerAction(slot)) {
			RetireTrigger(slot);
		}
		break;
	}
	lua_pop(Lua, 1);
}

void StartTriggers()
{
	lua_getglobal(Lua, TriggerTable);
	const bool none = lua_isnil(Lua, -1);
	lua_pop(Lua, 1);
	if (none) {
		lua_getglobal(Lua, "SinglePlayerTriggers");
		ScriptCall(0, true);
	}
}

void ResetTriggers()
{
	lua_pushnil(Lua);
	lua_setglobal(Lua, TriggerTable);
	TriggerCursor = 0;
}

void StopGame(int result)
{
	GameResult = result;
	GamePaused = true;
	GameRunning = false;
}

void RegisterTriggerScriptFunctions()
{
	lua_register(Lua, "AddTrigger", VsfAddTrigger);
	lua_register(Lua, "ActionVictory", VsfActionVictory);
	lua_register(Lua, "ActionDefeat", VsfActionDefeat);
	lua_register(Lua, "ActionDraw", VsfActionDraw);
	// The map, player and interface modules register theirs before this
	// point; the map files' functions they lack so far get stand-ins.
	RegisterMapFileStandIns(Lua);
}

void RunTriggersCycle()
{
}
