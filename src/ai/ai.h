// Computer players.
#pragma once

// Registers the script functions of computer players.
void AiScriptRegister();
