// Stand-ins for services of modules built after the players. The functions
// and plain numbers are weak, so the owning module's definitions take their
// place at link time. The text tables cannot be weak (an object with a
// constructor would be built twice), so they are defined only while the
// core's resource tables are missing.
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
#if !__has_include("kestrovan/mainloop.h")
STAND_IN unsigned long GameCycle = 0;
#endif
STAND_IN int NumUnits = 0;

#ifndef KESTROVAN_HAVE_RESOURCE_TABLES
STAND_IN int DefaultIncomes[MaxCosts] = {};
std::string DefaultResourceNames[MaxCosts];
std::string DefaultActions[MaxCosts];
#endif

STAND_IN CUnitType *UnitTypeByIdent(const std::string &)
{
	return nullptr;
}

STAND_IN void SetMessageEvent(int, int, const char *, ...)
{
}

STAND_IN void AddMinimapEvent(int, int)
{
}
