// Unit variables and boolean flags: their definitions and script functions.
#include "unit/unit_variables.h"

#include <algorithm>
#include <cstring>

#include "kestrovan/script.h"
#include "unit/unit.h"
#include "unit/unittype.h"

// Turns names of unit variables and flags into stable indexes: a definition's position in these
// vectors is its index everywhere. VariableNames and DefaultVariables run in parallel and must
// grow together. Definitions come from InitDefinedVariables, then from the two script functions,
// which append new names and run the growth hooks so that arrays elsewhere catch up. Entries are
// not removed singly, since that would shift every later index.
std::vector<std::string> VariableNames;
std::vector<CUnitVariable> DefaultVariables;
std::vector<std::string> BoolFlagNames;

// The owners of arrays sized by the definitions, in registration order.
static std::vector<DefinitionGrowthHook> GrowthHooks;

// The order must match UnitVariableIndex: "SightRange" stands at position 14, which is
// SIGHTRANGE_INDEX. A name missing from the list would leave a null pointer at its end.
static const char *const PredefinedVariableNames[NVARALREADYDEFINED] = {
	"HitPoints", "Build", "Mana", "Transport", "Research", "Training",
	"UpgradeTo", "GiveResource", "CarryResource", "Xp", "Kill", "Supply",
	"Demand", "Armor", "SightRange", "AttackRange", "PiercingDamage",
	"BasicDamage", "PosX", "PosY", "RadarRange", "RadarJammerRange",
	"AutoRepairRange", "Bloodlust", "Haste", "Slow", "Invisible",
	"UnholyArmor", "Slot",
};

// Positions match UnitBoolFlagIndex only if these names are the first ones added to BoolFlagNames.
// The spellings are exact lookup keys for scripts.
static const char *const BuiltinBoolFlagNames[NBARALREADYDEFINED] = {
	"Coward", "Building", "Flip", "Revealer", "LandUnit", "AirUnit", "SeaUnit",
	"ExplodeWhenKilled", "VisibleUnderFog", "PermanentCloack", "DetectCloak",
	"AttackFromTransporter", "Vanishes", "GroundAttack", "ShoreBuilding",
	"CanAttack", "BuilderOutside", "BuilderLost", "CanHarvest", "Harvester",
	"SelectableByRectangle", "IsNotSelectable", "Decoration", "Indestructible",
	"Teleporter",
};

// Same order as VariableComponent, because ParseVariableComponent returns the position as the
// code.
static const char *const ComponentWords[] = {
	"Value", "Max", "Increase", "Diff", "Percent", "Name",
};

static int IndexOfName(const std::vector<std::string> &names, const std::string &name)
{
	const auto it = std::find(names.begin(), names.end(), name);
	return it == names.end() ? -1 : static_cast<int>(it - names.begin());
}

int GetVariableIndex(const std::string &name)
{
	return IndexOfName(VariableNames, name);
}

int GetBoolFlagIndex(const std::string &name)
{
	return IndexOfName(BoolFlagNames, name);
}

/*----------------------------------------------------------------------------
--  Growth of the arrays sized by the definitions
----------------------------------------------------------------------------*/

void AddDefinitionGrowthHook(DefinitionGrowthHook hook)
{
	// Hooks are compared by function address. Registering does not run the hook, so an owner that
	// registers late gets no call until definitions next grow.
	if (std::find(GrowthHooks.begin(), GrowthHooks.end(), hook) == GrowthHooks.end()) {
		GrowthHooks.push_back(hook);
	}
}

void ExtendVariableArray(std::vector<CUnitVariable> &variables)
{
	if (variables.size() < VariableNames.size()) {
		variables.resize(VariableNames.size());
	}
}

void ExtendFlagArray(std::vector<char> &flags)
{
	if (flags.size() < BoolFlagNames.size()) {
		flags.resize(BoolFlagNames.size(), 0);
	}
}

static void RunGrowthHooks()
{
	// A hook must not register another hook: the push_back could invalidate this iteration.
	for (DefinitionGrowthHook hook : GrowthHooks) {
		hook();
	}
}

/*----------------------------------------------------------------------------
--  Definitions
----------------------------------------------------------------------------*/

static bool AddBoolFlag(const std::string &name)
{
	// A duplicate name changes nothing; the false result lets callers skip the hooks, which they
	// run themselves.
	if (GetBoolFlagIndex(name) != -1) {
		return false;
	}
	BoolFlagNames.push_back(name);
	return true;
}

// Replaces all variables, dropping script-defined ones, but appends only missing flags. The hooks
// run once at the end, when both counts are final.
void InitDefinedVariables()
{
	VariableNames.assign(std::begin(PredefinedVariableNames), std::end(PredefinedVariableNames));
	DefaultVariables.assign(NVARALREADYDEFINED, CUnitVariable());
	bool added = false;
	for (const char *name : BuiltinBoolFlagNames) {
		// With |= the call is made for every name; a short-circuiting || would stop after the
		// first addition.
		added |= AddBoolFlag(name);
	}
	if (added) {
		RunGrowthHooks();
	}
}

void CleanDefinedVariables()
{
	// The growth hooks stay registered, so later definitions still reach their owners.
	VariableNames.clear();
	DefaultVariables.clear();
	BoolFlagNames.clear();
}

void DefineVariableField(lua_State *l, CUnitVariable &var, int index)
{
	// Made absolute because the pushes below move the top: with 3 entries, -1 becomes 3.
	if (index < 0) {
		index = lua_gettop(l) + index + 1;
	}
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	lua_pushnil(l);
	while (lua_next(l, index)) {
		// A copy of the key is converted, so that lua_next keeps its own.
		lua_pushvalue(l, -2);
		const char *key = lua_tostring(l, -1);
		if (!key) {
			// A key that is neither string nor number has no text, so its type name, such as
			// "boolean", goes into the error.
			key = luaL_typename(l, -1);
		}
		if (!strcmp(key, "Value")) {
			var.Value = ScriptToNumber(l, -2);
		} else if (!strcmp(key, "Max")) {
			var.Max = ScriptToNumber(l, -2);
		} else if (!strcmp(key, "Increase")) {
			// Stored in 8 bits, wrapping like the field it fills.
			var.Increase = static_cast<signed char>(static_cast<unsigned char>(ScriptToNumber(l, -2)));
		} else if (!strcmp(key, "Enable")) {
			var.Enable = ScriptToBoolean(l, -2);
		} else {
			lua_pushfstring(l, "incorrect field '%s' for variable\n", key);
			LuaError(l, lua_tostring(l, -1));
		}
		// Drops the key copy and the value, leaving the original key on top for lua_next.
		lua_pop(l, 2);
	}
}

int ParseVariableComponent(lua_State *l, const char *word)
{
	for (size_t i = 0; i < sizeof(ComponentWords) / sizeof(*ComponentWords); ++i) {
		if (!strcmp(word, ComponentWords[i])) {
			return static_cast<int>(i);
		}
	}
	lua_pushfstring(l, "'%s' is a invalid variable component", word);
	LuaError(l, lua_tostring(l, -1));
}

int VariableComponentValue(const CUnitVariable &var, int component)
{
	switch (component) {
		case VariableValue: return var.Value;
		case VariableMax: return var.Max;
		case VariableIncrease: return var.Increase;
		case VariableDiff:
			// Unsigned subtraction avoids signed overflow at extreme values; Max 60 and Value 45
			// give 15.
			return static_cast<int>(static_cast<unsigned>(var.Max) - static_cast<unsigned>(var.Value));
		case VariablePercent:
			// A variable without a maximum shows 0 % rather than dividing by 0.
			return var.Max ? static_cast<int>(static_cast<long long>(var.Value) * 100 / var.Max) : 0;
		default: return 0;
	}
}

int UnitVariableValue(const CUnit &unit, int index)
{
	// Only the upper bound is tested, so a -1 from GetVariableIndex must be filtered out
	// beforehand.
	return index < int(unit.Variable.size()) ? unit.Variable[index].Value : 0;
}

const CUnitVariable *UnitStatsVariable(const CUnit &unit, int index)
{
	if (!unit.Stats || index >= int(unit.Stats->Variables.size())) {
		return nullptr;
	}
	// Points into the vector's storage, so it must not be kept across a resize of that vector.
	return &unit.Stats->Variables[index];
}

/*----------------------------------------------------------------------------
--  Script functions
----------------------------------------------------------------------------*/

// DefineBoolFlags(name, ...): adds the flags not yet defined, in order.
int VsfDefineBoolFlags(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		// Each addition widens the arrays at once, so that a later bad
		// argument cannot leave them shorter than the definitions.
		if (AddBoolFlag(ScriptToString(l, i))) {
			RunGrowthHooks();
		}
	}
	return 0;
}

// DefineVariables(name, [table], name, [table], ...): adds variables or sets
// the defaults of existing ones.
int VsfDefineVariables(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		const char *name = ScriptToString(l, i);
		int index = GetVariableIndex(name);
		if (index == -1) {
			VariableNames.push_back(name);
			DefaultVariables.emplace_back();
			index = static_cast<int>(VariableNames.size()) - 1;
			// Runs after both vectors have grown and before the table is read, so hooks find the
			// new default still zero.
			RunGrowthHooks();
		}
		if (i < args && lua_istable(l, i + 1)) {
			DefineVariableField(l, DefaultVariables[index], i + 1);
			// Skips the table just consumed: for ("A", {Max = 5}, "B"), i goes from 1 to 3.
			++i;
		}
	}
	return 0;
}

void VariableScriptRegister(lua_State *l)
{
	lua_register(l, "DefineBoolFlags", VsfDefineBoolFlags);
	lua_register(l, "DefineVariables", VsfDefineVariables);
}
