// The unit-type section of saved games: every player's statistics of every
// type, written as DefineUnitStats calls and read back by them.
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "kestrovan/script_core.h"
#include "kestrovan/script_literal.h"
#include "unit/unittype_script.h"

// Writes the cost slots that have a name; a slot without one could not be
// read back (no name matches it), so it is left out.
static void SaveCosts(CFileStream &file, const int *costs)
{
	file.Printf("\"costs\", {");
	bool first = true;
	for (int i = 0; i < MaxCosts; ++i) {
		if (DefaultResourceNames[i].empty()) {
			continue;
		}
		file.Printf("%s%s, %d,", first ? "" : " ", ScriptStringLiteral(DefaultResourceNames[i]).c_str(),
		            costs[i]);
		first = false;
	}
	file.Printf("})\n");
}

static void SaveStats(CFileStream &file, const CUnitType &type, int player)
{
	const CUnitStats &stats = type.Stats[player];
	file.Printf("DefineUnitStats(%s, %d,\n  ", ScriptStringLiteral(type.Ident).c_str(), player);
	for (size_t i = 0; i < VariableNames.size(); ++i) {
		// Statistics that were never filled read as zero.
		const CUnitVariable var = i < stats.Variables.size() ? stats.Variables[i] : CUnitVariable();
		file.Printf("%s, {Value = %d, Max = %d, Increase = %d%s},\n  ",
		            ScriptStringLiteral(VariableNames[i]).c_str(), var.Value, var.Max, var.Increase,
		            var.Enable ? ", Enable = true" : "");
	}
	SaveCosts(file, stats.Costs);
}

void SaveUnitTypes(CFileStream &file)
{
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: unittypes (statistics of every player)\n\n");
	for (const CUnitType *type : UnitTypes) {
		file.Printf("\n");
		for (int j = 0; j < PlayerMax; ++j) {
			if (Players[j].Type != PlayerNobody) {
				SaveStats(file, *type, j);
			}
		}
	}
}

// The "costs" value at the top of the stack: resource name, amount pairs.
static void ReadStatsCosts(lua_State *l, CUnitStats &stats)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	const int n = static_cast<int>(lua_objlen(l, -1));
	for (int j = 1; j <= n; j += 2) {
		lua_rawgeti(l, -1, j);
		const char *name = ScriptToString(l, -1);
		const int slot = FindResourceByName(name);
		if (slot < 0) {
			LuaErrorFormat(l, "Unsupported tag: %s", name);
		}
		lua_rawgeti(l, -2, j + 1);
		stats.Costs[slot] = ScriptToNumber(l, -1);
		lua_pop(l, 2);
	}
}

// DefineUnitStats(ident, player, key, value, ...): one player's statistics
// of a type, from a saved game.
int VsfDefineUnitStats(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args < 2) {
		LuaError(l, "incorrect argument");
	}
	const char *ident = ScriptToString(l, 1);
	CUnitType *type = UnitTypeByIdent(ident);
	if (!type) {
		LuaErrorFormat(l, "unit '%s' not defined", ident);
	}
	const int player = ScriptToNumber(l, 2);
	if (!IsValidPlayerIndex(player)) {
		LuaErrorFormat(l, "bad player number %d for unit '%s'", player, ident);
	}
	CUnitStats &stats = type->Stats[player];
	if (stats.Variables.size() < VariableNames.size()) {
		stats.Variables.resize(VariableNames.size());
	}

	for (int i = 3; i <= args; i += 2) {
		const char *key = ScriptToString(l, i);
		lua_pushvalue(l, i + 1); // nil when the key has no value
		if (!strcmp(key, "costs")) {
			ReadStatsCosts(l, stats);
		} else {
			const int index = GetVariableIndex(key);
			if (index < 0) {
				LuaErrorFormat(l, "Unsupported tag: %s", key);
			}
			CUnitVariable &var = stats.Variables[index];
			if (lua_istable(l, -1)) {
				DefineVariableField(l, var, lua_gettop(l));
			} else if (lua_type(l, -1) == LUA_TNUMBER) {
				var.Enable = 1;
				var.Value = var.Max = ScriptToNumber(l, -1);
			} else {
				LuaError(l, "incorrect argument for the variable in unittype");
			}
		}
		lua_pop(l, 1);
	}
	return 0;
}
