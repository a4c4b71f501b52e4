// Computer players.
#pragma once

class CPlayer;
class CUnit;
class CUnitType;
class CUpgrade;

// The -s command-line value, handed to the AI scripts by AiGetSleepCycles.
extern int AiSleepSetting;

// Registers the script functions of computer players.
void AiScriptRegister();
// Resets the unit-type equivalence table; at start-up and per game.
void InitAiModule();
// Creates the player's computer-player state.
void AiInit(CPlayer *player);
void AiEachCycle(CPlayer *player);
void AiEachSecond(CPlayer *player);
// Frees every player's computer-player state (between games).
void FreePlayersAi();
// Frees all computer-player state and the AI type definitions.
void CleanAi();
class CFileStream;
// Writes the computer players' section of a saved game.
void SaveAi(CFileStream &file);

// Hooks of the unit actions for units of computer players.
void AiCanNotMove(CUnit *unit);
void AiCanNotBuild(CUnit *unit, const CUnitType *type);
void AiCanNotReach(CUnit *unit, const CUnitType *type);
void AiWorkComplete(CUnit *builder, CUnit *building);
void AiTrainingComplete(CUnit *building, CUnit *unit);
void AiNeedMoreSupply(const CUnit *building, const CUnitType *type);
void AiResearchComplete(CUnit *building, const CUpgrade *upgrade);
void AiUpgradeToComplete(CUnit *unit, const CUnitType *type);
void AiUnitKilled(CUnit *unit);
void AiHelpMe(const CUnit *attacker, CUnit *defender);
