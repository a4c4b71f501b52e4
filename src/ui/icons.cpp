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

// No icon can be defined yet, so there is nothing to load or delete.
void InitIcons()
{
}

void LoadIcons()
{
}

void CleanIcons()
{
}
