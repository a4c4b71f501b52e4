// The readers DefineSpell and the spell actions share; each raises the
// standard script error "incorrect argument" or a type error on a value of
// the wrong kind.
#pragma once

struct lua_State;

// The value at index must be a table.
void CheckSpellTable(lua_State *l, int index);
// Entry i of the table at the top of the stack, which must be a string (a
// missing entry raises the error too).
const char *SpellEntryString(lua_State *l, int i);
