// Script functions of units.
#include "unit/unit.h"

#include "kestrovan/script.h"
#include "unit/unit_variables.h"

// Units made before a variable is defined get room for it, as zeros.
static void ExtendUnitVariableArrays()
{
	for (int i = 0; i < NumUnits; ++i) {
		ExtendVariableArray(Units[i]->Variable);
	}
}

void UnitScriptRegister()
{
	AddDefinitionGrowthHook(ExtendUnitVariableArrays);
}

CUnit &UnitSlotArgument(lua_State *l, int index)
{
	const int slot = ScriptToNumber(l, index);
	if (slot < 0 || slot >= UnitSlotMax || !UnitSlots[slot]) {
		LuaError(l, "bad unit");
	}
	return *UnitSlots[slot];
}
