// Network play and replay as the game loop sees them. Until the network
// modules are there every game is local and no replay plays.
#include "network/netgame.h"

int GameSocket = -1;
int NetworkInSync = 1;

bool IsNetworkGame()
{
	return GameSocket != -1;
}

void NetworkExecCycle()
{
}

void NetworkWaitForPlayers()
{
	NetworkInSync = 1; // no hosts to wait for
}

void NetworkReceive()
{
	if (GameSocket == -1) {
		NetworkInSync = 1;
	}
}

void NetworkQuit()
{
}

// No host of a team-mate to tell.
void NetworkSendSelection(CUnit **, int)
{
}

// The in-game protocol that sends queued commands is not built yet: no
// network game can start, and nothing is queued.
void NetworkQueueCommand(int, uint16_t, uint16_t, uint16_t, uint16_t)
{
}

void NetworkQueueExtendedCommand(int, int, uint16_t, uint16_t, uint16_t, int)
{
}
