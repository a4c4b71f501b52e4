// Network play: the game socket, the per-cycle network step and the network
// settings of the command line. Until network play is built there is never
// a network game: the socket stays closed and every step does nothing.
#pragma once

#include <string>

// The socket, the in-sync flag and the steps of the game loop.
#include "network/netgame.h"

// Hosts of a network game, 0 outside one.
extern int NetworkPlayerCount;
// The local host's player slot in a network game.
extern int NetworkLocalPlayerIndex;

// The command line's network settings.
extern int NetworkPort;    // -P, default 6660
extern int NetworkLag;     // -L, game cycles, at least 1; default 10
extern int NetworkUpdates; // -U, game cycles, at least 1; default 5

// The meta server named by SetMetaServer; stored only.
extern std::string MetaServerHost;
extern int MetaServerPort;

void NetworkCheckCycleComplete();
// Closes the game socket when it is open; back to one host in sync.
void ExitNetwork1();
void NetworkStartGameTables();
// Back to no connection; when a game starts from the menus.
void ResetNetworkSetupState();
