// Script functions of icons.
#include "ui/icons.h"

#include "kestrovan/script.h"

void IconScriptRegister()
{
}
