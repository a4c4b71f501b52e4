// Script functions of constructions.
#include "kestrovan/construct.h"

#include "kestrovan/script.h"

void RegisterConstructionScript()
{
}
