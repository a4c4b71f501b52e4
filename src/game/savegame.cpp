// Saved games.
#include "game/savegame.h"

// For now no saved game is read, and -1 says so.
int LoadGame(const std::string &)
{
	return -1;
}
