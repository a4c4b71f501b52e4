// Dependency rules.
#pragma once

// The set-up hook at game creation and before a saved game loads;
// CleanDependencies deletes every rule.
void InitDependencies();
void CleanDependencies();

// Registers the script functions of dependency rules.
void DependencyScriptRegister();
