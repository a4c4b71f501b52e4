// Network play: the game socket, the per-cycle network step and the network
// settings of the command line. Until network play is built there is never
// a network game: the socket stays closed and every step does nothing.
#pragma once

#include <string>

// The game's UDP socket; -1 while no network game is set up.
extern int NetworkFildes;
// 1 outside network games; 0 while some host's commands are late.
extern int NetworkInSync;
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

// True while the game socket is open.
bool IsNetworkGame();
void NetworkExecCycle();
void NetworkCheckCycleComplete();
void NetworkWaitForPlayers();
void MultiPlayerReplayStep();
void SinglePlayerReplayStep();
// Queues and broadcasts the local player's quit message, when there is one.
void NetworkQuit();
// Closes the game socket when it is open; back to one host in sync.
void ExitNetwork1();
void NetworkStartGameTables();
// The network-event handler of every input record.
void NetworkReceive();
