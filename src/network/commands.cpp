// The command log and replay. No command is logged yet, so closing and
// cleaning have nothing to free.
#include "network/commands.h"

#include "kestrovan/script.h"

bool CommandLogDisabled = false;
bool GameObserve = false;

void RegisterCommandsScript()
{
}

void CleanReplayLog()
{
}

// For now no replay is read and none ever plays.
void LoadReplayLog(const std::string &)
{
}

bool IsReplayGame()
{
	return false;
}

void SaveCommandLog(CFileStream &)
{
}
