// Script functions of spells.
#include "kestrovan/spells.h"

#include "kestrovan/script.h"

void SpellScriptRegister()
{
}
