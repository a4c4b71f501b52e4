// Triggers: pairs of script functions, a condition tested once a frame in
// turn and an action list run when it holds; the game timer; and the
// condition functions that look at units and players.
#pragma once

#include <cstdint>

class CFileStream;
class CUnit;
class CUnitType;
struct lua_State;

// The game timer the interface shows. Synchronised game state: saved, and
// advanced once a game cycle while Running, so every host counts alike.
struct CTriggerTimer
{
	unsigned char Set = 0;      // ActionSetTimer has given it a value
	unsigned char Running = 0;  // advanced each game cycle
	unsigned char CountsUp = 0; // else it counts down to 0
	uint32_t Cycles = 0;        // the value, in game cycles
	uint32_t LastCycle = 0;     // GameCycle of the last update
};
extern CTriggerTimer TriggerTimer;

// The walk over "_triggers_" (synchronised, saved):
extern int TriggerCursor;       // 0-based entry of the next condition; even
extern int WaitTriggerSlot;     // entry of the trigger tested last
extern uint32_t WaitUntilFrame; // FrameCounter the waiting actions wait for; 0 none

// Registers the script functions of triggers.
void RegisterTriggerScriptFunctions();

// One step of the trigger walk; every frame, paused or not.
void RunTriggersCycle();
// At game set-up: clears a restored wait; when no triggers are defined,
// runs the script function SinglePlayerTriggers.
void StartTriggers();
// Forgets every trigger, the restored flags and the timer (between games
// and at the end).
void ResetTriggers();
// Ends the running game with the result (GameResults).
void StopGame(int result);
// The triggers section of a saved game.
void WriteTriggerState(CFileStream &file);
// Once a game cycle, for the interface's timer step: moves a running timer
// by the game cycles since its last update.
void AdvanceTriggerTimer();
// The timer's value as it will read once advanced to the cycle.
uint32_t TriggerTimerCyclesAt(uint32_t cycle);

// A player argument on top of the script stack: 0-15, "this" (the local
// player) or "any" (-1). Raises "bad player: %d" / "bad player: %s".
int ParseTriggerPlayer(lua_State *l);

// Unit-type filter codes of ParseTriggerUnitType.
enum TriggerUnitTypeCodes {
	TriggerTypeNamed = 1,      // exactly the type in Type
	TriggerTypeAny = 0,        // every unit
	TriggerTypeAll = -1,       // no unit
	TriggerTypeUnits = -2,     // every unit whose type is not a building
	TriggerTypeBuildings = -3, // every building
};
struct CTriggerUnitType
{
	int Code = TriggerTypeAny;
	const CUnitType *Type = nullptr; // set for TriggerTypeNamed only
	// Whether the unit passes the filter; a named type takes a unit under
	// construction only when unfinished is set.
	bool Matches(const CUnit &unit, bool unfinished) const;
};
// A unit-type argument on top of the script stack: "any", "all", "units",
// "buildings" or a unit type; an identifier that names no type raises
// "unit '%s' not defined".
CTriggerUnitType ParseTriggerUnitType(lua_State *l);
