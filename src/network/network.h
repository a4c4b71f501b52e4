// Network play: the game socket, the per-cycle network step and the network
// settings of the command line.
#pragma once

#include <string>

// The socket, the in-sync flag and the steps of the game loop.
#include "network/netgame.h"

// Hosts of a network game, 0 outside one.
extern int NetworkPlayerCount;
// The local host's player number in a network game.
extern int NetLocalPlayerNumber;

// The command line's network settings.
extern int NetworkPort;       // -P, default 6660
extern int NetworkLag;        // -L, game cycles, at least 1; default 10
extern int NetworkUpdateRate; // -U, game cycles, at least 1; default 5

// The meta server named by SetMetaServer.
extern std::string MetaHost;
extern int MetaPort;

// Clears NetworkCycleReady while a host's row for the next update cycle is missing.
void NetworkCheckCycleComplete();
// Opens the game socket on the first free port of NetworkPort + 0 ... + 9;
// none free leaves it closed with a message on standard error.
void InitNetwork1();
// Closes the game socket: back to one host in sync. -1 when none was open.
int ExitNetwork1();
void NetworkStartGameTables();
// No set-up runs any more; when a game starts from the menus.
void ResetNetworkSetupState();
