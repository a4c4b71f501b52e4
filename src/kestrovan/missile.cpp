// Script functions of missile types and missiles.
#include "kestrovan/missile.h"

#include "kestrovan/script.h"

// No missile types are defined yet.
MissileType *MissileTypeByName(const std::string &)
{
	return nullptr;
}

void MissileScriptRegister()
{
}

void MissileActions()
{
}
