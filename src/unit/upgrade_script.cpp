// The script functions of upgrades: DefineModifier, DefineAllow and
// DefineUnitAllow. Identifiers that name nothing defined are warned about
// and passed over, so no table is ever written outside its entries.
#include <cstdio>
#include <cstring>

#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "unit/unit_variables.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

namespace {

bool HasPrefix(const char *text, const char *prefix)
{
	return !strncmp(text, prefix, strlen(prefix));
}

// The slot of the unit type named ident, -1 (after a warning) when none is.
int KnownUnitSlot(const char *function, const char *ident)
{
	const int slot = UnitTypeIdByIdent(ident);
	if (slot < 0) {
		fprintf(stderr, "%s: unknown unit type \"%s\", passed over\n", function, ident);
	}
	return slot;
}

int KnownUpgradeId(const char *function, const char *ident)
{
	const int id = UpgradeIdByIdent(ident);
	if (id < 0) {
		fprintf(stderr, "%s: unknown upgrade \"%s\", passed over\n", function, ident);
	}
	return id;
}

/*----------------------------------------------------------------------------
--  DefineModifier
----------------------------------------------------------------------------*/

// The entry being read: its table's stack index and its first element, the
// key.
struct Entry
{
	lua_State *l;
	int table;
	const char *key;

	int Length() const { return int(lua_objlen(l, table)); }
	// Element i (2 or 3) pushed onto the stack.
	void Push(int i) const { lua_rawgeti(l, table, i); }
	const char *String(int i) const
	{
		Push(i);
		const char *s = ScriptToString(l, -1);
		lua_pop(l, 1);
		return s; // the entry's table keeps the string alive
	}
	int Number(int i) const
	{
		Push(i);
		const int n = ScriptToNumber(l, -1);
		lua_pop(l, 1);
		return n;
	}
};

void ReadRegeneration(const Entry &e, CUpgradeModifier &m)
{
	const int rate = e.Number(2);
	if (m.Modifier.Variables.size() > size_t(HP_INDEX)) {
		m.Modifier.Variables[HP_INDEX].Increase = static_cast<signed char>(rate);
	}
}

void ReadAllowUnit(const Entry &e, CUpgradeModifier &m)
{
	const char *ident = e.String(2);
	if (!HasPrefix(ident, "unit-")) {
		LuaError(e.l, "unit expected");
	}
	const int slot = KnownUnitSlot("DefineModifier", ident);
	if (slot >= 0) {
		m.ChangeUnits[slot] = e.Number(3);
	}
}

void ReadAllow(const Entry &e, CUpgradeModifier &m)
{
	const char *ident = e.String(2);
	if (!HasPrefix(ident, "upgrade-")) {
		LuaError(e.l, "upgrade expected");
	}
	const int id = KnownUpgradeId("DefineModifier", ident);
	if (id >= 0) {
		m.ChangeUpgrades[id] = static_cast<char>(e.Number(3));
	}
}

void ReadApplyTo(const Entry &e, CUpgradeModifier &m)
{
	const int slot = KnownUnitSlot("DefineModifier", e.String(2));
	if (slot >= 0) {
		m.ApplyTo[slot] = 'X';
	}
}

void ReadConvertTo(const Entry &e, CUpgradeModifier &m)
{
	const char *ident = e.String(2);
	m.ConvertTo = UnitTypeByIdent(ident);
	if (!m.ConvertTo) {
		fprintf(stderr, "DefineModifier: unknown unit type \"%s\", passed over\n", ident);
	}
}

// {"cost", resource name, amount}: the amount is added to that cost.
void ReadCost(const Entry &e, CUpgradeModifier &m)
{
	if (e.Length() != 3) {
		LuaError(e.l, "incorrect argument");
	}
	const char *name = e.String(2);
	const int resource = FindResourceByName(name);
	if (resource < 0) {
		LuaErrorFormat(e.l, "Resource not found: %s", name);
	}
	m.Modifier.Costs[resource] = e.Number(3);
}

// A variable name: a table of its fields, or a number for its value and
// maximum.
void ReadVariable(const Entry &e, CUpgradeModifier &m, int index)
{
	ExtendVariableArray(m.Modifier.Variables);
	CUnitVariable &var = m.Modifier.Variables[index];
	e.Push(2);
	if (lua_istable(e.l, -1)) {
		DefineVariableField(e.l, var, -1);
	} else if (lua_isnumber(e.l, -1)) {
		var.Enable = 1;
		var.Value = var.Max = ScriptToNumber(e.l, -1);
	} else {
		LuaErrorFormat(e.l, "bad argument type for '%s'\n", e.key);
	}
	lua_pop(e.l, 1);
}

const struct
{
	const char *key;
	void (*read)(const Entry &e, CUpgradeModifier &m);
} ModifierKeys[] = {
	{"regeneration-rate", ReadRegeneration},
	{"allow-unit", ReadAllowUnit},
	{"allow", ReadAllow},
	{"apply-to", ReadApplyTo},
	{"convert-to", ReadConvertTo},
	{"cost", ReadCost},
};

// Older scripts name some variables by the words of earlier versions.
const struct
{
	const char *old;
	const char *name;
} OldVariableKeys[] = {
	{"attack-range", "AttackRange"},       {"sight-range", "SightRange"},
	{"basic-damage", "BasicDamage"},       {"piercing-damage", "PiercingDamage"},
	{"armor", "Armor"},                    {"hit-points", "HitPoints"},
};

void ReadModifierEntry(lua_State *l, int table, CUpgradeModifier &m)
{
	lua_rawgeti(l, table, 1);
	Entry e{l, table, ScriptToString(l, -1)};
	lua_pop(l, 1);
	for (const auto &old : OldVariableKeys) {
		if (!strcmp(e.key, old.old)) {
			e.key = old.name;
		}
	}
	for (const auto &key : ModifierKeys) {
		if (!strcmp(e.key, key.key)) {
			key.read(e, m);
			return;
		}
	}
	const int index = GetVariableIndex(e.key);
	if (index < 0) {
		LuaErrorFormat(l, "wrong tag: %s", e.key);
	}
	ReadVariable(e, m, index);
}

int VsfDefineModifier(lua_State *l)
{
	const int args = lua_gettop(l);
	const char *ident = ScriptToString(l, 1);
	// In the list first, so that a refused entry leaks nothing.
	auto *m = new CUpgradeModifier;
	UpgradeModifiers.push_back(m);
	m->Modifier.Variables.assign(VariableNames.size(), CUnitVariable());
	m->UpgradeId = UpgradeIdByIdent(ident);
	if (m->UpgradeId < 0) {
		fprintf(stderr, "DefineModifier: unknown upgrade \"%s\", the modifier is never applied\n",
		        ident);
	}
	for (int j = 2; j <= args; ++j) {
		if (!lua_istable(l, j)) {
			LuaError(l, "incorrect argument");
		}
		ReadModifierEntry(l, j, *m);
	}
	return 0;
}

/*----------------------------------------------------------------------------
--  DefineAllow and DefineUnitAllow
----------------------------------------------------------------------------*/

int VsfDefineAllow(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int j = 1; j <= args; j += 2) {
		const char *ident = ScriptToString(l, j);
		ScriptToString(l, j + 1); // insists on a string
		size_t length;
		// Read with its length: a state never set is a NUL character.
		const char *states = lua_tolstring(l, j + 1, &length);
		if (length > size_t(PlayerMax)) {
			fprintf(stderr, "%s: Allow string too long %d\n", ident, int(length));
			length = PlayerMax;
		}
		if (HasPrefix(ident, "unit-")) {
			const int slot = KnownUnitSlot("DefineAllow", ident);
			for (size_t p = 0; slot >= 0 && p < length; ++p) {
				if (states[p] == 'A') {
					AllowUnitId(Players[p], slot, UnitMax);
				} else if (states[p] == 'F') {
					AllowUnitId(Players[p], slot, 0);
				}
			}
		} else if (HasPrefix(ident, "upgrade-")) {
			const int id = KnownUpgradeId("DefineAllow", ident);
			for (size_t p = 0; id >= 0 && p < length; ++p) {
				AllowUpgradeId(Players[p], id, states[p]);
			}
		}
	}
	return 0;
}

int VsfDefineUnitAllow(lua_State *l)
{
	const int args = lua_gettop(l);
	const char *ident = ScriptToString(l, 1);
	if (!HasPrefix(ident, "unit-")) {
		return 0;
	}
	const int slot = KnownUnitSlot("DefineUnitAllow", ident);
	for (int p = 0; slot >= 0 && p < PlayerMax && p + 2 <= args; ++p) {
		AllowUnitId(Players[p], slot, ScriptToNumber(l, p + 2));
	}
	return 0;
}

// Modifiers made before a variable was defined get room for it.
void ExtendModifierVariables()
{
	for (CUpgradeModifier *m : UpgradeModifiers) {
		ExtendVariableArray(m->Modifier.Variables);
	}
}

} // namespace

void UpgradeScriptRegister()
{
	lua_register(Lua, "DefineModifier", VsfDefineModifier);
	lua_register(Lua, "DefineAllow", VsfDefineAllow);
	lua_register(Lua, "DefineUnitAllow", VsfDefineUnitAllow);
	AddDefinitionGrowthHook(ExtendModifierVariables);
}
