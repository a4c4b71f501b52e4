// Unit relations, distances, searches and target queries on hand-made maps.
#include "unit/unit_find.h"

#include <climits>
#include <vector>

#include "kestrovan/missile.h"
#include "orders/action_services.h"
#include "orders/actions.h"
#include "orders/order.h"
#include "ui/interface.h"
#include "unit/animation.h"
#include "unit/unit_place.h"
#include "unit/unit_relations.h"
#include "unit/unit_world.h"

namespace {

// Places a few units on small maps, runs a relation, distance, search or target query on them and
// compares the unit or number it returns. Most tests share one land type and change its fields in
// place, sometimes after units of it are placed, so a query is expected to read the type and the
// players when it is called. ResourceSearchTest adds an explored map, a mine type, a hall type and
// a worker on top of this fixture. TinyMapTest stands apart because it sizes its own maps.
class UnitFindTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(16, 16);
		land_ = &MakeType({});
		land_->CanTarget = CanTargetLand;
		// A Move animation: the unit can walk up to its targets.
		move_.Type = AnimationWait;
		move_.Data1 = 1;
		anims_.Move = &move_;
		land_->Animations = &anims_;
		SetStats(*land_, 50, 1);
		// These two are globals that outlive a test, so they are put back to a known state before
		// one begins.
		NumSelected = 0;
		ReplayRevealMap = false;
	}
	void TearDown() override
	{
		// The idle worker test ends with a unit still selected. The lists are emptied before the
		// base takes the world down, so that no selection entry outlives its unit.
		CleanSelectionLists();
		UnitWorld::TearDown();
	}
	void SetStats(CUnitType &type, int hp, int attack_range)
	{
		// Stats holds one entry per player. Filling them all gives a unit the same figures whoever
		// owns it.
		for (CUnitStats &stats : type.Stats) {
			stats.Variables[HP_INDEX] = CUnitVariable{hp, hp, 0, 1};
			stats.Variables[ATTACKRANGE_INDEX].Max = attack_range;
		}
	}
	// Players 1 and 2 are enemies of each other.
	void MakeEnemies(int a, int b)
	{
		// Enemy is a bit mask by player number and is read in one direction only, so both sides
		// are written. For players 1 and 2, player 1 gets bit 2 (value 4) and player 2 gets bit 1
		// (value 2).
		Players[a].Enemy |= 1u << b;
		Players[b].Enemy |= 1u << a;
	}
	void ExploreAll(int player)
	{
		// The count must match the 16 x 16 world made in SetUp. The searches take 1 as explored;
		// the depot test puts fields back to 0 to hide them again.
		for (int i = 0; i < 16 * 16; ++i) {
			Map.Fields[i].Visible[player] = 1;
		}
	}
	CUnit *Put(CUnitType &type, int player, int x, int y)
	{
		return MakeUnitAndPlace(x, y, type, &Players[player]);
	}

	CUnitType *land_ = nullptr;
	// land_ points at anims_ and anims_ at move_, so both are members and live as long as the test
	// does.
	CAnimationStep move_;
	CAnimations anims_;
};

TEST_F(UnitFindTest, RelationsFollowDiplomacy)
{
	CUnit *a = Put(*land_, 1, 1, 1);
	CUnit *b = Put(*land_, 2, 3, 3);
	// The second row puts both players on team 3 and sets bit 2 in the Allied and SharedVision
	// masks of player 1. In the third row bit 1 is player 1's own and says nothing about player 2,
	// so there is no enemy although the mask is not empty.
	struct Case
	{
		unsigned Enemy, Allied, Vision;
		int TeamA, TeamB;
		bool IsEnemy, IsAllied, IsVision, IsTeamed, ReverseEnemy;
	} cases[] = {
		{1u << 2, 0, 0, 1, 2, true, false, false, false, false},
		{0, 1u << 2, 1u << 2, 3, 3, false, true, true, true, false},
		{1u << 1, 0, 0, 1, 1, false, false, false, true, false}, // own bit only
	};
	for (const Case &c : cases) {
		// The units were placed before these masks change, so the answers have to come from the
		// players at the time of the call.
		Players[1].Enemy = c.Enemy;
		Players[1].Allied = c.Allied;
		Players[1].SharedVision = c.Vision;
		Players[1].Team = c.TeamA;
		Players[2].Team = c.TeamB;
		EXPECT_EQ(a->IsEnemy(*b), c.IsEnemy);
		EXPECT_EQ(a->IsAllied(*b), c.IsAllied);
		EXPECT_EQ(a->IsSharedVision(*b), c.IsVision);
		EXPECT_EQ(a->IsTeamed(*b), c.IsTeamed);
		EXPECT_EQ(a->IsTeamed(Players[2]), c.IsTeamed);
		EXPECT_EQ(b->IsEnemy(*a), c.ReverseEnemy); // masks are one-directional
	}
}

TEST_F(UnitFindTest, CanTargetByKindShoreAndFlags)
{
	CUnitType &target = MakeType({});
	CUnitType &attacker = MakeType({});
	target.BoolFlag.assign(NBARALREADYDEFINED, 0);
	// A land target is out of reach for a sea-only attacker unless it is a shore building. A flag
	// condition of 0 asks nothing; On needs the target's flag set and Off needs it clear, so On
	// with flag 0 and Off with flag 1 both refuse.
	struct Case
	{
		int CanTarget, Kind;
		bool Shore;
		int FlagCondition, FlagSet;
		bool Result;
	} cases[] = {
		{CanTargetLand, UnitTypeLand, false, 0, 0, true},
		{CanTargetSea, UnitTypeLand, false, 0, 0, false},
		{CanTargetSea, UnitTypeLand, true, 0, 0, true},
		{CanTargetLand, UnitTypeFly, false, 0, 0, false},
		{CanTargetAir, UnitTypeFly, false, 0, 0, true},
		{CanTargetSea, UnitTypeNaval, false, 0, 0, true},
		{CanTargetLand, UnitTypeLand, false, FlagConditionOn, 0, false},
		{CanTargetLand, UnitTypeLand, false, FlagConditionOn, 1, true},
		{CanTargetLand, UnitTypeLand, false, FlagConditionOff, 1, false},
	};
	for (const Case &c : cases) {
		attacker.CanTarget = c.CanTarget;
		attacker.CanTargetFlag.assign(NBARALREADYDEFINED, 0);
		attacker.CanTargetFlag[BUILDING_INDEX] = char(c.FlagCondition);
		target.UnitKind = c.Kind;
		target.ShoreBuilding = c.Shore;
		target.BoolFlag[BUILDING_INDEX] = char(c.FlagSet);
		EXPECT_EQ(CanTarget(attacker, target), c.Result)
			<< c.CanTarget << " kind " << c.Kind << " shore " << c.Shore << " flag " << c.FlagCondition;
	}
}

TEST_F(UnitFindTest, CanTransportChecksRoomTeamsKindAndFlags)
{
	CUnitType &ship = MakeType({});
	ship.CanTransport.assign(NBARALREADYDEFINED, 0);
	ship.MaxOnBoard = 2;
	land_->BoolFlag.assign(NBARALREADYDEFINED, 0);
	CUnit *boat = Put(ship, 1, 1, 1);
	CUnit *man = Put(*land_, 1, 4, 4);
	EXPECT_TRUE(CanTransport(*boat, *man));
	EXPECT_FALSE(CanTransport(*boat, *boat));
	// The count is set by hand, with nobody aboard: 2 of 2 places taken leaves no room. It goes
	// back to 0 so that the later refusals have other causes.
	boat->BoardCount = 2;
	EXPECT_FALSE(CanTransport(*boat, *man));
	boat->BoardCount = 0;
	Players[2].Team = 9;
	CUnit *other = Put(*land_, 2, 6, 6);
	EXPECT_FALSE(CanTransport(*boat, *other));
	// The condition works as it does for targets: On refuses the man until his type carries the
	// flag, two lines below.
	ship.CanTransport[COWARD_INDEX] = FlagConditionOn;
	EXPECT_FALSE(CanTransport(*boat, *man));
	land_->BoolFlag[COWARD_INDEX] = 1;
	EXPECT_TRUE(CanTransport(*boat, *man));
	// The man has just been accepted, so only the boat's order can turn him down now.
	boat->CurrentOrder()->Action = UnitActionBuilt;
	EXPECT_FALSE(CanTransport(*boat, *man));
}

TEST_F(UnitFindTest, DistancesBetweenBoxes)
{
	CUnitType &big = MakeType({2, 2});
	// Distance runs from the nearest tiles and is rounded down. Boxes at 0 and 5 cover 0-1 and
	// 5-6, giving 5 - 1 = 4. From (6, 6) to (0, 0) it is 5 on both axes, and the root of 50 gives
	// 7.
	struct Case
	{
		int X1, Y1, X2, Y2, Distance;
	} cases[] = {
		{0, 0, 2, 0, 1}, // touching side by side
		{0, 0, 1, 1, 0}, // overlapping
		{0, 0, 5, 0, 4},
		{0, 0, 4, 4, 4}, // gaps of 3 and 3
		{6, 6, 0, 0, 7},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(MapDistanceBetweenTypes(big, c.X1, c.Y1, big, c.X2, c.Y2), c.Distance)
			<< c.X1 << "," << c.Y1 << " " << c.X2 << "," << c.Y2;
	}
	EXPECT_EQ(MapDistance(0, 0, 3, 4), 5);
	EXPECT_EQ(MapDistanceToType(0, 0, big, 3, 4), 5);
	EXPECT_EQ(MapDistanceToType(9, 9, big, 3, 4), 6); // to the far corner (4, 5)
	EXPECT_EQ(MapDistanceToType(4, 5, big, 3, 4), 0);
	// From the view: a point far off the map is heard from beyond the
	// largest map, not from a distance whose square overflows.
	int cx = 0, cy = 0;
	SelectedViewportCenter(&cx, &cy);
	EXPECT_EQ(ViewPointDistance(cx + 3, cy + 4), 5);
	// 1 << 20 squared is 2^40, too much for a 32-bit int. The x is held at 2 * MaxMapWidth, and as
	// y is the centre's own row, the distance is the plain difference in x.
	EXPECT_EQ(ViewPointDistance(1 << 20, cy), 2 * MaxMapWidth - cx);
	CUnit *u = Put(big, 1, 5, 5);
	int x = 0, y = 0;
	// The box covers 5 to 6 on both axes. Each coordinate is clamped to it on its own: x 0 becomes
	// 5 and y 9 becomes 6.
	u->GetNearestTile(0, 9, &x, &y);
	EXPECT_EQ(x, 5);
	EXPECT_EQ(y, 6);
}

TEST_F(UnitFindTest, UnitsOnTilesAndByType)
{
	CUnitType &flyer = MakeType({});
	flyer.UnitKind = UnitTypeFly;
	flyer.FieldFlags = FieldAirUnit;
	flyer.MovementMask = FieldAirUnit;
	CUnitType &ghost = MakeType({});
	// The ghost occupies nothing on the field and is placed before the others, so a search that
	// did not look at Vanishes would have it among its candidates.
	ghost.Vanishes = true;
	ghost.FieldFlags = 0;
	ghost.MovementMask = 0;
	CUnit *g = Put(ghost, 1, 3, 3);
	CUnit *a = Put(*land_, 1, 3, 3);
	CUnit *f1 = Put(flyer, 1, 3, 3);
	CUnit *f2 = Put(flyer, 2, 3, 3);
	EXPECT_EQ(UnitOnTileOfKind(3, 3, UnitTypeFly), f2); // the last of the kind
	EXPECT_EQ(UnitOnTileOfKind(3, 3, UnitTypeLand), a);
	EXPECT_EQ(UnitOnTileOfKind(3, 3, UnitTypeNaval), nullptr);
	EXPECT_EQ(UnitOnMapTile(3, 3), a); // the vanishing unit is skipped
	EXPECT_EQ(UnitOnMapTile(4, 4), nullptr);
	(void)g;

	// The search is given no size for the table, so the caller must have room for as many units as
	// can be alive.
	CUnit *table[UnitMax];
	EXPECT_EQ(FindUnitsByType(flyer, table), 2);
	EXPECT_EQ(table[0], f1);
	EXPECT_EQ(table[1], f2);
	// Off the map, f1 no longer counts for either search, which leaves player 1 with no flyer.
	RemoveUnit(*f1, nullptr);
	EXPECT_EQ(FindUnitsByType(flyer, table), 1);
	EXPECT_EQ(FindPlayerUnitsByType(Players[2], flyer, table), 1);
	EXPECT_EQ(FindPlayerUnitsByType(Players[1], flyer, table), 0);
}

TEST_F(UnitFindTest, ResourceSitesAndDepotsOnTiles)
{
	CUnitType &mine = MakeType({2, 2, 0, 0, 0, true});
	mine.CanHarvest = true;
	mine.GivesResource = 1;
	CUnitType &hall = MakeType({2, 2, 0, 0, 0, true});
	hall.CanStore[1] = 1;
	CUnit *m = Put(mine, PlayerNumNeutral, 2, 2);
	CUnit *h = Put(hall, 1, 8, 8);
	// (3, 3) is the far corner of the 2 x 2 mine at (2, 2), so a site is found from any tile it
	// covers, not just its origin.
	EXPECT_EQ(ResourceUnitOnTile(3, 3, 1), nullptr); // holds nothing yet
	m->ResourcesHeld = 500;
	EXPECT_EQ(ResourceUnitOnTile(3, 3, 1), m);
	EXPECT_EQ(ResourceUnitOnTile(3, 3, 2), nullptr);
	EXPECT_EQ(ResourceDepotOnTile(9, 9, 1), h);
	EXPECT_EQ(ResourceDepotOnTile(9, 9, 2), nullptr);
	// MaxCosts is one past the last resource number and must yield no depot.
	EXPECT_EQ(ResourceDepotOnTile(9, 9, MaxCosts), nullptr);
	h->CurrentOrder()->Action = UnitActionBuilt; // unusable while built
	EXPECT_EQ(ResourceDepotOnTile(9, 9, 1), nullptr);
}

// Candidates at equal distance (d = 2 from an attacker at (5, 5)).
TEST_F(UnitFindTest, BestSingleTargetFollowsTheCostOrder)
{
	MakeEnemies(1, 2);
	SetStats(*land_, 50, 4);
	CUnitType &low = MakeType({});
	SetStats(low, 50, 1);
	CUnitType &high = MakeType({});
	SetStats(high, 50, 1);
	high.Priority = 5;
	CUnitType &harmless = MakeType({});
	SetStats(harmless, 50, 1);
	CUnitType &huge = MakeType({}); // priority x 65536 does not fit 32 bits
	SetStats(huge, 50, 1);
	// 40000 x 65536 is 2621440000, above the 2147483647 a signed 32-bit int can hold. A cost kept
	// in such an int could turn negative and let low win.
	huge.Priority = 40000;
	huge.CanTarget = CanTargetLand;
	// With the attacker at x 5, columns 3 and 7 are both 2 away, so distance cannot decide. In the
	// minimum range row, columns 4 and 8 are 1 and 3 away and the first is too close for a minimum
	// of 2. Except in the tie, the second unit wins, so taking the first one found would fail.
	struct Case
	{
		const char *What;
		CUnitType *First, *Second;
		int FirstHp, SecondHp;
		int MinRange;
		int FirstX, SecondX;
		int Winner; // 0 first, 1 second
	} cases[] = {
		{"higher priority", &low, &high, 50, 50, 0, 3, 7, 1},
		{"tie: the first found", &low, &low, 50, 50, 0, 3, 7, 0},
		{"fewer hit points", &low, &low, 50, 20, 0, 3, 7, 1},
		{"fights back", &harmless, &low, 50, 50, 0, 3, 7, 1},
		{"behind the minimum range", &low, &low, 50, 50, 2, 4, 8, 1},
		{"priority beyond 32 bits", &low, &huge, 50, 50, 0, 3, 7, 1},
	};
	for (const Case &c : cases) {
		low.CanTarget = CanTargetLand;
		harmless.CanTarget = 0;
		high.CanTarget = CanTargetLand;
		land_->MinAttackRange = c.MinRange;
		CUnit *self = Put(*land_, 1, 5, 5);
		CUnit *first = Put(*c.First, 2, c.FirstX, 5);
		CUnit *second = Put(*c.Second, 2, c.SecondX, 5);
		// Both units may share a type, so the hit points are set on the units and not through
		// SetStats.
		first->Variable[HP_INDEX].Value = c.FirstHp;
		second->Variable[HP_INDEX].Value = c.SecondHp;
		EXPECT_EQ(BestSingleTarget(*self, 4), c.Winner ? second : first) << c.What;
		EXPECT_EQ(AttackUnitsInDistance(*self, 4), c.Winner ? second : first) << c.What;
		// The next row uses the same tiles and must not find these units still standing there.
		for (CUnit *u : {self, first, second}) {
			FinishUnitDeath(*u);
		}
	}
}

TEST_F(UnitFindTest, OnlyVisibleEnemiesInRangeAreTargets)
{
	CUnit *self = Put(*land_, 1, 5, 5);
	CUnit *other = Put(*land_, 2, 7, 5);
	EXPECT_EQ(BestSingleTarget(*self, 4), nullptr); // not an enemy
	MakeEnemies(1, 2);
	EXPECT_EQ(BestSingleTarget(*self, 4), other);
	EXPECT_EQ(BestSingleTarget(*self, 1), nullptr); // out of range
	// Enemy and range are as in the passing check above. Only the kind of target now rules the
	// unit out.
	land_->CanTarget = CanTargetAir;
	EXPECT_EQ(BestSingleTarget(*self, 4), nullptr);
}

TEST_F(UnitFindTest, ReactRangeFollowsTheOwnersKind)
{
	MakeEnemies(0, 2);
	MakeEnemies(1, 2);
	land_->ReactRangeComputer = 6;
	land_->ReactRangePerson = 2;
	CUnit *enemy = Put(*land_, 2, 10, 5);
	CUnit *computer = Put(*land_, 1, 5, 5);
	// The computer's unit must use its own range of 6 although ThisPlayer is its owner, which
	// shows that the range does not depend on who is watching. The enemy is 5 away.
	ThisPlayer = &Players[1]; // a person watches the computer's units
	EXPECT_EQ(AttackUnitsInReactRange(*computer), enemy);
	ThisPlayer = &Players[0];
	// The enemy is made visible to player 0 by hand, so that the range alone explains the empty
	// result below. It is 5 across and 2 down, the root of 29, which gives 5: too far for 2 but
	// within 6.
	for (int i = 0; i < 16 * 16; ++i) {
		Map.Fields[i].Visible[0] = 2;
	}
	enemy->VisCount[0] = 1;
	CUnit *person = Put(*land_, 0, 5, 7);
	EXPECT_EQ(AttackUnitsInReactRange(*person), nullptr);
	land_->ReactRangePerson = 6;
	EXPECT_EQ(AttackUnitsInReactRange(*person), enemy);
}

// A splash weapon (radius 2) prefers the enemy whose surroundings hold no
// units of its own side.
TEST_F(UnitFindTest, AreaTargetAvoidsOwnUnits)
{
	MakeEnemies(1, 2);
	SetStats(*land_, 50, 6);
	for (CUnitStats &stats : land_->Stats) {
		stats.Variables[BASICDAMAGE_INDEX].Value = 100; // would kill own units nearby
	}
	CUnit *self = Put(*land_, 1, 7, 7);
	CUnit *near_friends = Put(*land_, 2, 4, 7);
	// These two stand next to near_friends, well inside the splash radius of 2. Both enemies are 3
	// from the attacker, so only their surroundings tell them apart.
	Put(*land_, 1, 4, 8);
	Put(*land_, 1, 3, 7);
	CUnit *alone = Put(*land_, 2, 10, 7);
	EXPECT_EQ(BestAreaTarget(*self, 4, 2), alone);
	// Own units nearby lower a target's worth but do not exclude it: with no better choice left it
	// is taken.
	FinishUnitDeath(*alone);
	EXPECT_EQ(BestAreaTarget(*self, 4, 2), near_friends);
	// Targets on the edge of the grid and beyond it write no cell outside.
	Put(*land_, 2, 0, 0);
	// The corners are 9 and 11 from the attacker, so both fall within the range of 12 and their
	// splash reaches over the map's edge.
	Put(*land_, 2, 15, 15);
	EXPECT_NE(BestAreaTarget(*self, 12, 2), nullptr);
}

// A missile of any splash range a script gives: beyond the area search the
// single-target one chooses, the range and splash summed without overflow.
TEST_F(UnitFindTest, AHugeSplashRangeTakesTheSingleTargetSearch)
{
	MakeEnemies(1, 2);
	SetStats(*land_, 50, 4);
	MissileType missile;
	land_->Missile.Missile = &missile;
	CUnit *self = Put(*land_, 1, 5, 5);
	CUnit *enemy = Put(*land_, 2, 7, 5);
	// INT_MAX plus the distance of 4 would overflow an int and could make the search area empty.
	for (int splash : {3, INT_MAX}) {
		missile.Range = splash;
		EXPECT_EQ(AttackUnitsInDistance(*self, 4), enemy) << splash;
	}
	// The missile is a local of this test, while the type lives on until TearDown, so the pointer
	// is cleared first.
	land_->Missile.Missile = nullptr;
}

TEST_F(UnitFindTest, AttackTargetInAreaTakesTheHighestPriority)
{
	CUnitType &high = MakeType({});
	high.Priority = 9;
	// Players 1 and 2 are not made enemies here, yet units are found: unlike BestSingleTarget,
	// this search does not ask for an enemy.
	CUnit *self = Put(*land_, 1, 0, 0);
	CUnit *a = Put(*land_, 2, 3, 3);
	CUnit *b = Put(high, 2, 4, 4);
	Put(high, 2, 9, 9); // outside
	EXPECT_EQ(AttackTargetInArea(*self, 2, 2, 6, 6), b);
	// The far edge is exclusive: 2 to 4 covers columns and rows 2 and 3, so the better target at
	// (4, 4) is outside.
	EXPECT_EQ(AttackTargetInArea(*self, 2, 2, 4, 4), a);
	EXPECT_EQ(AttackTargetInArea(*self, 10, 10, 12, 12), nullptr);
}

class ResourceSearchTest : public UnitFindTest
{
protected:
	void SetUp() override
	{
		UnitFindTest::SetUp();
		ExploreAll(1);
		mine_ = &MakeType({1, 1, 0, 0, 0, true});
		mine_->CanHarvest = true;
		mine_->GivesResource = 1;
		hall_ = &MakeType({1, 1, 0, 0, 0, true});
		hall_->CanStore[1] = 1;
		worker_ = Put(*land_, 1, 8, 8);
	}
	CUnit *Mine(int player, int x, int y)
	{
		CUnit *m = Put(*mine_, player, x, y);
		// A site that holds nothing is not found, so the mines get a stock here.
		m->ResourcesHeld = 100;
		return m;
	}
	CUnitType *mine_ = nullptr;
	CUnitType *hall_ = nullptr;
	CUnit *worker_ = nullptr;
};

TEST_F(ResourceSearchTest, DepotNearestInRingsOfAnAlly)
{
	CUnit *far = Put(*hall_, 1, 8, 13);
	CUnit *enemy = Put(*hall_, 2, 8, 9);
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 10, 1), far);
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 4, 1), nullptr); // beyond range
	Players[1].Allied = 1u << 2;
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 10, 1), far); // allied one way only
	// Only now do both players name each other as allies, and the depot 1 tile away beats the
	// player's own, 5 away.
	Players[2].Allied = 1u << 1;
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 10, 1), enemy);
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 10, 2), nullptr);
}

TEST_F(ResourceSearchTest, DepotSearchStopsAtWallsAndUnexploredFields)
{
	CUnit *hall = Put(*hall_, 1, 8, 12);
	// The wall spans the whole width, since the search would walk round any gap.
	for (int x = 0; x < 16; ++x) {
		Map.Field(x, 10)->Flags |= FieldBlocked;
	}
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 20, 1), nullptr);
	for (int x = 0; x < 16; ++x) {
		Map.Field(x, 10)->Flags &= ~FieldBlocked;
		Map.Field(x, 10)->Visible[1] = 0;
	}
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 20, 1), nullptr);
	// One explored field at the far left opens a way through. Going 8 columns out and 8 back takes
	// at least 16 steps, still within the range of 20.
	Map.Field(0, 10)->Visible[1] = 1;
	EXPECT_EQ(FindDeposit(*worker_, 8, 8, 20, 1), hall);
}

TEST_F(ResourceSearchTest, ResourceWithoutDepotIsTheFirstMet)
{
	// This site is 5 away and the next one 3. The one belonging to player 2 is only 1 away, so a
	// search that ignored owners would return it.
	Mine(PlayerNumNeutral, 8, 3);
	CUnit *near = Mine(PlayerNumNeutral, 11, 8);
	Mine(2, 8, 7); // an enemy's site does not count
	EXPECT_EQ(UnitFindResource(*worker_, 8, 8, 20, 1), near);
	EXPECT_EQ(UnitFindResource(*worker_, 8, 8, 2, 1), nullptr);
}

TEST_F(ResourceSearchTest, ResourceNearestTheDepotInTheFirstRingHoldingAny)
{
	Put(*hall_, 1, 8, 14);
	// Both sites are 3 from the worker and so tie. The depot at row 14 is 9 from the upper one and
	// 3 from the lower, which decides it.
	CUnit *up = Mine(PlayerNumNeutral, 8, 5);
	CUnit *down = Mine(PlayerNumNeutral, 8, 11);
	EXPECT_EQ(UnitFindResource(*worker_, 8, 8, 20, 1), down);
	(void)up;
}

class TinyMapTest : public UnitWorld
{
};

TEST_F(TinyMapTest, TinyMapsAndRangeZeroSearchSafely)
{
	for (const int size : {1, 2}) {
		MakeWorld(size, size);
		Map.Field(0, 0)->Visible[1] = 1;
		CUnit *w = MakeUnitAndPlace(0, 0, MakeType({}), &Players[1]);
		// Range 0 must end without a step, and range 5 reaches beyond the map on both sizes.
		for (const int range : {0, 1, 5}) {
			EXPECT_EQ(FindDeposit(*w, 0, 0, range, 1), nullptr);
			EXPECT_EQ(UnitFindResource(*w, 0, 0, range, 1), nullptr);
			int x = 0, y = 0;
			EXPECT_FALSE(FindTerrainType(0, FieldWood, 0, range, nullptr, 0, 0, &x, &y));
		}
		// Takes the world down before the next size is made. The framework calls TearDown once
		// more after the test, so it has to bear a repeated call.
		TearDown();
	}
}

TEST_F(ResourceSearchTest, TerrainTypeNearestAndReverse)
{
	Map.Field(8, 4)->Flags |= FieldWood;
	Map.Field(12, 12)->Flags |= FieldWood;
	int x = -1, y = -1;
	ASSERT_TRUE(FindTerrainType(FieldBlocked, FieldWood, 0, 20, &Players[1], 8, 8, &x, &y));
	EXPECT_EQ(x, 8);
	EXPECT_EQ(y, 4);
	EXPECT_FALSE(FindTerrainType(FieldBlocked, FieldWood, 0, 3, &Players[1], 8, 8, &x, &y));
	// Reverse: the nearest field without land, the north neighbour first.
	Map.Field(8, 7)->Flags = 0;
	Map.Field(7, 8)->Flags = 0;
	// The 1 turns the test round, looking for a field that lacks the mask. Both cleared fields are
	// one step away, so the order in which neighbours are visited picks the winner.
	ASSERT_TRUE(FindTerrainType(0, FieldLand, 1, 5, nullptr, 8, 8, &x, &y));
	EXPECT_EQ(x, 8);
	EXPECT_EQ(y, 7);
}

TEST_F(UnitFindTest, IdleWorkersCycleAndSkipTheSingleSelection)
{
	land_->Harvester = true;
	CUnit *a = Put(*land_, 1, 1, 1);
	CUnit *busy = Put(*land_, 1, 2, 2);
	CUnit *b = Put(*land_, 1, 3, 3);
	busy->CurrentOrder()->Action = UnitActionMove;
	EXPECT_EQ(FindIdleWorker(Players[1], nullptr), a);
	EXPECT_EQ(FindIdleWorker(Players[1], a), b);
	EXPECT_EQ(FindIdleWorker(Players[1], b), a); // wraps round
	// When a is the only unit selected, a search from the start passes over it. Once b is busy
	// too, a is the sole idle worker left and the result is null.
	SelectSingleUnit(*a);
	EXPECT_EQ(FindIdleWorker(Players[1], nullptr), b);
	b->CurrentOrder()->Action = UnitActionMove;
	EXPECT_EQ(FindIdleWorker(Players[1], nullptr), nullptr);
}

TEST_F(UnitFindTest, UnitOnScreenCyclesThroughUnitsUnderOnePoint)
{
	land_->BoxWidth = 16;
	land_->BoxHeight = 16;
	CUnitType &flyer = MakeType({});
	flyer.UnitKind = UnitTypeFly;
	flyer.FieldFlags = FieldAirUnit;
	flyer.MovementMask = FieldAirUnit;
	flyer.BoxWidth = 16;
	flyer.BoxHeight = 16;
	ThisPlayer = &Players[1]; // a computer player sees every uncloaked unit
	CUnit *a = Put(*land_, 1, 2, 2);
	CUnit *b = Put(flyer, 1, 2, 2);
	// The point has to lie in the boxes of both units, which share the tile.
	const int px = 2 * TilePixelWidth + 3, py = 2 * TilePixelHeight + 3;
	EXPECT_EQ(UnitOnScreen(nullptr, px, py), a);
	EXPECT_EQ(UnitOnScreen(a, px, py), b);
	EXPECT_EQ(UnitOnScreen(b, px, py), a);
	EXPECT_EQ(UnitOnScreen(nullptr, 0, 0), nullptr);
	// With b gone, the cycle that starts after a comes straight back to a.
	RemoveUnit(*b, nullptr);
	EXPECT_EQ(UnitOnScreen(a, px, py), a);
}

} // namespace
