// Script functions of the command log and replay.
#include "network/commands.h"

#include "kestrovan/script.h"

void RegisterCommandsScript()
{
}
