// Upgrades and allow lists.
#pragma once

#include <string>

// Deletes every upgrade and modifier.
void CleanUpgrades();

class CUpgrade;
class CPlayer;
// The resource costs of an upgrade (MaxCosts entries).
const int *UpgradeCosts(const CUpgrade &upgrade);
// The player stops researching the upgrade.
void ClearUpgradeResearch(int player, const CUpgrade &upgrade);

// The id of the upgrade with that identifier, or -1.
int UpgradeIdByIdent(const std::string &ident);
// The player's state of upgrade id: 'A' allowed, 'R' researched, 'F'
// forbidden, 0 before anything is defined; 0 for an id outside the table.
char UpgradeIdAllowed(const CPlayer &player, int id);

// Registers the script functions of upgrades and allow lists.
void UpgradeScriptRegister();
