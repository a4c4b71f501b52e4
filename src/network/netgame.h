// What the game loop and the event pump need of network play and replay.
#pragma once

#include <cstdint>

// The game's UDP socket; -1 while there is no network game. Every send
// function tests it to choose its road.
extern int GameSocket;
// 0 while some host's commands for a coming cycle are missing.
extern int NetworkCycleReady;

bool IsNetworkGame();
// The per-cycle network step (before the unit actions).
void NetworkExecCycle();
// Asks for missing commands and drops silent hosts; while out of sync.
void NetworkWaitForPlayers();
// The network-event handler of every input record: reads one datagram.
void NetworkReceive();
// The local player's quit message.
void NetworkQuit();
class CUnit;
// Reports the local selection to the hosts of the local player's team-mates.
void NetworkSendSelection(CUnit **units, int count);
// Queue one command for the hosts of a network game; type holds the flush
// bit. A command equal to one still waiting to be sent is dropped.
void NetworkQueueCommand(int type, uint16_t unit, uint16_t x, uint16_t y, uint16_t dest);
void NetworkQueueExtendedCommand(int extType, int second, uint16_t player, uint16_t state,
                                 uint16_t other, int flush);
// The replay steps: each runs the logged commands of this cycle when a
// replay of its kind plays.
void MultiPlayerReplayStep();
void SinglePlayerReplayStep();
void CloseCommandLog();
