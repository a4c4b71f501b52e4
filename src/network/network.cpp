// Network play: the command line's settings and the steps of set-up and
// shut-down. No network game can be set up yet, so the socket stays closed.
#include "network/network.h"

#include <unistd.h>

int NetworkPlayerCount = 0;
int NetworkLocalPlayerIndex = 0;
int NetworkPort = 6660;
int NetworkLag = 10;
int NetworkUpdates = 5;
std::string MetaServerHost;
int MetaServerPort = 0;

void NetworkCheckCycleComplete()
{
	NetworkInSync = 1;
}

void ExitNetwork1()
{
	if (GameSocket != -1) {
		close(GameSocket);
		GameSocket = -1;
	}
	NetworkInSync = 1;
	NetworkPlayerCount = 0;
}

void NetworkStartGameTables()
{
}

void ResetNetworkSetupState()
{
}

