// The computer players' state: its life from a new game or a saved game to
// the game's end, the per-cycle and per-second entry points, and the hooks
// the unit actions call. The AI decides from synchronised state only: no
// local player, selection, view, clock or standard random numbers; its
// lists are walked in their own order, never by address.
#include "ai/ai.h"

#include <cstdio>

#include "ai/ai_helpers.h"
#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "unit/unit.h"
#include "unit/unittype.h"

CPlayerAi *CurrentPlayerAi = nullptr;
std::vector<CAiType *> AiTypes;
int AiSleepSetting = 0;

void CAiForce::Reset()
{
	*this = CAiForce();
}

CPlayerAi::CPlayerAi() : RepairWorkers(UnitSlotMax, 0)
{
}

bool AiUnitIsIdle(const CUnit &unit)
{
	return unit.CurrentAction() == UnitActionStill && unit.OrderCount == 1;
}

bool AiUnitFlies(const CUnitType &type)
{
	return type.UnitKind == UnitTypeFly;
}

bool AiTypeCanTransport(const CUnitType &type)
{
	return type.MaxOnBoard > 0;
}

bool AiUnitGone(const CUnit &unit)
{
	return unit.Destroyed || unit.Removed || unit.CurrentAction() == UnitActionDie;
}

bool AiTileBlocked(const CUnitType &type, int x, int y, bool ignoreUnits)
{
	const int mask = ignoreUnits ? type.MovementMask & 0x8fff : type.MovementMask;
	return (Map.Field(x, y)->Flags & mask) != 0;
}

unsigned char &AiMatrixCell(unsigned char *matrix, int x, int y)
{
	return matrix[(y + 2) * (Map.Info.MapWidth + 2) + x + 2];
}

CPlayerAi &AiCurrentForScript(lua_State *l)
{
	if (!CurrentPlayerAi) {
		LuaError(l, "no computer player's turn is running");
	}
	return *CurrentPlayerAi;
}

/*----------------------------------------------------------------------------
--  Life of the state
----------------------------------------------------------------------------*/

// The classes are definitions of the start script, which a saved game does
// not run again: the set-up after a saved game keeps them, so that the
// loaded game plays on as the saved one would have.
void InitAiModule()
{
	AiFitEquivalences();
}

void AiInit(CPlayer *player)
{
	CPlayerAi *ai = new CPlayerAi;
	ai->Player = player;
	const std::string race = PlayerRaceName(player->Race);
	CAiType *found = nullptr;
	for (CAiType *type : AiTypes) {
		if (!type->Race.empty() && type->Race != race) {
			continue;
		}
		if (player->AiName.empty() || type->Class == player->AiName) {
			found = type;
			break;
		}
	}
	if (!found) {
		delete ai;
		fprintf(stderr, "No AI type for player %d (race `%s', AI `%s')%s\n", player->Index,
		        race.c_str(), player->AiName.c_str(), AiTypes.empty() ? ": none is defined" : "");
		fflush(stderr);
		Exit(1);
	}
	ai->AiType = found;
	ai->Script = found->Script;
	ai->Collect[1] = 50;
	ai->Collect[2] = 50;
	ai->Collect[3] = 0;
	FreePlayerAi(*player);
	player->Ai = ai;
}

void FreePlayerAi(CPlayer &player)
{
	if (CurrentPlayerAi == player.Ai) {
		CurrentPlayerAi = nullptr;
	}
	// The references the forces hold go with the units.
	delete player.Ai;
	player.Ai = nullptr;
}

void FreePlayersAi()
{
	for (CPlayer &player : Players) {
		FreePlayerAi(player);
	}
	CurrentPlayerAi = nullptr;
}

void CleanAi()
{
	FreePlayersAi();
	for (CAiType *type : AiTypes) {
		delete type;
	}
	AiTypes.clear();
	AiCleanHelpers();
	AiClearEquivalences();
}

/*----------------------------------------------------------------------------
--  Every cycle and every second
----------------------------------------------------------------------------*/

void AiEachCycle(CPlayer *player)
{
	CPlayerAi *ai = player->Ai;
	if (!ai) {
		return;
	}
	CurrentPlayerAi = ai;
	for (AiTransportEntry &entry : ai->Transport) {
		if (entry.Unit) {
			entry.Unit->DecreaseRefs();
		}
		if (entry.Order.Goal) {
			entry.Order.Goal->DecreaseRefs();
		}
	}
	ai->Transport.clear();
	CurrentPlayerAi = nullptr;
}

namespace {

// Calls the player's script function from "_ai_scripts_".
void RunAiScript(const CPlayerAi &ai)
{
	lua_getglobal(Lua, "_ai_scripts_");
	if (!lua_istable(Lua, -1)) {
		lua_pop(Lua, 1);
		lua_pushfstring(Lua, "_ai_scripts_ is not a table: no script for `%s'", ai.Script.c_str());
		ScriptHandleError(LUA_ERRRUN);
		return;
	}
	lua_pushstring(Lua, ai.Script.c_str());
	lua_rawget(Lua, -2);
	ScriptCall(0, true);
	lua_pop(Lua, 1);
}

} // namespace

void AiEachSecond(CPlayer *player)
{
	CPlayerAi *ai = player->Ai;
	if (!ai) {
		return;
	}
	AiPass pass(ai);
	if (!ai->Script.empty()) {
		RunAiScript(*ai);
	}
	AiCheckUnits();
	AiManageResources();
	AiForceManager();
	AiCastSpells(*player);
	if (ai->LastExplorationCycle + 150 < GameCycle) {
		AiRunExploration();
	}
}

/*----------------------------------------------------------------------------
--  Hooks of the unit actions
----------------------------------------------------------------------------*/

void AiNeedMoreSupply(const CUnit *unit, const CUnitType *)
{
	if (unit->Player->Ai) {
		unit->Player->Ai->NeedSupply = true;
	}
}

void AiTrainingComplete(CUnit *, CUnit *unit)
{
	CPlayerAi *ai = unit->Player->Ai;
	if (!ai) {
		return;
	}
	AiQueueUnitDone(*ai, *unit->Type);
	AiPass pass(ai);
	AiTidyAllForces();
	AiPutUnitInForce(*unit);
}

void AiUpgradeToComplete(CUnit *, const CUnitType *)
{
}

void AiResearchComplete(CUnit *, const CUpgrade *)
{
}

void AiWorkComplete(CUnit *, CUnit *building)
{
	if (CPlayerAi *ai = building->Player->Ai) {
		AiQueueUnitDone(*ai, *building->Type);
	}
}

void AiCanNotReach(CUnit *unit, const CUnitType *type)
{
	if (CPlayerAi *ai = unit->Player->Ai) {
		AiQueueUnitLost(*ai, *type);
	}
}

void AiCanNotBuild(CUnit *unit, const CUnitType *type)
{
	if (CPlayerAi *ai = unit->Player->Ai) {
		AiQueueUnitLost(*ai, *type);
	}
}

void AiUnitKilled(CUnit *unit)
{
	CPlayerAi *ai = unit->Player->Ai;
	if (!ai || unit->Orders.empty()) {
		return;
	}
	const COrder &order = *unit->CurrentOrder();
	if (order.Action == UnitActionBuilt) {
		AiQueueUnitLost(*ai, *unit->Type);
	} else if (order.Action == UnitActionBuild && !order.Goal && order.Type) {
		AiQueueUnitLost(*ai, *order.Type);
	}
}
