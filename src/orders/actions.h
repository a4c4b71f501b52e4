// The per-cycle unit actions.
#pragma once

#include <cstdint>

// Synchronised: every unit's state is mixed in each cycle; the low 16 bits
// go with the network packets for the synchronisation check.
extern uint32_t SyncHash;

// Runs every unit's current order for one game cycle.
void HandleUnitActions();
