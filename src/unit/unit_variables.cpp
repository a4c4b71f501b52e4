// Unit variables and boolean flags (provisional).
#include "unit/unit_variables.h"

#include <cstring>

#include "kestrovan/script.h"

std::vector<std::string> VariableNames;
std::vector<CUnitVariable> DefaultVariables;
std::vector<std::string> BoolFlagNames;

static const char *const PredefinedVariables[] = {
	"HitPoints", "Build", "Mana", "Transport", "Research", "Training", "UpgradeTo",
	"GiveResource", "CarryResource", "Xp", "Kill", "Supply", "Demand", "Armor",
	"SightRange", "AttackRange", "PiercingDamage", "BasicDamage", "PosX", "PosY",
	"RadarRange", "RadarJammerRange", "AutoRepairRange", "Bloodlust", "Haste",
	"Slow", "Invisible", "UnholyArmor", "Slot",
};

int GetVariableIndex(const std::string &name)
{
	for (size_t i = 0; i < VariableNames.size(); ++i) {
		if (VariableNames[i] == name) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

int GetBoolFlagIndex(const std::string &name)
{
	for (size_t i = 0; i < BoolFlagNames.size(); ++i) {
		if (BoolFlagNames[i] == name) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

void DefineVariableField(lua_State *l, CUnitVariable &var, int index)
{
	if (index < 0) {
		index = lua_gettop(l) + index + 1;
	}
	lua_pushnil(l);
	while (lua_next(l, index)) {
		const char *key = lua_tostring(l, -2);
		if (!strcmp(key, "Value")) {
			var.Value = ScriptToNumber(l, -1);
		} else if (!strcmp(key, "Max")) {
			var.Max = ScriptToNumber(l, -1);
		} else if (!strcmp(key, "Increase")) {
			var.Increase = static_cast<signed char>(ScriptToNumber(l, -1));
		} else if (!strcmp(key, "Enable")) {
			var.Enable = ScriptToBoolean(l, -1);
		} else {
			lua_pushfstring(l, "incorrect field '%s' for variable\n", key);
			LuaError(l, lua_tostring(l, -1));
		}
		lua_pop(l, 1);
	}
}

int VsfDefineBoolFlags(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		const char *name = ScriptToString(l, i);
		if (GetBoolFlagIndex(name) == -1) {
			BoolFlagNames.push_back(name);
		}
	}
	return 0;
}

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
		}
		if (lua_istable(l, i + 1)) {
			DefineVariableField(l, DefaultVariables[index], i + 1);
			++i;
		}
	}
	return 0;
}

void InitDefinedVariables()
{
	for (const char *name : PredefinedVariables) {
		VariableNames.push_back(name);
		DefaultVariables.emplace_back();
	}
	ScriptRunString("DefineBoolFlags(\"Coward\", \"Building\", \"Flip\",\"Revealer\", \"LandUnit\", \"AirUnit\", \"SeaUnit\", \"ExplodeWhenKilled\",\"VisibleUnderFog\", \"PermanentCloack\", \"DetectCloak\", \"AttackFromTransporter\",\"Vanishes\", \"GroundAttack\", \"ShoreBuilding\", \"CanAttack\",\"BuilderOutside\", \"BuilderLost\", \"CanHarvest\", \"Harvester\",\"SelectableByRectangle\", \"IsNotSelectable\", \"Decoration\",\"Indestructible\", \"Teleporter\")");
}

void CleanDefinedVariables()
{
	VariableNames.clear();
	DefaultVariables.clear();
	BoolFlagNames.clear();
}

std::string DefaultResourceNames[MaxCosts];
int DefaultIncomes[MaxCosts];
int TilePixelWidth = 16;
int TilePixelHeight = 16;
std::string ScriptStringLiteral(const std::string &text)
{
	std::string out = "\"";
	for (const char c : text) {
		switch (c) {
		case '"': out += "\\\""; break;
		case '\\': out += "\\\\"; break;
		case '\n': out += "\\n"; break;
		default: out += c;
		}
	}
	return out + "\"";
}

bool PlayerSlotSaved(int)
{
	return true;
}
