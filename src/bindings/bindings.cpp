// Opens the generated bindings.
#include "bindings/bindings.h"

extern "C" {
#include <lua.h>
}

int tolua_kestrovan_open(lua_State *l);

void OpenScriptApiBindings(lua_State *l)
{
	tolua_kestrovan_open(l);
}
