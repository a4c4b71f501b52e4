// Constructions and their script functions.
#include "kestrovan/construct.h"

#include "kestrovan/script.h"

// No constructions are defined yet.
CConstruction *ConstructionByIdent(const std::string &)
{
	return nullptr;
}

// For now there are no constructions to set up, load or delete.
void InitConstructions()
{
}

void LoadConstructions()
{
}

void CleanConstructions()
{
}

void RegisterConstructionScript()
{
}
