// The command log: every command that runs is written, as it runs, to a
// script under ./home/<game>/logs/ that replays the game when it is run
// again. The same text is the replay file and the command-log section of
// saved games.
#pragma once

#include <cstdint>
#include <string>

class CFileStream;
class CUnit;

// One logged command.
struct CLogEntry {
	uint32_t GameCycle = 0;    // the cycle in which it ran
	int UnitNumber = -1;       // the acting unit's slot, -1 none
	std::string UnitIdent;     // its type's identifier, empty none
	std::string Action;        // "stop", "move", ..., "input", "quit"
	int Flush = 0;
	int PosX = -1, PosY = -1;  // -1 none
	int DestUnitNumber = -1;   // -1 none
	std::string Value;         // type, upgrade, state name, "0"/"1", typed text
	int Num = -1;              // spell slot, queue slot, 0; -1 none
	uint32_t SyncRandSeed = 0; // the synchronised seed when it was made
	CLogEntry *Next = nullptr; // owned by the header
};

struct CReplayPlayer {
	std::string Name;
	int Race = 0, Team = 0, Type = 0;
};

// The head of a log: the game it was made in, and its entries.
struct CReplayHeader {
	std::string Comment1, Comment2, Comment3, Date, Map, MapPath;
	uint32_t MapId = 0;
	int Type = 0;        // 1 single-player, 2 network game
	int Race = 0;
	int LocalPlayer = 0; // index of the local player
	CReplayPlayer Players[16];
	int Resource = 0, NumUnits = 0, Difficulty = 0;
	bool NoFow = false;
	int RevealMap = 0, MapRichness = 0, GameType = 0, Opponents = 0;
	int Engine[3] = {}, Network[3] = {};
	CLogEntry *Commands = nullptr; // first entry, in the order they were made
	CLogEntry *Last = nullptr;     // the last, where the next one goes
};

// The log being written or played, or null. Owned here.
extern CReplayHeader *CurrentReplay;
// While set nothing is logged: -l, replays, the editor.
extern bool CommandLogOff;
// Set by -l: a loaded saved game does not switch the log back on.
extern bool CommandLogOffByOption;
// Set when replay playback switched the log off.
extern bool ReplayTurnedLogOff;

// Appends one entry (and writes its line when the log file is open); any
// text may be null. The first command of a game opens the file and writes
// the header, and the whole log so far when a loaded game brought one. A
// file that cannot be opened is tried again at the next command; the entry
// stays in memory meanwhile. Nothing without a local player.
void LogCommand(const char *action, const CUnit *unit, int flush, int x, int y, const CUnit *dest,
                const char *value, int num);
// One Log line; every text as an escaped string literal.
void WriteLogEntry(const CLogEntry &entry, CFileStream &file);
// The ReplayLog header of CurrentReplay and the Log lines of its entries.
void WriteReplayLog(CFileStream &file);
// A new header filled from the running game, with no entries.
CReplayHeader *NewReplayHeader();
// Frees the header and its entries.
void DeleteReplayLog(CReplayHeader *header);
// Appends an entry at the end of the header's list; the header owns it.
void AppendLogEntry(CReplayHeader &header, CLogEntry *entry);

// The module hooks.
// Registers ReplayLog and Log.
void RegisterCommandsScript();
// The saved game's section: the whole log; nothing before any command.
void SaveCommandLog(CFileStream &file);
// Closes the log file and frees the in-memory log.
void CloseCommandLog();
// Frees the replay log and resets the replay state.
void CleanReplayLog();

// The script functions ReplayLog and Log.
struct lua_State;
int VsfReplayLog(lua_State *l);
int VsfLog(lua_State *l);

// Replay playback (replay.cpp).
// 0 no replay, 1 a single-player log plays, 2 a network game's log plays.
extern int ReplayKind;
// Set while a replay is watched: the local person only watches.
extern bool GameObserve;
// Runs the replay file and arms playback for the next game: 0 when the
// file ran and its header passed every check, which then set the game
// settings. Otherwise -1, a message on standard error, nothing armed and
// GameSettings as it was.
int LoadReplayLog(const std::string &file);
// The header of CurrentReplay into the game settings, the local player,
// the map path, the fog and reveal switches.
void ApplyReplaySettings();
// Runs the logged commands of the current cycle.
void ReplayStep();
// Playback's position to none.
void ResetReplayPosition();
// True while a replay plays.
bool IsReplayGame();
