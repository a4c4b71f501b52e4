// Decorations.
#pragma once

struct lua_State;

// DefineDecorations: one decoration per table argument.
int VsfDefineDecorations(lua_State *l);

// Registers the script functions of decorations.
void DecorationScriptRegister();
