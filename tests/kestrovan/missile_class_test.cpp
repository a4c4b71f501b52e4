// The missile classes on small scenes: the fields a missile passes through,
// the cycle of its impact, splash damage by distance, fires on buildings,
// the death coil, the whirlwind, the flame shield and the land mine.
#include "kestrovan/missile.h"

#include "orders/combat_world.h"

namespace {

class MissileClassTest : public CombatWorld
{
protected:
	void SetUp() override
	{
		Build(std::vector<std::string>(10, std::string(10, '.')));
		// Targets that neither fight back nor step away.
		SoldierShape post;
		post.HitPoints = 300;
		post.Moves = post.Attacks = false;
		post_ = &Soldier(post);
		post_->CanAttack = false;
		source_ = &Place(*post_, 0, 9, 1);
		source_->Type->CanAttack = false;
		// Impacts are counted by the missiles they leave.
		impact_ = &MakeMissileType(MissileClassNone);
	}
	void TearDown() override
	{
		BurningBuildingTable.clear();
		CombatWorld::TearDown();
	}

	// A missile of the class from the centre of tile (x1, y1) to the centre
	// of (x2, y2), fired by the source unit.
	Missile &Fire(MissileType &type, int x1, int y1, int x2, int y2, CUnit *source = nullptr)
	{
		type.ImpactMissile.Missile = impact_;
		Missile &m = *CreateMissile(type, x1 * 16 + 8, y1 * 16 + 8, x2 * 16 + 8, y2 * 16 + 8);
		if (source) {
			source->IncreaseRefs();
			m.SourceUnit = source;
		}
		return m;
	}
	size_t Impacts() const
	{
		size_t n = 0;
		for (const Missile *m : GlobalMissiles) {
			n += m->Type == impact_ ? 1 : 0;
		}
		return n;
	}
	// Passes until the first impact; -1 when none came within limit.
	int PassesToImpact(int limit)
	{
		for (int pass = 1; pass <= limit; ++pass) {
			MissileActions();
			if (Impacts()) {
				return pass;
			}
		}
		return -1;
	}

	CUnitType *post_ = nullptr;
	CUnit *source_ = nullptr;
	MissileType *impact_ = nullptr;
};

TEST_F(MissileClassTest, FlightsAndTheCycleOfTheirImpact)
{
	struct Case
	{
		int Class;
		int Frames; // image frames, one heading
		int Passes; // to the impact
		int ImpactX; // pixel of the impact
	} cases[] = {
		{MissileClassPointToPoint, 4, 3, 72},        // measure, 16, 32 pixels
		{MissileClassPointToPointWithHit, 3, 5, 72}, // then its animation once
		{MissileClassPointToPointCycleOnce, 4, 3, 72},
		{MissileClassHit, 1, 3, 72},
		{MissileClassParabolic, 4, 3, 72},
		{MissileClassStay, 3, 3, 40},     // one round of its animation, where it was made
		{MissileClassCycleOnce, 3, 6, 40}, // a round forward, then one step back
	};
	for (const Case &c : cases) {
		MissileType &type = MakeMissileType(c.Class);
		type.SpriteFrames = c.Frames;
		Fire(type, 2, 2, 4, 2);
		EXPECT_EQ(c.Passes, PassesToImpact(20)) << MissileClasses[c.Class].Name;
		// An impact ends the missile, which leaves only its impact behind.
		ASSERT_EQ(1u, GlobalMissiles.size()) << MissileClasses[c.Class].Name;
		EXPECT_EQ(c.ImpactX, GlobalMissiles[0]->X) << MissileClasses[c.Class].Name;
		FreeAllMissiles();
	}
}

TEST_F(MissileClassTest, FlightsPassTheirFields)
{
	MissileType &arrow = MakeMissileType(MissileClassPointToPoint);
	arrow.SpriteFrames = 4;
	Missile &m = Fire(arrow, 1, 1, 4, 4);
	std::vector<int> xs;
	for (int pass = 0; pass < 8 && !Impacts(); ++pass) {
		MissileActions();
		if (!Impacts()) {
			xs.push_back(m.X);
			EXPECT_EQ(m.X, m.Y);
		}
	}
	// 67 pixels of diagonal at 16 a step: fields 1, 2, 2, 3, 4 on the way.
	EXPECT_EQ((std::vector<int>{24, 35, 46, 58, 69}), xs);
	EXPECT_EQ(1u, Impacts());

	// The arc rises above the straight line and comes down at the goal.
	MissileType &shell = MakeMissileType(MissileClassParabolic);
	shell.SpriteFrames = 5;
	shell.Speed = 8;
	Missile &p = Fire(shell, 0, 5, 8, 5);
	int highest = p.Y;
	for (int pass = 0; pass < 20 && !(Impacts() > 1); ++pass) {
		MissileActions();
		if (Impacts() < 2) {
			highest = std::min(highest, p.Y);
		}
	}
	EXPECT_LT(highest, 5 * 16 + 8 - 16);
	EXPECT_EQ(2u, Impacts());
}

TEST_F(MissileClassTest, SplashDamageByDistance)
{
	MissileType &bomb = MakeMissileType(MissileClassHit);
	bomb.Range = 2;
	CUnitType &attacker = *source_->Type;
	attacker.CanTarget = CanTargetLand;
	CUnit &centre = Place(*post_, 5, 5, 2);
	CUnit &next = Place(*post_, 6, 5, 2);
	CUnit &corner = Place(*post_, 6, 6, 2);
	CUnit &away = Place(*post_, 7, 5, 2);
	// The square's west and north sides count as its east and south do.
	CUnit &west = Place(*post_, 4, 5, 2);
	CUnit &farWest = Place(*post_, 3, 5, 2);
	CUnit &north = Place(*post_, 5, 4, 2);
	CUnit &farNorth = Place(*post_, 5, 3, 2);
	CUnit &owner = Place(*post_, 4, 4, 1);
	Missile &m = Fire(bomb, 5, 5, 5, 5, &owner);
	m.Damage = 250;
	MissileActions();
	EXPECT_EQ(300 - 250, HP(centre));     // the impact tile: all of it
	EXPECT_EQ(300 - 2, HP(next));         // one tile away: a hundredth
	EXPECT_EQ(300 - 2, HP(corner));
	EXPECT_EQ(300 - 2, HP(west));
	EXPECT_EQ(300 - 2, HP(north));
	EXPECT_EQ(300, HP(away));             // outside the 3 x 3 square
	EXPECT_EQ(300, HP(farWest));
	EXPECT_EQ(300, HP(farNorth));
	EXPECT_EQ(300, HP(owner));            // the source is spared
	// A missile without a source shows its impact and damages nothing.
	CreateMissile(bomb, 5 * 16 + 8, 5 * 16 + 8, 5 * 16 + 8, 5 * 16 + 8)->Damage = 250;
	const size_t before = Impacts();
	MissileActions();
	EXPECT_EQ(before + 1, Impacts());
	EXPECT_EQ(50, HP(centre));
	// Its own owner is hit when the type allows it.
	bomb.CanHitOwner = true;
	Fire(bomb, 4, 4, 4, 4, &owner).Damage = 10;
	MissileActions();
	EXPECT_EQ(290, HP(owner));
}

// A radius far past the map's size covers the map and no more; a death in
// the splash that releases a unit further down its list (a teleporter's
// exit) leaves that unit passed over.
TEST_F(MissileClassTest, ASplashCoversAtMostTheMapAndPassesOverWhatItReleased)
{
	MissileType &bomb = MakeMissileType(MissileClassHit);
	bomb.Range = 2000000000;
	bomb.SplashFactor = 0; // full damage at any distance
	source_->Type->CanTarget = CanTargetLand;
	SoldierShape weak;
	weak.HitPoints = 5;
	weak.Moves = weak.Attacks = false;
	CUnitType &gateType = Soldier(weak);
	gateType.CanAttack = false;
	gateType.Teleporter = true;
	CUnitType &exitType = Soldier(weak);
	exitType.CanAttack = false;
	CUnit &gate = Place(gateType, 5, 5, 2);
	CUnit &exit = Place(exitType, 6, 5, 2);
	gate.Goal = &exit; // the link holds a reference
	exit.IncreaseRefs();
	CUnit &far = Place(*post_, 9, 0, 2);
	Fire(bomb, 5, 5, 5, 5, source_).Damage = 100;
	MissileActions();
	EXPECT_EQ(UnitActionDie, gate.CurrentAction());
	EXPECT_TRUE(exit.Destroyed);
	EXPECT_EQ(200, HP(far));
	EXPECT_EQ(300, HP(*source_));
}

TEST_F(MissileClassTest, BouncesHitOncePerLeg)
{
	MissileType &ball = MakeMissileType(MissileClassPointToPointBounce);
	ball.NumBounces = 3;
	ball.SpriteFrames = 2;
	Missile &m = Fire(ball, 1, 1, 3, 1);
	std::vector<int> hitsAt;
	for (int pass = 1; pass <= 30 && !GlobalMissiles.empty(); ++pass) {
		const size_t before = Impacts();
		MissileActions();
		if (Impacts() > before) {
			hitsAt.push_back(Impacts() == 3 ? -1 : m.GoalX);
		}
	}
	// Each further leg is three quarters of a tile's width plus height.
	EXPECT_EQ((std::vector<int>{3 * 16 + 8 + 24, 3 * 16 + 8 + 48, -1}), hitsAt);
	EXPECT_EQ(3u, Impacts());
	// Bounces without a number's end go on until the missile's time is up.
	ball.NumBounces = 2147483647;
	Fire(ball, 1, 1, 3, 1).TTL = 30;
	for (int pass = 0; pass < 30; ++pass) {
		MissileActions();
	}
	EXPECT_LT(5u, Impacts());
}

TEST_F(MissileClassTest, BurningBuildingsFollowTheirHitPoints)
{
	MissileType &small = MakeMissileType(MissileClassFire);
	MissileType &big = MakeMissileType(MissileClassFire);
	small.SpriteFrames = big.SpriteFrames = 2;
	small.Width = 8;
	big.Width = 16;
	BurningBuildingTable = {{75, nullptr}, {50, &small}, {0, &big}};
	SoldierShape hall;
	hall.Building = true;
	hall.HitPoints = 100;
	hall.Moves = hall.Attacks = false;
	CUnitType &type = Soldier(hall);
	type.CanAttack = false;
	CUnit &building = Place(type, 4, 4, 2);
	HitUnit(nullptr, &building, 20); // 80 %: no fire yet
	EXPECT_TRUE(GlobalMissiles.empty());
	HitUnit(nullptr, &building, 20); // 60 %
	ASSERT_EQ(1u, GlobalMissiles.size());
	Missile &fire = *GlobalMissiles[0];
	EXPECT_EQ(&small, fire.Type);
	EXPECT_EQ(&building, fire.SourceUnit);
	EXPECT_TRUE(building.Burning);
	EXPECT_EQ(2u, building.Refs);
	HitUnit(nullptr, &building, 30); // a burning building gets no second fire
	EXPECT_EQ(1u, GlobalMissiles.size());
	const int centre = fire.X + small.Width / 2;
	MissileActions();
	MissileActions(); // one round of the animation: 30 % takes the big fire
	EXPECT_EQ(&big, fire.Type);
	EXPECT_EQ(centre, fire.X + big.Width / 2);
	building.Variable[HP_INDEX].Value = 90; // repaired above every entry
	MissileActions();
	EXPECT_EQ(1u, GlobalMissiles.size());
	MissileActions();
	EXPECT_TRUE(GlobalMissiles.empty());
	EXPECT_FALSE(building.Burning);
	EXPECT_EQ(1u, building.Refs);
	// Hit points over a maximum of 0 give no percentage to follow.
	building.Variable[HP_INDEX].Max = 0;
	HitUnit(nullptr, &building, 1);
	EXPECT_TRUE(GlobalMissiles.empty());
}

TEST_F(MissileClassTest, DeathCoilDrainsTheEnemiesAtItsGoal)
{
	MissileType &coil = MakeMissileType(MissileClassDeathCoil);
	CUnit &caster = Place(*post_, 1, 1, 1);
	caster.Variable[HP_INDEX].Value = 100;
	CUnit &enemy1 = Place(*post_, 6, 6, 2);
	CUnit &enemy2 = Place(*post_, 7, 7, 2);
	CUnit &friendly = Place(*post_, 5, 6, 3);
	Fire(coil, 1, 1, 6, 6, &caster).Damage = 40;
	ASSERT_TRUE(RunUntil([] { return GlobalMissiles.empty(); }, 30));
	EXPECT_EQ(280, HP(enemy1)); // the damage shared by the two enemies
	EXPECT_EQ(280, HP(enemy2));
	EXPECT_EQ(300, HP(friendly));
	EXPECT_EQ(140, HP(caster)); // the whole damage drained into the caster

	// Only friends at the goal: it ends without effect.
	Fire(coil, 1, 1, 1, 6, &caster).Damage = 40;
	Place(*post_, 1, 6, 3);
	ASSERT_TRUE(RunUntil([] { return GlobalMissiles.empty(); }, 30));
	EXPECT_EQ(140, HP(caster));

	// Over an empty area it waits while it has time, and ends without a limit.
	Missile &timed = Fire(coil, 1, 1, 9, 1, &caster);
	timed.Damage = 40;
	timed.TTL = 200;
	Missile &endless = Fire(coil, 1, 1, 9, 2, &caster);
	endless.Damage = 40;
	Run(30);
	ASSERT_EQ(1u, GlobalMissiles.size());
	EXPECT_EQ(&timed, GlobalMissiles[0]);
	FreeAllMissiles();
	caster.DecreaseRefs(); // the one freed with the missile

	// A coil without a limit whose source is gone ends.
	Fire(coil, 1, 1, 6, 6, &enemy1).Damage = 10;
	FinishUnitDeath(enemy1);
	ASSERT_TRUE(RunUntil([] { return GlobalMissiles.empty(); }, 30));
	EXPECT_EQ(280, HP(enemy2));
}

TEST_F(MissileClassTest, WhirlwindStrikesNearMultiplesOf30AndTurnsAt100)
{
	MissileType &wind = MakeMissileType(MissileClassWhirlwind);
	wind.SpriteFrames = 2;
	wind.Sleep = 1;
	Missile &m = Fire(wind, 5, 5, 5, 5, source_);
	m.TTL = 131;
	std::vector<int> struckAt;
	for (int pass = 0; pass < 31; ++pass) {
		const size_t before = Impacts();
		MissileActions();
		if (Impacts() > before) {
			struckAt.push_back(m.TTL);
		}
	}
	std::vector<int> expected;
	for (int ttl = 129; ttl >= 120; --ttl) {
		expected.push_back(ttl);
	}
	EXPECT_EQ(expected, struckAt);
	// At 100 it drew a new goal tile within two tiles of its own.
	EXPECT_EQ(100, m.TTL);
	EXPECT_EQ(0, m.State);
	EXPECT_EQ(m.X, m.OriginX);
	const int gx = (m.GoalX - 8) / 16, gy = (m.GoalY - 8) / 16;
	// Its tile is taken a little below and right of its corner: (6, 6).
	EXPECT_LE(std::abs(gx - 6), 2);
	EXPECT_LE(std::abs(gy - 6), 2);
	// A local whirlwind wanders too, leaving the synchronised sequence alone.
	FreeAllMissiles();
	Missile &local = *CreateLocalMissile(wind, 5 * 16 + 8, 5 * 16 + 8, 5 * 16 + 8, 5 * 16 + 8);
	local.TTL = 101;
	const uint32_t seed = SyncRandSeed;
	MissileActions();
	EXPECT_EQ(100, local.TTL);
	EXPECT_EQ(0, local.State);
	EXPECT_EQ(seed, SyncRandSeed);
}

TEST_F(MissileClassTest, FlameShieldCirclesItsTargetAndBurnsNeighbours)
{
	MissileType &shield = MakeMissileType(MissileClassFlameShield);
	CUnit &wearer = Place(*post_, 5, 5, 1);
	CUnit &neighbour = Place(*post_, 6, 5, 2);
	CUnit &farther = Place(*post_, 8, 5, 2);
	Missile &m = Fire(shield, 5, 5, 5, 5, source_);
	wearer.IncreaseRefs();
	m.TargetUnit = &wearer;
	m.Damage = 5;
	m.TTL = 18;
	MissileActions(); // TTL 17: offset 17 of the ring
	EXPECT_EQ(5 * 16 + 5 + 8 - 16, m.X);
	EXPECT_EQ(5 * 16 - 31 + 8 - 32, m.Y);
	Run(17);
	// Burnt at TTL 16 and 8; the wearer is never hurt; at 0 the shield ends.
	EXPECT_EQ(290, HP(neighbour));
	EXPECT_EQ(300, HP(farther));
	EXPECT_EQ(300, HP(wearer));
	EXPECT_TRUE(GlobalMissiles.empty());

	// Without a target it ends at once.
	Fire(shield, 5, 5, 5, 5).TTL = 100;
	MissileActions();
	EXPECT_TRUE(GlobalMissiles.empty());
}

TEST_F(MissileClassTest, LandMinesWaitForAWalker)
{
	MissileType &mine = MakeMissileType(MissileClassLandMine);
	mine.SpriteFrames = 1;
	mine.Range = 1;
	post_->CanTarget = CanTargetLand;
	SoldierShape flying;
	flying.Moves = flying.Attacks = false;
	CUnitType &flyerType = Soldier(flying);
	flyerType.CanAttack = false;
	flyerType.UnitKind = UnitTypeFly;
	CUnit &layer = Place(*post_, 3, 3, 1);
	CUnit &flyer = Place(flyerType, 3, 3, 2);
	Missile &m = Fire(mine, 3, 3, 3, 3, &layer);
	m.X = 3 * 16; // its top-left corner names its tile
	m.Y = 3 * 16;
	m.Damage = 50;
	// Neither its own layer nor a flyer sets it off.
	Run(3);
	EXPECT_EQ(0u, Impacts());
	flyerType.UnitKind = UnitTypeLand;
	Run(1);
	EXPECT_EQ(1u, Impacts());
	EXPECT_EQ(60 - 50, HP(flyer));
	EXPECT_EQ(300, HP(layer));
}

} // namespace
