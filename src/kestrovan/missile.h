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
	int DrawLevel = 0; // order among the units and missiles drawn on the map
};

// A missile in flight.
class Missile
{
public:
	virtual ~Missile() = default;
	const MissileType *Type = nullptr;
	virtual void Draw() const {}
};

// The missiles a viewport shows, sorted by draw level; their number.
int FindVisibleMissiles(const CViewport &vp, std::vector<Missile *> &table);

// The missile type with that identifier, or null.
MissileType *MissileTypeByName(const std::string &ident);

// Registers the script functions of missile types and missiles.
void MissileScriptRegister();

// Moves every missile in flight by one game cycle.
void MissileActions();
