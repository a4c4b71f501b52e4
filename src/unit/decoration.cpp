// Script functions of decorations.
#include "unit/decoration.h"

#include "kestrovan/script.h"

void DecorationScriptRegister()
{
}
