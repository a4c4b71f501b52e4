// Upgrades, allow lists and their script functions.
#include "unit/upgrade.h"

#include "kestrovan/limits.h"
#include "kestrovan/player.h"

#include "kestrovan/script.h"

CUpgrade *CUpgrade::Get(const std::string &)
{
	return nullptr;
}

void SaveUpgrades(CFileStream &)
{
}

// For now there are no upgrades to delete.
void CleanUpgrades()
{
}

void UpgradeScriptRegister()
{
}

// No upgrade is defined yet: nothing costs anything.
const int *UpgradeCosts(const CUpgrade &)
{
	static const int none[MaxCosts] = {};
	return none;
}

// No upgrade is defined yet: there is no research to stop.
void ClearUpgradeResearch(int, const CUpgrade &)
{
}

// No upgrade is defined yet: no identifier names one.
int UpgradeIdByIdent(const std::string &)
{
	return -1;
}

char UpgradeIdAllowed(const CPlayer &player, int id)
{
	return id >= 0 && id < UpgradeMax ? player.Allow.Upgrades[id] : 0;
}
