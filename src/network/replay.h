// Replay playback's pieces that the log readers and tests share.
#pragma once

#include <string>

struct CLogEntry;
struct Command;

// True while LoadReplayLog runs a replay file: its header is checked and
// applied when the whole file has run.
bool ReplayFileRunning();
// Runs the replay file and checks its header: true with CurrentReplay
// built; otherwise false with the reason, and nothing left of the file.
// The game settings are not touched.
bool ReadReplayFile(const std::string &file, std::string *error);
// Empty when the header can start a game: a game type of 1 or 2, a local
// player below 16, players' types, races and teams in range, a map path.
std::string CheckReplayHeader(const struct CReplayHeader &header);
// An entry decoded into the command it repeats: units by slot (live, of
// the entry's UnitIdent), types and upgrades by identifier, spells by slot.
// Empty when it passed every check CheckCommand makes; otherwise why not.
// "input" and "quit" are no commands of the table: false for them.
std::string DecodeLogEntry(const CLogEntry &entry, Command *command);
// Runs one entry through its send function, "input" through the
// "HandleCheats" hook and "quit" through CommandQuit. A bad entry is
// skipped with one message on standard error.
void RunLogEntry(const CLogEntry &entry);
