// The computer players' state: one CPlayerAi per computer player with its
// 30 forces and its requests, the AI types, and the helpers every part of
// the module shares. Every field of CPlayerAi is synchronised game state
// (saved, computed alike on every host) unless marked otherwise.
#pragma once

#include <string>
#include <vector>

#include "kestrovan/limits.h"
#include "orders/order.h"

class CPlayer;
class CUnit;
class CUnitType;
class CUpgrade;
struct lua_State;

// Forces 0-9 are the script's, 10-29 the copies that attack.
constexpr int AiForceMax = 30;
constexpr int AiScriptForceMax = 10;

struct AiUnitTypeRequest
{
	int Count = 0;
	CUnitType *Type = nullptr;
};

struct AiBuildQueueEntry
{
	int Want = 0; // units still wanted from this entry
	int Made = 0; // make orders given and not yet finished
	CUnitType *Type = nullptr;
};

// A place where a resource was missing; Mask holds the unit flags of the
// kinds that may explore it (0x1000 land, 0x2000 air, 0x4000 sea).
struct AiExploreRequest
{
	int X = 0;
	int Y = 0;
	int Mask = 0;
};

// Restored from saved games only: a unit and an order, both holding
// references that the next cycle gives back.
struct AiTransportEntry
{
	CUnit *Unit = nullptr;
	COrder Order;
};

struct AiForceWant
{
	int Want = 0;
	CUnitType *Type = nullptr; // the representative of an equivalence class
};

enum AiForceRoles : unsigned char {
	AiForceRoleAttack = 0,
	AiForceRoleDefend = 1,
};

class CAiForce
{
public:
	// Flags false, role attack, lists empty, no plan.
	void Reset();

	bool Completed = false; // holds every unit it wants
	bool Defending = false;
	bool Attacking = false;
	unsigned char Role = AiForceRoleAttack; // only saved and restored
	std::vector<AiForceWant> Types;
	std::vector<CUnit *> Units; // each holds a reference on its unit
	int State = 0;              // 0 none, 1 attack planned over water
	int GoalX = 0;
	int GoalY = 0;
	bool MustTransport = false;
};

// One DefineAi call: definition data, from start-up to CleanAi.
class CAiType
{
public:
	std::string Name;
	std::string Race;   // empty: any race
	std::string Class;
	std::string Script; // Name + Race + Class: key in "_ai_scripts_"
};

class CPlayerAi
{
public:
	CPlayerAi();

	CPlayer *Player = nullptr;
	CAiType *AiType = nullptr; // definition; null for a loaded state without one
	std::string Script;        // key in "_ai_scripts_"; empty: no script runs
	bool ScriptDebug = false;  // only saved and restored
	unsigned SleepCycles = 0;  // game cycle the script sleeps until; 0 awake

	CAiForce Force[AiForceMax];

	int Reserve[MaxCosts] = {}; // kept back from spending
	int Used[MaxCosts] = {};    // costs of buildings walked to; rebuilt on every cost check
	int Needed[MaxCosts] = {};  // only saved and restored
	int Collect[MaxCosts] = {}; // worker share in percent
	int NeedMask = 0;           // bit r: resource r lacked this second
	bool NeedSupply = false;

	std::vector<AiExploreRequest> Exploration; // newest first
	unsigned LastExplorationCycle = 0;
	std::vector<AiTransportEntry> Transport;
	unsigned LastCanNotMoveCycle = 0;

	std::vector<AiUnitTypeRequest> UnitTypeRequests;
	std::vector<CUnitType *> UpgradeToRequests;
	std::vector<CUpgrade *> ResearchRequests;
	std::vector<AiBuildQueueEntry> BuildQueue;

	int RepairBuilding = 0; // slot of the unit the repair step looked at last
	// By unit slot number (every slot 0-65534): the next repair candidate.
	std::vector<int> RepairWorkers;
};

// The state the AI works on; set by every AI pass and hook for its length
// and null outside them, so the AI script functions refuse other callers.
extern CPlayerAi *CurrentPlayerAi;
// Every AI type, newest first.
extern std::vector<CAiType *> AiTypes;
// The -s command-line value, for AiGetSleepCycles.
extern int AiSleepSetting;

// Makes a state current for a pass and puts back the one before.
class AiPass
{
public:
	explicit AiPass(CPlayerAi *ai) : saved_(CurrentPlayerAi) { CurrentPlayerAi = ai; }
	~AiPass() { CurrentPlayerAi = saved_; }
	AiPass(const AiPass &) = delete;
	AiPass &operator=(const AiPass &) = delete;

private:
	CPlayerAi *saved_;
};

// Frees one state: its forces' lists (the references they hold go with the
// units) and itself.
void FreePlayerAi(CPlayer &player);

// Unit tests shared by the module.
bool AiUnitIsIdle(const CUnit &unit);   // current order still, one order
bool AiUnitFlies(const CUnitType &type);
bool AiTypeCanTransport(const CUnitType &type);
// The unit cannot act: destroyed, removed or dying.
bool AiUnitGone(const CUnit &unit);
// The map tile's flags block the unit type (ignoreUnits: the unit flags
// are taken out of the movement mask).
bool AiTileBlocked(const CUnitType &type, int x, int y, bool ignoreUnits);

// The search queue of the breadth-first searches: every map tile at most
// once plus the two start positions, in insertion order.
struct AiTile
{
	int X = 0;
	int Y = 0;
	int State = 0;
};
// Neighbour order of every search.
constexpr int AiNeighbourX[8] = {0, -1, 1, 0, -1, 1, -1, 1};
constexpr int AiNeighbourY[8] = {-1, 0, 0, 1, -1, -1, 1, 1};
// The matrix cell of tile (x, y) in a reach matrix (border cells around).
unsigned char &AiMatrixCell(unsigned char *matrix, int x, int y);

// Breadth-first from the queued tiles: visit(from, x, y, cell) for every
// neighbour of every tile in queue order, which may queue more; a visit
// that returns true ends the search with true.
template <typename Visit>
bool AiSearchTiles(unsigned char *matrix, std::vector<AiTile> &queue, Visit visit)
{
	for (size_t head = 0; head < queue.size(); ++head) {
		const AiTile from = queue[head];
		for (int d = 0; d < 8; ++d) {
			const int x = from.X + AiNeighbourX[d];
			const int y = from.Y + AiNeighbourY[d];
			if (visit(from, x, y, AiMatrixCell(matrix, x, y))) {
				return true;
			}
		}
	}
	return false;
}

// The common search: each new tile (cell 0) is asked of goal(x, y), which
// ends the search with true; otherwise it is marked 99 when it blocks the
// type, else marked 1 and queued.
template <typename Goal>
bool AiSearchOpenTiles(unsigned char *matrix, std::vector<AiTile> &queue, const CUnitType &type,
                       bool ignoreUnits, Goal goal)
{
	return AiSearchTiles(matrix, queue, [&](const AiTile &, int x, int y, unsigned char &cell) {
		if (cell) {
			return false;
		}
		if (goal(x, y)) {
			return true;
		}
		if (AiTileBlocked(type, x, y, ignoreUnits)) {
			cell = 99;
		} else {
			cell = 1;
			queue.push_back({x, y, 0});
		}
		return false;
	});
}

// Script-function guard: the current state, or a script error when no AI
// pass runs.
CPlayerAi &AiCurrentForScript(lua_State *l);

// ai_cycle.cpp
void AiCastSpells(CPlayer &player);
void AiMoveBlockerAside(CUnit &unit);
// The per-second check of wanted against owned units.
void AiCheckUnits();

// ai_script.cpp
void AiDump(const CPlayerAi &ai);
