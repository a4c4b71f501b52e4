// Unit variables and boolean flags: the named, script-extensible properties
// that every unit type and unit carries besides its fixed fields.
#pragma once

#include <string>
#include <vector>

struct lua_State;
class CUnit;

// One variable of a unit, of a type's defaults, of a player's statistics or
// of an upgrade modifier. Synchronised game state wherever a unit or player
// holds it.
struct CUnitVariable
{
	int Max = 0;              // the value is meant to stay within 0 ... Max
	int Value = 0;            // current value
	signed char Increase = 0; // added to Value every 30 game cycles
	unsigned char Enable = 0; // 1: the unit has this variable
};

// Indexes of the predefined variables. Every array of CUnitVariable in the
// engine is indexed by variable index; script-defined variables follow.
enum UnitVariableIndex {
	HP_INDEX = 0,
	BUILD_INDEX,
	MANA_INDEX,
	TRANSPORT_INDEX,
	RESEARCH_INDEX,
	TRAINING_INDEX,
	UPGRADINGTO_INDEX,
	GIVERESOURCE_INDEX,
	CARRYRESOURCE_INDEX,
	XP_INDEX,
	KILL_INDEX,
	SUPPLY_INDEX,
	DEMAND_INDEX,
	ARMOR_INDEX,
	SIGHTRANGE_INDEX,
	ATTACKRANGE_INDEX,
	PIERCINGDAMAGE_INDEX,
	BASICDAMAGE_INDEX,
	POSX_INDEX,
	POSY_INDEX,
	RADAR_INDEX,
	RADARJAMMER_INDEX,
	AUTOREPAIRRANGE_INDEX,
	BLOODLUST_INDEX,
	HASTE_INDEX,
	SLOW_INDEX,
	INVISIBLE_INDEX,
	UNHOLYARMOR_INDEX,
	SLOT_INDEX,
	NVARALREADYDEFINED // number of predefined variables (29)
};

// Indexes of the built-in boolean flags, each mirroring the CUnitType
// property of the same name; script-defined flags follow.
enum UnitBoolFlagIndex {
	COWARD_INDEX = 0,
	BUILDING_INDEX,
	FLIP_INDEX,
	REVEALER_INDEX,
	LANDUNIT_INDEX,
	AIRUNIT_INDEX,
	SEAUNIT_INDEX,
	EXPLODEWHENKILLED_INDEX,
	VISIBLEUNDERFOG_INDEX,
	PERMANENTCLOAK_INDEX,
	DETECTCLOAK_INDEX,
	ATTACKFROMTRANSPORTER_INDEX,
	VANISHES_INDEX,
	GROUNDATTACK_INDEX,
	SHOREBUILDING_INDEX,
	CANATTACK_INDEX,
	BUILDEROUTSIDE_INDEX,
	BUILDERLOST_INDEX,
	CANHARVEST_INDEX,
	HARVESTER_INDEX,
	SELECTABLEBYRECTANGLE_INDEX,
	ISNOTSELECTABLE_INDEX,
	DECORATION_INDEX,
	INDESTRUCTIBLE_INDEX,
	TELEPORTER_INDEX,
	NBARALREADYDEFINED // number of built-in flags (25)
};

// Conditions on a boolean flag, one byte each in CanTargetFlag and
// CanTransport: written "true", "false" and "only" in scripts.
enum { FlagConditionAny = 0, FlagConditionOff = 1, FlagConditionOn = 2 };

// Definitions, live from start-up to CleanDefinedVariables. A variable's or
// flag's index is its position; the sizes are the counts of defined ones.
extern std::vector<std::string> VariableNames;
extern std::vector<CUnitVariable> DefaultVariables; // copied into new types
extern std::vector<std::string> BoolFlagNames;

// -1 when no variable or flag has exactly that name.
int GetVariableIndex(const std::string &name);
int GetBoolFlagIndex(const std::string &name);

// Reads the script table at stack index into var: keys "Value", "Max",
// "Increase" (kept in 8 bits) and "Enable"; keys not given keep their values.
void DefineVariableField(lua_State *l, CUnitVariable &var, int index);

// Defines the 29 predefined variables (all zero) and the 25 built-in flags.
void InitDefinedVariables();
// Forgets every variable and flag definition.
void CleanDefinedVariables();

// Arrays sized by the number of variables or flags live in several modules
// (types, statistics, modifiers, units). Each owner registers one hook; every
// hook runs after DefineVariables or DefineBoolFlags has added definitions,
// and widens its arrays with the functions below. Registering the same hook
// twice has no further effect.
using DefinitionGrowthHook = void (*)();
void AddDefinitionGrowthHook(DefinitionGrowthHook hook);
// Widen (never shrink) to the current counts, new entries zero.
void ExtendVariableArray(std::vector<CUnitVariable> &variables);
void ExtendFlagArray(std::vector<char> &flags);

// The components of a variable that displays and expressions read.
enum VariableComponent {
	VariableValue = 0,
	VariableMax,
	VariableIncrease,
	VariableDiff,    // Max - Value
	VariablePercent, // Value * 100 / Max, 0 when Max is 0
	VariableName,    // a text: the variable's name
};
// The code of a component word ("Value" ... "Name"); any other word raises
// "'%s' is a invalid variable component".
int ParseVariableComponent(lua_State *l, const char *word);
// The number a component gives for one variable (0 for the Name component).
int VariableComponentValue(const CUnitVariable &var, int component);
// The current value of the unit's variable index; 0 when its array does not
// reach that far.
int UnitVariableValue(const CUnit &unit, int index);
// The unit's owner's statistics of variable index for its type; null when the
// unit has no statistics or they do not reach that far.
const CUnitVariable *UnitStatsVariable(const CUnit &unit, int index);

// Registers DefineBoolFlags and DefineVariables (the unit-type registration
// calls it, then InitDefinedVariables).
void VariableScriptRegister(lua_State *l);
int VsfDefineBoolFlags(lua_State *l);
int VsfDefineVariables(lua_State *l);
