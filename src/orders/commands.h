// The command functions: the only way orders reach units and diplomatic
// changes reach players. Every host runs them in the same cycle with the
// same arguments (through the network layer, the replay, the computer
// players and OrderUnit), so they must depend on nothing but game state.
#pragma once

class COrder;
class CUnit;
class CUnitType;
class CUpgrade;
class SpellType;

// When set, a building may queue several training orders.

void CommandStop(CUnit &unit);
void CommandStandGround(CUnit &unit, int flush);
void CommandFollow(CUnit &unit, CUnit &dest, int flush);
void CommandMove(CUnit &unit, int x, int y, int flush);
void CommandRepair(CUnit &unit, int x, int y, CUnit *dest, int flush);
void CommandAutoRepair(CUnit &unit, int on);
void CommandAttack(CUnit &unit, int x, int y, CUnit *attack, int flush);
void CommandAttackGround(CUnit &unit, int x, int y, int flush);
void CommandPatrol(CUnit &unit, int x, int y, int flush);
void CommandBoard(CUnit &unit, CUnit &dest, int flush);
void CommandUnload(CUnit &unit, int x, int y, CUnit *what, int flush);
void CommandBuild(CUnit &unit, int x, int y, CUnitType &what, int flush);
void CommandDismiss(CUnit &unit);
void CommandResourceLoc(CUnit &unit, int x, int y, int flush);
void CommandResource(CUnit &unit, CUnit &dest, int flush);
void CommandReturn(CUnit &unit, CUnit *depot, int flush);
void CommandTrain(CUnit &unit, CUnitType &what, int flush);
// slot -1 cancels every training order at the front of the queue; type,
// when given, must match the cancelled order's.
void CommandCancelTrain(CUnit &unit, int slot, const CUnitType *type);
void CommandUpgradeTo(CUnit &unit, CUnitType &what, int flush);
void CommandCancelUpgradeTo(CUnit &unit);
void CommandResearch(CUnit &unit, CUpgrade &what, int flush);
void CommandCancelResearch(CUnit &unit);
void CommandSpellCast(CUnit &unit, int x, int y, CUnit *dest, SpellType &spell, int flush);
// spellid is a spell's slot; an unknown slot is ignored.
void CommandAutoSpellCast(CUnit &unit, int spellid, int on);
void CommandTransformInto(CUnit &unit, CUnitType &type);
// A paid order (train, upgrade-to, research) dropped before it completed:
// its costs come back in full, and a research under way loses its
// progress. Other orders cost nothing: false for them.
bool RefundDroppedOrder(CUnit &unit, const COrder &order, bool underWay);

// Diplomacy of player towards opponent: 0 allied, 1 neutral, 2 enemy,
// 3 crazy (enemy and ally). Player numbers out of range are ignored.
void CommandDiplomacy(int player, int state, int opponent);
void CommandSharedVision(int player, bool on, int opponent);
void CommandQuit(int player);

// Registers the scenario-side order functions FollowUnit and GetSyncHash.
void RegisterOrderScript();

