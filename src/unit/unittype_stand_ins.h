// What the unit types need of modules that are not merged yet; each entry
// goes once its owner lands.
#pragma once

#include <string>

#include "kestrovan/limits.h"

// The core's resource tables: index = resource, "" = not defined.
extern std::string DefaultResourceNames[MaxCosts];
extern int DefaultIncomes[MaxCosts];
// The text as a script string literal, quotes included, escaped.
std::string ScriptStringLiteral(const std::string &text);
// The map's tile size in pixels.
extern int TilePixelWidth;
extern int TilePixelHeight;
// Whether saved games hold the statistics of that player slot.
bool PlayerSlotSaved(int player);
