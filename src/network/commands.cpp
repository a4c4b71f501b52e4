// The command log and replay. No command is logged yet, so closing and
// cleaning have nothing to free.
#include "network/commands.h"

#include <cstdio>

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"

bool CommandLogDisabled = false;
bool GameObserve = false;

void RegisterCommandsScript()
{
}

void CleanReplayLog()
{
}

// For now a replay is only checked for being readable: none is read and
// none ever plays.
int LoadReplayLog(const std::string &file)
{
	CFileStream stream;
	char byte;
	if (stream.Open(file.c_str(), CL_OPEN_READ) == -1) {
		fprintf(stderr, "the replay log\n");
		return -1;
	}
	if (stream.Read(&byte, 1) < 0) {
		fprintf(stderr, "Can't read the replay log '%s'\n", file.c_str());
		return -1;
	}
	return 0;
}

bool IsReplayGame()
{
	return false;
}

void SaveCommandLog(CFileStream &)
{
}
