// The command log and replay. No command is logged yet, so closing and
// cleaning have nothing to free.
#include "network/commands.h"

#include "kestrovan/script.h"

bool CommandLogDisabled = false;

void RegisterCommandsScript()
{
}

void CleanReplayLog()
{
}

void SaveCommandLog(CFileStream &)
{
}
