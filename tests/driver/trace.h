// The driver's trace: one line per game cycle,
// "cycle SyncHash SyncRandSeed digest".
#pragma once

#include <cstdint>
#include <string>

// A digest of the game state: each live unit's slot, type, owner, tile,
// pixel offset, facing, variables, resources held and orders, and each
// player's resources.
uint64_t GameStateDigest();
// Opens the trace file (overwritten); false when it cannot.
bool OpenTrace(const std::string &file);
// Before a game's first cycle: the game's cycles are traced from here.
void TraceGameStart();
// Writes the line of the cycle that ran last, once per cycle.
void TraceCycle();
