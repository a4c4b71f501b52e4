// Script functions of the selection.
#include "kestrovan/selection.h"

#include "kestrovan/script.h"

void SelectionScriptRegister()
{
}
