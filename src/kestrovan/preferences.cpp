// The user's preferences file, ./home/<GameName>/preferences.lua: the
// script table "preferences" written back as a script the start script runs.
#include <cstdio>
#include <string>
#include <sys/stat.h>

#include "game/lua_globals.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"

bool IsValidGameName(const std::string &name)
{
	return name != "." && name != ".." && name.find_first_of("/\\") == std::string::npos;
}

void WritePreferencesFile()
{
	lua_getglobal(Lua, "preferences");
	if (!lua_istable(Lua, -1)) {
		lua_pop(Lua, 1);
		return;
	}
	// SetGameName refuses names that would leave ./home; a name set some
	// other way is checked again before anything is created.
	if (!IsValidGameName(GameName)) {
		lua_pop(Lua, 1);
		return;
	}
	// The dump pops the table. When some entry cannot be written as text the
	// file on disk is kept rather than replaced by an empty table.
	char *text = SaveLuaGlobals(Lua, false);
	if (!text) {
		fprintf(stderr, "preferences: an entry cannot be saved (a function, a cycle or a key that is no name); file left unchanged\n");
		return;
	}
	std::string path = "./home";
	mkdir(path.c_str(), 0777);
	path += "/" + GameName;
	mkdir(path.c_str(), 0777);
	path += "/preferences.lua";

	FILE *fd = fopen(path.c_str(), "w");
	if (fd) {
		fprintf(fd, "preferences = {\n%s}\n", text);
		fclose(fd);
	}
	delete[] text;
}
