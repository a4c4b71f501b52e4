// Script functions of players.
#include "kestrovan/player.h"

#include "kestrovan/script.h"

void PlayerScriptRegister()
{
}

int NumPlayers = 0;

void PlayersEachCycle()
{
}

void PlayersEachSecond(int)
{
}
