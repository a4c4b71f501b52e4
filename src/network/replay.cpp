// Replay playback: the replay file, its header applied to the game
// settings, and the step that runs the logged commands cycle by cycle.
#include <cstdio>
#include <memory>

#include "game/game.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/translate.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "network/commands.h"
#include "network/netgame.h"
#include "network/network.h"
#include "network/replay.h"
#include "ui/game_screen.h"

int ReplayKind = 0;
bool GameObserve = false;

namespace {

CLogEntry *ReplayNextEntry = nullptr;
int64_t ReplayNextCycle = -1; // the next entry's cycle, -1 none
bool ReplayFirstStep = false;
bool ReplayEndShown = false;
bool FileRunning = false;

// A replay file runs through its ReplayLog and Log calls; these bound
// what else it may cost: thousands of script instructions left.
long InstructionBudget = 0;

void BudgetHook(lua_State *l, lua_Debug *)
{
	if (--InstructionBudget < 0) {
		luaL_error(l, "the replay file runs too long");
	}
}

// The script library's allocator, with a bound on what the file may add.
struct MemoryBudget {
	lua_Alloc alloc;
	void *ud;
	long long added;
	long long limit;
};

void *BoundedAlloc(void *ud, void *ptr, size_t osize, size_t nsize)
{
	MemoryBudget &b = *static_cast<MemoryBudget *>(ud);
	const long long growth = static_cast<long long>(nsize) - (ptr ? static_cast<long long>(osize) : 0);
	// Shrinking never fails; growing past the bound is refused, which the
	// script library reports as "not enough memory".
	if (growth > 0 && b.added + growth > b.limit) {
		return nullptr;
	}
	void *result = b.alloc(b.ud, ptr, osize, nsize);
	if (result || nsize == 0) {
		b.added += growth;
	}
	return result;
}

// Runs the file's text with only ReplayLog and Log in reach: no other
// global, no string methods, no precompiled chunks, bounded time. False
// with the reason when it cannot be read or stops with an error.
bool RunReplayFile(const std::string &file, std::string *error)
{
	char *text;
	int size;
	ReadWholeFile(file, &text, &size);
	if (!text) {
		*error = "can't read the file";
		return false;
	}
	std::unique_ptr<char[]> hold(text);
	if (size > 0 && text[0] == LUA_SIGNATURE[0]) {
		*error = "a precompiled script is no replay";
		return false;
	}
	const int top = lua_gettop(Lua);
	int status = luaL_loadbuffer(Lua, text, size, file.c_str());
	if (status == 0) {
		lua_newtable(Lua);
		lua_pushcfunction(Lua, VsfReplayLog);
		lua_setfield(Lua, -2, "ReplayLog");
		lua_pushcfunction(Lua, VsfLog);
		lua_setfield(Lua, -2, "Log");
		lua_setfenv(Lua, -2);

		// Strings share one metatable; its methods go while the file runs.
		lua_pushliteral(Lua, "");
		const bool stringMeta = lua_getmetatable(Lua, -1) != 0;
		if (stringMeta) {
			lua_getfield(Lua, -1, "__index");
			lua_pushnil(Lua);
			lua_setfield(Lua, -3, "__index");
		}
		const int saved = lua_gettop(Lua);
		lua_Hook hook = lua_gethook(Lua);
		const int mask = lua_gethookmask(Lua);
		const int count = lua_gethookcount(Lua);
		InstructionBudget = 1000 + size / 100;
		lua_sethook(Lua, BudgetHook, LUA_MASKCOUNT, 1000);
		MemoryBudget memory;
		memory.alloc = lua_getallocf(Lua, &memory.ud);
		memory.added = 0;
		memory.limit = (32ll << 20) + 16ll * size;
		lua_setallocf(Lua, BoundedAlloc, &memory);
		FileRunning = true;
		lua_pushvalue(Lua, top + 1);
		status = lua_pcall(Lua, 0, 0, 0);
		FileRunning = false;
		lua_setallocf(Lua, memory.alloc, memory.ud);
		lua_sethook(Lua, hook, mask, count);
		if (status != 0) {
			const char *msg = lua_tostring(Lua, -1);
			*error = msg ? msg : "(error with no message)";
		}
		lua_settop(Lua, saved);
		if (stringMeta) {
			lua_setfield(Lua, -2, "__index");
		}
	} else {
		const char *msg = lua_tostring(Lua, -1);
		*error = msg ? msg : "(error with no message)";
	}
	lua_settop(Lua, top);
	return status == 0;
}

bool InRange(int value, int low, int high)
{
	return value >= low && value <= high;
}

} // namespace

bool ReplayFileRunning()
{
	return FileRunning;
}

std::string CheckReplayHeader(const CReplayHeader &h)
{
	if (h.Type != 1 && h.Type != 2) {
		return "Type " + std::to_string(h.Type) + " is no game type";
	}
	if (!InRange(h.LocalPlayer, 0, PlayerMax - 1)) {
		return "LocalPlayer " + std::to_string(h.LocalPlayer) + " is no player";
	}
	for (int i = 0; i < PlayerMax; ++i) {
		const CReplayPlayer &p = h.Players[i];
		if (p.Type != -1 && !InRange(p.Type, PlayerNeutral, PlayerRescueActive)) {
			return "player " + std::to_string(i) + " has no player type";
		}
		if (!InRange(p.Race, -1, MaxRaces - 1) || !InRange(p.Team, -1, PlayerMax - 1)) {
			return "player " + std::to_string(i) + " has a race or team out of range";
		}
	}
	if (h.MapPath.empty()) {
		return "it names no map";
	}
	return "";
}

void ApplyReplaySettings()
{
	const CReplayHeader &h = *CurrentReplay;
	if (h.Type == 2) {
		ExitNetwork1();
		GameSettings.NetGameType = 2;
		ReplayKind = 2;
		NetLocalPlayerNumber = h.LocalPlayer;
		NetworkPlayerCount = 2;
	} else {
		GameSettings.NetGameType = 1;
		ReplayKind = 1;
	}
	for (int i = 0; i < PlayerMax; ++i) {
		GameSettings.Presets[i].Race = h.Players[i].Race;
		GameSettings.Presets[i].Team = h.Players[i].Team;
		GameSettings.Presets[i].Type = h.Players[i].Type;
	}
	if (h.MapPath.size() >= 1024) {
		fprintf(stderr, "Replay map path is too long\n");
		fflush(stderr);
		Exit(1);
	}
	CurrentMapPath = h.MapPath;
	GameSettings.Resources = h.Resource;
	GameSettings.NumUnits = h.NumUnits;
	GameSettings.NoFogOfWar = h.NoFow;
	GameSettings.Difficulty = h.Difficulty;
	GameSettings.MapRichness = h.MapRichness;
	GameSettings.GameType = h.GameType;
	GameSettings.RevealMap = h.RevealMap;
	GameSettings.Opponents = h.Opponents;
	Map.NoFogOfWar = h.NoFow;
	RevealMapOnStart = h.RevealMap != 0;
}

bool ReadReplayFile(const std::string &file, std::string *error)
{
	CleanReplayLog();
	if (RunReplayFile(file, error) && !CurrentReplay) {
		*error = "it holds no ReplayLog header";
	}
	if (error->empty()) {
		*error = CheckReplayHeader(*CurrentReplay);
	}
	if (!error->empty()) {
		CleanReplayLog();
		return false;
	}
	return true;
}

int LoadReplayLog(const std::string &file)
{
	std::string error;
	if (!ReadReplayFile(file, &error)) {
		fprintf(stderr, "Can't play the replay '%s': %s\n", file.c_str(), error.c_str());
		fflush(stderr);
		return -1;
	}
	ReplayKind = 1;
	ApplyReplaySettings();
	if (!CommandLogOff) {
		CommandLogOff = true;
		ReplayTurnedLogOff = true;
	}
	ReplayNextCycle = -1;
	GameObserve = true;
	ReplayFirstStep = true;
	ReplayEndShown = false;
	return 0;
}

void ResetReplayPosition()
{
	ReplayNextEntry = nullptr;
	ReplayNextCycle = -1;
}

void CleanReplayLog()
{
	DeleteReplayLog(CurrentReplay);
	CurrentReplay = nullptr;
	ReplayKind = 0;
	ResetReplayPosition();
	ReplayFirstStep = false;
	GameObserve = false;
	NetworkPlayerCount = 0;
	if (ReplayTurnedLogOff) {
		ReplayTurnedLogOff = false;
		CommandLogOff = false;
	}
}

bool IsReplayGame()
{
	return ReplayKind != 0;
}

void ReplayStep()
{
	if (!CurrentReplay) {
		return;
	}
	if (ReplayFirstStep) {
		for (int i = 0; i < PlayerMax; ++i) {
			if (!CurrentReplay->Players[i].Name.empty()) {
				Players[i].SetName(CurrentReplay->Players[i].Name);
			}
		}
		ReplayNextEntry = CurrentReplay->Commands;
		ReplayNextCycle = ReplayNextEntry ? ReplayNextEntry->GameCycle : -1;
		ReplayFirstStep = false;
	}
	while (ReplayNextEntry) {
		CLogEntry &e = *ReplayNextEntry;
		if (e.GameCycle < GameCycle) {
			// Out of order in a hand-made file: its cycle has passed.
			fprintf(stderr, "Replay: entry of cycle %u skipped in cycle %u: its cycle has passed\n",
			        e.GameCycle, GameCycle);
		} else if (e.GameCycle != GameCycle) {
			ReplayNextCycle = e.GameCycle;
			return;
		} else if (e.SyncRandSeed != SyncRandSeed) {
			if (ThisPlayer) {
				ThisPlayer->ShowNotice(0, -1, -1, "%s", Translate("Replay got out of sync !"));
			}
			ReplayNextEntry = nullptr;
			ReplayNextCycle = -1;
			break;
		} else {
			RunLogEntry(e);
		}
		// The entry may have ended the game and its log; stop then.
		if (!CurrentReplay) {
			return;
		}
		ReplayNextEntry = e.Next;
		ReplayNextCycle = ReplayNextEntry ? ReplayNextEntry->GameCycle : -1;
	}
	// The person plays on from here; the message is shown once.
	if (!ReplayEndShown) {
		SetMessage("%s", Translate("End of replay"));
		ReplayEndShown = true;
	}
	GameObserve = false;
}

void SinglePlayerReplayStep()
{
	if (ReplayKind == 1) {
		ReplayStep();
	}
}

void MultiPlayerReplayStep()
{
	if (ReplayKind == 2) {
		ReplayStep();
	}
}
