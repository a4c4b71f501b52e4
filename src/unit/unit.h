// Units.
#pragma once

#include <vector>

#include "unit/unit_variables.h"

class CUnitType;
class CUnitStats;
class CPlayer;

// One unit. Only the fields the first modules need so far.
class CUnit
{
public:
	// Synchronised game state.
	CUnitType *Type = nullptr; // what the unit is
	CPlayer *Player = nullptr; // owner
	int X = 0;                 // tile position of the top-left field
	int Y = 0;
	int Slot = 0;            // number in the unit pool
	int BoardCount = 0;      // units aboard
	int ResourcesHeld = 0;   // goods carried, or left in a resource site
	int CurrentResource = 0; // resource being harvested, 0 none
	// The unit's variables, by variable index; widened when scripts define
	// more variables.
	std::vector<CUnitVariable> Variable;

	// Derived: the owner's statistics of the unit's type.
	CUnitStats *Stats = nullptr;

	// Set only while UnitCacheSelect collects; clear at all other times.
	bool CacheMark = false;
};

// Registers the script functions of units.
void UnitScriptRegister();

// Rescue check: rescuable units near a rescuer's units change owner. Once a
// second from the game loop.
void RescueUnits();
