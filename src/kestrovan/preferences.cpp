// The user's preferences file, ./home/<GameName>/preferences.lua: the
// script table "preferences" written back as a script the start script runs.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "game/lua_globals.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"

namespace {

std::string PreferencesPath()
{
	return "./home/" + GameName + "/preferences.lua";
}

} // namespace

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
	mkdir("./home", 0777);
	mkdir(("./home/" + GameName).c_str(), 0777);
	const std::string path = PreferencesPath();

	FILE *fd = fopen(path.c_str(), "w");
	if (fd) {
		fprintf(fd, "preferences = {\n%s}\n", text);
		fclose(fd);
	}
	delete[] text;
}

bool IsPreferencesFile(const char *file)
{
	if (!IsValidGameName(GameName)) {
		return false;
	}
	char *given = realpath(file, nullptr);
	char *own = realpath(PreferencesPath().c_str(), nullptr);
	const bool same = given && own && !strcmp(given, own);
	free(given);
	free(own);
	return same;
}

void RunPreferencesFile(const char *file)
{
	lua_State *l = Lua;
	const int top = lua_gettop(l);
	lua_getglobal(l, "preferences");
	char *text;
	int size;
	ReadWholeFile(file, &text, &size);
	std::string error;
	if (!text) {
		error = "cannot be read";
	} else {
		const std::string previous = CurrentLuaPath;
		CurrentLuaPath = file;
		if (luaL_loadbuffer(l, text, size, file) != 0 || lua_pcall(l, 0, 0, 0) != 0) {
			const char *msg = lua_tostring(l, -1);
			error = msg ? msg : "(error with no message)";
		}
		CurrentLuaPath = previous;
		delete[] text;
	}
	if (!error.empty()) {
		// What the file may have stored before it failed goes too.
		lua_pushvalue(l, top + 1);
		lua_setglobal(l, "preferences");
		const std::string aside = std::string(file) + ".bad";
		const bool moved = rename(file, aside.c_str()) == 0;
		fprintf(stderr, "Preferences file '%s': %s\n", file, error.c_str());
		fprintf(stderr, moved ? "Preferences file '%s' set aside as '%s'; the defaults are used\n"
		                      : "Preferences file '%s' could not be set aside; the defaults are used\n",
		        file, aside.c_str());
		fflush(stderr);
	}
	lua_settop(l, top);
}
