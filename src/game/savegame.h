// Saved games: one gzip-compressed script of module sections that rebuilds
// the whole game when it runs, in the user's save directory.
#pragma once

#include <string>

// ./home/<GameName>/save/ with its trailing "/", each folder made when it
// is missing.
std::string SaveDirectory();
// Writes the running game into the save directory as name + ".gz": 0 on
// success; -1, with a message on standard error and no file left behind,
// when the name holds "/" or "\", no game runs, or the file cannot be
// written completely.
int SaveGame(const std::string &name);
// Removes name from the save directory; a name holding "/" or "\" is
// ignored.
void DeleteSaveGame(const std::string &name);
// Runs the saved game in file and sets every module up from it, keeping the
// saved cycle, seed and sync hash: 0 on success. A file that cannot be read,
// or whose script fails, leaves nothing of the game behind and returns -1
// after a message on standard error.
int LoadGame(const std::string &file);
// True while LoadGame runs a saved game's script: the starters and
// SaveGame refuse to run from inside it.
bool IsSavedGameRunning();
// True, after "<what>: not while a saved game loads" on standard error,
// while a saved game's script runs: a saved game may come from anyone, so
// what starts a game or changes a file refuses to run from inside it.
bool RefusedWhileLoading(const char *what);
