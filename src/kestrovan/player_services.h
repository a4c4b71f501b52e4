// What the players use of modules that are built after them: computer
// players, network set-up, the main loop, the unit pool, unit types, the
// resource tables and the message line. Where the owner's header exists it
// is used; otherwise the owner's declarations stand here, and the stand-ins
// in player_services.cpp give way to the owner's definitions.
#pragma once

#include <string>

#include "ai/ai.h"
#include "kestrovan/limits.h"

class CPlayer;
class CUnitType;

void AiInit(CPlayer *player);
void AiEachCycle(CPlayer *player);
void AiEachSecond(CPlayer *player);

#if __has_include("network/network.h")
#include "network/network.h"
#else
extern int NetworkPlayerCount;      // hosts of a network game, 0 outside one
extern int NetworkLocalPlayerIndex; // the local host's player slot
#endif

#if __has_include("kestrovan/mainloop.h")
#include "kestrovan/mainloop.h"
#else
extern unsigned long GameCycle;
#endif

#if __has_include("kestrovan/script_core.h")
#include "kestrovan/script_core.h"
#define KESTROVAN_HAVE_RESOURCE_TABLES 1
#else
extern int DefaultIncomes[MaxCosts];
extern std::string DefaultResourceNames[MaxCosts];
extern std::string DefaultActions[MaxCosts];
#endif

extern int NumUnits; // live units in the game
CUnitType *UnitTypeByIdent(const std::string &ident);

void SetMessageEvent(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
// CMinimap::AddEvent of UI.Minimap: an attack marker at tile (x, y).
void AddMinimapEvent(int x, int y);
