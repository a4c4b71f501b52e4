// Network play. No network game can be set up yet, so the socket is always
// closed and the steps that the game loop and Exit call do nothing beyond
// keeping the in-sync flag set.
#include "network/network.h"

#include <unistd.h>

int NetworkFildes = -1;
int NetworkInSync = 1;
int NetworkPlayerCount = 0;
int NetworkLocalPlayerIndex = 0;
int NetworkPort = 6660;
int NetworkLag = 10;
int NetworkUpdates = 5;
std::string MetaServerHost;
int MetaServerPort = 0;

bool IsNetworkGame()
{
	return NetworkFildes != -1;
}

void NetworkExecCycle()
{
}

void NetworkCheckCycleComplete()
{
	NetworkInSync = 1;
}

void NetworkWaitForPlayers()
{
	// Without hosts there is nobody to wait for.
	if (NetworkPlayerCount == 0) {
		NetworkInSync = 1;
	}
}

void MultiPlayerReplayStep()
{
}

void SinglePlayerReplayStep()
{
}

void NetworkQuit()
{
}

void ExitNetwork1()
{
	if (NetworkFildes != -1) {
		close(NetworkFildes);
		NetworkFildes = -1;
	}
	NetworkInSync = 1;
	NetworkPlayerCount = 0;
}

void NetworkStartGameTables()
{
}

void NetworkReceive()
{
	if (NetworkFildes == -1) {
		NetworkInSync = 1;
	}
}
