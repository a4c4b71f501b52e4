// The readers DefineSpell and the spell actions share; each raises the
// standard script error "incorrect argument" or a type error on a value of
// the wrong kind.
#pragma once

struct lua_State;

// Every number of a spell definition but its range lies within
// -SpellNumberBound .. SpellNumberBound: far beyond the pixels of any map,
// the mana or hit points a spell moves and the cycles of a long game (2^20
// cycles are nine hours), and small enough that a sum of a few of them
// stays an int and the missiles a spell makes stay within what saved games
// hold. Products are taken in 64 bits.
constexpr int SpellNumberBound = 1 << 20;

// The number at the top of the stack, the value of key: a number (the
// standard type error otherwise) within low .. high, else the script error
// "%s out of range: %s" (NaN lies within no bounds).
int SpellNumberIn(lua_State *l, const char *key, int low, int high);
// The same within the bound.
int SpellNumber(lua_State *l, const char *key);

// The value at index must be a table.
void CheckSpellTable(lua_State *l, int index);
// Entry i of the table at the top of the stack, which must be a string (a
// missing entry raises the error too).
const char *SpellEntryString(lua_State *l, int i);
