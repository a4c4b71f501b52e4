// Network play: the command line's settings, opening and closing the game
// socket.
#include "network/network.h"

#include <cstdio>

#include "network/ingame.h"
#include "network/net_socket.h"
#include "network/setup_messages.h"

int NetworkPlayerCount = 0;
int NetLocalPlayerNumber = 0;
int NetworkPort = 6660;
int NetworkLag = 10;
int NetworkUpdateRate = 5;
std::string MetaHost;
int MetaPort = 0;

// The ports InitNetwork1 tries, from NetworkPort on.
constexpr int GamePortTries = 10;

void InitNetwork1()
{
	if (GameSocket != -1) {
		ExitNetwork1(); // a second call must not leak the first socket
	}
	NetworkCycleReady = 1;
	GameSocket = -1;
	NetStartup();
	if (NetworkUpdateRate < 1) {
		NetworkUpdateRate = 1;
	}
	NetworkLag -= NetworkLag % NetworkUpdateRate;
	for (int i = 0; i < GamePortTries; ++i) {
		GameSocket = NetOpenUDP(NetworkPort + i);
		if (GameSocket != -1) {
			ClearNetworkQueues();
			return;
		}
	}
	fprintf(stderr, "NETWORK: No free ports %d-%d available, aborting\n", NetworkPort,
	        NetworkPort + GamePortTries);
	fflush(stderr);
	NetShutdown();
}

int ExitNetwork1()
{
	const bool open = GameSocket != -1;
	if (open) {
		NetCloseUDP(GameSocket);
		NetShutdown();
	}
	GameSocket = -1;
	NetworkCycleReady = 1;
	NetworkHostCount = 0;
	NetworkPlayerCount = 0;
	return open ? 0 : -1;
}

void ResetNetworkSetupState()
{
	SetupRole = SetupNone;
}
