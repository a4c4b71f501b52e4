// The menus' starters: a game from a map, a replay, a saved game; the
// per-game clean-up is in game.cpp.
#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include <memory>

#include <guichan.hpp>
#include <vector>

#include "game/game.h"
#include "game/savegame.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "network/commands.h"
#include "network/network.h"
#include "ui/game_screen.h"
#include "ui/interface.h"
#include "video/font.h"
#include "video/video.h"

std::string ExpandPath(const std::string &name)
{
	if (!name.empty() && name[0] == '~') {
		const std::string rest = name.substr(1);
		if (getenv("HOME") && !GameName.empty()) {
			return std::string("./home") + "/" + GameName + "/" + rest;
		}
		return GameName + "/" + rest;
	}
	return KestrovanLibPath + "/" + name;
}

// A game started from inside a running one (a trigger, a menu of the game)
// would nest its loop in the running game's and end that game when it
// returns: the call is refused with a script error. While a game runs every
// script call comes from the game's protected script calls.
static void RefuseWhilePlaying(const char *what)
{
	if (GameRunning && Lua) {
		luaL_error(Lua, "%s: not while a game runs", what);
	}
}

void StartMap(const char *filename, bool clean)
{
	if (!filename) {
		fprintf(stderr, "StartMap: no map file given\n");
		return;
	}
	if (RefusedWhileLoading("StartMap")) {
		return;
	}
	RefuseWhilePlaying("StartMap");
	// Menus opened during the game go into a transparent full-screen
	// container of their own; the menus' top widget comes back afterwards.
	gcn::Widget *menuTop = Gui ? Gui->getTop() : nullptr;
	std::unique_ptr<gcn::Container> gameTop;
	if (Gui) {
		gameTop.reset(new gcn::Container());
		gameTop->setDimension(gcn::Rectangle(0, 0, Video.Width, Video.Height));
		gameTop->setOpaque(false);
		Gui->setTop(gameTop.get());
	}
	MenusActive = 0;
	ResetNetworkSetupState();
	if (clean) {
		CleanPlayers();
	}
	std::string normal;
	std::string reverse;
	GetDefaultTextColors(&normal, &reverse);

	// CreateGame may change the path it is given (a replay passes
	// CurrentMapPath itself), so it gets a copy.
	const std::string map = filename;
	CreateGame(map.c_str(), &Map);

	SetStatusLine("Kestrovan V" KESTROVAN_VERSION_TEXT ", a real-time strategy engine.");
	// A translation is shown as text, never used as a format.
	SetMessage("%s", Translate("Do it! Do it now!"));
	GameMainLoop();

	Video.ClearScreen();
	InvalidateScreen();
	EndGameCleanup();

	MenusActive = 1;
	SetDefaultTextColors(normal, reverse);
	if (Gui) {
		Gui->setTop(menuTop);
	}
}

void StartReplay(const char *filename, bool reveal)
{
	if (!filename) {
		fprintf(stderr, "StartReplay: no replay file given\n");
		return;
	}
	if (RefusedWhileLoading("StartReplay")) {
		return;
	}
	RefuseWhilePlaying("StartReplay");
	CleanPlayers();
	// A log that cannot be read, or that names no map, leaves the menus
	// where they are: no other map is started in its place.
	CurrentMapPath.clear();
	if (LoadReplayLog(ExpandPath(filename)) != 0 || CurrentMapPath.empty()) {
		fprintf(stderr, "StartReplay: can't play the replay '%s'\n", filename);
		return;
	}
	ReplayRevealMap = reveal;
	StartMap(CurrentMapPath.c_str(), false);
}

void StartSavedGame(const char *filename)
{
	if (!filename) {
		fprintf(stderr, "StartSavedGame: no saved game given\n");
		return;
	}
	if (RefusedWhileLoading("StartSavedGame")) {
		return;
	}
	RefuseWhilePlaying("StartSavedGame");
	std::string normal;
	std::string reverse;
	GetDefaultTextColors(&normal, &reverse);
	SaveGameLoading = 1;
	CleanPlayers();
	const std::string path = ExpandPath(filename);
	// A saved game that did not load leaves nothing behind: back to the
	// menus, no half-built game.
	const bool logDisabled = CommandLogOff;
	if (LoadGame(path) == 0) {
		StartMap(path.c_str(), false);
	}
	// The loaded game wrote no command log; the next new game does again.
	CommandLogOff = logDisabled;
	SetDefaultTextColors(normal, reverse);
}

int SaveReplay(const std::string &name)
{
	if (name.find_first_of("\\/") != std::string::npos) {
		fprintf(stderr, "\\ or / not allowed in SaveReplay filename\n");
		return -1;
	}
	if (RefusedWhileLoading("SaveReplay")) {
		return -1;
	}
	if (!ThisPlayer) {
		fprintf(stderr, "No game played yet: no command log to save\n");
		return -1;
	}
	const std::string dir = std::string("./home") + "/" + GameName + "/logs/";
	const std::string source =
		dir + "log_of_kestrovan_" + std::to_string(ThisPlayer->Index) + ".log";
	const std::string destination = dir + name;

	struct stat info;
	if (stat(source.c_str(), &info) != 0) {
		fprintf(stderr, "stat failed\n");
		return -1;
	}
	std::vector<char> buffer;
	try {
		buffer.resize(info.st_size);
	} catch (const std::bad_alloc &) {
		fprintf(stderr, "Out of memory\n");
		return -1;
	}
	FILE *in = fopen(source.c_str(), "rb");
	if (!in) {
		fprintf(stderr, "fopen failed\n");
		return -1;
	}
	const size_t got = fread(buffer.data(), 1, buffer.size(), in);
	fclose(in);
	if (got != buffer.size()) {
		fprintf(stderr, "fopen failed\n");
		return -1;
	}
	FILE *out = fopen(destination.c_str(), "wb");
	bool ok = out != nullptr;
	if (out) {
		ok = fwrite(buffer.data(), 1, buffer.size(), out) == buffer.size();
		ok = (fclose(out) == 0) && ok;
	}
	if (!ok) {
		fprintf(stderr, "Can't save to `%s'\n", destination.c_str());
		return -1;
	}
	return 0;
}
