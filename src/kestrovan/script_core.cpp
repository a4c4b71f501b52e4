// The engine core's script functions.
#include "kestrovan/script.h"

void RegisterCoreScriptFunctions(lua_State *)
{
}

void RegisterLateCoreScriptFunctions(lua_State *)
{
}
