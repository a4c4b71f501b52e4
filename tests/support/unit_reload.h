// Reading a units section back as a loaded game does.
#pragma once

#include <string>

struct lua_State;

// Empties the unit pool, the players' counts and the map's unit marks,
// runs the section text, checks the links between the loaded units and
// places them again as a loaded game places them (every field seen by
// every player). The script or link error, empty when all went well.
std::string ReloadUnitsSection(lua_State *l, const std::string &text);
