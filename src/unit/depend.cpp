// Dependency rules and their script functions.
#include "unit/depend.h"

#include "kestrovan/script.h"

// Nothing to set up; for now there are no rules to delete either.
void InitDependencies()
{
}

void CleanDependencies()
{
}

void DependencyScriptRegister()
{
}
