// The editor's unused keys go to the scripts' command-key hook.
#include "editor/editor_command_key.h"

#include <cstdio>

#include <SDL.h>

#include "kestrovan/script.h"
#include "ui/input.h"

// Looks up the hook anew for each key and takes the Lua truth of its result as the answer. A
// missing hook or a script error counts as an unused key, and each path pops what remains, leaving
// the Lua stack level.
bool EditorCommandKey(unsigned key, unsigned)
{
	if (!Lua) {
		return false;
	}
	lua_getglobal(Lua, "HandleCommandKey");
	if (!lua_isfunction(Lua, -1)) {
		lua_pop(Lua, 1);
		return false;
	}
	lua_pushstring(Lua, SDL_GetKeyName(static_cast<SDLKey>(key)));
	lua_pushboolean(Lua, (KeyModifiers & ModifierControl) != 0);
	lua_pushboolean(Lua, (KeyModifiers & ModifierAlt) != 0);
	lua_pushboolean(Lua, (KeyModifiers & ModifierShift) != 0);
	if (lua_pcall(Lua, 4, 1, 0) != 0) {
		fprintf(stderr, "HandleCommandKey: %s\n", lua_tostring(Lua, -1));
		lua_pop(Lua, 1);
		return false;
	}
	const bool used = lua_toboolean(Lua, -1) != 0;
	lua_pop(Lua, 1);
	return used;
}
