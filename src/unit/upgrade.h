// Upgrades and allow lists.
#pragma once

// Deletes every upgrade and modifier.
void CleanUpgrades();

// Registers the script functions of upgrades and allow lists.
void UpgradeScriptRegister();
