// Constructions.
#pragma once

#include <string>

// The images shown while a unit is being built.
class CConstruction;

// The construction with that identifier, or null.
CConstruction *ConstructionByIdent(const std::string &ident);

// The set-up hook and the loading of every construction's images at game
// creation; CleanConstructions frees every construction.
void InitConstructions();
void LoadConstructions();
void CleanConstructions();

// Registers the script functions of constructions.
void RegisterConstructionScript();
