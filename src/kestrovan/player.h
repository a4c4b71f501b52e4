// Players.
#pragma once

// Registers the script functions of players.
void PlayerScriptRegister();
