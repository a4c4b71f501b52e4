// The per-cycle unit actions.
#pragma once

// Runs every unit's current order for one game cycle.
void HandleUnitActions();
