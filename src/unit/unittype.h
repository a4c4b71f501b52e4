// Unit types.
#pragma once

#include <string>

#include "kestrovan/limits.h"

// One player's statistics of a unit type: variable values and costs.
class CUnitStats
{
public:
	int Costs[MaxCosts] = {};
};

// One unit type, defined by DefineUnitType.
class CUnitType
{
public:
	std::string Ident; // "unit-..."
	std::string Name;  // shown to the player
	int Slot = 0;      // index in the type list
	int TileWidth = 1; // size in fields
	int TileHeight = 1;
	bool Revealer = false;  // invisible, only gives sight
	bool Building = false;  // counts against the building limit
	int Demand = 0;         // supply a unit of the type uses
	int MovementMask = 0;   // derived: map-field flags that block a unit
	CUnitStats Stats[PlayerMax]; // per player
};

// Registers the script functions of unit types.
void UnitTypeScriptRegister();
