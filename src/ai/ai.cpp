// Computer players. No AI type can be defined yet, so no player has a
// computer player and every step and hook has nothing to do.
#include "ai/ai.h"

#include "kestrovan/script.h"

int AiSleepCycles = 0;

void AiScriptRegister()
{
}

void InitAiModule()
{
}

void AiInit(CPlayer *)
{
}

void AiEachCycle(CPlayer *)
{
}

void AiEachSecond(CPlayer *)
{
}

void FreePlayersAi()
{
}

void CleanAi()
{
}

// No player has a computer player yet, so the section is empty.
void SaveAi(CFileStream &)
{
}

void AiCanNotMove(CUnit *)
{
}

void AiCanNotBuild(CUnit *, const CUnitType *)
{
}

void AiCanNotReach(CUnit *, const CUnitType *)
{
}

void AiWorkComplete(CUnit *, CUnit *)
{
}

void AiTrainingComplete(CUnit *, CUnit *)
{
}

void AiNeedMoreSupply(const CUnit *, const CUnitType *)
{
}

void AiResearchComplete(CUnit *, const CUpgrade *)
{
}

void AiUpgradeToComplete(CUnit *, const CUnitType *)
{
}

void AiUnitKilled(CUnit *)
{
}

void AiHelpMe(const CUnit *, CUnit *)
{
}
