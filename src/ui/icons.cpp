// Script functions of icons.
#include "ui/icons.h"

#include "kestrovan/script.h"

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
