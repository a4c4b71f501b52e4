// Refreshing the computed predefined variables of a unit before they are
// displayed, and the built-in boolean flags of its type.
#pragma once

#include <vector>

#include "unit/unit_variables.h"

class CUnit;
class CUnitType;

// What the refresh reads from the modules that keep orders and the unit
// pool. They install these when they start; until then no order shows
// progress and the highest slot number is the unit's own.
struct UnitVariableServices
{
	// The progress of the unit's current order when it is being built
	// (BUILD_INDEX), researches (RESEARCH_INDEX), trains (TRAINING_INDEX) or
	// upgrades to another type (UPGRADINGTO_INDEX): sets the variable, the
	// progress so far and the time cost (cost slot 0) of what is made for
	// the owner. False for any other order.
	bool (*OrderProgress)(const CUnit &unit, int *variable, int *progress, int *timeCost) = nullptr;
	// The next slot number the unit pool has never handed out.
	int (*NextFreeSlot)() = nullptr;
};
extern UnitVariableServices UnitVarServices;

// Refreshes the unit's computed predefined variables (the unit's own ones,
// such as hit points and mana, keep their values) and the built-in flags of
// its type. Called before a unit's variables are shown.
void UpdateUnitVariables(CUnit &unit);
// The same refresh into a copy of the unit's variables, for the display,
// which leaves the game state as it is.
void DisplayUnitVariables(const CUnit &unit, std::vector<CUnitVariable> &variables);

// Sets the 25 built-in flags of the type's BoolFlag from its properties.
void MirrorBuiltinBoolFlags(CUnitType &type);
