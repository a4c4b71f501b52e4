// Script functions of control groups.
#include "kestrovan/groups.h"

#include "kestrovan/script.h"

void GroupScriptRegister()
{
}
