// Keeps C++ exceptions out of the script library: the library is C and
// unwinds with longjmp, so an exception must not pass through its frames.
#pragma once

struct lua_State;

// Wraps every C function of the table at `index` (and of its ".get" and
// ".set" tables and array proxies) so that a widget-toolkit or standard
// exception thrown inside becomes a script error with its message.
void GuardTableFunctions(lua_State *l, int index);
// Guards everything the bound interface registered: its global functions and
// variables and every class table. `before` is a table of the global names
// that existed before the interface was opened; those stay as they are.
void GuardBoundInterface(lua_State *l, int before);
