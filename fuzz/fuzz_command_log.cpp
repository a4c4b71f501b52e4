// Command logs from strangers: the input is a replay file. It is run as
// StartReplay runs one; a file that loads is played for a few dozen cycles
// on the orders scenario's map (whatever map its header names), so that
// its entries reach the send functions and the command functions; then the
// game is cleaned up. A file that does not load must leave no replay armed.
// Unless the file begins with "--", the seed of each cycle's entries is set
// to the game's before the cycle, so that the entries run instead of
// stopping the replay out of sync.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "game/game.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "network/commands.h"
#include "network/replay.h"

namespace {

constexpr int CyclesPlayed = 60;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	FuzzStartGameHost();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	const std::string path = WriteFuzzFile("replay.log", data, size);
	ScriptRunString(FuzzDemoDefinitions);
	CleanPlayers();
	// A header whose map path does not fit ends the program by design;
	// such a file is read, checked and passed over.
	std::string error;
	const bool fits = ReadReplayFile(path, &error) && CurrentReplay->MapPath.size() < 1024;
	CleanReplayLog();
	if (fits && LoadReplayLog(path) == 0) {
		CreateGame("scripts/scenario/orders.kvp", &Map);
		const bool inSync = !(size >= 2 && data[0] == '-' && data[1] == '-');
		for (int i = 0; i < CyclesPlayed; ++i) {
			for (CLogEntry *e = CurrentReplay ? CurrentReplay->Commands : nullptr; e && inSync;
			     e = e->Next) {
				if (e->GameCycle == GameCycle) {
					e->SyncRandSeed = SyncRandSeed;
				}
			}
			RunGameCycle();
		}
		EndGameCleanup();
	} else if (IsReplayGame() || CurrentReplay) {
		fprintf(stderr, "fuzz: a refused replay left playback armed\n");
		abort();
	}
	CleanGame();
	SaveGameLoading = 0;
	return 0;
}
