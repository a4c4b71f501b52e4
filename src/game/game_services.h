// What game creation and clean-up use of modules that are built after them.
// The stand-ins in game_services.cpp are weak and give way to the owners'
// definitions.
#pragma once

// Path finder.
void InitAStarTables();
void FreeAStarTables();

// Diplomacy: state 0 allied, 1 neutral, 2 enemy, of player towards opponent.
void CommandDiplomacy(int player, int state, int opponent);
