// The attack order and the fight-back of idle units, run through the
// per-cycle loop after the command functions gave the orders.
#include "orders/commands.h"

#include <set>

#include "map/map.h"
#include "orders/combat_world.h"
#include "orders/order.h"
#include "unit/unit_relations.h"

namespace {

// Plays out fights on a small map and checks who shoots, who walks, and how a unit returns to what
// it did before. Each test places units of the types built in SetUp, gives an order or leaves them
// idle, then advances whole cycles through Run or RunUntil, since a command only queues an order
// and the effects appear as cycles pass. Results are read from positions, hit points, current and
// saved orders, the global missile list and reference counts. The last two tests cover idle
// behaviour: one calls the idle handler directly to count its random choices, the other expects no
// attack.
class AttackTest : public CombatWorld
{
protected:
	void SetUp() override
	{
		// Build comes first because it sets up the map, the animations and the war between players
		// 1 and 2 that every test here relies on.
		Build(std::vector<std::string>(16, std::string(16, '.')));
		arrow_ = &MakeMissileType(MissileClassPointToPoint);
		arrow_->SpriteFrames = 1;
		SoldierShape archer;
		archer.Missile = arrow_;
		archer.Range = 4;
		archer.Piercing = 5;
		archer_ = &Soldier(archer);
		SoldierShape fighter;
		fighter.Basic = 20;
		fighter_ = &Soldier(fighter);
		SoldierShape post;
		post.HitPoints = 30;
		post.Moves = post.Attacks = false;
		post_ = &Soldier(post);
		// Soldier sets CanAttack on each type it makes, so a passive target has to switch it off
		// afterwards.
		post_->CanAttack = false;
	}
	void TearDown() override
	{
		// The global points to a type made by one test, so it is cleared before the base class
		// takes the world down.
		UnitTypeOrcWall = nullptr;
		CombatWorld::TearDown();
	}
	size_t Arrows() const
	{
		size_t n = 0;
		for (const Missile *m : GlobalMissiles) {
			// Only arrows count; the melee weapon is a missile type of its own and must not be
			// mistaken for a shot.
			n += m->Type == arrow_ ? 1 : 0;
		}
		return n;
	}
	bool Idle(const CUnit &unit) const
	{
		// A Still action alone is not enough: an order may wait behind it, or the unit may be
		// between two tiles.
		return unit.CurrentAction() == UnitActionStill && unit.OrderCount == 1 && !unit.Moving;
	}

	MissileType *arrow_ = nullptr;
	CUnitType *archer_ = nullptr;
	CUnitType *fighter_ = nullptr;
	CUnitType *post_ = nullptr;
};

TEST_F(AttackTest, ATargetInRangeIsShotAtInTheFirstCycle)
{
	CUnit &archer = Place(*archer_, 2, 2, 1);
	// Three tiles away with a range of 4, so the archer has no need to walk and can fire in its
	// first cycle.
	CUnit &target = Place(*post_, 5, 2, 2);
	CommandAttack(archer, target.X, target.Y, &target, 1);
	Cycle();
	EXPECT_EQ(1u, Arrows());
	EXPECT_EQ(2, archer.X);
	EXPECT_EQ(UnitActionAttack, archer.CurrentAction());
	// It keeps shooting until the target is dead, then goes to where the
	// target stood.
	ASSERT_TRUE(RunUntil([&] { return target.Destroyed; }, 200));
	ASSERT_TRUE(RunUntil([&] { return Idle(archer); }, 50));
	EXPECT_EQ(5, archer.X);
	// One reference is left, so no arrow or order of the finished fight still holds the archer.
	EXPECT_EQ(1u, archer.Refs);
}

TEST_F(AttackTest, TheGroundIsShotAtFromWithinRange)
{
	CUnit &archer = Place(*archer_, 1, 1, 1);
	CommandAttackGround(archer, 10, 1, 1);
	ASSERT_TRUE(RunUntil([&] { return Arrows() > 0; }, 100));
	EXPECT_EQ(6, archer.X); // walked until the tile was four tiles away
	// A shot at the ground has no target unit, just a point: the centre of tile 10, which is 10 *
	// 16 + 8 = 168 pixels.
	EXPECT_EQ(nullptr, GlobalMissiles[0]->TargetUnit);
	EXPECT_EQ(10 * 16 + 8, GlobalMissiles[0]->GoalX);
	Run(60);
	// Still firing at the tile: the order never ends by itself.
	EXPECT_EQ(UnitActionAttackGround, archer.CurrentAction());
	EXPECT_EQ(6, archer.X);
}

TEST_F(AttackTest, AWallTileIsShotAtUntilItFalls)
{
	SoldierShape wallShape;
	wallShape.Building = true;
	wallShape.Moves = wallShape.Attacks = false;
	CUnitType &wall = Soldier(wallShape);
	// The wall is a flagged map field and no placed unit; this global supplies the type that
	// stands for it during the attack.
	UnitTypeOrcWall = &wall;
	CMapField &field = *Map.Field(8, 8);
	field.Flags |= FieldWall | FieldBlocked;
	// What the wall can still take. It has to reach 0 before the wall flag goes, and the blocking
	// flag must go with it so the tile opens up.
	field.Value = 12;
	CUnit &fighter = Place(*fighter_, 8, 5, 1);
	CommandAttack(fighter, 8, 8, nullptr, 1);
	ASSERT_TRUE(RunUntil([&] { return !(field.Flags & FieldWall); }, 200));
	EXPECT_EQ(0, field.Value);
	EXPECT_EQ(0, field.Flags & FieldBlocked);
	EXPECT_EQ(8, fighter.X);
	// From y = 5 the fighter stops at 7, beside the wall, because its range is 1.
	EXPECT_EQ(7, fighter.Y);
}

TEST_F(AttackTest, AnUnreachableTileIsApproachedWithAWideningRange)
{
	// Replaces the map of SetUp. The types made there stay usable: they point to the fixture's
	// animation sets, which Build fills again with the new steps.
	Build({"..........", "..........", "......###.", "......#.#.", "......###.", ".........."});
	CUnit &fighter = Place(*fighter_, 1, 3, 1);
	CommandAttack(fighter, 7, 3, nullptr, 1); // inside the ring of rock
	EXPECT_EQ(0, fighter.Orders.back()->Range);
	std::vector<int> ranges;
	ASSERT_TRUE(RunUntil([&] {
		// Checked before each cycle, and a range is stored only when it changes. The first check
		// comes while the order is still queued, so the starting range of 0 is not recorded.
		if (fighter.CurrentAction() == UnitActionAttack &&
		    (ranges.empty() || ranges.back() != fighter.CurrentOrder()->Range)) {
			ranges.push_back(fighter.CurrentOrder()->Range);
		}
		return Idle(fighter);
	}, 300));
	// One tile wider after each unreachable try, until a place is in reach.
	EXPECT_EQ((std::vector<int>{1, 2}), ranges);
	// The ring covers x 6 to 8 and y 2 to 4 around (7, 3). Every tile at distance 1 is rock, so 2
	// is the first range with a free place.
	EXPECT_EQ(2, MapDistance(fighter.X, fighter.Y, 7, 3)); // beside the ring
}

TEST_F(AttackTest, AHitIdleUnitFightsBackAndComesBack)
{
	CUnit &defender = Place(*fighter_, 3, 3, 2);
	CUnit &pest = Place(*post_, 3, 7, 1);
	// The hit is dealt directly since the pest has no attack of its own. It costs 1 of 60 hit
	// points, hence the 59 at the end.
	HitUnit(&pest, &defender, 1);
	ASSERT_TRUE(RunUntil([&] { return pest.Destroyed || pest.CurrentAction() == UnitActionDie; }, 200));
	ASSERT_TRUE(RunUntil([&] { return Idle(defender) && defender.X == 3 && defender.Y == 3; }, 200));
	// The order saved for the way back has been used up, so nothing is left to return to.
	EXPECT_EQ(UnitActionStill, defender.SavedOrder.Action);
	EXPECT_EQ(59, HP(defender));
}

TEST_F(AttackTest, AnIdleSoldierGoesForAnEnemyInReachAndComesBack)
{
	CUnit &guard = Place(*fighter_, 4, 4, 2);
	CUnit &intruder = Place(*post_, 8, 4, 1);
	Run(2); // the first idle look finds the intruder
	EXPECT_EQ(UnitActionAttack, guard.CurrentAction());
	ASSERT_TRUE(RunUntil([&] { return intruder.Destroyed || intruder.CurrentAction() == UnitActionDie; }, 200));
	ASSERT_TRUE(RunUntil([&] { return Idle(guard) && guard.X == 4; }, 200));
	EXPECT_EQ(4, guard.Y);
	// An adjacent enemy is in reach of a melee weapon.
	CUnit &neighbour = Place(*post_, 5, 4, 1);
	ASSERT_TRUE(RunUntil([&] { return neighbour.CurrentAction() == UnitActionDie; }, 100));
	EXPECT_EQ(4, guard.X);
}

TEST_F(AttackTest, StandingGroundFiresOnlyAtWhatIsInRange)
{
	CUnit &archer = Place(*archer_, 2, 2, 1);
	CommandStandGround(archer, 1);
	// Six tiles away: beyond the weapon's range of 4 but within the reaction range of 6 that would
	// tempt a unit free to move.
	CUnit &far = Place(*post_, 8, 2, 2);
	Run(40);
	EXPECT_EQ(0u, Arrows());
	EXPECT_EQ(2, archer.X);
	CUnit &near = Place(*post_, 5, 2, 2);
	ASSERT_TRUE(RunUntil([&] { return near.CurrentAction() == UnitActionDie; }, 200));
	EXPECT_EQ(2, archer.X);
	// The distant post is untouched even after the nearer one has been shot.
	EXPECT_EQ(30, HP(far));
	EXPECT_EQ(UnitActionStandGround, archer.CurrentAction());
}

TEST_F(AttackTest, ATowerShootsWithoutMovingAndLetsALeavingTargetGo)
{
	SoldierShape towerShape;
	towerShape.Moves = false;
	towerShape.Missile = arrow_;
	towerShape.Range = 3;
	// Weak arrows against 500 hit points keep the visitor alive long enough to walk out of range
	// 3.
	towerShape.Piercing = 1;
	CUnitType &tower = Soldier(towerShape);
	CUnit &guard = Place(tower, 2, 2, 1);
	SoldierShape walkerShape;
	walkerShape.HitPoints = 500;
	walkerShape.Attacks = false;
	CUnitType &walker = Soldier(walkerShape);
	walker.CanAttack = false;
	CUnit &visitor = Place(walker, 4, 2, 2);
	ASSERT_TRUE(RunUntil([&] { return Arrows() > 0; }, 40));
	EXPECT_EQ(guard.CurrentOrder()->Goal, &visitor);
	CommandMove(visitor, 14, 14, 1);
	ASSERT_TRUE(RunUntil([&] { return visitor.X == 14 && visitor.Y == 14; }, 300));
	Run(30);
	// Letting go means all three: no goal, the sub-state back at its start, and the reference on
	// the visitor given back.
	EXPECT_EQ(nullptr, guard.CurrentOrder()->Goal);
	EXPECT_EQ(0, guard.SubAction);
	EXPECT_EQ(1u, visitor.Refs);
	// Taken after 30 quiet cycles so arrows already in flight have landed; another 30 must then
	// add no damage.
	const int hits = 500 - HP(visitor);
	Run(30);
	EXPECT_EQ(hits, 500 - HP(visitor));
}

TEST_F(AttackTest, AnArcherBacksAwayFromATargetTooClose)
{
	// Set before the command, which copies the minimum range into the order. The target stands at
	// distance 1, so the archer has to move before it may fire.
	archer_->MinAttackRange = 2;
	CUnit &archer = Place(*archer_, 6, 6, 1);
	CUnit &target = Place(*post_, 7, 6, 2);
	CommandAttack(archer, target.X, target.Y, &target, 1);
	ASSERT_TRUE(RunUntil([&] { return Arrows() > 0; }, 100));
	EXPECT_GE(MapDistanceBetweenUnits(archer, target), 2);
	EXPECT_LE(MapDistanceBetweenUnits(archer, target), 4);
}

TEST_F(AttackTest, AUnitOnItsOwnInitiativeSwitchesToAnEnemyOfHigherPriority)
{
	SoldierShape sturdy;
	// Enough hit points to outlast the test, so a change of goal comes from priority (90 against
	// the usual 10) and not from a death.
	sturdy.HitPoints = 1000;
	sturdy.Moves = sturdy.Attacks = false;
	CUnitType &wall = Soldier(sturdy);
	wall.CanAttack = false;
	CUnitType &chief = Soldier(sturdy);
	chief.CanAttack = false;
	chief.Priority = 90;
	CUnit &fighter = Place(*fighter_, 2, 8, 1);
	CUnit &first = Place(wall, 4, 8, 2);
	CommandAttack(fighter, 12, 8, nullptr, 1);
	ASSERT_TRUE(RunUntil([&] { return fighter.CurrentOrder()->Goal == &first; }, 20));
	// The order named only a tile, so this goal was picked by the fighter itself; the bit of value
	// 2 marks that state.
	EXPECT_TRUE(fighter.SubAction & 2);
	Run(10);
	CUnit &better = Place(chief, 3, 10, 2);
	ASSERT_TRUE(RunUntil([&] { return fighter.CurrentOrder()->Goal == &better; }, 40));
	// When no enemy is left in reach it walks on to its tile.
	FinishUnitDeath(better);
	FinishUnitDeath(first);
	ASSERT_TRUE(RunUntil([&] { return Idle(fighter); }, 300));
	EXPECT_EQ(12, fighter.X);
	EXPECT_EQ(8, fighter.Y);
}

TEST_F(AttackTest, AnInterruptedFollowerReturnsToItsLeaderWithItsReference)
{
	SoldierShape leaderShape;
	leaderShape.Attacks = false;
	CUnitType &leaderType = Soldier(leaderShape);
	leaderType.CanAttack = false;
	CUnit &leader = Place(leaderType, 2, 2, 1);
	CUnit &follower = Place(*fighter_, 12, 12, 1);
	CommandFollow(follower, leader, 1);
	// Read after the command, so it includes the reference held by the follow order. That
	// reference moves to the saved order and back; a leak would raise the final count and a lost
	// one would lower it.
	const unsigned refs = leader.Refs;
	// Met on the way to a leader who stands.
	CUnit &intruder = Place(*post_, 12, 8, 2);
	ASSERT_TRUE(RunUntil([&] { return follower.CurrentAction() == UnitActionAttack; }, 40));
	EXPECT_EQ(&leader, follower.SavedOrder.Goal);
	ASSERT_TRUE(RunUntil([&] { return intruder.CurrentAction() == UnitActionDie; }, 200));
	ASSERT_TRUE(RunUntil([&] { return follower.CurrentAction() == UnitActionFollow; }, 200));
	EXPECT_EQ(&leader, follower.CurrentOrder()->Goal);
	EXPECT_EQ(refs, leader.Refs);
}

TEST_F(AttackTest, IdleUnitsWanderAsOftenAsTheirTypeSays)
{
	SoldierShape wandererShape;
	wandererShape.Attacks = false;
	CUnitType &wanderer = Soldier(wandererShape);
	wanderer.CanAttack = false;
	wanderer.RandomMovementProbability = 100;
	CUnit &unit = Place(wanderer, 8, 8, 2);
	std::set<std::pair<int, int>> steps;
	int moves = 0;
	for (int look = 0; look < 200; ++look) {
		const int x = unit.X, y = unit.Y;
		// Calls the idle handler alone, so a chosen move is never carried out and each look starts
		// from the same tile.
		HandleActionStill(unit);
		if (unit.CurrentAction() == UnitActionMove) {
			++moves;
			steps.insert({unit.CurrentOrder()->X - x, unit.CurrentOrder()->Y - y});
			unit.CurrentOrder()->ResetToStill();
		}
		unit.AnimState.Unbreakable = false;
	}
	// Directions 8-15 of the sixteen drawn stay: about half of the looks.
	EXPECT_GT(moves, 70);
	EXPECT_LT(moves, 130);
	// All eight neighbouring tiles must have been drawn at least once.
	EXPECT_EQ(8u, steps.size());
	// Without the probability nothing wanders.
	wanderer.RandomMovementProbability = 0;
	for (int look = 0; look < 50; ++look) {
		HandleActionStill(unit);
		EXPECT_EQ(UnitActionStill, unit.CurrentAction());
	}
}

TEST_F(AttackTest, AnInvisibleUnitDoesNotAttackOnItsOwn)
{
	CUnit &guard = Place(*fighter_, 4, 4, 2);
	guard.Variable[INVISIBLE_INDEX].Value = 100;
	// Two tiles away, closer than the intruder that a visible guard attacks in the earlier test.
	Place(*post_, 6, 4, 1);
	Run(40);
	EXPECT_TRUE(Idle(guard));
}

} // namespace
