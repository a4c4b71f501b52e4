// Constructions.
#pragma once

#include <string>

// The images shown while a unit is being built.
class CConstruction;

// The construction with that identifier, or null.
CConstruction *ConstructionByIdent(const std::string &ident);

// Registers the script functions of constructions.
void RegisterConstructionScript();
