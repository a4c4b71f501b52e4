// Missile types and missiles.
#pragma once

#include <string>
#include <vector>

class CViewport;

// A missile definition.
class MissileType
{
public:
	std::string Ident;
	int Width = 0, Height = 0; // pixels of one frame
	int DrawLevel = 0; // order among the units and missiles drawn on the map
};

// A missile in flight.
class Missile
{
public:
	virtual ~Missile() = default;
	const MissileType *Type = nullptr;
	int X = 0, Y = 0; // map pixel of the top-left corner
	virtual void Draw() const {}
	// Tiles from the centre of the selected view to the missile's centre.
	int ViewDistance() const;
};

// The missiles a viewport shows, sorted by draw level; their number.
int FindVisibleMissiles(const CViewport &vp, std::vector<Missile *> &table);

// The missile type with that identifier, or null.
MissileType *MissileTypeByName(const std::string &ident);

// Game set-up: each missile type's links to the missile types and sounds it
// names, then the types' images.
void ResolveMissileTypeLinks();
void LoadMissileSprites();
// The module's set-up hook at game creation and before a saved game loads.
void NullMissileInit();
// Deletes every missile type; frees every missile in flight.
void CleanMissileTypes();
void FreeAllMissiles();

// Registers the script functions of missile types and missiles.
void MissileScriptRegister();

// Moves every missile in flight by one game cycle.
void MissileActions();

class CUnit;
class CUnitType;
// The unit fires its missile weapon at its goal.
void FireUnitWeapon(CUnit &unit);
// The splash radius of the type's missile weapon (its missile type's range);
// below 2 the type hits single targets.
int UnitWeaponSplashRange(const CUnitType &type);
