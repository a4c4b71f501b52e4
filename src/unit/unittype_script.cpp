// Script functions of unit types.
#include "unit/unittype.h"

#include "kestrovan/script.h"

void UnitTypeScriptRegister()
{
}
