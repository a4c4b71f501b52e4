// The script functions of the computer players. All but DefineAi,
// DefineAiHelper, AiGetSleepCycles, AiDebugPlayer and DefineAiPlayer work on
// the state of the player whose AI script runs, and refuse to run outside a
// computer player's turn.
#include <cstdio>
#include <cstring>
#include <vector>

#include "ai/ai.h"
#include "ai/ai_helpers.h"
#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

// Defined in ai_save.cpp; declared here so that AiScriptRegister can register it with the others.
int VsfDefineAiPlayer(lua_State *l);

namespace {

// The unit type of argument index; an unknown identifier raises the unit
// types' own error.
CUnitType &UnitTypeArgument(lua_State *l, int index)
{
	// VsfDefinedUnitType is given no index and works on the top of the stack, so the argument is
	// copied there and the copy removed afterwards.
	lua_pushvalue(l, index);
	CUnitType &type = VsfDefinedUnitType(l);
	lua_pop(l, 1);
	return type;
}

// A script force 0-9 of argument index.
int ForceArgument(lua_State *l, int index)
{
	const int force = ScriptToNumber(l, index);
	// The limit is AiScriptForceMax, not AiForceMax, which bounds the whole array: forces beyond
	// it are out of a script's reach.
	if (force < 0 || force >= AiScriptForceMax) {
		LuaErrorFormat(l, "Force out of range: %d", force);
	}
	return force;
}

// Adds the units of the types listed as equivalent to the type's own count: 2 of the type and 1 of
// an equivalent give 3.
int CountWithEquivalents(const CPlayer &player, const CUnitType &type)
{
	int have = player.UnitTypesCount[type.Slot];
	for (const CUnitType *equiv : AiHelperList(AiHelpers.Equiv, type.Slot)) {
		have += player.UnitTypesCount[equiv->Slot];
	}
	return have;
}

// The 7 numbers of the table at index, at its indices 1-7.
void ReadCostTable(lua_State *l, int index, int *out)
{
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	// Collected here first, so that a bad element raises its error before the caller's array is
	// changed. AiSetCollect relies on this when it passes the live state.
	int values[MaxCosts];
	for (int r = 0; r < MaxCosts; ++r) {
		lua_rawgeti(l, index, r + 1);
		values[r] = ScriptToNumber(l, -1);
		lua_pop(l, 1);
	}
	std::copy(values, values + MaxCosts, out);
}

// DefineAi(name, race, class, function)
int VsfDefineAi(lua_State *l)
{
	LuaCheckArgs(l, 4);
	if (!lua_isfunction(l, 4)) {
		LuaError(l, "incorrect argument");
	}
	CAiType *type = new CAiType;
	type->Name = ScriptToString(l, 1);
	const char *race = ScriptToString(l, 2);
	// An empty race makes AiInit accept the class for every race. The first character decides, so
	// a text that merely begins with an asterisk counts as well.
	type->Race = race[0] == '*' ? "" : race;
	type->Class = ScriptToString(l, 3);
	// The key under which the function is stored below and RunAiScript looks it up. Name "a", race
	// "b" and class "c" give "abc"; with race "*" the key is "ac".
	type->Script = type->Name + type->Race + type->Class;
	// Goes in front, so that searches that stop at the first match prefer the newest definition.
	// The list owns the type until CleanAi deletes it.
	AiTypes.insert(AiTypes.begin(), type);

	lua_getglobal(l, "_ai_scripts_");
	if (lua_isnil(l, -1)) {
		lua_pop(l, 1);
		lua_newtable(l);
		// lua_setglobal pops the value it stores. The copy keeps the new table on the stack for
		// the code below.
		lua_pushvalue(l, -1);
		lua_setglobal(l, "_ai_scripts_");
	}
	// Also catches a script that has put some other value in this global.
	if (!lua_istable(l, -1)) {
		LuaError(l, "_ai_scripts_ is not a table");
	}
	lua_pushstring(l, type->Script.c_str());
	lua_pushvalue(l, 4);
	// With the key and the function pushed, the table is at -3. The call pops both, and the pop
	// that follows removes the table.
	lua_rawset(l, -3);
	lua_pop(l, 1);
	return 0;
}

int VsfAiGetRace(lua_State *l)
{
	LuaCheckArgs(l, 0);
	const CPlayerAi &ai = AiCurrentForScript(l);
	lua_pushstring(l, PlayerRaceName(ai.Player->Race).c_str());
	return 1;
}

int VsfAiGetSleepCycles(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushnumber(l, AiSleepSetting);
	return 1;
}

int VsfAiDebug(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const bool on = ScriptToBoolean(l, 1) != 0;
	AiCurrentForScript(l).ScriptDebug = on;
	return 0;
}

// AiDebugPlayer("none" | "self" | player, ...): every argument is read and
// checked before any state changes.
int VsfAiDebugPlayer(lua_State *l)
{
	const int args = lua_gettop(l);
	std::vector<int> named; // -1: "none"
	for (int j = 1; j <= args; ++j) {
		// Tests the exact type, because lua_isstring is also true for numbers, which have to reach
		// the player number branch.
		if (lua_type(l, j) == LUA_TSTRING) {
			const char *word = lua_tostring(l, j);
			if (!strcmp(word, "none")) {
				named.push_back(-1);
			} else if (!strcmp(word, "self")) {
				// Without a local player "self" adds nothing and is not an error.
				if (ThisPlayer) {
					named.push_back(ThisPlayer->Index);
				}
			} else {
				LuaErrorFormat(l, "bad player: %s", word);
			}
			continue;
		}
		const int player = ScriptToNumber(l, j);
		if (!IsValidPlayerIndex(player)) {
			LuaErrorFormat(l, "bad player number: %d", player);
		}
		named.push_back(player);
	}
	// Applied in the order given: ("none", 2) turns everyone's output off and then player 2's on,
	// while (2, "none") ends with it off for all.
	for (int player : named) {
		if (player < 0) {
			for (int p = 0; p < NumPlayers; ++p) {
				if (Players[p].AiEnabled && Players[p].Ai) {
					Players[p].Ai->ScriptDebug = false;
				}
			}
		} else if (Players[player].AiEnabled && Players[player].Ai) {
			Players[player].Ai->ScriptDebug = true;
		}
	}
	return 0;
}

int VsfAiNeed(lua_State *l)
{
	LuaCheckArgs(l, 1);
	CPlayerAi &ai = AiCurrentForScript(l);
	// Appends without looking for an earlier request of the type, so repeated calls make separate
	// entries. AiSet changes an existing entry instead.
	ai.UnitTypeRequests.push_back({1, &UnitTypeArgument(l, 1)});
	lua_pushboolean(l, 0);
	return 1;
}

int VsfAiSet(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CPlayerAi &ai = AiCurrentForScript(l);
	CUnitType &type = UnitTypeArgument(l, 1);
	const int count = ScriptToNumber(l, 2);
	bool found = false;
	for (AiUnitTypeRequest &request : ai.UnitTypeRequests) {
		// The first entry of the type gets the new count. A count of 0 is stored as well; the
		// entry is not removed.
		if (request.Type == &type) {
			request.Count = count;
			found = true;
			break;
		}
	}
	if (!found) {
		ai.UnitTypeRequests.push_back({count, &type});
	}
	lua_pushboolean(l, 0);
	return 1;
}

int VsfAiWait(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const CPlayerAi &ai = AiCurrentForScript(l);
	const CUnitType &type = UnitTypeArgument(l, 1);
	const int have = CountWithEquivalents(*ai.Player, type);
	for (const AiUnitTypeRequest &request : ai.UnitTypeRequests) {
		if (request.Type == &type) {
			// True means the script still has to wait: with 2 present and 3 requested it is true,
			// with 3 it is false. The first request for the type decides.
			lua_pushboolean(l, have < request.Count);
			return 1;
		}
	}
	// Without a request for the type, waiting makes sense just while an upgrade to it is asked for
	// and neither it nor an equivalent exists.
	bool pending = false;
	if (!have) {
		for (const CUnitType *t : ai.UpgradeToRequests) {
			pending = pending || t == &type;
		}
	}
	lua_pushboolean(l, pending);
	return 1;
}

// AiForce(force, {type, count, ...})
int VsfAiForce(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CPlayerAi &ai = AiCurrentForScript(l);
	const int f = ForceArgument(l, 1);
	if (!lua_istable(l, 2)) {
		LuaError(l, "incorrect argument");
	}
	// Read whole first: a bad pair changes nothing.
	std::vector<AiForceWant> pairs;
	const int n = static_cast<int>(luaL_getn(l, 2));
	for (int k = 1; k + 1 <= n; k += 2) {
		lua_rawgeti(l, 2, k);
		CUnitType &type = VsfDefinedUnitType(l);
		lua_pop(l, 1);
		lua_rawgeti(l, 2, k + 1);
		const int count = ScriptToNumber(l, -1);
		lua_pop(l, 1);
		// The representative is stored instead of the named type, so the pointer comparison below
		// also matches an entry made through another type with the same representative.
		pairs.push_back({count, AiClassRepresentative(type)});
	}
	std::vector<AiForceWant> &types = ai.Force[f].Types;
	for (const AiForceWant &pair : pairs) {
		bool found = false;
		for (size_t i = 0; i < types.size(); ++i) {
			if (types[i].Type != pair.Type) {
				continue;
			}
			found = true;
			if (pair.Want) {
				types[i].Want = pair.Want;
			} else {
				// Erasing shifts the entries behind i, which does no harm because the loop is left
				// right after.
				types.erase(types.begin() + i);
			}
			break;
		}
		if (!found) {
			types.push_back(pair);
		}
	}
	AiAssignFreeUnits();
	lua_pushboolean(l, 0);
	return 1;
}

int VsfAiForceRole(lua_State *l)
{
	LuaCheckArgs(l, 2);
	CPlayerAi &ai = AiCurrentForScript(l);
	const int f = ScriptToNumber(l, 1);
	if (f < 0 || f >= AiScriptForceMax) {
		LuaErrorFormat(l, "Force %d out of range", f);
	}
	// The role changes only after the word has matched; an unknown one raises an error and leaves
	// the force as it was.
	const char *role = ScriptToString(l, 2);
	if (!strcmp(role, "attack")) {
		ai.Force[f].Role = AiForceRoleAttack;
	} else if (!strcmp(role, "defend")) {
		ai.Force[f].Role = AiForceRoleDefend;
	} else {
		LuaErrorFormat(l, "Unknown force role '%s'", role);
	}
	lua_pushboolean(l, 0);
	return 1;
}

int VsfAiCheckForce(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const CPlayerAi &ai = AiCurrentForScript(l);
	lua_pushboolean(l, ai.Force[ForceArgument(l, 1)].Completed);
	return 1;
}

int VsfAiWaitForce(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const CPlayerAi &ai = AiCurrentForScript(l);
	// The opposite of AiCheckForce: true while the force is incomplete, in line with AiWait, where
	// true means keep waiting.
	lua_pushboolean(l, !ai.Force[ForceArgument(l, 1)].Completed);
	return 1;
}

int VsfAiAttackWithForce(lua_State *l)
{
	LuaCheckArgs(l, 1);
	// Called for its check alone: it raises an error when no computer player's turn is running.
	AiCurrentForScript(l);
	AiForceAttack(ForceArgument(l, 1));
	lua_pushboolean(l, 0);
	return 1;
}

int VsfAiSleep(lua_State *l)
{
	LuaCheckArgs(l, 1);
	CPlayerAi &ai = AiCurrentForScript(l);
	const unsigned cycles = static_cast<unsigned>(ScriptToNumber(l, 1));
	bool sleeping = true;
	// The first call sets the cycle to wait for, and later calls compare against it. At cycle 100
	// with 50 it stores 150; calls up to and including cycle 150 return true, and one at 151
	// resets it to 0 and returns false. The next call can then start a new sleep.
	if (ai.SleepCycles == 0 && cycles != 0) {
		ai.SleepCycles = GameCycle + cycles;
	} else if (ai.SleepCycles < GameCycle) {
		ai.SleepCycles = 0;
		sleeping = false;
	}
	lua_pushboolean(l, sleeping);
	return 1;
}

int VsfAiResearch(lua_State *l)
{
	LuaCheckArgs(l, 1);
	CPlayerAi &ai = AiCurrentForScript(l);
	const char *ident = ScriptToString(l, 1);
	CUpgrade *upgrade = CUpgrade::Get(ident);
	if (!upgrade) {
		LuaErrorFormat(l, "upgrade not found: %s", ident);
	}
	ai.ResearchRequests.push_back(upgrade);
	lua_pushboolean(l, 0);
	return 1;
}

int VsfAiUpgradeTo(lua_State *l)
{
	LuaCheckArgs(l, 1);
	CPlayerAi &ai = AiCurrentForScript(l);
	ai.UpgradeToRequests.push_back(&UnitTypeArgument(l, 1));
	lua_pushboolean(l, 0);
	return 1;
}

int VsfAiPlayer(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushnumber(l, AiCurrentForScript(l).Player->Index);
	return 1;
}

int VsfAiSetReserve(lua_State *l)
{
	LuaCheckArgs(l, 1);
	CPlayerAi &ai = AiCurrentForScript(l);
	// Read completely before the reserve is touched, so a bad table leaves the old values in
	// place.
	int values[MaxCosts];
	ReadCostTable(l, 1, values);
	lua_newtable(l);
	for (int r = 0; r < MaxCosts; ++r) {
		// The old value goes into the returned table before it is overwritten, which lets a script
		// keep it and set it back later.
		lua_pushnumber(l, ai.Reserve[r]);
		lua_rawseti(l, -2, r + 1);
		ai.Reserve[r] = values[r];
	}
	return 1;
}

int VsfAiSetCollect(lua_State *l)
{
	LuaCheckArgs(l, 1);
	CPlayerAi &ai = AiCurrentForScript(l);
	ReadCostTable(l, 1, ai.Collect);
	return 0;
}

int VsfAiDump(lua_State *l)
{
	LuaCheckArgs(l, 0);
	AiDump(AiCurrentForScript(l));
	lua_pushboolean(l, 0);
	return 1;
}

} // namespace

// Reads the state without changing it and prints to standard output. The player's resources come
// first, then the requests, the building queue as made/wanted, and the forces with the count
// wanted of each type.
void AiDump(const CPlayerAi &ai)
{
	const CPlayer &player = *ai.Player;
	printf("------\n");
	for (int r = 0; r < MaxCosts; ++r) {
		printf("%s(%4d) ", DefaultResourceNames[r].c_str(), player.Resources[r]);
	}
	printf("\n");
	printf("%d:", player.Index);
	printf("UnitTypeRequests(%d):\n", static_cast<int>(ai.UnitTypeRequests.size()));
	for (const AiUnitTypeRequest &request : ai.UnitTypeRequests) {
		printf("%s ", request.Type->Ident.c_str());
	}
	printf("\n");
	printf("UpgradeToRequests(%d):\n", static_cast<int>(ai.UpgradeToRequests.size()));
	for (const CUnitType *type : ai.UpgradeToRequests) {
		printf("%s ", type->Ident.c_str());
	}
	printf("\n");
	printf("ResearchRequests(%d):\n", static_cast<int>(ai.ResearchRequests.size()));
	for (const CUpgrade *upgrade : ai.ResearchRequests) {
		printf("%s ", upgrade->Ident.c_str());
	}
	printf("\n");
	printf("Building queue:\n");
	for (const AiBuildQueueEntry &entry : ai.BuildQueue) {
		printf("%s(%d/%d) ", entry.Type->Ident.c_str(), entry.Made, entry.Want);
	}
	printf("\n");
	// Lists just the forces that scripts can address, while the saved game writes them all.
	for (int f = 0; f < AiScriptForceMax; ++f) {
		const CAiForce &force = ai.Force[f];
		printf("Force(%d%s%s):\n", f, force.Completed ? ",complete" : ",recruit",
		       force.Attacking ? ",attack" : "");
		for (const AiForceWant &want : force.Types) {
			printf("%s(%d) ", want.Type->Ident.c_str(), want.Want);
		}
		printf("\n");
	}
	// Pushes the text out at once, so that it is not held in the buffer while the game goes on.
	fflush(stdout);
}

void AiScriptRegister()
{
	static const luaL_Reg functions[] = {
		{"DefineAiHelper", VsfDefineAiHelper},
		{"DefineAi", VsfDefineAi},
		{"AiGetRace", VsfAiGetRace},
		{"AiGetSleepCycles", VsfAiGetSleepCycles},
		{"AiDebug", VsfAiDebug},
		{"AiDebugPlayer", VsfAiDebugPlayer},
		{"AiNeed", VsfAiNeed},
		{"AiSet", VsfAiSet},
		{"AiWait", VsfAiWait},
		{"AiForce", VsfAiForce},
		{"AiForceRole", VsfAiForceRole},
		{"AiCheckForce", VsfAiCheckForce},
		{"AiWaitForce", VsfAiWaitForce},
		{"AiAttackWithForce", VsfAiAttackWithForce},
		{"AiSleep", VsfAiSleep},
		{"AiResearch", VsfAiResearch},
		{"AiUpgradeTo", VsfAiUpgradeTo},
		{"AiPlayer", VsfAiPlayer},
		{"AiSetReserve", VsfAiSetReserve},
		{"AiSetCollect", VsfAiSetCollect},
		{"AiDump", VsfAiDump},
		{"DefineAiPlayer", VsfDefineAiPlayer},
	};
	// Each function becomes a global of the Lua state, so that state must exist before this runs.
	// DefineAiPlayer is among them because the saved game's section is itself a script that calls
	// it.
	for (const luaL_Reg &f : functions) {
		lua_register(Lua, f.name, f.func);
	}
}
