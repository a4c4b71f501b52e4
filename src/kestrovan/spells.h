// Spells: definitions made by DefineSpell, the checks and the casting of a
// spell, and the choice of targets for spells units cast on their own.
// A spell is an ordered list of actions (spell_actions.cpp).
#pragma once

#include <string>
#include <vector>

struct lua_State;
class CPlayer;
class CSound;
class CUnit;
class SpellType;

// The unlimited range ("range", "infinite"): a caster never walks for it.
constexpr int InfiniteSpellRange = 0x0FFFFFFF;

// What a spell aims at.
enum SpellTarget { SpellTargetSelf = 0, SpellTargetPosition = 1, SpellTargetUnit = 2 };

// Conditions on one unit variable of the target (or of the caster).
struct VariableCondition
{
	char Enable = 0;            // condition word on the variable's Enable
	int MinValue = -1;          // the value must lie above it
	int MaxValue = -1;          // the value must lie below it; -1 no bound
	int MinMax = -1;            // the maximum must lie above it
	int MinValuePercent = -8;   // bounds on Value * 100 / Max, both exclusive
	int MaxValuePercent = 1024;
	bool ConditionApplyOnCaster = false;
};

// Conditions on caster and target. The condition words are 0 (no
// restriction, "true"), 1 (must not hold, "false") and 2 (must hold, "only").
struct ConditionInfo
{
	char Alliance = 0;
	char Opponent = 0;
	char Self = 0;
	std::vector<char> BoolFlag;              // by boolean flag, on the target's type
	std::vector<VariableCondition> Variable; // by unit variable
};

// How units cast a spell on their own.
struct AutoCastInfo
{
	int Range = 0;                      // in fields around the caster
	ConditionInfo *Condition = nullptr; // owned; null: none
	int Combat = 0;                     // condition word on "an enemy is near"
	AutoCastInfo() = default;
	~AutoCastInfo() { delete Condition; }
	AutoCastInfo(const AutoCastInfo &) = delete;
	AutoCastInfo &operator=(const AutoCastInfo &) = delete;
};

// One step of a spell. Cast returns non-zero when the spell may go on being
// cast (repeat casting asks every action).
class SpellActionType
{
public:
	virtual ~SpellActionType() = default;
	virtual int Cast(CUnit &caster, const SpellType &spell, CUnit *target, int x, int y) = 0;
	// Set for actions that take the caster's mana themselves.
	int ManagesCasterMana = 0;
};

// A spell, defined at start-up and kept until CleanSpellTypes. Units and
// unit types keep per-spell flags by its Slot.
class SpellType
{
public:
	SpellType(int slot, const std::string &ident) : Ident(ident), Slot(slot) {}
	~SpellType();
	SpellType(const SpellType &) = delete;
	SpellType &operator=(const SpellType &) = delete;

	std::string Ident;
	std::string Name;                       // shown to the player
	int Slot = 0;                           // index in SpellTypes
	int Target = SpellTargetSelf;
	std::vector<SpellActionType *> Actions; // owned, cast in order
	int Range = 0;                          // fields; InfiniteSpellRange unlimited
	int ManaCost = 0;
	int RepeatCast = 0;                     // 1: cast again while possible
	int RequiredUpgrade = -1;               // upgrade id; -1 none
	ConditionInfo *Condition = nullptr;     // owned; null: none
	AutoCastInfo *AutoCast = nullptr;       // owned; null: units never auto-cast it
	AutoCastInfo *AICast = nullptr;         // owned; computer players' own rule
	std::string SoundWhenCastName;
	CSound *SoundWhenCast = nullptr;
};

// Every spell, by slot.
extern std::vector<SpellType *> SpellTypes;

// The spell with that identifier, or null.
SpellType *SpellTypeByName(const std::string &ident);
// The spell of that slot, or null for a number that names none. Spell
// numbers that come from outside (scripts, saves, peers) pass through here.
SpellType *SpellTypeBySlot(int slot);
// The condition words "true", "false", "only" as 0, 1, 2; any other word
// raises the script error "Bad condition result: %s".
int ParseSpellConditionFlag(lua_State *l, const char *word);
// Fill a record from the script table at the top of the stack.
void ParseCondition(lua_State *l, ConditionInfo &condition);
void ParseAutoCast(lua_State *l, AutoCastInfo &autocast);

// The module's set-up hook at game creation and before a saved game loads.
void NullSpellInit();
// Deletes every spell.
void CleanSpellTypes();
// Registers DefineSpell.
void SpellScriptRegister();

// The range of a spell in fields.
int SpellRange(const SpellType &spell);
// The player may cast the spell: it needs no upgrade, or the player has
// researched it.
bool SpellDependencyMet(const CPlayer &player, int slot);
// The caster has the mana and the target passes the condition (x, y unused).
bool PassCondition(CUnit &caster, const SpellType &spell, CUnit *target, int x, int y,
                   const ConditionInfo *condition);
// False for a unit spell without a target; else PassCondition with the
// spell's condition.
bool SpellCastable(CUnit &caster, const SpellType &spell, CUnit *target, int x, int y);
// One cast of spell on target or at tile (x, y): its actions in order and
// the mana. Non-zero when it may be cast again at once. A null spell casts
// nothing.
int CastSpell(CUnit &caster, const SpellType *spell, CUnit *target, int x, int y);
// Picks a target for a spell the caster casts on its own and orders the
// cast; false when there is none.
bool TryAutoCastSpell(CUnit &caster, SpellType &spell);

// Reads one action table (at the top of the stack) of a spell's "action"
// list; an unknown keyword raises "Unsupported action type: %s".
SpellActionType *ReadSpellAction(lua_State *l);
// Capture with sacrifice takes the caster off the map; CastSpell releases it
// once every action of the cast has run.
void MarkCasterSacrificed(CUnit &caster);
