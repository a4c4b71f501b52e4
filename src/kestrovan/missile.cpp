// Script functions of missile types and missiles.
#include "kestrovan/missile.h"

#include "kestrovan/script.h"

void MissileScriptRegister()
{
}

void MissileActions()
{
}
