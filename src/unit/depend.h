// Dependency rules.
#pragma once

// Registers the script functions of dependency rules.
void DependencyScriptRegister();
