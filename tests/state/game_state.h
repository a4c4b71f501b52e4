// The running game's state as text, one field a line ("<record> <field>",
// a tab, the value): every field of every
// live unit and of every player, each map field, the unit types' statistics
// of the players and the game's counters, and the other sections' state
// (script settings, computer players, missiles, triggers, viewport, command
// log). Written without the saved-game writers, so that a field a save
// leaves out shows as a difference between the lists before the save and
// after the load.
#pragma once

#include <string>

std::string ListGameState();
