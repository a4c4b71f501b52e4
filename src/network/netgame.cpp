// Network play and replay as the game loop sees them. Until the network
// modules are there every game is local and no replay plays.
#include "network/netgame.h"

#include <cstdint>

#include "network/net_socket.h"
#include "network/setup_messages.h"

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
		return;
	}
	uint8_t buffer[1024];
	const int length = NetRecvUDP(GameSocket, buffer, sizeof(buffer));
	if (length < 0) {
		NetworkInSync = 0;
		return;
	}
	// While a set-up runs its messages go there; game packets are not
	// played yet.
	if (SetupRole != SetupNone) {
		ParseSetupPacket(buffer, length);
	}
}

void NetworkQuit()
{
}

// No host of a team-mate to tell.
void NetworkSendSelection(CUnit **, int)
{
}

// The in-game protocol that sends queued commands to the hosts is not
// built yet: a network game's commands go nowhere.
void NetworkQueueCommand(int, uint16_t, uint16_t, uint16_t, uint16_t)
{
}

void NetworkQueueExtendedCommand(int, int, uint16_t, uint16_t, uint16_t, int)
{
}
