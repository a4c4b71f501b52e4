// Script functions of the user interface.
#include "ui/interface.h"

#include "kestrovan/script.h"

void UserInterfaceScriptRegister()
{
}
