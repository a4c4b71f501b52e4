// Upgrades and allow lists.
#pragma once

// Deletes every upgrade and modifier.
void CleanUpgrades();

class CUpgrade;
// The resource costs of an upgrade (MaxCosts entries).
const int *UpgradeCosts(const CUpgrade &upgrade);
// The player stops researching the upgrade.
void ClearUpgradeResearch(int player, const CUpgrade &upgrade);

// Registers the script functions of upgrades and allow lists.
void UpgradeScriptRegister();
