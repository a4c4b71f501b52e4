// What the players use of other modules: computer players, network set-up,
// the main loop, the unit pool, unit types, the resource tables and the
// message line. The message-line and minimap services have weak stand-ins
// in player_services.cpp that give way to the user interface's definitions.
#pragma once

#include "ai/ai.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script_core.h"
#include "network/network.h"
#include "unit/unit.h"
#include "unit/unittype.h"

void SetMessageEvent(int x, int y, const char *format, ...) __attribute__((format(printf, 3, 4)));
// CMinimap::AddEvent of UI.Minimap: an attack marker at tile (x, y).
void AddMinimapEvent(int x, int y);
