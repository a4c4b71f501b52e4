// The engine with two script words more, for the saved-game state check:
// ListGameState(file) writes the running game's state (game_state.h) into
// the file; LoadAndListGameState(save, file) loads a saved game as
// StartSavedGame does, writes its state before any game cycle runs, and
// cleans it up again (true when it loaded). The program is the engine's
// otherwise: options, start script, menus.
#include <fstream>

#include "game/game.h"
#include "game/savegame.h"
#include "kestrovan/engine_start.h"
#include "kestrovan/player.h"
#include "kestrovan/sanitizer_options.h"
#include "kestrovan/script.h"
#include "state/game_state.h"
#include "video/font.h"

KESTROVAN_SANITIZER_OPTIONS

namespace {

bool WriteState(const char *file)
{
	std::ofstream out(file);
	out << ListGameState();
	return bool(out);
}

int ListGameStateFunction(lua_State *l)
{
	LuaCheckArgs(l, 1);
	if (!WriteState(ScriptToString(l, 1))) {
		LuaError(l, "ListGameState: cannot write the file");
	}
	return 0;
}

int LoadAndListGameState(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const std::string save = ExpandPath(ScriptToString(l, 1));
	const std::string file = ScriptToString(l, 2);
	std::string normal, reverse;
	GetDefaultTextColors(&normal, &reverse);
	SaveGameLoading = 1;
	CleanPlayers();
	const bool loaded = LoadGame(save) == 0;
	if (loaded) {
		WriteState(file.c_str());
		SaveGameLoading = 0;
		EndGameCleanup();
	}
	SetDefaultTextColors(normal, reverse);
	lua_pushboolean(l, loaded);
	return 1;
}

// The two words join the engine's own before its start script runs.
void RegisterStateWords()
{
	lua_register(Lua, "ListGameState", ListGameStateFunction);
	lua_register(Lua, "LoadAndListGameState", LoadAndListGameState);
}

} // namespace

int main(int argc, char **argv)
{
	return RunEngine(argc, argv, RegisterStateWords);
}
