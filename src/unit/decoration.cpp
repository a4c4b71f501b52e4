// Script functions of decorations.
#include "unit/decoration.h"

#include "kestrovan/script.h"

int VsfDefineDecorations(lua_State *l)
{
	// Decorations are not drawn yet; the definitions are only checked.
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		if (!lua_istable(l, i)) {
			LuaError(l, "incorrect argument");
		}
	}
	return 0;
}

void DecorationScriptRegister()
{
}
