// Players.
#pragma once

// Registers the script functions of players.
void PlayerScriptRegister();

// The number of players in the game.
extern int NumPlayers;
// Each computer player's per-cycle step.
void PlayersEachCycle();
// One player's once-a-second work (revenue, the computer player's second).
void PlayersEachSecond(int player);
