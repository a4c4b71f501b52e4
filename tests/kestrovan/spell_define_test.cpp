// DefineSpell: its keys, its condition and auto-cast readers, the action
// tables of every kind, and the errors of malformed definitions.
#include "kestrovan/spell_actions.h"

#include "kestrovan/kestrovan.h"
#include "kestrovan/missile.h"
#include "unit/unittype_fixture.h"

namespace {

// The fixture runs DefineSpell chunks through the script interpreter and looks at the records they
// leave behind. Its two helpers fetch a spell by name and one of its actions by position and kind.
// Spell definitions refer to missile and unit types by name, so one of each is defined before a
// test starts.
class SpellDefineTest : public UnitTypeTest
{
protected:
	void SetUp() override
	{
		// The base goes first, since Define below depends on what it sets up.
		UnitTypeTest::SetUp();
		CleanMissileTypes();
		// The two literals join into one chunk. Both names must exist before a spell uses them,
		// because the reader looks them up while it defines the spell.
		Define("DefineMissileType('missile-bolt', {Class = 'missile-class-point-to-point'})"
		       "DefineUnitType('unit-sheep', {})");
	}
	void TearDown() override
	{
		// The base is taken down first, so whatever it cleans up still finds the missile types in
		// place.
		UnitTypeTest::TearDown();
		CleanMissileTypes();
	}
	SpellType &Spell(const char *ident)
	{
		SpellType *spell = SpellTypeByName(ident);
		// EXPECT and not ASSERT: googletest's fatal assertions work only in functions that return
		// void.
		EXPECT_NE(nullptr, spell) << ident;
		return *spell;
	}
	// Fetches action i as class A. An action of another class makes the cast null and is reported
	// with the spell's name and the position, so a test also checks the order of the actions.
	template <class A>
	A &ActionOf(const char *ident, size_t i)
	{
		SpellType &spell = Spell(ident);
		EXPECT_LT(i, spell.Actions.size());
		// at() throws on a bad position, where operator[] would read past the end.
		A *action = dynamic_cast<A *>(spell.Actions.at(i));
		EXPECT_NE(nullptr, action) << ident << " action " << i;
		return *action;
	}
};

TEST_F(SpellDefineTest, EveryKeyReachesItsField)
{
	// 'repeat-cast' is a bare flag: the word after it is already the next key. The other keys here
	// each take one value, which may be a table with keys of its own.
	Define("DefineSpell('spell-heal', 'showname', 'Heal', 'manacost', 6, 'range', 'infinite',"
	       " 'target', 'unit', 'repeat-cast', 'depend-upgrade', 'upgrade-none',"
	       " 'sound-when-cast', 'no-such-sound',"
	       " 'condition', {'alliance', 'only', 'self', 'false', 'Building', 'false',"
	       "   'HitPoints', {MaxValuePercent = 100, Enable = 'only', ConditionApplyOnCaster = true}},"
	       " 'autocast', {'range', 6, 'combat', 'false', 'condition', {'opponent', 'false'}},"
	       " 'ai-cast', {'range', 9},"
	       " 'action', {{'adjust-vitals', 'hit-points', 10}})");
	SpellType &heal = Spell("spell-heal");
	// Slots are given out in order of definition from 0, so the second spell below gets 1.
	EXPECT_EQ(0, heal.Slot);
	EXPECT_EQ("Heal", heal.Name);
	EXPECT_EQ(6, heal.ManaCost);
	// 'infinite' is stored as a plain number in the same field that a numeric range fills.
	EXPECT_EQ(268435455, heal.Range);
	EXPECT_EQ(SpellTargetUnit, heal.Target);
	EXPECT_EQ(1, heal.RepeatCast);
	// 'upgrade-none' is read as -1, which stands for no upgrade required.
	EXPECT_EQ(-1, heal.RequiredUpgrade);
	EXPECT_EQ(nullptr, heal.SoundWhenCast); // a sound that does not exist: silent
	EXPECT_EQ("", heal.SoundWhenCastName);
	ASSERT_NE(nullptr, heal.Condition);
	// The reader turns 'only' into 2 and 'false' into 1. A key left out, such as 'opponent' here,
	// stays 0 and puts no demand on the target.
	EXPECT_EQ(2, heal.Condition->Alliance);
	EXPECT_EQ(1, heal.Condition->Self);
	EXPECT_EQ(0, heal.Condition->Opponent);
	// A flag is named by its own name, as 'Building' is here, and takes the same words as
	// 'alliance'.
	EXPECT_EQ(1, heal.Condition->BoolFlag[BUILDING_INDEX]);
	const VariableCondition &hp = heal.Condition->Variable[HP_INDEX];
	EXPECT_EQ(100, hp.MaxValuePercent);
	// Not given in the table, so this is the default that a new condition starts with.
	EXPECT_EQ(-8, hp.MinValuePercent);
	EXPECT_EQ(2, hp.Enable);
	EXPECT_TRUE(hp.ConditionApplyOnCaster);
	ASSERT_NE(nullptr, heal.AutoCast);
	EXPECT_EQ(6, heal.AutoCast->Range);
	EXPECT_EQ(1, heal.AutoCast->Combat);
	ASSERT_NE(nullptr, heal.AutoCast->Condition);
	// The rule's condition is a record apart from the spell's: Opponent is 1 here and 0 there.
	EXPECT_EQ(1, heal.AutoCast->Condition->Opponent);
	ASSERT_NE(nullptr, heal.AICast);
	// 'ai-cast' takes the same keys as 'autocast' but fills its own record, hence 9 here and 6
	// above.
	EXPECT_EQ(9, heal.AICast->Range);
	EXPECT_EQ(10, ActionOf<AdjustVitals>("spell-heal", 0).HP);

	Define("DefineSpell('spell-near', 'range', 6)");
	EXPECT_EQ(6, Spell("spell-near").Range);
	EXPECT_EQ(1, Spell("spell-near").Slot);
	EXPECT_EQ(&Spell("spell-near"), SpellTypeBySlot(1));
	// Slots 0 and 1 are taken. One past the end and a negative slot both give null.
	EXPECT_EQ(nullptr, SpellTypeBySlot(2));
	EXPECT_EQ(nullptr, SpellTypeBySlot(-1));
}

TEST_F(SpellDefineTest, ARedefinitionChangesTheSpellInPlace)
{
	Define("DefineSpell('spell-bolt', 'autocast', {'range', 3},"
	       " 'action', {{'spawn-missile', 'missile', 'missile-bolt'}})");
	// Kept to show that the second definition fills this same record and does not replace it.
	const AutoCastInfo *rule = Spell("spell-bolt").AutoCast;
	// The unit type is defined while there is one spell, so its list has to grow when
	// 'spell-other' arrives.
	Define("DefineUnitType('unit-mage', {CanCastSpell = {'spell-bolt'}})");
	// The rule names only 'combat' this time, so the range of 3 from the first definition has to
	// survive.
	Define("DefineSpell('spell-bolt', 'autocast', {'combat', 'only'},"
	       " 'action', {{'demolish', 'range', 2}})");
	SpellType &bolt = Spell("spell-bolt");
	EXPECT_EQ(1u, SpellTypes.size());
	// Unlike the single fields, which are overwritten, actions add up: defining a spell twice with
	// the same action gives it that action twice.
	EXPECT_EQ(2u, bolt.Actions.size()); // the second is appended
	EXPECT_EQ(rule, bolt.AutoCast);     // the same record, filled again
	EXPECT_EQ(3, bolt.AutoCast->Range);
	EXPECT_EQ(2, bolt.AutoCast->Combat);
	// A new spell widens the per-spell lists of the types already defined.
	Define("DefineSpell('spell-other')");
	EXPECT_EQ(2u, UnitTypeByIdent("unit-mage")->CanCastSpell.size());
	EXPECT_TRUE(UnitTypeByIdent("unit-mage")->CanCast(0));
	// The new entry starts as false, so a type does not gain a spell it was not given.
	EXPECT_FALSE(UnitTypeByIdent("unit-mage")->CanCast(1));
}

TEST_F(SpellDefineTest, EveryActionKindReadsItsKeys)
{
	// The order of the actions matters: the checks below fetch them by position, 0 for
	// 'spawn-missile' up to 9 for 'adjust-vitals'. An action inserted in the middle shifts those
	// after it, and the list of self-paying actions at the end with them.
	Define("DefineSpell('spell-all', 'action', {"
	       " {'spawn-missile', 'damage', 5, 'delay', 2, 'ttl', 30, 'missile', 'missile-bolt',"
	       "   'start-point', {'base', 'target', 'add-x', 1, 'add-y', 2, 'add-rand-x', 3, 'add-rand-y', 4},"
	       "   'end-point', {'base', 'caster'}},"
	       " {'area-adjust-vitals', 'hit-points', -4, 'mana-points', 3},"
	       " {'area-bombardment', 'fields', 3, 'shards', 4, 'damage', 9, 'start-offset-x', -8,"
	       "   'start-offset-y', -64, 'missile', 'missile-bolt'},"
	       " {'demolish', 'range', 2, 'damage', 7},"
	       " {'adjust-variable', {Mana = 5, HitPoints = {Enable = true, AddMax = 3, IncreaseTime = 2,"
	       "   TargetIsCaster = 'caster', InvertEnable = true, Increase = 1}}},"
	       " {'summon', 'unit-type', 'unit-sheep', 'time-to-live', 90, 'require-corpse'},"
	       " {'spawn-portal', 'portal-type', 'unit-sheep'},"
	       " {'capture', 'sacrifice', 'damage', 20, 'percent', 50},"
	       " {'polymorph', 'new-form', 'unit-sheep', 'player-neutral'},"
	       " {'adjust-vitals', 'hit-points', 10, 'mana-points', -2, 'max-multi-cast', 3}})");
	const char *all = "spell-all";
	const SpawnMissile &spawn = ActionOf<SpawnMissile>(all, 0);
	EXPECT_EQ(5, spawn.Damage);
	EXPECT_EQ(2, spawn.Delay);
	EXPECT_EQ(30, spawn.TTL);
	// The name is resolved while the spell is defined, and the action keeps a pointer to the
	// missile type.
	EXPECT_EQ(MissileTypeByName("missile-bolt"), spawn.Missile);
	EXPECT_EQ(MissileLocation::Target, spawn.StartPoint.Base);
	EXPECT_EQ(1, spawn.StartPoint.AddX);
	EXPECT_EQ(4, spawn.StartPoint.AddRandY);
	EXPECT_EQ(MissileLocation::Caster, spawn.EndPoint.Base);
	EXPECT_EQ(-4, ActionOf<AreaAdjustVitals>(all, 1).HP);
	EXPECT_EQ(3, ActionOf<AreaAdjustVitals>(all, 1).Mana);
	const AreaBombardment &rain = ActionOf<AreaBombardment>(all, 2);
	EXPECT_EQ(3, rain.Fields);
	EXPECT_EQ(4, rain.Shards);
	EXPECT_EQ(-64, rain.StartOffsetY);
	EXPECT_EQ(7, ActionOf<Demolish>(all, 3).Damage);
	const AdjustVariable &adjust = ActionOf<AdjustVariable>(all, 4);
	const VariableAdjustment &mana = adjust.Var[MANA_INDEX];
	// The short form Mana = 5 does three things at once: it enables the variable and sets both its
	// value and its maximum to 5.
	EXPECT_TRUE(mana.Named && mana.SetEnable && mana.SetValue && mana.SetMax);
	EXPECT_EQ(1, mana.Enable);
	EXPECT_EQ(5, mana.Value);
	EXPECT_EQ(5, mana.Max);
	const VariableAdjustment &hp = adjust.Var[HP_INDEX];
	EXPECT_TRUE(hp.SetEnable && hp.TargetIsCaster && hp.InvertEnable && hp.SetIncrease);
	// The table form sets only what it names. AddMax adds to the maximum without setting it, and
	// the Set flags tell a key left out from one given as zero.
	EXPECT_FALSE(hp.SetValue || hp.SetMax);
	EXPECT_EQ(3, hp.AddMax);
	EXPECT_EQ(2, hp.IncreaseTime);
	// Named marks the variables the script mentioned, so the others can be left alone.
	EXPECT_FALSE(adjust.Var[ARMOR_INDEX].Named);
	const Summon &summon = ActionOf<Summon>(all, 5);
	EXPECT_EQ(UnitTypeByIdent("unit-sheep"), summon.UnitType);
	EXPECT_EQ(90, summon.TTL);
	// A bare flag, like 'sacrifice' and 'player-neutral' below: naming it stores 1.
	EXPECT_EQ(1, summon.RequireCorpse);
	EXPECT_EQ(UnitTypeByIdent("unit-sheep"), ActionOf<SpawnPortal>(all, 6).PortalType);
	const Capture &capture = ActionOf<Capture>(all, 7);
	EXPECT_EQ(1, capture.Sacrifice);
	EXPECT_EQ(50, capture.DamagePercent);
	EXPECT_EQ(1, ActionOf<Polymorph>(all, 8).PlayerNeutral);
	const AdjustVitals &vitals = ActionOf<AdjustVitals>(all, 9);
	EXPECT_EQ(-2, vitals.Mana);
	EXPECT_EQ(3, vitals.MaxMultiCast);
	// The actions that pay for themselves.
	for (size_t i = 0; i < Spell(all).Actions.size(); ++i) {
		// These are summon (5), polymorph (8) and adjust-vitals (9). The comparison with 0 turns
		// the field into a bool, so that both sides have the same type.
		EXPECT_EQ(i == 5 || i == 8 || i == 9, Spell(all).Actions[i]->ManagesCasterMana != 0) << i;
	}
}

TEST_F(SpellDefineTest, TheDemoGamesSpellsLoad)
{
	// The library path is global and decides where Load looks, so it is saved here and restored as
	// soon as the scripts have run.
	const std::string saved = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	// Missiles load before spells, because the spells name them.
	Define("Load('scripts/missiles.lua') Load('scripts/spells.lua')");
	KestrovanLibPath = saved;
	// The aimed spell and the one mages cast on their own.
	const SpellType &bolt = Spell("spell-fire-bolt");
	EXPECT_EQ(SpellTargetUnit, bolt.Target);
	EXPECT_EQ(20, ActionOf<SpawnMissile>("spell-fire-bolt", 0).Damage);
	// The computer's rule is what lets its casters use the bolt on their own.
	ASSERT_NE(nullptr, bolt.AICast);
	const SpellType &healing = Spell("spell-healing");
	ASSERT_NE(nullptr, healing.AutoCast);
	// Only the presence of a missile is checked, so the demo may change which one it shows.
	EXPECT_NE(nullptr, ActionOf<SpawnMissile>("spell-healing", 0).Missile);
	EXPECT_EQ(1, ActionOf<AdjustVitals>("spell-healing", 1).HP);
}

TEST_F(SpellDefineTest, MalformedDefinitionsRaiseScriptErrors)
{
	// Keys are checked as they are read and a required missile or unit type only afterwards. That
	// is why 'spawn-missile' with an unknown 'speed' reports the tag and not the missing missile.
	// Cases about a later step, such as a bad 'end-point', name the missile first.
	const struct
	{
		const char *Chunk;
		// The expected text may stop before the number: 0/0 is not printed alike on all platforms.
		// The last cases pair such values with numbers that are merely too large, since a range
		// check must turn away both.
		const char *Error;
	} cases[] = {
		{"DefineSpell()", "string expected"},
		{"DefineSpell('s', 'colour', 1)", "Unsupported tag: colour"},
		{"DefineSpell('s', 'showname')", "string expected"},
		{"DefineSpell('s', 'manacost')", "number expected"},
		{"DefineSpell('s', 'range', 'far')", "Invalid range"},
		{"DefineSpell('s', 'range', {})", "incorrect argument"},
		{"DefineSpell('s', 'target', 'ground')", "Unsupported spell target type tag: ground"},
		{"DefineSpell('s', 'action', 3)", "incorrect argument"},
		{"DefineSpell('s', 'action', {3})", "incorrect argument"},
		{"DefineSpell('s', 'action', {{'fly'}})", "Unsupported action type: fly"},
		{"DefineSpell('s', 'action', {{}})", "string expected"},
		{"DefineSpell('s', 'condition', {'alliance', 'maybe'})", "Bad condition result: maybe"},
		{"DefineSpell('s', 'condition', {'alliance'})", "string expected"},
		{"DefineSpell('s', 'condition', {'colour', 'only'})", "Unsuported condition tag: colour"},
		{"DefineSpell('s', 'condition', {'HitPoints', 3})", "Table expected in variable in condition"},
		{"DefineSpell('s', 'condition', {'HitPoints', {Low = 1}})", "Low invalid for Variable in condition"},
		{"DefineSpell('s', 'autocast', {'when', 1})", "Unsupported autocast tag: when"},
		{"DefineSpell('s', 'autocast', {'range'})", "number expected"},
		{"DefineSpell('s', 'action', {{'spawn-missile'}})", "Use a missile for spawn-missile (with missile)"},
		{"DefineSpell('s', 'action', {{'spawn-missile', 'speed', 3}})", "Unsupported spawn-missile tag: speed"},
		{"DefineSpell('s', 'action', {{'spawn-missile', 'missile', 'missile-bolt', 'start-point', {'base', 'sky'}}})",
		 "Unsupported missile location base flag: sky"},
		{"DefineSpell('s', 'action', {{'spawn-missile', 'missile', 'missile-bolt', 'end-point', {'up', 1}}})",
		 "Unsupported missile location description flag: up"},
		{"DefineSpell('s', 'action', {{'spawn-missile', 'start-point', 4}})", "incorrect argument"},
		{"DefineSpell('s', 'action', {{'area-adjust-vitals', 'hp', 1}})", "Unsupported area-adjust-vitals tag: hp"},
		{"DefineSpell('s', 'action', {{'area-bombardment', 'fields', 2}})",
		 "Use a missile for area-bombardment (with missile)"},
		{"DefineSpell('s', 'action', {{'demolish', 'wide', 1}})", "Unsupported demolish tag: wide"},
		{"DefineSpell('s', 'action', {{'demolish', 'range'}})", "number expected"},
		{"DefineSpell('s', 'action', {{'summon', 'time-to-live', 3}})", "Use a unittype for summon (with unit-type)"},
		{"DefineSpell('s', 'action', {{'summon', 'unit-type', 'unit-none'}})",
		 "Use a unittype for summon (with unit-type)"},
		{"DefineSpell('s', 'action', {{'spawn-portal'}})", "Use a unittype for spawn-portal (with portal-type)"},
		{"DefineSpell('s', 'action', {{'capture', 'all'}})", "Unsupported Capture tag: all"},
		{"DefineSpell('s', 'action', {{'polymorph'}})", "Use a unittype for polymorph (with new-form)"},
		{"DefineSpell('s', 'action', {{'adjust-vitals', 'max', 1}})", "Unsupported adjust-vitals tag: max"},
		{"DefineSpell('s', 'action', {{'adjust-variable', 5}})", "Table expected for adjust-variable."},
		{"DefineSpell('s', 'action', {{'adjust-variable', {Luck = 1}}})",
		 "in adjust-variable : Bad variable index : 'Luck'"},
		{"DefineSpell('s', 'action', {{'adjust-variable', {Mana = 'full'}}})", "in adjust-variable : Bad variable value"},
		{"DefineSpell('s', 'action', {{'adjust-variable', {Mana = {Full = 1}}}})",
		 "key 'Full' not valid for adjustvariable"},
		{"DefineSpell('s', 'action', {{'adjust-variable', {Mana = {TargetIsCaster = 'both'}}}})",
		 "key 'both' not valid for TargetIsCaster in adjustvariable"},
		// Numbers no spell needs, and no number at all.
		{"DefineSpell('s', 'manacost', 0/0)", "manacost out of range: "},
		{"DefineSpell('s', 'range', 1e12)", "Invalid range"},
		{"DefineSpell('s', 'range', -1)", "Invalid range"},
		{"DefineSpell('s', 'autocast', {'range', 1e300})", "range out of range: 1e+300"},
		{"DefineSpell('s', 'condition', {'HitPoints', {MaxValue = 1e10}})", "MaxValue out of range"},
		{"DefineSpell('s', 'action', {{'adjust-vitals', 'hit-points', -2e6}})", "hit-points out of range"},
		{"DefineSpell('s', 'action', {{'area-bombardment', 'fields', 1e7, 'missile', 'missile-bolt'}})",
		 "fields out of range"},
		{"DefineSpell('s', 'action', {{'spawn-missile', 'missile', 'missile-bolt', 'end-point', {'add-x', 1/0}}})",
		 "add-x out of range: inf"},
		{"DefineSpell('s', 'action', {{'adjust-variable', {Mana = 3e9}}})", "Mana out of range"},
		{"DefineSpell('s', 'action', {{'adjust-variable', {Mana = {AddValue = 0/0}}}})", "AddValue out of range"},
	};
	// The chunks reuse the name 's', and a definition works on an existing spell in place. Each
	// chunk must therefore raise its error whether or not an earlier one has left something under
	// that name.
	for (const auto &c : cases) {
		ExpectError(c.Chunk, c.Error);
	}
}

} // namespace
