// Each kind of spell action cast on a small scene: what it changes, what it
// makes, and the mana the cast costs.
#include "kestrovan/spell_world.h"

#include <functional>
#include <map>

#include "kestrovan/player.h"
#include "map/map.h"
#include "orders/commands.h"
#include "unit/unit_find.h"
#include "unit/unit_place.h"

namespace {

class SpellActionsTest : public SpellWorld
{
protected:
	void SetUp() override
	{
		Build(std::vector<std::string>(16, std::string(16, '.')));
		caster_ = &Caster(100);
		SoldierShape plain;
		soldier_ = &Soldier(plain);
		bolt_ = &MakeMissileType(MissileClassPointToPoint);
	}
	CUnit &Wizard(int x = 2, int y = 2) { return Place(*caster_, x, y, 1); }
	CUnit &Enemy(int x, int y) { return Place(*soldier_, x, y, 2); }
	CUnit &Friend(int x, int y) { return Place(*soldier_, x, y, 1); }
	size_t Missiles() const { return GlobalMissiles.size(); }

	CUnitType *caster_ = nullptr;
	CUnitType *soldier_ = nullptr;
	MissileType *bolt_ = nullptr;
};

TEST_F(SpellActionsTest, EveryActionButThoseThatPayThemselvesChargesTheCastOnce)
{
	// The target is captured without being worn down, the portal appears
	// beside it; every one of these leaves the caster 90 of its 100 mana.
	const std::map<std::string, std::function<void(SpellType &)>> kinds = {
		{"spawn-missile", [this](SpellType &s) { AddAction<SpawnMissile>(s).Missile = bolt_; }},
		{"area-adjust-vitals", [this](SpellType &s) { AddAction<AreaAdjustVitals>(s).HP = 5; }},
		{"area-bombardment",
		 [this](SpellType &s) {
			 AreaBombardment &a = AddAction<AreaBombardment>(s);
			 a.Fields = a.Shards = 1;
			 a.Missile = bolt_;
		 }},
		{"demolish", [this](SpellType &s) { AddAction<Demolish>(s).Range = 1; }},
		{"adjust-variable", [this](SpellType &s) { AddAction<AdjustVariable>(s); }},
		{"spawn-portal", [this](SpellType &s) { AddAction<SpawnPortal>(s).PortalType = soldier_; }},
		{"capture", [this](SpellType &s) { AddAction<Capture>(s); }},
	};
	for (const auto &[name, add] : kinds) {
		SpellType &spell = NewSpell(SpellTargetUnit, 10, 6);
		add(spell);
		CUnit &wizard = Wizard();
		CUnit &enemy = Enemy(5, 5);
		CastSpell(wizard, &spell, &enemy, 5, 5);
		EXPECT_EQ(90, Mana(wizard)) << name;
	}
}

TEST_F(SpellActionsTest, SpawnMissileFliesFromCasterToTargetAndHarmsOnlyWithDamage)
{
	SpellType &spell = NewSpell(SpellTargetUnit, 0, 6);
	SpawnMissile &action = AddAction<SpawnMissile>(spell);
	action.Missile = bolt_;
	action.Damage = 7;
	action.TTL = 40;
	action.Delay = 3;
	action.EndPoint.AddX = 3;
	caster_->CanAttack = false; // only the missile hurts
	CUnit &wizard = Wizard(2, 2);
	CUnit &enemy = Enemy(5, 2);
	CastSpell(wizard, &spell, &enemy, 0, 0);
	ASSERT_EQ(1u, Missiles());
	const Missile &m = *GlobalMissiles[0];
	EXPECT_EQ(2 * 16 + 8, m.X);
	EXPECT_EQ(5 * 16 + 8 + 3, m.GoalX);
	EXPECT_EQ(&wizard, m.SourceUnit);
	EXPECT_EQ(&enemy, m.TargetUnit);
	EXPECT_EQ(2u, wizard.Refs);
	EXPECT_EQ(2u, enemy.Refs);
	EXPECT_EQ(40, m.TTL);
	EXPECT_EQ(3, m.Delay);
	EXPECT_EQ(7, m.Damage);

	// Without damage the missile has no source, so its impact hurts nobody.
	action.Damage = 0;
	CastSpell(wizard, &spell, &enemy, 0, 0);
	ASSERT_EQ(2u, Missiles());
	EXPECT_EQ(nullptr, GlobalMissiles[1]->SourceUnit);
	ASSERT_TRUE(RunUntil([&] { return GlobalMissiles.empty(); }, 200));
	EXPECT_EQ(60 - 7, HP(enemy));
}

TEST_F(SpellActionsTest, AreaVitalsChangeEveryUnitAroundThePosition)
{
	SpellType &spell = NewSpell(SpellTargetPosition, 10, 1);
	AreaAdjustVitals &action = AddAction<AreaAdjustVitals>(spell);
	action.HP = 5;
	CUnit &wizard = Wizard(1, 1);
	CUnit &a = Friend(5, 5), &b = Friend(6, 5), &far = Friend(9, 9);
	SetHP(a, 30);
	SetHP(b, 58);
	SetHP(far, 30);
	CastSpell(wizard, &spell, nullptr, 5, 5);
	EXPECT_EQ(35, HP(a));
	EXPECT_EQ(60, HP(b)); // no more than the maximum
	EXPECT_EQ(30, HP(far));
	EXPECT_EQ(90, Mana(wizard));
	// A negative amount hits, and the caster is the attacker.
	action.HP = -40;
	CastSpell(wizard, &spell, nullptr, 5, 5);
	EXPECT_EQ(UnitActionDie, a.CurrentAction());
	EXPECT_EQ(20, HP(b));
	EXPECT_EQ(80, Mana(wizard));
}

TEST_F(SpellActionsTest, BombardmentRainsShardsOnFieldsNearTheCentre)
{
	SpellType &spell = NewSpell(SpellTargetPosition, 0, 8);
	AreaBombardment &action = AddAction<AreaBombardment>(spell);
	action.Fields = 3;
	action.Shards = 4;
	action.Damage = 9;
	action.StartOffsetY = -32;
	action.Missile = bolt_; // sleep 1, speed 16: 2 cycles between shards
	CUnit &wizard = Wizard(1, 1);
	CastSpell(wizard, &spell, nullptr, 8, 8);
	ASSERT_EQ(12u, Missiles());
	std::map<int, int> delays;
	for (const Missile *m : GlobalMissiles) {
		++delays[m->Delay];
		EXPECT_EQ(&wizard, m->SourceUnit);
		EXPECT_EQ(9, m->Damage);
		EXPECT_EQ(m->GoalY - 32, m->Y);
		EXPECT_LE(std::abs(m->GoalX / 16 - 8), 2);
	}
	EXPECT_EQ((std::map<int, int>{{0, 3}, {2, 3}, {4, 3}, {6, 3}}), delays);
	EXPECT_EQ(13u, wizard.Refs);

	// A centre off the map (casts refuse one; the action copes with it all
	// the same) is taken to the map's edge first.
	FreeAllMissiles();
	action.Cast(wizard, spell, nullptr, -50, 400);
	ASSERT_EQ(12u, Missiles());
	for (const Missile *m : GlobalMissiles) {
		EXPECT_LE(m->GoalX / 16, 2);
		EXPECT_GE(m->GoalY / 16, 13);
	}
}

TEST_F(SpellActionsTest, DemolishClearsTerrainInRangeAndHurtsWhatWalksThere)
{
	Map.Field(7, 7)->Flags |= FieldWall | FieldBlocked;
	Map.Field(7, 7)->Value = 40;
	Map.Field(8, 7)->Flags |= FieldRock | FieldBlocked;
	Map.Field(7, 8)->Flags |= FieldWood | FieldBlocked;
	Map.Field(9, 7)->Flags |= FieldWood | FieldBlocked; // two fields away
	TestTypeShape shape;
	CUnitType &bird = MakeType(shape);
	bird.UnitKind = UnitTypeFly;
	bird.FieldFlags = bird.MovementMask = FieldAirUnit;
	for (CUnitStats &stats : bird.Stats) {
		stats.Variables[HP_INDEX] = CUnitVariable{20, 20, 0, 1};
	}
	SpellType &spell = NewSpell(SpellTargetPosition, 0, 8);
	Demolish &action = AddAction<Demolish>(spell);
	action.Range = 1;
	action.Damage = 15;
	CUnit &wizard = Wizard(1, 1);
	CUnit &walker = Enemy(6, 7);
	CUnit &flyer = Place(bird, 7, 6, 2);
	CastSpell(wizard, &spell, nullptr, 7, 7);
	EXPECT_EQ(0, Map.Field(7, 7)->Flags & (FieldWall | FieldBlocked));
	EXPECT_EQ(0, Map.Field(8, 7)->Flags & (FieldRock | FieldBlocked));
	EXPECT_EQ(0, Map.Field(7, 8)->Flags & (FieldWood | FieldBlocked));
	EXPECT_NE(0, Map.Field(9, 7)->Flags & FieldWood);
	EXPECT_EQ(60 - 15, HP(walker));
	EXPECT_EQ(20, HP(flyer));
}

TEST_F(SpellActionsTest, AdjustVariableChangesOnlyTheVariablesItNames)
{
	SpellType &spell = NewSpell(SpellTargetUnit, 0, 6);
	AdjustVariable &action = AddAction<AdjustVariable>(spell);
	action.Var.assign(NVARALREADYDEFINED, VariableAdjustment());
	VariableAdjustment &haste = action.Var[HASTE_INDEX]; // a plain number 5
	haste.Named = haste.SetEnable = haste.SetValue = haste.SetMax = true;
	haste.Enable = 1;
	haste.Value = haste.Max = 5;
	VariableAdjustment &xp = action.Var[XP_INDEX]; // the caster learns
	xp.Named = xp.TargetIsCaster = true;
	xp.AddMax = 10;
	xp.AddValue = 4;
	VariableAdjustment &slow = action.Var[SLOW_INDEX];
	slow.Named = slow.SetMax = slow.SetIncrease = true;
	slow.Max = 50;
	slow.Increase = 2;
	slow.IncreaseTime = 3;
	slow.AddValue = 60; // then cut back to the maximum
	CUnit &wizard = Wizard();
	CUnit &enemy = Enemy(4, 2);
	enemy.Variable[ARMOR_INDEX] = CUnitVariable{0, 3, 0, 1}; // above its maximum: left alone
	CastSpell(wizard, &spell, &enemy, 0, 0);
	const CUnitVariable &h = enemy.Variable[HASTE_INDEX];
	EXPECT_EQ(1, h.Enable);
	EXPECT_EQ(5, h.Value);
	EXPECT_EQ(5, h.Max);
	EXPECT_EQ(10, wizard.Variable[XP_INDEX].Max);
	EXPECT_EQ(4, wizard.Variable[XP_INDEX].Value);
	EXPECT_EQ(0, enemy.Variable[XP_INDEX].Max);
	EXPECT_EQ(50, enemy.Variable[SLOW_INDEX].Value);
	EXPECT_EQ(2, enemy.Variable[SLOW_INDEX].Increase);
	EXPECT_EQ(3, enemy.Variable[ARMOR_INDEX].Value);
}

TEST_F(SpellActionsTest, SummonMakesAUnitThatLivesItsTime)
{
	SpellType &spell = NewSpell(SpellTargetPosition, 10, 8);
	Summon &action = AddAction<Summon>(spell);
	action.UnitType = soldier_;
	action.TTL = 100;
	CUnit &wizard = Wizard(1, 1);
	GameCycle = 40;
	const int before = Players[1].TotalNumUnits;
	CastSpell(wizard, &spell, nullptr, 8, 8);
	ASSERT_EQ(before + 1, Players[1].TotalNumUnits);
	CUnit &made = *Players[1].Units[before];
	EXPECT_EQ(soldier_, made.Type);
	EXPECT_FALSE(made.Removed);
	EXPECT_EQ(8, made.X);
	EXPECT_EQ(8, made.Y);
	EXPECT_EQ(140u, made.TTL);
	EXPECT_EQ(90, Mana(wizard));
	// It wastes away when its time is up.
	GameCycle = 60;
	ASSERT_TRUE(RunUntil([&] { return made.Destroyed || made.CurrentAction() == UnitActionDie; }, 400));
	EXPECT_GE(GameCycle, 140u);
}

TEST_F(SpellActionsTest, SummonFromACorpseNeedsOneNearby)
{
	TestTypeShape shape;
	CUnitType &body = MakeType(shape);
	soldier_->CorpseType = &body;
	SpellType &spell = NewSpell(SpellTargetPosition, 10, 8);
	Summon &action = AddAction<Summon>(spell);
	action.UnitType = soldier_;
	action.RequireCorpse = 1;
	CUnit &wizard = Wizard(1, 1);
	const int before = Players[1].TotalNumUnits;
	CastSpell(wizard, &spell, nullptr, 8, 8);
	EXPECT_EQ(before, Players[1].TotalNumUnits);
	EXPECT_EQ(100, Mana(wizard)); // nothing raised, nothing paid

	CUnit &fallen = Enemy(9, 9);
	BeginUnitDeath(fallen);
	ASSERT_FALSE(fallen.Destroyed); // its corpse lies there
	CastSpell(wizard, &spell, nullptr, 8, 8);
	EXPECT_TRUE(fallen.Destroyed);
	ASSERT_EQ(before + 1, Players[1].TotalNumUnits);
	const CUnit &raised = *Players[1].Units[before];
	EXPECT_EQ(9, raised.X); // where the corpse lay
	EXPECT_EQ(9, raised.Y);
	EXPECT_EQ(90, Mana(wizard));
}

TEST_F(SpellActionsTest, APortalIsMadeOnceMovedAfterwardsAndLetGoWithItsCaster)
{
	SpellType &spell = NewSpell(SpellTargetPosition, 0, 8);
	AddAction<SpawnPortal>(spell).PortalType = soldier_;
	CUnit &wizard = Wizard(1, 1);
	CastSpell(wizard, &spell, nullptr, 6, 6);
	ASSERT_NE(nullptr, wizard.Goal);
	CUnit &portal = *wizard.Goal;
	EXPECT_EQ(&Players[PlayerNumNeutral], portal.Player);
	EXPECT_EQ(2u, portal.Refs); // its own and the caster's
	for (int i = 0; i < 3; ++i) {
		CastSpell(wizard, &spell, nullptr, 10 + i, 4);
	}
	EXPECT_EQ(&portal, wizard.Goal);
	EXPECT_EQ(12, portal.X);
	EXPECT_EQ(4, portal.Y);
	EXPECT_EQ(2u, portal.Refs);
	// A portal that was destroyed is let go and a new one is made.
	FinishUnitDeath(portal);
	EXPECT_EQ(1u, portal.Refs);
	CastSpell(wizard, &spell, nullptr, 3, 9);
	ASSERT_NE(nullptr, wizard.Goal);
	EXPECT_NE(&portal, wizard.Goal);
	EXPECT_EQ(3, wizard.Goal->X);

	// A caster that dies lets its portal go: the portal stays, and its object
	// returns to the pool once the portal dies in its turn.
	CUnit &second = *wizard.Goal;
	BeginUnitDeath(wizard);
	FinishUnitDeath(wizard);
	EXPECT_FALSE(second.Destroyed);
	EXPECT_EQ(1u, second.Refs);
	FinishUnitDeath(second);
	EXPECT_EQ(nullptr, second.Type); // on the free list
	// A caster that is a gate takes its portal along when it dies.
	caster_->Teleporter = true;
	CUnit &gate = Wizard(3, 3);
	CastSpell(gate, &spell, nullptr, 9, 9);
	ASSERT_NE(nullptr, gate.Goal);
	CUnit &exit = *gate.Goal;
	BeginUnitDeath(gate);
	EXPECT_EQ(nullptr, exit.Type);
}

TEST_F(SpellActionsTest, CaptureWearsAStrongTargetDownAndTakesAWeakOne)
{
	SpellType &spell = NewSpell(SpellTargetUnit, 10, 6);
	Capture &action = AddAction<Capture>(spell);
	action.Damage = 20;
	action.DamagePercent = 50;
	CUnit &wizard = Wizard();
	CUnit &enemy = Enemy(4, 2);
	SetHP(enemy, 48); // 80 %
	CastSpell(wizard, &spell, &enemy, 0, 0);
	EXPECT_EQ(28, HP(enemy));
	EXPECT_EQ(&Players[2], enemy.Player);
	SetHP(enemy, 24); // 40 %
	CommandMove(enemy, 10, 10, 1);
	CastSpell(wizard, &spell, &enemy, 0, 0);
	EXPECT_EQ(&Players[1], enemy.Player);
	EXPECT_EQ(UnitActionStill, enemy.CurrentAction());
	EXPECT_EQ(1, enemy.OrderCount);
	EXPECT_EQ(25, Players[1].Score);
	EXPECT_EQ(1, Players[1].TotalKills);
	EXPECT_EQ(80, Mana(wizard)); // ten a cast, no more

	// A target without a hit-point maximum is simply taken.
	CUnit &ghost = Enemy(6, 2);
	ghost.Variable[HP_INDEX] = CUnitVariable{0, 5, 0, 1};
	CastSpell(wizard, &spell, &ghost, 0, 0);
	EXPECT_EQ(&Players[1], ghost.Player);
}

TEST_F(SpellActionsTest, ACaptureWithSacrificeUsesTheCasterUp)
{
	SpellType &spell = NewSpell(SpellTargetUnit, 10, 6);
	AddAction<Capture>(spell).Sacrifice = 1;
	CUnit &wizard = Wizard();
	CUnit &enemy = Enemy(4, 2);
	const int units = Players[1].TotalNumUnits;
	CastSpell(wizard, &spell, &enemy, 0, 0);
	EXPECT_EQ(&Players[1], enemy.Player);
	EXPECT_TRUE(wizard.Destroyed);
	EXPECT_EQ(units, Players[1].TotalNumUnits); // one lost, one won
	EXPECT_EQ(ReleasedTail, &wizard);
}

TEST_F(SpellActionsTest, PolymorphReplacesTheTargetWhenTheNewFormFits)
{
	TestTypeShape small;
	CUnitType &sheep = MakeType(small);
	sheep.Points = 1;
	SpellType &spell = NewSpell(SpellTargetUnit, 10, 6);
	Polymorph &action = AddAction<Polymorph>(spell);
	action.NewForm = &sheep;
	CUnit &wizard = Wizard();
	CUnit &enemy = Enemy(6, 6);
	CastSpell(wizard, &spell, &enemy, 0, 0);
	EXPECT_TRUE(enemy.Destroyed);
	CUnit *sheepThere = UnitOnMapTile(6, 6);
	ASSERT_NE(nullptr, sheepThere);
	EXPECT_EQ(&sheep, sheepThere->Type);
	EXPECT_EQ(&Players[2], sheepThere->Player);
	EXPECT_EQ(25, Players[1].Score);
	EXPECT_EQ(1, Players[1].TotalKills);
	EXPECT_EQ(90, Mana(wizard));

	// A form too big for the place: the target stays as it is, and the cast
	// gives no score, no kill and costs nothing.
	TestTypeShape big;
	big.Width = big.Height = 3;
	CUnitType &giant = MakeType(big);
	action.NewForm = &giant;
	CUnit &other = Enemy(0, 10);
	CastSpell(wizard, &spell, &other, 0, 0);
	EXPECT_FALSE(other.Removed);
	EXPECT_EQ(0, other.X);
	EXPECT_EQ(&other, UnitOnMapTile(0, 10));
	EXPECT_EQ(25, Players[1].Score);
	EXPECT_EQ(1, Players[1].TotalKills);
	EXPECT_EQ(90, Mana(wizard));

	// With player-neutral the new form is nobody's.
	action.NewForm = &sheep;
	action.PlayerNeutral = 1;
	CUnit &third = Enemy(10, 10);
	CastSpell(wizard, &spell, &third, 0, 0);
	ASSERT_NE(nullptr, UnitOnMapTile(10, 10));
	EXPECT_EQ(&Players[PlayerNumNeutral], UnitOnMapTile(10, 10)->Player);
}

TEST_F(SpellActionsTest, WhoRidesInAUnitTakenOutOfTheGameGoesWithIt)
{
	TestTypeShape small;
	CUnitType &sheep = MakeType(small);
	SpellType &change = NewSpell(SpellTargetUnit, 0, 6);
	AddAction<Polymorph>(change).NewForm = &sheep;
	SpellType &take = NewSpell(SpellTargetUnit, 0, 6);
	AddAction<Capture>(take).Sacrifice = 1;
	CUnit &wizard = Wizard();
	CUnit &wagon = Enemy(6, 6);
	CUnit &rider = Enemy(7, 7);
	RemoveUnit(rider, &wagon);
	const int units = Players[2].TotalNumUnits;
	CastSpell(wizard, &change, &wagon, 0, 0);
	EXPECT_TRUE(wagon.Destroyed);
	EXPECT_TRUE(rider.Destroyed);
	EXPECT_EQ(nullptr, rider.Container);
	EXPECT_EQ(units - 1, Players[2].TotalNumUnits); // two gone, a sheep came

	// A caster used up by its capture.
	CUnit &carrier = Wizard(2, 10);
	CUnit &passenger = Friend(3, 10);
	RemoveUnit(passenger, &carrier);
	CastSpell(carrier, &take, &Enemy(4, 10), 0, 0);
	EXPECT_TRUE(carrier.Destroyed);
	EXPECT_TRUE(passenger.Destroyed);
	EXPECT_EQ(nullptr, passenger.Container);
}

TEST_F(SpellActionsTest, LaterActionsOfACastLeaveTheDeadAndTheUsedUpAlone)
{
	TestTypeShape shape;
	CUnitType &body = MakeType(shape);
	CUnitType &sheep = MakeType(shape);
	soldier_->CorpseType = caster_->CorpseType = &body; // the dying stay on the map
	// The first action kills the target; the second would take it.
	SpellType &spell = NewSpell(SpellTargetUnit, 0, 6);
	AddAction<AdjustVitals>(spell).HP = -100;
	AddAction<Polymorph>(spell).NewForm = &sheep;
	AddAction<Capture>(spell);
	CUnit &wizard = Wizard();
	CUnit &enemy = Enemy(5, 5);
	const int units = Players[1].TotalNumUnits;
	CastSpell(wizard, &spell, &enemy, 0, 0);
	EXPECT_EQ(UnitActionDie, enemy.CurrentAction());
	EXPECT_FALSE(enemy.Destroyed);
	EXPECT_EQ(&Players[2], enemy.Player);
	for (int i = 0; i < NumUnits; ++i) {
		EXPECT_NE(&sheep, Units[i]->Type);
	}
	EXPECT_EQ(units, Players[1].TotalNumUnits);

	// A caster its own spell kills casts no further.
	SpellType &blast = NewSpell(SpellTargetPosition, 0, 1);
	AddAction<AreaAdjustVitals>(blast).HP = -1000;
	AddAction<Summon>(blast).UnitType = soldier_;
	CUnit &fool = Wizard(8, 8);
	CastSpell(fool, &blast, nullptr, 8, 8);
	EXPECT_EQ(UnitActionDie, fool.CurrentAction());
	EXPECT_EQ(units, Players[1].TotalNumUnits); // one more died, none was summoned

	// A caster its capture used up leaves its owner's books once.
	SpellType &twice = NewSpell(SpellTargetUnit, 0, 6);
	for (int i = 0; i < 2; ++i) {
		Capture &wear = AddAction<Capture>(twice);
		wear.Sacrifice = 1;
		wear.Damage = 1;
		wear.DamagePercent = 10;
	}
	caster_->Supply = 3;
	CUnit &martyr = Wizard(2, 12);
	UpdateForNewUnit(martyr, 0);
	const int supply = Players[1].Supply;
	CastSpell(martyr, &twice, &Enemy(4, 12), 0, 0);
	EXPECT_TRUE(martyr.Destroyed);
	EXPECT_EQ(supply - 3, Players[1].Supply);
}

TEST_F(SpellActionsTest, AdjustVitalsCastsItselfAsOftenAsNeededAndPaid)
{
	SpellType &spell = NewSpell(SpellTargetUnit, 10, 6);
	AdjustVitals &heal = AddAction<AdjustVitals>(spell);
	heal.HP = 10;
	CUnit &wizard = Wizard();
	wizard.Variable[MANA_INDEX].Value = 25; // enough for two
	CUnit &hurt = Friend(4, 2);
	SetHP(hurt, 60 - 25);
	CastSpell(wizard, &spell, &hurt, 0, 0);
	EXPECT_EQ(55, HP(hurt)); // 25 / 10 = 2 casts
	EXPECT_EQ(5, Mana(wizard));

	// Hurting: 25 hit points at 10 a cast take 3 casts.
	wizard.Variable[MANA_INDEX].Value = 100;
	heal.HP = -10;
	CUnit &enemy = Enemy(5, 2);
	SetHP(enemy, 25);
	CastSpell(wizard, &spell, &enemy, 0, 0);
	EXPECT_EQ(70, Mana(wizard));
	EXPECT_EQ(UnitActionDie, enemy.CurrentAction());

	// At most max-multi-cast times.
	heal.HP = 10;
	heal.MaxMultiCast = 1;
	SetHP(hurt, 20);
	CastSpell(wizard, &spell, &hurt, 0, 0);
	EXPECT_EQ(30, HP(hurt));
	EXPECT_EQ(60, Mana(wizard));
}

TEST_F(SpellActionsTest, ValuesAtTheEdgeOfTheIntRangeStopThereInsteadOfWrapping)
{
	constexpr int Most = 2147483647;
	CUnit &wizard = Wizard();
	CUnit &giant = Friend(4, 2);
	giant.Variable[HP_INDEX] = CUnitVariable{Most, Most - 5, 0, 1};
	// Healing past the largest maximum.
	SpellType &heal = NewSpell(SpellTargetUnit, 0, 6);
	AddAction<AreaAdjustVitals>(heal).HP = 100;
	CastSpell(wizard, &heal, &giant, 0, 0);
	EXPECT_EQ(Most, HP(giant));
	// A variable's maximum and value raised past the largest int.
	SpellType &grow = NewSpell(SpellTargetUnit, 0, 6);
	AdjustVariable &adjust = AddAction<AdjustVariable>(grow);
	adjust.Var.assign(NVARALREADYDEFINED, VariableAdjustment());
	VariableAdjustment &armor = adjust.Var[ARMOR_INDEX];
	armor.Named = true;
	armor.AddMax = armor.AddValue = 1000;
	armor.IncreaseTime = 1 << 20;
	giant.Variable[ARMOR_INDEX] = CUnitVariable{Most - 10, Most - 10, 100, 1};
	CastSpell(wizard, &grow, &giant, 0, 0);
	EXPECT_EQ(Most, giant.Variable[ARMOR_INDEX].Max);
	EXPECT_EQ(Most, giant.Variable[ARMOR_INDEX].Value);
	// A spell that gives mana to a caster that is full to the brim.
	SpellType &gift = NewSpell(SpellTargetSelf, -100, 0);
	wizard.Variable[MANA_INDEX] = CUnitVariable{Most, Most - 1, 0, 1};
	CastSpell(wizard, &gift, nullptr, 0, 0);
	EXPECT_EQ(Most, Mana(wizard));
	// Hurting a unit of the most hit points in as many casts as it takes.
	SpellType &harm = NewSpell(SpellTargetUnit, 0, 6);
	AddAction<AdjustVitals>(harm).HP = -(1 << 20);
	CUnit &enemy = Enemy(6, 2);
	enemy.Variable[HP_INDEX] = CUnitVariable{Most, Most, 0, 1};
	CastSpell(wizard, &harm, &enemy, 0, 0);
	EXPECT_EQ(UnitActionDie, enemy.CurrentAction());
}

} // namespace
