// Script functions of computer players.
#include "ai/ai.h"

#include "kestrovan/script.h"

void AiScriptRegister()
{
}
