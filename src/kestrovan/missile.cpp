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

// No missiles fly yet.
int FindVisibleMissiles(const CViewport &, std::vector<Missile *> &table)
{
	table.clear();
	return 0;
}
