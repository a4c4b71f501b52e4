// Upgrades, allow lists and their script functions.
#include "unit/upgrade.h"

#include "kestrovan/script.h"

// For now there are no upgrades to delete.
void CleanUpgrades()
{
}

void UpgradeScriptRegister()
{
}
