// Small shared utilities: the synchronised random generator and friends.
#pragma once

#include <cstdint>

// State of the synchronised generator that all game logic draws from.
extern uint32_t SyncRandSeed;

void InitSyncRandom();
// The upper 16 bits of the old seed (0-65535); advances the seed.
int NextSyncRandom();
