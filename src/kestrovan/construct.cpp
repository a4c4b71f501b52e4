// Script functions of constructions.
#include "kestrovan/construct.h"

#include "kestrovan/script.h"

// No constructions are defined yet.
CConstruction *ConstructionByIdent(const std::string &)
{
	return nullptr;
}

void RegisterConstructionScript()
{
}
