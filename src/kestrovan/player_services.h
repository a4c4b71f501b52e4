// What the players use of modules that are built after them: computer
// players, network set-up, the main loop, the unit pool, the resource tables
// and the message line. The declarations are the owners'; the stand-ins in
// player_services.cpp give way to the owners' definitions.
#pragma once

#include <string>

#include "kestrovan/limits.h"

class CPlayer;

void AiInit(CPlayer *player);
void AiEachCycle(CPlayer *player);
void AiEachSecond(CPlayer *player);

extern int NetworkPlayerCount;      // hosts of a network game, 0 outside one
extern int NetworkLocalPlayerIndex; // the local host's player slot

extern unsigned long GameCycle;

extern int NumUnits; // live units in the game

extern int DefaultIncomes[MaxCosts];
extern std::string DefaultResourceNames[MaxCosts];
extern std::string DefaultActions[MaxCosts];

void SetMessageEvent(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));

class CUnitType;
CUnitType *UnitTypeByIdent(const std::string &ident);
