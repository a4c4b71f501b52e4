// Unit variables and boolean flags (provisional: the least the unit types
// need until the variables module lands).
#pragma once

#include <string>
#include <vector>

struct lua_State;

// One unit variable of a unit, a type's defaults or a player's statistics.
struct CUnitVariable
{
	int Max = 0;
	int Value = 0;
	signed char Increase = 0;
	unsigned char Enable = 0;
};

extern std::vector<std::string> VariableNames;
extern std::vector<CUnitVariable> DefaultVariables;
extern std::vector<std::string> BoolFlagNames;

int GetVariableIndex(const std::string &name);
int GetBoolFlagIndex(const std::string &name);
void DefineVariableField(lua_State *l, CUnitVariable &var, int index);
void InitDefinedVariables();
void CleanDefinedVariables();
int VsfDefineBoolFlags(lua_State *l);
int VsfDefineVariables(lua_State *l);

// Provisional until the core's resource tables land.
#include "kestrovan/limits.h"
extern std::string DefaultResourceNames[MaxCosts];
extern int DefaultIncomes[MaxCosts];
extern int TilePixelWidth;
extern int TilePixelHeight;
std::string ScriptStringLiteral(const std::string &text);
bool PlayerSlotSaved(int player);
