// Upgrades and allow lists.
#pragma once

#include <string>

class CFileStream;
class CPlayer;

// An upgrade. Scripts cannot define any yet, so none exists.
class CUpgrade
{
public:
	std::string Ident;
	// The upgrade with that identifier, or null.
	static CUpgrade *Get(const std::string &ident);
};

// Deletes every upgrade and modifier.
void CleanUpgrades();

// The resource costs of an upgrade (MaxCosts entries).
const int *UpgradeCosts(const CUpgrade &upgrade);
// The player stops researching the upgrade.
void ClearUpgradeResearch(int player, const CUpgrade &upgrade);

// The id of the upgrade with that identifier, or -1.
int UpgradeIdByIdent(const std::string &ident);
// The player's state of upgrade id: 'A' allowed, 'R' researched, 'F'
// forbidden, 0 before anything is defined; 0 for an id outside the table.
char UpgradeIdAllowed(const CPlayer &player, int id);

// The upgrades section of a saved game; with no upgrades and no allow lists
// there is nothing to write yet.
void SaveUpgrades(CFileStream &file);

// Registers the script functions of upgrades and allow lists.
void UpgradeScriptRegister();
