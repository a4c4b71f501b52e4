// Script functions of upgrades and allow lists.
#include "unit/upgrade.h"

#include "kestrovan/script.h"

void UpgradeScriptRegister()
{
}
