// Triggers: the "_triggers_" table and its walk, action lists and their
// waits, the game timer, the end of a game and the saved-game section.
//
// The table "_triggers_" holds two entries per trigger k: entry 2k + 1 its
// condition (a function), entry 2k + 2 its action list (a table of
// functions). A spent trigger has the number -1 in both. Positions never
// move, so a trigger keeps its number for the whole game and across a save.
#include "game/trigger.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "game/game.h"
#include "game/map_file_functions.h"
#include "game/trigger_query.h"
#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"
#include "video/events.h"

CTriggerTimer TriggerTimer;
int TriggerCursor = 0;
int WaitTriggerSlot = 0;
uint32_t WaitUntilFrame = 0;

namespace {

const char *const TriggerTable = "_triggers_";

// Per trigger, whether it was live when the game was saved; set by the saved
// game's SetActiveTriggers before SinglePlayerTriggers adds the triggers
// again. Empty with HaveActiveFlags clear outside a load.
std::vector<unsigned char> ActiveTriggerFlags;
bool HaveActiveFlags = false;

// The frame the walk compares waits with; FrameCounter counts from 0.
uint32_t CurrentFrame()
{
	return static_cast<uint32_t>(FrameCounter);
}

// Pushes "_triggers_" when it is a table and returns true; pushes nothing
// otherwise.
bool PushTriggerTable(lua_State *l)
{
	lua_getglobal(l, TriggerTable);
	if (lua_istable(l, -1)) {
		return true;
	}
	lua_pop(l, 1);
	return false;
}

int TriggerTableSize()
{
	if (!PushTriggerTable(Lua)) {
		return 0;
	}
	const int n = static_cast<int>(lua_objlen(Lua, -1));
	lua_pop(Lua, 1);
	return n;
}

// Calls the function on top of the stack with no arguments; true when its
// first result is a true value.
bool CallForTruth()
{
	const int base = lua_gettop(Lua) - 1;
	ScriptCall(0, false);
	const bool truth = lua_gettop(Lua) > base && lua_toboolean(Lua, base + 1);
	lua_settop(Lua, base);
	return truth;
}

void RetireTrigger(int slot)
{
	if (!PushTriggerTable(Lua)) {
		return;
	}
	lua_pushnumber(Lua, -1);
	lua_rawseti(Lua, -2, slot + 1);
	lua_pushnumber(Lua, -1);
	lua_rawseti(Lua, -2, slot + 2);
	lua_pop(Lua, 1);
}

// Runs the action list of the trigger at WaitTriggerSlot from its first
// element. Stops early, reporting not done, when an action leaves a wait
// pending; else done unless the last action returned a true value. A slot
// that holds no action list (spent, or a bad restored slot) runs nothing and
// reports not done, so nothing is retired in its place.
bool RunActionList()
{
	const int slot = WaitTriggerSlot;
	if (slot < 0 || !PushTriggerTable(Lua)) {
		return false;
	}
	lua_rawgeti(Lua, -1, slot + 2);
	if (!lua_istable(Lua, -1)) {
		lua_pop(Lua, 2);
		return false;
	}
	// The list stays on the stack while the actions run, so an action that
	// changes "_triggers_" does not pull it away.
	const int list = lua_gettop(Lua);
	bool keep = false;
	for (int i = 1;; ++i) {
		lua_rawgeti(Lua, list, i);
		if (lua_isnil(Lua, -1)) {
			lua_pop(Lua, 1);
			break;
		}
		keep = CallForTruth();
		if (WaitUntilFrame > CurrentFrame()) {
			lua_settop(Lua, list - 2);
			return false;
		}
		// A wait that is already over (0 ms, or speed 0) must not make the
		// next frame run the list once more.
		WaitUntilFrame = 0;
	}
	lua_settop(Lua, list - 2);
	return !keep;
}

// Tests the condition of the trigger at WaitTriggerSlot, which is on top of
// the stack, and runs its actions when it holds.
void TestTrigger()
{
	if (CallForTruth() && RunActionList()) {
		RetireTrigger(WaitTriggerSlot);
	}
}

// Whether a trigger added at position k comes in live: triggers beyond the
// restored list are new to the saved game and count as live.
bool TriggerFlagLive(size_t k)
{
	return !HaveActiveFlags || k >= ActiveTriggerFlags.size() || ActiveTriggerFlags[k] != 0;
}

/*----------------------------------------------------------------------------
--  Script functions
----------------------------------------------------------------------------*/

// AddTrigger(condition, action): action is a function, or a table of
// functions that form the action list, run one after another.
int VsfAddTrigger(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (!lua_isfunction(l, 1) || (!lua_isfunction(l, 2) && !lua_istable(l, 2))) {
		LuaError(l, "incorrect argument");
	}
	if (lua_istable(l, 2)) {
		const int count = static_cast<int>(lua_objlen(l, 2));
		for (int i = 1; i <= count; ++i) {
			lua_rawgeti(l, 2, i);
			if (!lua_isfunction(l, -1)) {
				LuaError(l, "incorrect argument");
			}
			lua_pop(l, 1);
		}
	}
	if (!PushTriggerTable(l)) {
		puts("Trigger not set, defining trigger");
		lua_newtable(l);
		lua_pushvalue(l, -1);
		lua_setglobal(l, TriggerTable);
	}
	const int n = static_cast<int>(lua_objlen(l, -1));
	if (TriggerFlagLive(static_cast<size_t>(n / 2))) {
		lua_pushvalue(l, 1);
		lua_rawseti(l, -2, n + 1);
		lua_newtable(l);
		if (lua_isfunction(l, 2)) {
			lua_pushvalue(l, 2);
			lua_rawseti(l, -2, 1);
		} else {
			const int count = static_cast<int>(lua_objlen(l, 2));
			for (int i = 1; i <= count; ++i) {
				lua_rawgeti(l, 2, i);
				lua_rawseti(l, -2, i);
			}
		}
		lua_rawseti(l, -2, n + 2);
	} else {
		// Spent before the save: it keeps its place, so the triggers after
		// it meet their own flags and the restored cursor still fits.
		lua_pushnumber(l, -1);
		lua_rawseti(l, -2, n + 1);
		lua_pushnumber(l, -1);
		lua_rawseti(l, -2, n + 2);
	}
	lua_pop(l, 1);
	return 0;
}

// SetTriggers(cursor, wait slot, wait frame), from saved games.
int VsfSetTriggers(lua_State *l)
{
	LuaCheckArgs(l, 3);
	// The cursor always names a condition entry: even and not negative.
	TriggerCursor = std::max(0, ScriptToNumber(l, 1)) & ~1;
	WaitTriggerSlot = ScriptToNumber(l, 2);
	WaitUntilFrame = ScriptToUnsigned(l, 3);
	return 0;
}

// SetActiveTriggers(flag, ...), from saved games: one flag per trigger.
int VsfSetActiveTriggers(lua_State *l)
{
	const int args = lua_gettop(l);
	ActiveTriggerFlags.assign(static_cast<size_t>(args), 0);
	for (int i = 0; i < args; ++i) {
		ActiveTriggerFlags[i] = lua_toboolean(l, i + 1) ? 1 : 0;
	}
	HaveActiveFlags = true;
	return 0;
}

int VsfGetTimer(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushnumber(l, TriggerTimer.Set ? static_cast<lua_Number>(TriggerTimer.Cycles) : 0);
	return 1;
}

int EndGameWith(lua_State *l, int result)
{
	LuaCheckArgs(l, 0);
	StopGame(result);
	return 0;
}
int VsfActionVictory(lua_State *l) { return EndGameWith(l, GameVictory); }
int VsfActionDefeat(lua_State *l) { return EndGameWith(l, GameDefeat); }
int VsfActionDraw(lua_State *l) { return EndGameWith(l, GameDraw); }

// ActionSetTimer(cycles, counts up).
int VsfActionSetTimer(lua_State *l)
{
	LuaCheckArgs(l, 2);
	TriggerTimer.Cycles = static_cast<uint32_t>(std::max(0, ScriptToNumber(l, 1)));
	TriggerTimer.CountsUp = ScriptToBoolean(l, 2) ? 1 : 0;
	TriggerTimer.LastCycle = GameCycle;
	TriggerTimer.Set = 1;
	return 0;
}

int VsfActionStartTimer(lua_State *l)
{
	LuaCheckArgs(l, 0);
	// A stopped timer counts from now: the cycles it stood still are not
	// charged to it when it runs again.
	if (!TriggerTimer.Running) {
		TriggerTimer.LastCycle = GameCycle;
	}
	TriggerTimer.Set = 1;
	TriggerTimer.Running = 1;
	return 0;
}

int VsfActionStopTimer(lua_State *l)
{
	LuaCheckArgs(l, 0);
	TriggerTimer.Running = 0;
	return 0;
}

// ActionWait(ms): the frames of ms at the game speed (30 frames a second at
// speed 100), rounded up; 64-bit so long waits at high speeds do not wrap.
int VsfActionWait(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int64_t ms = std::max(0, ScriptToNumber(l, 1));
	const int64_t speed = std::max(0, VideoSyncSpeed);
	int64_t frames = ((speed * 30 / 100) * ms + 999) / 1000;
	const uint32_t now = CurrentFrame();
	frames = std::min<int64_t>(frames, UINT32_MAX - now);
	WaitUntilFrame = now + static_cast<uint32_t>(frames);
	return 0;
}

// In the order they are registered.
const luaL_Reg TriggerFunctions[] = {
	{"AddTrigger", VsfAddTrigger},
	{"SetTriggers", VsfSetTriggers},
	{"SetActiveTriggers", VsfSetActiveTriggers},
	{"GetNumUnitsAt", VsfGetNumUnitsAt},
	{"IfNearUnit", VsfIfNearUnit},
	{"IfRescuedNearUnit", VsfIfRescuedNearUnit},
	{"GetNumOpponents", VsfGetNumOpponents},
	{"GetTimer", VsfGetTimer},
	{"ActionVictory", VsfActionVictory},
	{"ActionDefeat", VsfActionDefeat},
	{"ActionDraw", VsfActionDraw},
	{"ActionSetTimer", VsfActionSetTimer},
	{"ActionStartTimer", VsfActionStartTimer},
	{"ActionStopTimer", VsfActionStopTimer},
	{"ActionWait", VsfActionWait},
};

} // namespace

/*----------------------------------------------------------------------------
--  Engine functions
----------------------------------------------------------------------------*/

void RunTriggersCycle()
{
	const int n = TriggerTableSize();
	if (TriggerCursor >= n || TriggerCursor < 0) {
		TriggerCursor = 0;
	}
	if (WaitUntilFrame > CurrentFrame()) {
		return;
	}
	if (WaitUntilFrame != 0) {
		// The wait is over: the waiting list runs again from its start, in
		// a paused game too.
		WaitUntilFrame = 0;
		if (RunActionList()) {
			RetireTrigger(WaitTriggerSlot);
		}
		return;
	}
	if (GamePaused || !PushTriggerTable(Lua)) {
		return;
	}
	// At most one condition a frame; spent triggers (and places where no
	// trigger was added) are passed over, and the end of the table ends
	// this frame's walk.
	while (TriggerCursor < n) {
		const int slot = TriggerCursor;
		TriggerCursor += 2;
		lua_rawgeti(Lua, -1, slot + 1);
		if (lua_type(Lua, -1) == LUA_TNUMBER || lua_isnil(Lua, -1)) {
			lua_pop(Lua, 1);
			continue;
		}
		WaitTriggerSlot = slot;
		TestTrigger();
		break;
	}
	lua_pop(Lua, 1);
}

void StartTriggers()
{
	WaitUntilFrame = 0;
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
	ActiveTriggerFlags.clear();
	HaveActiveFlags = false;
	TriggerTimer = CTriggerTimer();
}

void StopGame(int result)
{
	GameResult = result;
	GamePaused = true;
	GameRunning = false;
}

uint32_t TriggerTimerCyclesAt(uint32_t cycle)
{
	const CTriggerTimer &t = TriggerTimer;
	if (!t.Running) {
		return t.Cycles;
	}
	const uint32_t passed = cycle - t.LastCycle;
	if (t.CountsUp) {
		return t.Cycles + passed;
	}
	return t.Cycles > passed ? t.Cycles - passed : 0;
}

void AdvanceTriggerTimer()
{
	if (!TriggerTimer.Running) {
		return;
	}
	TriggerTimer.Cycles = TriggerTimerCyclesAt(GameCycle);
	TriggerTimer.LastCycle = GameCycle;
}

void WriteTriggerState(CFileStream &file)
{
	file.Printf("SetActiveTriggers(");
	if (PushTriggerTable(Lua)) {
		const int n = static_cast<int>(lua_objlen(Lua, -1));
		for (int k = 0; 2 * k < n; ++k) {
			// Spent triggers are written false, so that they stay spent when
			// the loaded game adds its triggers again.
			lua_rawgeti(Lua, -1, 2 * k + 1);
			const bool live = !lua_isnil(Lua, -1) && lua_type(Lua, -1) != LUA_TNUMBER;
			lua_pop(Lua, 1);
			file.Printf("%s%s", k ? ", " : "", live ? "true" : "false");
		}
		lua_pop(Lua, 1);
	}
	file.Printf(")\n");
	file.Printf("SetTriggers(%d, %d, %u)\n", TriggerCursor, WaitTriggerSlot,
	            unsigned(WaitUntilFrame));
	// The value as of the cycle being saved: the loaded timer counts on from
	// that cycle (ActionSetTimer takes it as its last update), and a game
	// is saved between cycles, one cycle after the timer's last update.
	if (TriggerTimer.Set) {
		file.Printf("ActionSetTimer(%ld, %s)\n", static_cast<long>(TriggerTimerCyclesAt(GameCycle)),
		            TriggerTimer.CountsUp ? "true" : "false");
		if (TriggerTimer.Running) {
			file.Printf("ActionStartTimer()\n");
		}
	}
}

void RegisterTriggerScriptFunctions()
{
	for (const luaL_Reg &f : TriggerFunctions) {
		lua_register(Lua, f.name, f.func);
	}
	// The map, player and interface modules register theirs before this
	// point; the map files' functions none of them registers get their
	// least forms here.
	RegisterMapFileFunctions(Lua);
}
