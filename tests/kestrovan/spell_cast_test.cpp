// Casting: the conditions on caster and target, one cast with its repeat,
// and the targets units choose for the spells they cast on their own.
#include "kestrovan/spell_world.h"

#include <functional>

#include "kestrovan/player.h"

namespace {

// The fixture sets up the map and the four unit types that the tests place units from. A test then
// builds a spell by hand, field by field, and puts it to SpellCastable, CastSpell or
// TryAutoCastSpell. googletest makes a new fixture for each test, so the types are made anew each
// time.
class SpellCastTest : public SpellWorld
{
protected:
	void SetUp() override
	{
		// The map is 16 by 16 tiles, so coordinates run from 0 to 15; the off-map checks count on
		// this.
		Build(std::vector<std::string>(16, std::string(16, '.')));
		// The tests do their sums from these 100 points of mana.
		caster_ = &Caster(100);
		SoldierShape plain;
		plain.HitPoints = 50;
		soldier_ = &Soldier(plain);
		SoldierShape hall;
		hall.Building = true;
		hall.Moves = hall.Attacks = false;
		building_ = &Soldier(hall);
		SoldierShape shy;
		coward_ = &Soldier(shy);
		coward_->Coward = true;
		bolt_ = &MakeMissileType(MissileClassPointToPoint);
	}

	CUnitType *caster_ = nullptr, *soldier_ = nullptr, *building_ = nullptr, *coward_ = nullptr;
	MissileType *bolt_ = nullptr;
};

TEST_F(SpellCastTest, ConditionsPassOrFailCastersAndTargets)
{
	SpellType &spell = NewSpell(SpellTargetUnit, 10, 6);
	CUnit &wizard = Place(*caster_, 2, 2, 1);
	CUnit &own = Place(*soldier_, 3, 2, 1);
	CUnit &ally = Place(*soldier_, 4, 2, 3);
	CUnit &enemy = Place(*soldier_, 5, 2, 2);
	CUnit &tower = Place(*building_, 6, 2, 2);
	CUnit &dead = Place(*soldier_, 7, 2, 2);
	// The loop below writes 50 hit points back to this unit, so it must be refused for dying and
	// not for low health.
	BeginUnitDeath(dead);
	using Set = std::function<void(ConditionInfo &)>;
	// Builds a setter for one hit point limit, chosen by a pointer to member. The lambda captures
	// by value because it runs after hp has returned.
	auto hp = [](int VariableCondition::*field, int value) {
		return Set([=](ConditionInfo &c) { c.Variable[HP_INDEX].*field = value; });
	};
	struct Case
	{
		const char *Name;
		Set Condition; // empty: no condition at all
		CUnit *Target;
		// The cases share their units, so each states the hit points its target needs; otherwise
		// the 20 of one case would carry over to the next.
		int TargetHP;
		bool Passes;
	};
	// In the three-way fields 2 means "only", 1 means "must not" and 0 does not matter. Limits are
	// strict: a minimum of 10 fails at 10 and passes at 11. With MaxValuePercent 100, 50 of 50 is
	// 100 percent and fails, while 49 of 50 is 98 and passes. MinMax looks at the maximum, so it
	// fails at 50 although the current value is 20.
	const Case cases[] = {
		{"no condition", nullptr, &enemy, 50, true},
		{"a dying target", nullptr, &dead, 50, false},
		{"no target for a unit spell", nullptr, nullptr, 50, false},
		{"defaults pass a unit within 0 .. Max", [](ConditionInfo &) {}, &enemy, 50, true},
		{"alliance only: own unit", [](ConditionInfo &c) { c.Alliance = 2; }, &own, 50, true},
		{"alliance only: ally", [](ConditionInfo &c) { c.Alliance = 2; }, &ally, 50, true},
		{"alliance only: enemy", [](ConditionInfo &c) { c.Alliance = 2; }, &enemy, 50, false},
		{"alliance false: enemy", [](ConditionInfo &c) { c.Alliance = 1; }, &enemy, 50, true},
		{"opponent only: enemy", [](ConditionInfo &c) { c.Opponent = 2; }, &enemy, 50, true},
		{"opponent only: ally", [](ConditionInfo &c) { c.Opponent = 2; }, &ally, 50, false},
		{"self only: itself", [](ConditionInfo &c) { c.Self = 2; }, &wizard, 50, true},
		{"self only: another", [](ConditionInfo &c) { c.Self = 2; }, &own, 50, false},
		{"self false: itself", [](ConditionInfo &c) { c.Self = 1; }, &wizard, 50, false},
		{"no buildings: a building", [](ConditionInfo &c) { c.BoolFlag[BUILDING_INDEX] = 1; }, &tower, 50, false},
		{"no buildings: a soldier", [](ConditionInfo &c) { c.BoolFlag[BUILDING_INDEX] = 1; }, &enemy, 50, true},
		{"buildings only: a building", [](ConditionInfo &c) { c.BoolFlag[BUILDING_INDEX] = 2; }, &tower, 50, true},
		{"hurt only: at full health", hp(&VariableCondition::MaxValuePercent, 100), &enemy, 50, false},
		{"hurt only: one point down", hp(&VariableCondition::MaxValuePercent, 100), &enemy, 49, true},
		{"min value 10: at 10", hp(&VariableCondition::MinValue, 10), &enemy, 10, false},
		{"min value 10: at 11", hp(&VariableCondition::MinValue, 10), &enemy, 11, true},
		{"max value 20: at 20", hp(&VariableCondition::MaxValue, 20), &enemy, 20, false},
		{"min max 50: max 50", hp(&VariableCondition::MinMax, 50), &enemy, 20, false},
		{"enabled mana only: a soldier",
		 [](ConditionInfo &c) { c.Variable[MANA_INDEX].Enable = 2; }, &enemy, 50, false},
		{"enabled mana only: a caster",
		 [](ConditionInfo &c) { c.Variable[MANA_INDEX].Enable = 2; }, &wizard, 50, true},
		{"caster's mana above 99",
		 [](ConditionInfo &c) {
			 // The target is a soldier, so the pass comes from the caster's own mana, 100 being
			 // above 99. It also relies on SpellCastable only asking: the cases before have not
			 // used the mana up.
			 c.Variable[MANA_INDEX].MinValue = 99;
			 c.Variable[MANA_INDEX].ConditionApplyOnCaster = true;
		 },
		 &enemy, 50, true},
		{"caster's mana above 100",
		 [](ConditionInfo &c) {
			 c.Variable[MANA_INDEX].MinValue = 100;
			 c.Variable[MANA_INDEX].ConditionApplyOnCaster = true;
		 },
		 &enemy, 50, false},
	};
	for (const Case &c : cases) {
		delete spell.Condition;
		spell.Condition = nullptr;
		// A nullptr in the table makes an empty function and leaves the spell without a condition,
		// while the lambda that does nothing still gives it a fresh one with its defaults.
		if (c.Condition) {
			spell.Condition = FreshCondition();
			c.Condition(*spell.Condition);
		}
		if (c.Target) {
			SetHP(*c.Target, c.TargetHP);
		}
		EXPECT_EQ(c.Passes, SpellCastable(wizard, spell, c.Target, 5, 2)) << c.Name;
	}
	// Without the mana nothing passes.
	delete spell.Condition;
	// Without this the next call would read the record just deleted.
	spell.Condition = nullptr;
	// One point short of the spell's cost of 10.
	wizard.Variable[MANA_INDEX].Value = 9;
	EXPECT_FALSE(SpellCastable(wizard, spell, &enemy, 5, 2));
}

TEST_F(SpellCastTest, ACastPaysItsManaPlaysOutAndMayRepeat)
{
	SpellType &spell = NewSpell(SpellTargetUnit, 30, 6);
	// With the repeat on, CastSpell returns 1 as long as the mana left pays for another cast.
	spell.RepeatCast = 1;
	AddAction<SpawnMissile>(spell).Missile = bolt_;
	CUnit &wizard = Place(*caster_, 2, 2, 1);
	CUnit &enemy = Place(*soldier_, 5, 2, 2);
	wizard.Variable[INVISIBLE_INDEX].Value = 100;
	EXPECT_EQ(1, CastSpell(wizard, &spell, &enemy, 0, 0)); // 70 left
	EXPECT_EQ(0, wizard.Variable[INVISIBLE_INDEX].Value);
	EXPECT_EQ(1, CastSpell(wizard, &spell, &enemy, 0, 0)); // 40 left
	// Zero means "do not repeat", not "failed": this third call still pays its 30 and sends a
	// missile, which makes the three counted below.
	EXPECT_EQ(0, CastSpell(wizard, &spell, &enemy, 0, 0)); // 10 left: no more
	EXPECT_EQ(10, Mana(wizard));
	EXPECT_EQ(0, CastSpell(wizard, &spell, &enemy, 0, 0)); // nothing cast
	EXPECT_EQ(3u, GlobalMissiles.size());

	// An action that says stop ends the repeat.
	wizard.Variable[MANA_INDEX].Value = 100;
	AddAction<AdjustVitals>(spell);
	// The 70 points left after paying 30 would allow a repeat, so the zero has to come from the
	// added action.
	EXPECT_EQ(0, CastSpell(wizard, &spell, &enemy, 0, 0));
	// A spell of no actions still costs its mana.
	SpellType &empty = NewSpell(SpellTargetSelf, 15);
	EXPECT_EQ(0, CastSpell(wizard, &empty, nullptr, 0, 0));
	// 100 - 15 = 85, so the cast before took nothing. Its AdjustVitals is an action that manages
	// the caster's mana itself, and the flat cost of 30 was not charged.
	EXPECT_EQ(85, Mana(wizard));
	EXPECT_EQ(0, CastSpell(wizard, nullptr, nullptr, 0, 0));
	// A position off the map is no place to cast at.
	SpellType &aimed = NewSpell(SpellTargetPosition, 15);
	EXPECT_FALSE(SpellCastable(wizard, aimed, nullptr, -1, 3));
	// Row 16 is one past the last; the corner 15, 15 still passes.
	EXPECT_FALSE(SpellCastable(wizard, aimed, nullptr, 3, 16));
	EXPECT_TRUE(SpellCastable(wizard, aimed, nullptr, 15, 15));
}

TEST_F(SpellCastTest, UnitsChooseTargetsForTheSpellsTheyCastOnTheirOwn)
{
	CUnit &wizard = Place(*caster_, 2, 2, 1);
	CUnit &friendly = Place(*soldier_, 4, 2, 1);
	// Ten tiles away on both axes, well outside the rule's range of 4.
	CUnit &far = Place(*soldier_, 12, 12, 1);
	SpellType &heal = NewSpell(SpellTargetUnit, 10, 6);
	AddAction<AdjustVitals>(heal).HP = 5;
	heal.Condition = FreshCondition();
	heal.Condition->Alliance = 2;
	heal.Condition->Variable[HP_INDEX].MaxValuePercent = 100;
	AutoCastRule(heal, 4);

	// Nobody is hurt but the caster, which never picks itself.
	SetHP(wizard, wizard.Variable[HP_INDEX].Max - 10);
	EXPECT_FALSE(TryAutoCastSpell(wizard, heal));
	SetHP(far, 10); // out of range
	EXPECT_FALSE(TryAutoCastSpell(wizard, heal));
	SetHP(friendly, 10);
	// An ASSERT, because the checks that follow read the order this call appends at the back of
	// the list.
	ASSERT_TRUE(TryAutoCastSpell(wizard, heal));
	EXPECT_EQ(UnitActionSpellCast, wizard.Orders.back()->Action);
	EXPECT_EQ(&friendly, wizard.Orders.back()->Goal);
	EXPECT_EQ(&heal, wizard.Orders.back()->Arg1.Ptr);

	// Not without the mana, nor without the upgrade it depends on.
	wizard.Variable[MANA_INDEX].Value = 9;
	EXPECT_FALSE(TryAutoCastSpell(wizard, heal));
	wizard.Variable[MANA_INDEX].Value = 100;
	heal.RequiredUpgrade = 3;
	// The upgrade state belongs to the caster's player. 'A' is not enough for the spell; 'R' is.
	Players[1].Allow.Upgrades[3] = 'A';
	EXPECT_FALSE(TryAutoCastSpell(wizard, heal));
	Players[1].Allow.Upgrades[3] = 'R';
	EXPECT_TRUE(TryAutoCastSpell(wizard, heal));
	heal.RequiredUpgrade = -1;

	// Position spells are never cast on a unit's own.
	SpellType &rain = NewSpell(SpellTargetPosition, 0, 6);
	AutoCastRule(rain, 4);
	EXPECT_FALSE(TryAutoCastSpell(wizard, rain));
}

TEST_F(SpellCastTest, CombatRulesLookForEnemiesThatFightInRange)
{
	CUnit &wizard = Place(*caster_, 2, 2, 1);
	SpellType &rage = NewSpell(SpellTargetSelf, 0, 0);
	AddAction<AdjustVariable>(rage);
	AutoCastRule(rage, 3, 2); // only in combat
	SpellType &calm = NewSpell(SpellTargetSelf, 0, 0);
	AddAction<AdjustVariable>(calm);
	AutoCastRule(calm, 3, 1); // only out of combat

	EXPECT_FALSE(TryAutoCastSpell(wizard, rage));
	EXPECT_TRUE(TryAutoCastSpell(wizard, calm));
	EXPECT_EQ(&wizard, wizard.Orders.back()->Goal); // a self spell aims at the caster
	CUnit &shy = Place(*coward_, 4, 4, 2);
	EXPECT_FALSE(TryAutoCastSpell(wizard, rage)); // a coward is no fight
	// Three tiles off on both axes, which still counts as within the range of 3. The same enemy
	// turns rage on and calm off.
	CUnit &enemy = Place(*soldier_, 5, 5, 2);
	EXPECT_TRUE(TryAutoCastSpell(wizard, rage));
	EXPECT_FALSE(TryAutoCastSpell(wizard, calm));
	(void)shy;
	(void)enemy;
}

TEST_F(SpellCastTest, AComputerPlayerUsesItsOwnRuleWithItsOwnRange)
{
	CUnit &wizard = Place(*caster_, 2, 2, 1);
	// Six tiles from the wizard: inside the computer's range of 7, outside the range of 3 given to
	// units later.
	CUnit &enemy = Place(*soldier_, 8, 2, 2);
	SpellType &bolt = NewSpell(SpellTargetUnit, 10, 8);
	AddAction<SpawnMissile>(bolt).Missile = bolt_;
	bolt.Condition = FreshCondition();
	bolt.Condition->Opponent = 2;
	bolt.AICast = new AutoCastInfo;
	bolt.AICast->Range = 7;
	// Without a rule of its own a person's unit never casts it.
	EXPECT_FALSE(TryAutoCastSpell(wizard, bolt));
	Players[1].AiEnabled = 1;
	EXPECT_TRUE(TryAutoCastSpell(wizard, bolt));
	EXPECT_EQ(&enemy, wizard.Orders.back()->Goal);
	// With a units' rule, its range is the one searched.
	AutoCastRule(bolt, 3);
	EXPECT_FALSE(TryAutoCastSpell(wizard, bolt));
	// Put back so that player 1 does not stay under computer control after the test.
	Players[1].AiEnabled = 0;
}

} // namespace
