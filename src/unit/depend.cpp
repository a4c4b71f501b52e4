// Script functions of dependency rules.
#include "unit/depend.h"

#include "kestrovan/script.h"

void DependencyScriptRegister()
{
}
