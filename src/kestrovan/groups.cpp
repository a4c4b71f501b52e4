// Control groups and their script functions.
#include "kestrovan/groups.h"

#include "kestrovan/script.h"

// For now there are no groups to empty.
void InitUnitGroups()
{
}

void CleanUnitGroups()
{
}

void GroupScriptRegister()
{
}
