// Stand-ins for services of modules built after the players. The functions
// and plain numbers are weak, so the owning module's definitions take their
// place at link time; the two text tables are not (a weak object with a
// constructor would be built twice) and go when the core's resource tables
// land.
#include "kestrovan/player_services.h"

#define STAND_IN __attribute__((weak))

STAND_IN void AiInit(CPlayer *)
{
}

STAND_IN void AiEachCycle(CPlayer *)
{
}

STAND_IN void AiEachSecond(CPlayer *)
{
}

STAND_IN int NetworkPlayerCount = 0;
STAND_IN int NetworkLocalPlayerIndex = 0;
STAND_IN unsigned long GameCycle = 0;
STAND_IN int NumUnits = 0;
STAND_IN int DefaultIncomes[MaxCosts] = {};

std::string DefaultResourceNames[MaxCosts];
std::string DefaultActions[MaxCosts];

STAND_IN void SetMessageEvent(int, int, const char *, ...)
{
}

STAND_IN CUnitType *UnitTypeByIdent(const std::string &)
{
	return nullptr;
}
