// Upgrades and allow lists.
#pragma once

// Registers the script functions of upgrades and allow lists.
void UpgradeScriptRegister();
