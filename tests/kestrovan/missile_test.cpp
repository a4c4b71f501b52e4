// Missiles in flight: the per-cycle pass over the lists, the movement and
// animation steps, the choice of missiles a viewport draws, the damage of an
// attack and the attack step.
#include "kestrovan/missile.h"

#include <set>

#include "kestrovan/script_expr.h"
#include "map/viewport.h"
#include "orders/combat_world.h"

namespace {

class MissileTest : public CombatWorld
{
protected:
	void SetUp() override { Build({"........", "........", "........", "........"}); }

	// A stay missile that counts its steps in its frame.
	MissileType &Counter()
	{
		MissileType &t = MakeMissileType(MissileClassStay);
		t.SpriteFrames = 1000;
		return t;
	}
	static size_t CountOf(const MissileType &type)
	{
		size_t n = 0;
		for (const Missile *m : GlobalMissiles) {
			n += m->Type == &type ? 1 : 0;
		}
		return n;
	}
};

TEST_F(MissileTest, DelaySleepAndTimeToLive)
{
	MissileType &counter = Counter();
	Missile &delayed = *CreateMissile(counter, 8, 8, 8, 8);
	delayed.Delay = 3;
	MissileType &slow = Counter();
	slow.Sleep = 2;
	Missile &sleepy = *CreateMissile(slow, 8, 8, 8, 8);
	Missile *brief = CreateMissile(counter, 8, 8, 8, 8);
	brief->TTL = 1;
	std::vector<int> delayedFrames, sleepyFrames;
	for (int pass = 0; pass < 4; ++pass) {
		MissileActions();
		delayedFrames.push_back(delayed.Frame);
		sleepyFrames.push_back(sleepy.Frame);
		if (pass == 0) {
			// Removed in the first pass that saw it, without acting.
			EXPECT_EQ(2u, GlobalMissiles.size());
		}
	}
	EXPECT_EQ((std::vector<int>{0, 0, 0, 1}), delayedFrames); // three passes count the delay down
	EXPECT_EQ((std::vector<int>{0, 1, 1, 2}), sleepyFrames);  // every other pass
}

TEST_F(MissileTest, MissilesMadeDuringAPassActInTheSamePass)
{
	MissileType &counter = Counter();
	MissileType &shot = MakeMissileType(MissileClassHit);
	shot.ImpactMissile.Missile = &counter;
	CreateMissile(shot, 8, 8, 8, 8); // already at its goal
	MissileActions();
	ASSERT_EQ(1u, GlobalMissiles.size());
	EXPECT_EQ(&counter, GlobalMissiles[0]->Type);
	EXPECT_EQ(1, GlobalMissiles[0]->Frame);
}

TEST_F(MissileTest, StraightFlightStepByStep)
{
	MissileType &shot = MakeMissileType(MissileClassHit);
	shot.Speed = 10;
	Missile &m = *CreateMissile(shot, 8, 8, 33, 8); // a leg of 25 pixels
	std::vector<int> xs;
	for (int pass = 0; pass < 3; ++pass) {
		MissileActions();
		xs.push_back(m.X);
	}
	// The first step only measures the leg.
	EXPECT_EQ((std::vector<int>{8, 18, 28}), xs);
	EXPECT_EQ(25, m.TotalStep);
	MissileActions(); // the fourth step reaches the goal
	EXPECT_TRUE(GlobalMissiles.empty());
}

TEST_F(MissileTest, ExtremeSpeedsNeitherWrapNorRunBackwards)
{
	// At its goal a missile keeps adding its speed while its animation plays.
	MissileType &fast = MakeMissileType(MissileClassPointToPointWithHit);
	fast.Speed = 2147483647;
	fast.SpriteFrames = 4;
	Missile &m = *CreateMissile(fast, 8, 8, 40, 8);
	std::vector<int> xs;
	for (int pass = 0; pass < 10 && !GlobalMissiles.empty(); ++pass) {
		MissileActions();
		if (!GlobalMissiles.empty()) {
			xs.push_back(m.X);
		}
	}
	EXPECT_EQ((std::vector<int>{8, 40, 40, 40}), xs); // the impact in the fifth pass
	// A negative speed never takes a missile off its start.
	MissileType &back = MakeMissileType(MissileClassHit);
	back.Speed = -16;
	Missile &stuck = *CreateMissile(back, 8, 8, 40, 8);
	for (int pass = 0; pass < 5; ++pass) {
		MissileActions();
	}
	EXPECT_EQ(8, stuck.X);
}

TEST_F(MissileTest, ALegOfNoLengthCountsAsArrived)
{
	MissileType &shot = MakeMissileType(MissileClassPointToPoint);
	Missile &m = *CreateMissile(shot, 40, 40, 8, 8);
	m.OriginX = m.GoalX;
	m.OriginY = m.GoalY; // started where it should end, but stands elsewhere
	EXPECT_TRUE(AdvanceMissileStep(m));
	EXPECT_EQ(m.GoalX, m.X);
	EXPECT_EQ(m.GoalY, m.Y);
	// A loaded flight with no steps left arrives too.
	m.X = 40;
	m.State = 1;
	m.TotalStep = 0;
	EXPECT_TRUE(MoveMissileStraight(m));
	EXPECT_EQ(m.GoalX, m.X);
}

TEST_F(MissileTest, HeadingsChooseFramesAndMirrors)
{
	MissileType &shot = MakeMissileType(MissileClassPointToPoint);
	shot.NumDirections = 8; // five frames a step
	Missile m;
	m.Type = &shot;
	struct Case
	{
		int Dx, Dy, Frame;
	} cases[] = {{0, -1, 0}, {1, 0, 2}, {0, 1, 4}, {-1, 0, -3}, {-1, -1, -2}, {1, 1, 3}};
	for (const Case &c : cases) {
		m.Frame = 7; // second step, any heading
		TurnMissileTowards(m, c.Dx, c.Dy);
		EXPECT_EQ(c.Frame < 0 ? c.Frame - 5 : c.Frame + 5, m.Frame) << c.Dx << "," << c.Dy;
	}
	// Animation steps keep the heading and wrap at SpriteFrames.
	shot.SpriteFrames = 10;
	m.Frame = -3; // mirrored heading 2 of the first step
	EXPECT_FALSE(StepMissileAnimation(m, 1));
	EXPECT_EQ(-8, m.Frame);
	EXPECT_TRUE(StepMissileAnimation(m, 1));
	EXPECT_EQ(-3, m.Frame);
	EXPECT_TRUE(StepMissileAnimation(m, -1));
	EXPECT_EQ(-8, m.Frame);
}

TEST_F(MissileTest, ViewportsDrawSeenGlobalAndAllLocalMissilesInOrder)
{
	CViewport vp;
	vp.MapX = vp.MapY = 0;
	vp.ViewWidth = 4;
	vp.ViewHeight = 4;
	ThisPlayer = &Players[0];
	Map.Field(1, 1)->Visible[0] = 2;
	MissileType &low = MakeMissileType(MissileClassNone);
	MissileType &high = MakeMissileType(MissileClassNone);
	low.Width = low.Height = high.Width = high.Height = 4;
	high.DrawLevel = 5;
	Missile *a = CreateMissile(high, 24, 24, 24, 24); // seen
	Missile *b = CreateMissile(low, 24, 24, 24, 24);  // seen
	CreateMissile(low, 56, 56, 56, 56);               // under fog
	CreateMissile(low, 100, 24, 100, 24);             // right of the view
	Missile *c = CreateMissile(low, 26, 24, 26, 24);  // seen, made after b
	CreateMissile(low, 24, 24, 24, 24)->Delay = 2;    // not yet active
	CreateMissile(low, 24, 24, 24, 24)->Hidden = 1;
	Missile *d = CreateLocalMissile(high, 56, 56, 56, 56); // local: always
	Missile *table[8];
	ASSERT_EQ(4, FindVisibleMissiles(vp, table, 8));
	EXPECT_EQ(b, table[0]);
	EXPECT_EQ(c, table[1]);
	EXPECT_EQ(a, table[2]);
	EXPECT_EQ(d, table[3]);
	// The table is filled up to its capacity and no further.
	Missile *small[3] = {nullptr, nullptr, nullptr};
	ASSERT_EQ(2, FindVisibleMissiles(vp, small, 2));
	EXPECT_EQ(nullptr, small[2]);
	EXPECT_EQ(b, small[0]);
	EXPECT_EQ(a, small[1]);
}

TEST_F(MissileTest, DamageFromStatsStaysBetweenHalfAndWhole)
{
	struct Case
	{
		int Basic, Piercing, Armor, Bloodlust, Xp, Low, High;
	} cases[] = {
		{9, 3, 2, 0, 0, 5, 10},   // d = 10
		{9, 3, 20, 0, 0, 2, 4},   // armour beyond the basic damage: d = 1 + 3
		{9, 3, 2, 1, 0, 11, 22},  // bloodlust doubles both
		{0, -5, 0, 0, 0, -4, -4}, // nothing to take a random part from
		// Statistics at the bottom of an int's range: the damage stops there.
		{INT32_MIN, INT32_MIN, 0, 1, 0, INT32_MIN, INT32_MIN},
	};
	for (const Case &c : cases) {
		CUnitStats attacker, goal;
		attacker.Variables.assign(NVARALREADYDEFINED, CUnitVariable());
		goal.Variables = attacker.Variables;
		attacker.Variables[BASICDAMAGE_INDEX].Value = c.Basic;
		attacker.Variables[PIERCINGDAMAGE_INDEX].Value = c.Piercing;
		goal.Variables[ARMOR_INDEX].Value = c.Armor;
		std::set<int> seen;
		for (int i = 0; i < 300; ++i) {
			const uint32_t before = SyncRandSeed;
			seen.insert(DamageFromStats(attacker, goal, c.Bloodlust, c.Xp));
			EXPECT_NE(before, SyncRandSeed); // one draw each time
		}
		EXPECT_EQ(c.Low, *seen.begin()) << c.Basic << "/" << c.Armor;
		EXPECT_EQ(c.High, *seen.rbegin()) << c.Basic << "/" << c.Armor;
	}
	// Experience adds to the basic damage only with the switch on.
	CUnitStats attacker, goal;
	attacker.Variables.assign(NVARALREADYDEFINED, CUnitVariable());
	goal.Variables = attacker.Variables;
	// And at the top: the whole stops at the largest int, the random part
	// comes off it.
	attacker.Variables[BASICDAMAGE_INDEX].Value = INT32_MAX;
	attacker.Variables[PIERCINGDAMAGE_INDEX].Value = INT32_MAX;
	goal.Variables[ARMOR_INDEX].Value = INT32_MIN;
	for (int i = 0; i < 100; ++i) {
		EXPECT_GE(DamageFromStats(attacker, goal, 1, 0), INT32_MAX - 65535);
	}
	attacker.Variables[PIERCINGDAMAGE_INDEX].Value = 0;
	goal.Variables[ARMOR_INDEX].Value = 0;
	attacker.Variables[BASICDAMAGE_INDEX].Value = 1;
	int best = 0;
	for (int i = 0; i < 100; ++i) {
		best = std::max(best, DamageFromStats(attacker, goal, 0, 2500));
	}
	EXPECT_EQ(1, best);
	XPDamage = true;
	for (int i = 0; i < 100; ++i) {
		best = std::max(best, DamageFromStats(attacker, goal, 0, 2500));
	}
	EXPECT_EQ(6, best); // 1 + the root of 25
}

TEST_F(MissileTest, TheDamageFormulaSeesAttackerAndDefender)
{
	CUnitType &type = Soldier({});
	CUnit &attacker = Place(type, 1, 1, 1);
	CUnit &defender = Place(type, 2, 1, 2);
	defender.Variable[HP_INDEX].Value = 37;
	DamageFormula.reset(new NumberExpr);
	DamageFormula->Kind = ENumUnitVar;
	DamageFormula->Unit.Slot = &ExprDefender;
	DamageFormula->Index = HP_INDEX;
	EXPECT_EQ(37, UnitAttackDamage(attacker, defender));
	EXPECT_EQ(nullptr, ExprAttacker);
	EXPECT_EQ(nullptr, ExprDefender);
	DamageFormula.reset();
}

TEST_F(MissileTest, TheAttackStepStrikesOrLaunches)
{
	CUnitType &sword = Soldier({60, 0, 10, 0});
	// A post of a friend of player 1's, which neither fights back nor steps
	// away.
	SoldierShape postShape;
	postShape.Moves = postShape.Attacks = false;
	CUnitType &post = Soldier(postShape);
	post.CanAttack = false;
	MissileType &arrow = MakeMissileType(MissileClassPointToPoint);
	SoldierShape archerShape;
	archerShape.Missile = &arrow;
	archerShape.Range = 4;
	CUnitType &archer = Soldier(archerShape);
	archer.MinAttackRange = 2;
	CUnit &target = Place(post, 5, 1, 3);
	CUnit &hitter = Place(sword, 4, 1, 1);
	hitter.CurrentOrder()->Goal = &target;
	FireUnitWeapon(hitter); // strikes at once
	EXPECT_LT(HP(target), 60);
	EXPECT_TRUE(GlobalMissiles.empty());
	hitter.CurrentOrder()->Goal = nullptr;

	CUnit &near = Place(archer, 4, 2, 1);
	CUnit &far = Place(archer, 1, 1, 1);
	for (CUnit *u : {&near, &far}) {
		u->CurrentOrder()->Goal = &target;
		FireUnitWeapon(*u);
		u->CurrentOrder()->Goal = nullptr;
	}
	// Too close to the goal: nothing flies.
	ASSERT_EQ(1u, GlobalMissiles.size());
	const Missile &m = *GlobalMissiles[0];
	EXPECT_EQ(&far, m.SourceUnit);
	EXPECT_EQ(&target, m.TargetUnit);
	EXPECT_EQ(2u, far.Refs);
	EXPECT_EQ(2u, target.Refs);
	EXPECT_EQ(1 * 16 + 8, m.X); // from the centre of the archer's tile
	EXPECT_EQ(5 * 16 + 8, m.GoalX);
	// On the ground: to the centre of the order's tile, with no target.
	far.CurrentOrder()->X = 3;
	far.CurrentOrder()->Y = 3;
	FireUnitWeapon(far);
	ASSERT_EQ(2u, GlobalMissiles.size());
	EXPECT_EQ(nullptr, GlobalMissiles[1]->TargetUnit);
	EXPECT_EQ(3 * 16 + 8, GlobalMissiles[1]->GoalY);
	// The missiles give their references back when they end.
	Run(20);
	EXPECT_TRUE(GlobalMissiles.empty());
	EXPECT_EQ(1u, far.Refs);
	EXPECT_EQ(1u, target.Refs);
}

} // namespace
