// What the players use of other modules: computer players, network set-up,
// the main loop, the unit pool, unit types and the resource tables.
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
