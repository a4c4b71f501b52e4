// The per-cycle unit actions: the handler of every order's action, the
// once-a-second unit work and the sync hash.
#pragma once

#include <cstdint>

class CUnit;
class CUnitType;

// Synchronised: every unit's state is mixed in each cycle; the low 16 bits
// go with the network packets for the synchronisation check.
extern uint32_t SyncHash;

// One action handler: runs one cycle of the unit's current order (or of its
// critical order, see HandleUnitActions).
using ActionHandler = void (*)(CUnit &unit);
// By action code; codes above the last action hold HandleActionNotWritten.
// Engine code never writes it.
extern ActionHandler ActionHandlerTable[256];

// Runs every unit's current order for one game cycle; every 30 cycles the
// per-second unit work (blink, time to live, effect timers, regeneration,
// burning) comes first. Called only by the game cycle.
void HandleUnitActions();

void HandleActionNone(CUnit &unit);
void HandleActionNotWritten(CUnit &unit);
void HandleActionStill(CUnit &unit);
void HandleActionStandGround(CUnit &unit);
void HandleActionFollow(CUnit &unit);
void HandleActionMove(CUnit &unit);
void HandleActionAttack(CUnit &unit);
void HandleActionDie(CUnit &unit);
void HandleActionSpellCast(CUnit &unit);
void HandleActionTrain(CUnit &unit);
void HandleActionUpgradeTo(CUnit &unit);
void HandleActionResearch(CUnit &unit);
void HandleActionBuilt(CUnit &unit);
void HandleActionBoard(CUnit &unit);
void HandleActionUnload(CUnit &unit);
void HandleActionPatrol(CUnit &unit);
void HandleActionBuild(CUnit &unit);
void HandleActionRepair(CUnit &unit);
void HandleActionResource(CUnit &unit);
void HandleActionReturnGoods(CUnit &unit);
void HandleActionTransformInto(CUnit &unit);

// Takes a unit out of the game at once: off the map, lost by its owner, its
// orders dropped and the object released, with no death to play.
void FinishUnitDeath(CUnit &unit);

// The construction frame a building under construction shows for its
// progress becomes its current one, and its Frame that frame's number
// (complemented for a mirrored frame).
void UpdateConstructionFrame(CUnit &unit);
// The unit becomes a unit of type in place, centred on its old box, its
// variables scaled to the new maxima; false (nothing changed) when the new
// type does not fit there.
bool TransformUnitIntoType(CUnit &unit, CUnitType &type);

// Plays the unit's Attack animation, whose attack step fires; a type
// without one fires at once. Used by the attack and the idle orders.
void PlayAttackAnimation(CUnit &unit);
