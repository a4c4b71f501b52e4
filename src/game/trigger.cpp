// Script functions of triggers.
#include "game/trigger.h"

#include "kestrovan/script.h"

void RegisterTriggerScriptFunctions()
{
}

void RunTriggersCycle()
{
}
