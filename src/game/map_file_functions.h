// The least forms of the script functions the map files call.
#pragma once

struct lua_State;

// Registers each of them that no module has registered; run after the
// modules that own them.
void RegisterMapFileFunctions(lua_State *l);
