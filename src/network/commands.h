// The command log and replay.
#pragma once

#include <string>

// While set no command log is written (-l, and a loaded game).
extern bool CommandLogDisabled;

// Registers the script functions of the command log and replay.
void RegisterCommandsScript();
// Flushes and closes the command log file and frees the in-memory log.
void CloseCommandLog();
// Frees the replay log and resets the replay state.
void CleanReplayLog();
// Runs the replay file: its header sets the game settings, the local player
// and the map path, and playback is armed for the next game. -1, with a
// message on standard error, when the file cannot be read.
int LoadReplayLog(const std::string &file);
// True while a replay plays.
bool IsReplayGame();
// Set while a replay is watched: the local person only watches.
extern bool GameObserve;
class CFileStream;
// Writes the command log into a saved game as script text (nothing while
// no command has been logged).
void SaveCommandLog(CFileStream &file);
