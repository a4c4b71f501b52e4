// Script functions of units.
#include "unit/unit.h"

#include "kestrovan/script.h"

void UnitScriptRegister()
{
}
