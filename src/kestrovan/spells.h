// Spells.
#pragma once

#include <string>
#include <vector>

struct lua_State;

// How units cast a spell on their own.
struct AutoCastInfo
{
	int Range = 0;  // in fields
	int Combat = 0; // condition word: 0 any, 1 not in combat, 2 only in combat
};

// A spell; units and unit types keep per-spell flags by its Slot.
class SpellType
{
public:
	std::string Ident;
	int Slot = 0;                     // index in SpellTypes
	AutoCastInfo *AutoCast = nullptr; // owned; null: units never auto-cast it
	SpellType() = default;
	~SpellType() { delete AutoCast; }
	SpellType(const SpellType &) = delete;
	SpellType &operator=(const SpellType &) = delete;
};

// Every spell, by slot.
extern std::vector<SpellType *> SpellTypes;

// The spell with that identifier, or null.
SpellType *SpellTypeByName(const std::string &ident);
// The condition words "true", "false", "only" as 0, 1, 2; any other word
// raises the script error "Bad condition result: %s".
int ParseSpellConditionFlag(lua_State *l, const char *word);

// The module's set-up hook at game creation and before a saved game loads.
void NullSpellInit();
class CUnit;
// The range of a spell in fields.
int SpellRange(const SpellType &spell);
// Casts spell on target or at tile (x, y); non-zero when it was cast.
int CastSpell(CUnit &caster, const SpellType *spell, CUnit *target, int x, int y);
// Deletes every spell.
void CleanSpellTypes();

// Registers the script functions of spells.
void SpellScriptRegister();
