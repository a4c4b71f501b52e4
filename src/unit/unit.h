// Units.
#pragma once

class CUnitType;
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

	// Set only while UnitCacheSelect collects; clear at all other times.
	bool CacheMark = false;
};

// Registers the script functions of units.
void UnitScriptRegister();
