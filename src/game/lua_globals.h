// The dump of script values that saved games and the preferences file use.
#pragma once

struct lua_State;

// Root mode dumps the global table; otherwise the table on top of the stack,
// which is popped. Returns a new text the caller frees with delete[]: empty
// when nothing was dumped; in nested mode null when some entry of the table
// cannot be written (a function, userdata, a thread, a key that is no name).
char *SaveLuaGlobals(lua_State *l, bool root);
