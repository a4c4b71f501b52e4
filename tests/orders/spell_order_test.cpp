// The spell-cast order and the idle orders' casting and standing, given
// through the command functions and run by the per-cycle loop.
#include "orders/commands.h"

#include <string>
#include <vector>

#include "kestrovan/player_services.h"
#include "kestrovan/spell_world.h"
#include "unit/unit_relations.h"

namespace {

std::vector<std::string> Notices;

void CatchNotice(int, int, const char *text)
{
	Notices.push_back(text);
}

class SpellOrderTest : public SpellWorld
{
protected:
	void SetUp() override
	{
		Build(std::vector<std::string>(16, std::string(16, '.')));
		SoldierShape hands; // casts at once, without an Attack animation
		hands.Attacks = false;
		healer_ = &Caster(100, hands);
		healer_->Name = "Healer";
		wand_ = &Caster(100); // casts through its Attack animation
		SoldierShape plain;
		soldier_ = &Soldier(plain);
		bolt_ = &MakeMissileType(MissileClassPointToPoint);
		heal_ = &NewSpell(SpellTargetUnit, 10, 3);
		heal_->Name = "Heal";
		AddAction<AdjustVitals>(*heal_).HP = 10;
		heal_->Condition = FreshCondition();
		heal_->Condition->Alliance = 2;
		heal_->Condition->Variable[HP_INDEX].MaxValuePercent = 100;
		AutoCastRule(*heal_, 5);
		Notices.clear();
		savedSink_ = PlayerNoticeSink;
		PlayerNoticeSink = CatchNotice;
	}
	void TearDown() override
	{
		PlayerNoticeSink = savedSink_;
		SpellWorld::TearDown();
	}
	bool Idle(const CUnit &unit) const
	{
		return unit.CurrentAction() == UnitActionStill && unit.OrderCount == 1 && !unit.Moving;
	}

	CUnitType *healer_ = nullptr, *wand_ = nullptr, *soldier_ = nullptr;
	MissileType *bolt_ = nullptr;
	SpellType *heal_ = nullptr;
	void (*savedSink_)(int, int, const char *) = nullptr;
};

TEST_F(SpellOrderTest, TheCasterWalksIntoRangeAndCastsOnce)
{
	CUnit &healer = Place(*healer_, 1, 2, 1);
	CUnit &hurt = Place(*soldier_, 11, 2, 1);
	SetHP(hurt, 35);
	CommandSpellCast(healer, 0, 0, &hurt, *heal_, 1);
	ASSERT_TRUE(RunUntil([&] { return HP(hurt) > 35; }, 200));
	EXPECT_EQ(55, HP(hurt)); // two casts' worth at once
	EXPECT_LE(MapDistanceBetweenUnits(healer, hurt), 3);
	EXPECT_GT(MapDistanceBetweenUnits(healer, hurt), 2); // it stopped as soon as in range
	EXPECT_EQ(80, Mana(healer));
	Cycle();
	EXPECT_TRUE(Idle(healer));
	EXPECT_EQ(1u, hurt.Refs);
}

TEST_F(SpellOrderTest, TheAttackAnimationCastsAndARepeatingSpellGoesOn)
{
	SpellType &zap = NewSpell(SpellTargetUnit, 25, 6);
	zap.RepeatCast = 1;
	AddAction<SpawnMissile>(zap).Missile = bolt_;
	CUnit &wand = Place(*wand_, 2, 2, 1);
	CUnit &enemy = Place(*soldier_, 6, 2, 2);
	enemy.Type->CanAttack = false; // it only stands there
	CommandSpellCast(wand, 0, 0, &enemy, zap, 1);
	size_t launched = 0;
	ASSERT_TRUE(RunUntil([&] {
		launched += GlobalMissiles.size();
		FreeAllMissiles();
		return Idle(wand);
	}, 200));
	EXPECT_EQ(4u, launched); // 100 mana, 25 a cast
	EXPECT_EQ(0, Mana(wand));
	EXPECT_EQ(2, wand.X); // in range from the start
}

TEST_F(SpellOrderTest, ASpellThatCannotBeCastTellsThePlayerWhy)
{
	CUnit &healer = Place(*healer_, 2, 2, 0);
	CUnit &enemy = Place(*soldier_, 4, 2, 2);
	CUnit &hurt = Place(*soldier_, 3, 3, 0);
	SetHP(hurt, 10);
	CommandSpellCast(healer, 0, 0, &enemy, *heal_, 1);
	Run(2);
	ASSERT_EQ(1u, Notices.size());
	EXPECT_EQ("Healer: can't cast spell: Heal", Notices[0]);
	EXPECT_TRUE(Idle(healer));
	healer.Variable[MANA_INDEX].Value = 5;
	CommandSpellCast(healer, 0, 0, &hurt, *heal_, 1);
	Run(20); // after the wait of the idle look
	ASSERT_EQ(2u, Notices.size());
	EXPECT_EQ("Healer: not enough mana for spell: Heal", Notices[1]);
	EXPECT_EQ(10, HP(hurt));
	EXPECT_EQ(1u, enemy.Refs);
}

TEST_F(SpellOrderTest, ACasterSacrificedByItsCaptureIsReleasedAfterTheCast)
{
	SpellType &take = NewSpell(SpellTargetUnit, 0, 2);
	AddAction<Capture>(take).Sacrifice = 1;
	for (CUnitType *type : {healer_, wand_}) {
		CUnit &caster = Place(*type, 2, 8, 1);
		CUnit &enemy = Place(*soldier_, 4, 8, 2);
		enemy.Type->CanAttack = false;
		CommandSpellCast(caster, 0, 0, &enemy, take, 1);
		ASSERT_TRUE(RunUntil([&] { return caster.Destroyed; }, 100));
		EXPECT_EQ(&Players[1], enemy.Player);
		EXPECT_TRUE(Idle(enemy));
		Run(3);
		FinishUnitDeath(enemy); // room for the next round
	}
}

TEST_F(SpellOrderTest, IdleCastersHealOnTheirOwn)
{
	CUnit &healer = Place(*healer_, 2, 2, 1);
	healer.AutoCastSpell.assign(SpellTypes.size(), 0);
	healer.AutoCastSpell[heal_->Slot] = 1;
	CUnit &hurt = Place(*soldier_, 5, 3, 1);
	Run(20);
	EXPECT_EQ(100, Mana(healer)); // nobody is hurt
	SetHP(hurt, 40);
	ASSERT_TRUE(RunUntil([&] { return HP(hurt) == 60; }, 100));
	ASSERT_TRUE(RunUntil([&] { return Idle(healer); }, 10));
	EXPECT_EQ(80, Mana(healer));
	Run(20);
	EXPECT_EQ(80, Mana(healer)); // and not again while all are well
}

TEST_F(SpellOrderTest, ACasterThatCannotWalkCastsOnlyWithinTheSpellsRange)
{
	SoldierShape rooted;
	rooted.Moves = false;
	rooted.Attacks = false;
	CUnit &shrine = Place(Caster(100, rooted), 2, 2, 1);
	shrine.AutoCastSpell.assign(SpellTypes.size(), 0);
	shrine.AutoCastSpell[heal_->Slot] = 1;
	// Within the search square of 5, but 4 fields off: beyond the spell's 3.
	CUnit &far = Place(*soldier_, 5, 5, 1);
	SetHP(far, 40);
	EXPECT_FALSE(RunUntil([&] { return !Idle(shrine) || far.Refs > 1; }, 20)); // no cast ordered
	EXPECT_EQ(40, HP(far));
	CUnit &near = Place(*soldier_, 4, 3, 1);
	SetHP(near, 40);
	ASSERT_TRUE(RunUntil([&] { return HP(near) == 60; }, 20));

	// Told to cast out of its range, it gives up and lets the target go.
	CommandSpellCast(shrine, 0, 0, &far, *heal_, 1);
	EXPECT_TRUE(RunUntil([&] { return Idle(shrine); }, 5));
	EXPECT_EQ(40, HP(far));
	EXPECT_EQ(1u, far.Refs);
}

TEST_F(SpellOrderTest, IdleUnitsSetToRepairGoForDamagedUnitsOfTheirTeam)
{
	SoldierShape hut;
	hut.Building = true;
	hut.Moves = hut.Attacks = false;
	CUnitType &house = Soldier(hut);
	house.RepairHP = 2;
	SoldierShape tool;
	tool.Attacks = false;
	CUnitType &worker = Soldier(tool);
	worker.CanAttack = false;
	worker.RepairHP = 2; // it could be repaired, but not by itself
	worker.Variable[AUTOREPAIRRANGE_INDEX].Value = 3;
	Players[2].Team = 2;
	CUnit &builder = Place(worker, 2, 2, 1);
	CUnit &theirs = Place(house, 4, 2, 2);
	CUnit &far = Place(house, 12, 2, 1);
	CUnit &near = Place(house, 4, 4, 1);
	SetHP(builder, 10);
	SetHP(theirs, 10);
	SetHP(far, 10);
	auto repairs = [&] { return builder.Orders.back()->Action == UnitActionRepair; };
	EXPECT_FALSE(RunUntil(repairs, 40)); // not set to repair on its own
	builder.AutoRepair = 1;
	EXPECT_FALSE(RunUntil(repairs, 40)); // nothing of its team in range is damaged
	SetHP(near, 10);
	ASSERT_TRUE(RunUntil(repairs, 40));
	EXPECT_EQ(&near, builder.Orders.back()->Goal);
	// The largest range a type may give reaches across the whole map.
	worker.Variable[AUTOREPAIRRANGE_INDEX].Value = 2147483647;
	CUnit &other = Place(worker, 14, 14, 1);
	other.AutoRepair = 1;
	EXPECT_TRUE(RunUntil([&] { return other.Orders.back()->Action == UnitActionRepair; }, 40));
}

TEST_F(SpellOrderTest, AUnitStandingGroundDoesNotGoToAnswerAnAttack)
{
	SoldierShape bow;
	bow.Missile = bolt_;
	bow.Range = 4;
	bow.Piercing = 3;
	CUnitType &archer = Soldier(bow);
	CUnit &guard = Place(*soldier_, 3, 3, 1);
	CUnit &idle = Place(*soldier_, 3, 10, 1);
	CUnit &shooter = Place(archer, 7, 3, 2);
	CUnit &shooter2 = Place(archer, 7, 10, 2);
	CommandStandGround(guard, 1);
	CommandAttack(shooter, guard.X, guard.Y, &guard, 1);
	CommandAttack(shooter2, idle.X, idle.Y, &idle, 1);
	Run(60);
	EXPECT_LT(HP(guard), 60);
	EXPECT_EQ(3, guard.X); // hit, but it holds its ground
	EXPECT_EQ(3, guard.Y);
	EXPECT_EQ(UnitActionStandGround, guard.CurrentAction());
	EXPECT_NE(3, idle.X); // the idle one went for its attacker
	(void)shooter2;
}

} // namespace
