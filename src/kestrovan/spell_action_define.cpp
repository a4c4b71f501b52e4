// Reading the actions of a spell's "action" list: one table of action
// kinds, each with its keyword, its keys and its errors. An action table
// holds the keyword at entry 1, then key, value pairs (keys that take no
// value stand alone); adjust-variable has a table of variables at entry 2.
#include <cstring>
#include <memory>

#include "kestrovan/missile.h"
#include "kestrovan/script.h"
#include "kestrovan/spell_actions.h"
#include "kestrovan/spell_script.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/unit_variables.h"

namespace {

// One key of an action kind; its value, for keys that take one, is on top
// of the stack.
template <class A>
struct ActionKey
{
	const char *Name;
	bool TakesValue;
	// Runs with exactly one value on top of the stack, nil for a key that takes none, and must
	// leave the stack as it found it, because ReadKeys pops that one value afterwards.
	void (*Read)(lua_State *l, A &action);
};

// A number value; ReadKeys has held it against the bound.
int Number(lua_State *l)
{
	return ScriptToNumber(l, -1);
}

// The lookup result goes straight into the action. Should it be null, ReadWith reports it as a
// missing missile for the kinds that name the field as required.
MissileType *MissileNamed(lua_State *l)
{
	return MissileTypeByName(ScriptToString(l, -1));
}

CUnitType *UnitTypeNamed(lua_State *l)
{
	return UnitTypeByIdent(ScriptToString(l, -1));
}

void ReadLocation(lua_State *l, MissileLocation &location)
{
	// Has to come first: lua_objlen and lua_rawgeti below work on the value at the top and need a
	// table there.
	CheckSpellTable(l, -1);
	static const struct
	{
		const char *Name;
		int MissileLocation::*Field;
	} numbers[] = {
		{"add-x", &MissileLocation::AddX},
		{"add-y", &MissileLocation::AddY},
		{"add-rand-x", &MissileLocation::AddRandX},
		{"add-rand-y", &MissileLocation::AddRandY},
	};
	const int n = static_cast<int>(lua_objlen(l, -1));
	// A location holds pairs from entry 1 on, with no keyword in front. In {"base", "caster",
	// "add-x", 16} the key "base" is read at j = 1 and "add-x" at j = 3.
	for (int j = 1; j <= n; j += 2) {
		// The key is fetched before its value is pushed, while the location table is still at the
		// top. The table keeps the string alive, so the pointer stays good until the end of the
		// round.
		const char *key = SpellEntryString(l, j);
		lua_rawgeti(l, -1, j + 1);
		if (!strcmp(key, "base")) {
			const char *base = ScriptToString(l, -1);
			if (!strcmp(base, "caster")) {
				location.Base = MissileLocation::Caster;
			} else if (!strcmp(base, "target")) {
				location.Base = MissileLocation::Target;
			} else {
				LuaErrorFormat(l, "Unsupported missile location base flag: %s", base);
			}
		} else {
			bool known = false;
			for (const auto &number : numbers) {
				if (!strcmp(key, number.Name)) {
					location.*number.Field = SpellNumber(l, key);
					known = true;
				}
			}
			if (!known) {
				LuaErrorFormat(l, "Unsupported missile location description flag: %s", key);
			}
		}
		// Drops the value so that the location table is at the top again for the next key.
		lua_pop(l, 1);
	}
}

// The keys of every kind but adjust-variable.
const ActionKey<SpawnMissile> SpawnMissileKeys[] = {
	{"damage", true, [](lua_State *l, SpawnMissile &a) { a.Damage = Number(l); }},
	{"delay", true, [](lua_State *l, SpawnMissile &a) { a.Delay = Number(l); }},
	{"ttl", true, [](lua_State *l, SpawnMissile &a) { a.TTL = Number(l); }},
	{"start-point", true, [](lua_State *l, SpawnMissile &a) { ReadLocation(l, a.StartPoint); }},
	{"end-point", true, [](lua_State *l, SpawnMissile &a) { ReadLocation(l, a.EndPoint); }},
	{"missile", true, [](lua_State *l, SpawnMissile &a) { a.Missile = MissileNamed(l); }},
};
const ActionKey<AreaAdjustVitals> AreaAdjustVitalsKeys[] = {
	{"hit-points", true, [](lua_State *l, AreaAdjustVitals &a) { a.HP = Number(l); }},
	{"mana-points", true, [](lua_State *l, AreaAdjustVitals &a) { a.Mana = Number(l); }},
};
// The counts multiply: AreaBombardment::Cast makes one missile per shard of each field, so 5
// fields of 10 shards give 50 missiles, each carrying the full damage. The offsets shift only
// where a missile starts, not where it lands.
const ActionKey<AreaBombardment> AreaBombardmentKeys[] = {
	{"fields", true, [](lua_State *l, AreaBombardment &a) { a.Fields = Number(l); }},
	{"shards", true, [](lua_State *l, AreaBombardment &a) { a.Shards = Number(l); }},
	{"damage", true, [](lua_State *l, AreaBombardment &a) { a.Damage = Number(l); }},
	{"start-offset-x", true, [](lua_State *l, AreaBombardment &a) { a.StartOffsetX = Number(l); }},
	{"start-offset-y", true, [](lua_State *l, AreaBombardment &a) { a.StartOffsetY = Number(l); }},
	{"missile", true, [](lua_State *l, AreaBombardment &a) { a.Missile = MissileNamed(l); }},
};
// Without damage, Demolish::Cast clears walls, rocks and wood in range but hits no units.
const ActionKey<Demolish> DemolishKeys[] = {
	{"range", true, [](lua_State *l, Demolish &a) { a.Range = Number(l); }},
	{"damage", true, [](lua_State *l, Demolish &a) { a.Damage = Number(l); }},
};
// A time-to-live of 0 sets no limit: Summon::Cast adds it to the current game cycle only when it
// is not 0.
const ActionKey<Summon> SummonKeys[] = {
	{"unit-type", true, [](lua_State *l, Summon &a) { a.UnitType = UnitTypeNamed(l); }},
	{"time-to-live", true, [](lua_State *l, Summon &a) { a.TTL = Number(l); }},
	{"require-corpse", false, [](lua_State *, Summon &a) { a.RequireCorpse = 1; }},
};
const ActionKey<SpawnPortal> SpawnPortalKeys[] = {
	{"portal-type", true, [](lua_State *l, SpawnPortal &a) { a.PortalType = UnitTypeNamed(l); }},
};
// With percent 20 and damage 10, a target at 50 of 100 hit points is hit for 10, since 50 exceeds
// both; at 20 of 100 it changes owner. Without percent it changes owner at once.
const ActionKey<Capture> CaptureKeys[] = {
	{"sacrifice", false, [](lua_State *, Capture &a) { a.Sacrifice = 1; }},
	{"damage", true, [](lua_State *l, Capture &a) { a.Damage = Number(l); }},
	{"percent", true, [](lua_State *l, Capture &a) { a.DamagePercent = Number(l); }},
};
// Without player-neutral the new unit goes to the owner of the unit it replaces.
const ActionKey<Polymorph> PolymorphKeys[] = {
	{"new-form", true, [](lua_State *l, Polymorph &a) { a.NewForm = UnitTypeNamed(l); }},
	{"player-neutral", false, [](lua_State *, Polymorph &a) { a.PlayerNeutral = 1; }},
};
// A max-multi-cast of 0 means no cap. The number of casts then depends only on the gap to fill and
// the caster's mana.
const ActionKey<AdjustVitals> AdjustVitalsKeys[] = {
	{"hit-points", true, [](lua_State *l, AdjustVitals &a) { a.HP = Number(l); }},
	{"mana-points", true, [](lua_State *l, AdjustVitals &a) { a.Mana = Number(l); }},
	{"max-multi-cast", true, [](lua_State *l, AdjustVitals &a) { a.MaxMultiCast = Number(l); }},
};

// Entries 2, 3; 4, 5; ... of the action table at the top of the stack.
template <class A, size_t N>
void ReadKeys(lua_State *l, A &action, const ActionKey<A> (&keys)[N], const char *unsupported)
{
	const int n = static_cast<int>(lua_objlen(l, -1));
	// The step depends on the key, so it is taken at the end of the body. In {"summon",
	// "require-corpse", "unit-type", "x"} the loop visits 2, then 3, and ends at 5.
	for (int j = 2; j <= n;) {
		const char *name = SpellEntryString(l, j);
		const ActionKey<A> *key = nullptr;
		for (const ActionKey<A> &k : keys) {
			if (!strcmp(name, k.Name)) {
				key = &k;
			}
		}
		if (!key) {
			// The script error ends the read here, so key is not null below.
			LuaErrorFormat(l, unsupported, name);
		}
		if (key->TakesValue) {
			lua_rawgeti(l, -1, j + 1); // nil when missing: every reader refuses it
			if (lua_type(l, -1) == LUA_TNUMBER) {
				// Called for its bound check alone, and the result is dropped: the reader fetches
				// the number again. Names and location tables go to their readers without this
				// check.
				SpellNumber(l, name);
			}
		} else {
			// A placeholder, so that the single pop below fits both sorts of key.
			lua_pushnil(l);
		}
		key->Read(l, action);
		lua_pop(l, 1);
		j += key->TakesValue ? 2 : 1;
	}
}

/*----------------------------------------------------------------------------
--  adjust-variable
----------------------------------------------------------------------------*/

void ReadAdjustmentKey(lua_State *l, const char *key, VariableAdjustment &a)
{
	// The keys with a flag overwrite what the variable holds, and the flag lets a given 0 differ
	// from a key left out. The Add keys and IncreaseTime need none, as 0 there adds nothing.
	static const struct
	{
		const char *Name;
		int VariableAdjustment::*Field;
		bool VariableAdjustment::*Set; // null: nothing else to set
	} numbers[] = {
		{"Value", &VariableAdjustment::Value, &VariableAdjustment::SetValue},
		{"Max", &VariableAdjustment::Max, &VariableAdjustment::SetMax},
		{"Increase", &VariableAdjustment::Increase, &VariableAdjustment::SetIncrease},
		{"AddValue", &VariableAdjustment::AddValue, nullptr},
		{"AddMax", &VariableAdjustment::AddMax, nullptr},
		{"AddIncrease", &VariableAdjustment::AddIncrease, nullptr},
		{"IncreaseTime", &VariableAdjustment::IncreaseTime, nullptr},
	};
	if (!strcmp(key, "Enable")) {
		a.Enable = ScriptToBoolean(l, -1);
		a.SetEnable = true;
		return;
	}
	// AdjustVariable::Cast flips after it has set, so Enable and InvertEnable both true leave the
	// variable disabled.
	if (!strcmp(key, "InvertEnable")) {
		a.InvertEnable = ScriptToBoolean(l, -1) != 0;
		return;
	}
	// Takes a word, not a boolean. With "target", the adjustment is skipped when the cast has no
	// target unit.
	if (!strcmp(key, "TargetIsCaster")) {
		const char *who = ScriptToString(l, -1);
		if (!strcmp(who, "caster")) {
			a.TargetIsCaster = true;
		} else if (!strcmp(who, "target")) {
			a.TargetIsCaster = false;
		} else {
			LuaErrorFormat(l, "key '%s' not valid for TargetIsCaster in adjustvariable", who);
		}
		return;
	}
	for (const auto &number : numbers) {
		if (!strcmp(key, number.Name)) {
			a.*number.Field = SpellNumber(l, key);
			if (number.Set) {
				a.*number.Set = true;
			}
			return;
		}
	}
	LuaErrorFormat(l, "key '%s' not valid for adjustvariable", key);
}

// The value of one variable (on top of the stack): a number sets Enable,
// Value and Max at once; a table gives the changes key by key.
void ReadAdjustment(lua_State *l, const char *name, VariableAdjustment &a)
{
	// Set even for an empty table. Cast then changes nothing by key but still brings a Value above
	// Max down to Max.
	a.Named = true;
	if (lua_type(l, -1) == LUA_TNUMBER) {
		const int n = SpellNumber(l, name);
		a.SetEnable = a.SetValue = a.SetMax = true;
		a.Enable = n != 0;
		a.Value = a.Max = n;
	} else if (lua_istable(l, -1)) {
		// lua_next gives the keys in no fixed order. That does no harm, because they are only
		// stored here and Cast applies them in its own order.
		for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
			// The type is tested before lua_tostring, which would turn a number key into a string
			// in place and confuse lua_next.
			if (lua_type(l, -2) != LUA_TSTRING) {
				LuaErrorFormat(l, "key '%s' not valid for adjustvariable", TableKeyText(l));
			}
			ReadAdjustmentKey(l, lua_tostring(l, -2), a);
		}
	} else {
		LuaError(l, "in adjust-variable : Bad variable value");
	}
}

void ReadAdjustVariable(lua_State *l, AdjustVariable &action)
{
	// Makes one fresh entry per known variable, so the index from GetVariableIndex addresses Var
	// directly. Cast uses the same index for the unit's own variables.
	action.Var.assign(VariableNames.size(), VariableAdjustment());
	lua_rawgeti(l, -1, 2);
	if (!lua_istable(l, -1)) {
		LuaError(l, "Table expected for adjust-variable.");
	}
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (lua_type(l, -2) != LUA_TSTRING) {
			LuaErrorFormat(l, "in adjust-variable : Bad variable index : '%s'", TableKeyText(l));
		}
		const char *name = lua_tostring(l, -2);
		const int index = GetVariableIndex(name);
		if (index < 0) {
			LuaErrorFormat(l, "in adjust-variable : Bad variable index : '%s'", name);
		}
		ReadAdjustment(l, name, action.Var[index]);
	}
	// Removes the table of variables and leaves the action table at the top, as on entry.
	lua_pop(l, 1);
}

/*----------------------------------------------------------------------------
--  The kinds
----------------------------------------------------------------------------*/

// One kind: its keyword and how its table is read. The action being read
// is held by the caller, which frees it when a script error cuts the read
// short.
struct SpellActionKind
{
	const char *Keyword;
	SpellActionType *(*Make)();
	// Gets the object that Make of the same row built and casts it to that type unchecked, so both
	// must name the same action type.
	void (*Read)(lua_State *l, SpellActionType &action);
};

template <class A>
SpellActionType *Make()
{
	return new A;
}

// The keys, then the field an action of the kind cannot do without.
template <class A, size_t N, class Required>
void ReadWith(lua_State *l, SpellActionType &action, const ActionKey<A> (&keys)[N],
              const char *unsupported, Required required, const char *missing)
{
	A &a = static_cast<A &>(action);
	ReadKeys(l, a, keys, unsupported);
	// Tested after all keys are read, since they may come in any order. A null or zero field
	// counts as missing.
	if (missing && !(a.*required)) {
		LuaError(l, missing);
	}
}

// For kinds without a required field: a key left out leaves its field as Make built it.
template <class A, size_t N>
void ReadWith(lua_State *l, SpellActionType &action, const ActionKey<A> (&keys)[N],
              const char *unsupported)
{
	ReadKeys(l, static_cast<A &>(action), keys, unsupported);
}

const SpellActionKind SpellActionKinds[] = {
	{"spawn-missile", Make<SpawnMissile>,
	 [](lua_State *l, SpellActionType &a) {
		 ReadWith(l, a, SpawnMissileKeys, "Unsupported spawn-missile tag: %s", &SpawnMissile::Missile,
		          "Use a missile for spawn-missile (with missile)");
	 }},
	{"area-adjust-vitals", Make<AreaAdjustVitals>,
	 [](lua_State *l, SpellActionType &a) {
		 ReadWith(l, a, AreaAdjustVitalsKeys, "Unsupported area-adjust-vitals tag: %s");
	 }},
	{"area-bombardment", Make<AreaBombardment>,
	 [](lua_State *l, SpellActionType &a) {
		 // The missile is required because AreaBombardment::Cast dereferences it without a test.
		 // The same holds for the required fields of the other kinds.
		 ReadWith(l, a, AreaBombardmentKeys, "Unsupported area-bombardment tag: %s",
		          &AreaBombardment::Missile, "Use a missile for area-bombardment (with missile)");
	 }},
	{"demolish", Make<Demolish>,
	 [](lua_State *l, SpellActionType &a) { ReadWith(l, a, DemolishKeys, "Unsupported demolish tag: %s"); }},
	{"adjust-variable", Make<AdjustVariable>,
	 [](lua_State *l, SpellActionType &a) { ReadAdjustVariable(l, static_cast<AdjustVariable &>(a)); }},
	{"summon", Make<Summon>,
	 [](lua_State *l, SpellActionType &a) {
		 ReadWith(l, a, SummonKeys, "Unsupported summon tag: %s", &Summon::UnitType,
		          "Use a unittype for summon (with unit-type)");
	 }},
	{"spawn-portal", Make<SpawnPortal>,
	 [](lua_State *l, SpellActionType &a) {
		 ReadWith(l, a, SpawnPortalKeys, "Unsupported spawn-portal tag: %s", &SpawnPortal::PortalType,
		          "Use a unittype for spawn-portal (with portal-type)");
	 }},
	{"capture", Make<Capture>,
	 [](lua_State *l, SpellActionType &a) { ReadWith(l, a, CaptureKeys, "Unsupported Capture tag: %s"); }},
	{"polymorph", Make<Polymorph>,
	 [](lua_State *l, SpellActionType &a) {
		 ReadWith(l, a, PolymorphKeys, "Unsupported polymorph tag: %s", &Polymorph::NewForm,
		          "Use a unittype for polymorph (with new-form)");
	 }},
	{"adjust-vitals", Make<AdjustVitals>,
	 [](lua_State *l, SpellActionType &a) {
		 ReadWith(l, a, AdjustVitalsKeys, "Unsupported adjust-vitals tag: %s");
	 }},
};

// The action being read; a script error leaves it here, and the next read
// frees it.
std::unique_ptr<SpellActionType> Reading;

} // namespace

// Expects the action table at the top of the stack and leaves it there. The caller owns the action
// returned.
SpellActionType *ReadSpellAction(lua_State *l)
{
	const char *keyword = SpellEntryString(l, 1);
	for (const SpellActionKind &kind : SpellActionKinds) {
		if (!strcmp(keyword, kind.Keyword)) {
			// Built into Reading before any key is read, so an error in the middle of the read
			// does not lose the object.
			Reading.reset(kind.Make());
			kind.Read(l, *Reading);
			// Empties Reading, so the next reset cannot free an action that the caller now owns.
			return Reading.release();
		}
	}
	LuaErrorFormat(l, "Unsupported action type: %s", keyword);
}
