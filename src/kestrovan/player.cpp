// Script functions of players.
#include "kestrovan/player.h"

#include "kestrovan/script.h"

void PlayerScriptRegister()
{
}
