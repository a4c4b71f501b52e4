// Missile types, missiles and their script functions.
#include "kestrovan/missile.h"

#include "kestrovan/script.h"
#include "map/map.h"
#include "unit/unit_relations.h"

// No missile types are defined yet.
MissileType *MissileTypeByName(const std::string &)
{
	return nullptr;
}

// For now there are no missile types or missiles to set up, load or free.
void ResolveMissileTypeLinks()
{
}

void LoadMissileSprites()
{
}

void NullMissileInit()
{
}

void CleanMissileTypes()
{
}

void FreeAllMissiles()
{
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

// No missile flies yet: firing does nothing.
void FireUnitWeapon(CUnit &)
{
}

// No missile type is defined yet: every weapon hits single targets.
int UnitWeaponSplashRange(const CUnitType &)
{
	return 0;
}

int Missile::ViewDistance() const
{
	return ViewPointDistance((X + Type->Width / 2) / TilePixelWidth,
	                         (Y + Type->Height / 2) / TilePixelHeight);
}
