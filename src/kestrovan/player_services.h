// What the players use of other modules: computer players, network set-up,
// the main loop, the unit pool, unit types, the resource tables and the
// message line.
#pragma once

#include <string>

#include "ai/ai.h"
#include "kestrovan/limits.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script_core.h"
#include "network/network.h"

class CUnitType;

extern int NumUnits; // live units in the game
CUnitType *UnitTypeByIdent(const std::string &ident);

// Stand-ins until the user interface's message line and minimap arrive (see
// player_services.cpp).
void SetMessageEvent(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
// CMinimap::AddEvent of UI.Minimap: an attack marker at tile (x, y).
void AddMinimapEvent(int x, int y);
