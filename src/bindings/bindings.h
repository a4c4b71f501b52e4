// The generated script interface to the engine's classes and functions.
#pragma once

struct lua_State;

// Opens the bound interface in the script state.
void OpenScriptApiBindings(lua_State *l);
