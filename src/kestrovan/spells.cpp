// Spell definitions: the spell table, DefineSpell with its condition and
// auto-cast readers, and the clean-up. Spells are defined by the start
// script, before any unit exists, and live until CleanSpellTypes.
#include "kestrovan/spells.h"

#include <cstdint>
#include <cstring>

#include "kestrovan/script.h"
#include "kestrovan/spell_script.h"
#include "sound/sound.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/unit_variables.h"
#include "unit/upgrade.h"

std::vector<SpellType *> SpellTypes;

SpellType::~SpellType()
{
	for (SpellActionType *action : Actions) {
		delete action;
	}
	delete Condition;
	delete AutoCast;
	delete AICast;
}

SpellType *SpellTypeByName(const std::string &ident)
{
	for (SpellType *spell : SpellTypes) {
		if (spell->Ident == ident) {
			return spell;
		}
	}
	return nullptr;
}

SpellType *SpellTypeBySlot(int slot)
{
	return slot >= 0 && slot < int(SpellTypes.size()) ? SpellTypes[slot] : nullptr;
}

int ParseSpellConditionFlag(lua_State *l, const char *word)
{
	static const char *const words[] = {"true", "false", "only"};
	for (int i = 0; i < 3; ++i) {
		if (!strcmp(word, words[i])) {
			return i;
		}
	}
	LuaErrorFormat(l, "Bad condition result: %s", word);
}

void CheckSpellTable(lua_State *l, int index)
{
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
}

int SpellNumberIn(lua_State *l, const char *key, int low, int high)
{
	const int number = ScriptToNumber(l, -1);
	const double value = lua_tonumber(l, -1);
	if (!(value >= low && value <= high)) {
		lua_pushvalue(l, -1); // a copy to turn into text
		LuaErrorFormat(l, "%s out of range: %s", key, lua_tostring(l, -1));
	}
	return number;
}

int SpellNumber(lua_State *l, const char *key)
{
	return SpellNumberIn(l, key, -SpellNumberBound, SpellNumberBound);
}

const char *SpellEntryString(lua_State *l, int i)
{
	lua_rawgeti(l, -1, i);
	const char *text = ScriptToString(l, -1);
	lua_pop(l, 1); // the table keeps the string alive
	return text;
}

namespace {

char EntryConditionWord(lua_State *l, int i)
{
	return static_cast<char>(ParseSpellConditionFlag(l, SpellEntryString(l, i)));
}

// The keys of a variable's record in a condition; the value is on top of
// the stack.
void ReadVariableConditionKey(lua_State *l, const char *key, VariableCondition &record)
{
	static const struct
	{
		const char *Name;
		int VariableCondition::*Field;
	} numbers[] = {
		{"MinValue", &VariableCondition::MinValue},
		{"MaxValue", &VariableCondition::MaxValue},
		{"MinMax", &VariableCondition::MinMax},
		{"MinValuePercent", &VariableCondition::MinValuePercent},
		{"MaxValuePercent", &VariableCondition::MaxValuePercent},
	};
	if (!strcmp(key, "Enable")) {
		record.Enable = static_cast<char>(ParseSpellConditionFlag(l, ScriptToString(l, -1)));
		return;
	}
	if (!strcmp(key, "ConditionApplyOnCaster")) {
		record.ConditionApplyOnCaster = ScriptToBoolean(l, -1) != 0;
		return;
	}
	// Only compared, never summed: any int will do.
	for (const auto &number : numbers) {
		if (!strcmp(key, number.Name)) {
			record.*number.Field = SpellNumberIn(l, key, INT32_MIN, INT32_MAX);
			return;
		}
	}
	LuaErrorFormat(l, "%s invalid for Variable in condition", key);
}

// The table at the top of the stack into record.
void ReadVariableCondition(lua_State *l, VariableCondition &record)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "Table expected in variable in condition");
	}
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (lua_type(l, -2) != LUA_TSTRING) {
			LuaErrorFormat(l, "%s invalid for Variable in condition", TableKeyText(l));
		}
		ReadVariableConditionKey(l, lua_tostring(l, -2), record);
	}
}

} // namespace

void ParseCondition(lua_State *l, ConditionInfo &condition)
{
	condition.BoolFlag.assign(BoolFlagNames.size(), 0);
	condition.Variable.assign(VariableNames.size(), VariableCondition());
	CheckSpellTable(l, -1);
	const int n = static_cast<int>(lua_objlen(l, -1));
	for (int j = 1; j <= n; j += 2) {
		const char *key = SpellEntryString(l, j);
		if (!strcmp(key, "alliance")) {
			condition.Alliance = EntryConditionWord(l, j + 1);
		} else if (!strcmp(key, "opponent")) {
			condition.Opponent = EntryConditionWord(l, j + 1);
		} else if (!strcmp(key, "self")) {
			condition.Self = EntryConditionWord(l, j + 1);
		} else if (const int flag = GetBoolFlagIndex(key); flag >= 0) {
			condition.BoolFlag[flag] = EntryConditionWord(l, j + 1);
		} else if (const int index = GetVariableIndex(key); index >= 0) {
			lua_rawgeti(l, -1, j + 1);
			ReadVariableCondition(l, condition.Variable[index]);
			lua_pop(l, 1);
		} else {
			LuaErrorFormat(l, "Unsuported condition tag: %s", key);
		}
	}
}

void ParseAutoCast(lua_State *l, AutoCastInfo &autocast)
{
	CheckSpellTable(l, -1);
	const int n = static_cast<int>(lua_objlen(l, -1));
	for (int j = 1; j <= n; j += 2) {
		const char *key = SpellEntryString(l, j);
		lua_rawgeti(l, -1, j + 1);
		if (!strcmp(key, "range")) {
			autocast.Range = SpellNumber(l, key);
		} else if (!strcmp(key, "combat")) {
			autocast.Combat = ParseSpellConditionFlag(l, ScriptToString(l, -1));
		} else if (!strcmp(key, "condition")) {
			if (!autocast.Condition) {
				autocast.Condition = new ConditionInfo;
			}
			ParseCondition(l, *autocast.Condition);
		} else {
			LuaErrorFormat(l, "Unsupported autocast tag: %s", key);
		}
		lua_pop(l, 1);
	}
}

namespace {

// The keys of DefineSpell. Each reader finds its value at the top of the
// stack (nil for the keys that take none).
struct SpellKey
{
	const char *Name;
	bool TakesValue;
	void (*Read)(lua_State *l, SpellType &spell);
};

void ReadRange(lua_State *l, SpellType &spell)
{
	if (lua_type(l, -1) == LUA_TNUMBER) {
		const double range = lua_tonumber(l, -1);
		if (!(range >= 0 && range <= InfiniteSpellRange)) {
			LuaError(l, "Invalid range");
		}
		spell.Range = ScriptToNumber(l, -1);
	} else if (lua_type(l, -1) != LUA_TSTRING) {
		LuaError(l, "incorrect argument");
	} else if (!strcmp(lua_tostring(l, -1), "infinite")) {
		spell.Range = InfiniteSpellRange;
	} else {
		LuaError(l, "Invalid range");
	}
}

void ReadTarget(lua_State *l, SpellType &spell)
{
	static const char *const words[] = {"self", "position", "unit"};
	const char *word = ScriptToString(l, -1);
	for (int i = 0; i < 3; ++i) {
		if (!strcmp(word, words[i])) {
			spell.Target = i;
			return;
		}
	}
	LuaErrorFormat(l, "Unsupported spell target type tag: %s", word);
}

void ReadActions(lua_State *l, SpellType &spell)
{
	CheckSpellTable(l, -1);
	const int n = static_cast<int>(lua_objlen(l, -1));
	for (int j = 1; j <= n; ++j) {
		lua_rawgeti(l, -1, j);
		CheckSpellTable(l, -1);
		spell.Actions.push_back(ReadSpellAction(l));
		lua_pop(l, 1);
	}
}

// "autocast" and "ai-cast": a given record is filled again.
void ReadAutoCastRecord(lua_State *l, AutoCastInfo *&record)
{
	if (!record) {
		record = new AutoCastInfo;
	}
	ParseAutoCast(l, *record);
}

void ReadSound(lua_State *l, SpellType &spell)
{
	spell.SoundWhenCastName = ScriptToString(l, -1);
	spell.SoundWhenCast = FindSoundByName(spell.SoundWhenCastName);
	if (!spell.SoundWhenCast) {
		spell.SoundWhenCastName.clear(); // a silent spell, no error
	}
}

const SpellKey SpellKeys[] = {
	{"showname", true, [](lua_State *l, SpellType &s) { s.Name = ScriptToString(l, -1); }},
	{"manacost", true, [](lua_State *l, SpellType &s) { s.ManaCost = SpellNumber(l, "manacost"); }},
	{"range", true, ReadRange},
	{"repeat-cast", false, [](lua_State *, SpellType &s) { s.RepeatCast = 1; }},
	{"target", true, ReadTarget},
	{"action", true, ReadActions},
	{"condition", true,
	 [](lua_State *l, SpellType &s) {
		 if (!s.Condition) {
			 s.Condition = new ConditionInfo;
		 }
		 ParseCondition(l, *s.Condition);
	 }},
	{"autocast", true, [](lua_State *l, SpellType &s) { ReadAutoCastRecord(l, s.AutoCast); }},
	{"ai-cast", true, [](lua_State *l, SpellType &s) { ReadAutoCastRecord(l, s.AICast); }},
	{"sound-when-cast", true, ReadSound},
	{"depend-upgrade", true,
	 [](lua_State *l, SpellType &s) { s.RequiredUpgrade = UpgradeIdByIdent(ScriptToString(l, -1)); }},
};

// The spell of that identifier; a new one gets the next slot, and every unit
// type's per-spell lists grow by one entry for it.
SpellType &SpellForDefinition(const char *ident)
{
	if (SpellType *spell = SpellTypeByName(ident)) {
		return *spell;
	}
	const int slot = static_cast<int>(SpellTypes.size());
	ResizeUnitTypeSpellArrays(slot + 1);
	SpellTypes.push_back(new SpellType(slot, ident));
	return *SpellTypes.back();
}

// DefineSpell(ident, key, value, key, value, ...): defines a spell or
// changes an existing one by the keys given.
int VsfDefineSpell(lua_State *l)
{
	const int args = lua_gettop(l);
	SpellType &spell = SpellForDefinition(ScriptToString(l, 1));
	for (int i = 2; i <= args;) {
		const char *key = ScriptToString(l, i);
		const SpellKey *found = nullptr;
		for (const SpellKey &k : SpellKeys) {
			if (!strcmp(key, k.Name)) {
				found = &k;
				break;
			}
		}
		if (!found) {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
		// A key whose value is missing reads nil, which every reader refuses.
		if (found->TakesValue && i + 1 <= args) {
			lua_pushvalue(l, i + 1);
		} else {
			lua_pushnil(l);
		}
		found->Read(l, spell);
		lua_pop(l, 1);
		i += found->TakesValue ? 2 : 1;
	}
	return 0;
}

} // namespace

// Nothing to set up.
void NullSpellInit()
{
}

void CleanSpellTypes()
{
	for (SpellType *spell : SpellTypes) {
		delete spell;
	}
	SpellTypes.clear();
}

void SpellScriptRegister()
{
	lua_register(Lua, "DefineSpell", VsfDefineSpell);
}

int SpellRange(const SpellType &spell)
{
	return spell.Range;
}
