// Script functions of icons.
#include "ui/icons.h"

#include "kestrovan/script.h"

bool IconConfig::Load()
{
	// No icons are defined yet, so no name resolves.
	Icon = nullptr;
	return false;
}

void IconScriptRegister()
{
}
