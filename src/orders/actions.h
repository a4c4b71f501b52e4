// The per-cycle unit actions.
#pragma once

// Synchronised: every unit's state mixed in each cycle; its low 16 bits go
// with the network packets.
extern unsigned SyncHash;
