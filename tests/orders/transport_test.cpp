// Boarding and unloading, given through the command functions and run by
// the per-cycle loop: a transporter takes units aboard, carries them and
// lets them off on the nearest free fields.
#include "orders/commands.h"

#include "orders/combat_world.h"
#include "orders/order.h"
#include "orders/transport.h"
#include "unit/unit_relations.h"

namespace {

class TransportTest : public CombatWorld
{
protected:
	void SetUp() override {}
	void Open(const std::vector<std::string> &rows = std::vector<std::string>(16, std::string(16, '.')))
	{
		Build(rows);
		SoldierShape walker;
		soldier_ = &Soldier(walker);
		SoldierShape cart;
		cart.Attacks = false;
		wagon_ = &Soldier(cart);
		wagon_->CanAttack = false;
		wagon_->CanTransport.assign(NBARALREADYDEFINED, 0);
		wagon_->MaxOnBoard = 2;
	}
	// Puts the unit aboard at once, as a finished boarding leaves it.
	static void Aboard(CUnit &unit, CUnit &transporter)
	{
		RemoveUnit(unit, &transporter);
		unit.Boarded = 1;
		++transporter.BoardCount;
	}
	// A wagon with one seat: a soldier beside it boards and takes the seat,
	// then one from afar is told to board too and walks up to wait.
	struct FullWagon
	{
		CUnit &Wagon, &Rider, &Waiting;
	};
	FullWagon FillOneSeat()
	{
		Open();
		wagon_->MaxOnBoard = 1;
		CUnit &wagon = Place(*wagon_, 6, 6, 1);
		CUnit &rider = Place(*soldier_, 5, 6, 1);
		CUnit &waiting = Place(*soldier_, 1, 1, 1);
		CommandBoard(rider, wagon, 1);
		EXPECT_TRUE(RunUntil([&] { return rider.Boarded; }, 50));
		CommandBoard(waiting, wagon, 1);
		Run(200);
		return {wagon, rider, waiting};
	}
	// A wagon on (6, 4), the one open field inside a block of walls two
	// fields thick.
	CUnit &WagonInAPocket()
	{
		Open({"................", "................", "....#####.......", "....#####.......",
		      "....##.##.......", "....#####.......", "....#####.......", "................"});
		return Place(*wagon_, 6, 4, 1);
	}
	bool Idle(const CUnit &unit) const
	{
		return unit.CurrentAction() == UnitActionStill && unit.OrderCount == 1 && !unit.Moving;
	}

	CUnitType *soldier_ = nullptr;
	CUnitType *wagon_ = nullptr;
};

TEST_F(TransportTest, UnitsBoardRideAcrossAndGetOffOnTheNearestFreeFields)
{
	Open();
	CUnit &wagon = Place(*wagon_, 6, 2, 1);
	CUnit &a = Place(*soldier_, 1, 1, 1);
	CUnit &b = Place(*soldier_, 2, 4, 1);
	CommandBoard(a, wagon, 1);
	CommandBoard(b, wagon, 1);
	EXPECT_EQ(3u, wagon.Refs); // each order holds the wagon
	ASSERT_TRUE(RunUntil([&] { return a.Boarded && b.Boarded; }, 300));
	EXPECT_EQ(2, wagon.BoardCount);
	EXPECT_EQ(2, wagon.InsideCount);
	EXPECT_TRUE(a.Removed);
	EXPECT_EQ(&wagon, a.Container);
	EXPECT_EQ(1u, wagon.Refs);
	EXPECT_TRUE(Idle(a));

	CommandMove(wagon, 12, 11, 1);
	ASSERT_TRUE(RunUntil([&] { return Idle(wagon); }, 400));
	EXPECT_EQ(12, a.X); // passengers ride along
	EXPECT_EQ(11, b.Y);

	// One field west of the wagon is taken: they get off on the next ones
	// of the ring, south down its west side and on along the south side.
	CUnit &blocker = Place(*soldier_, 11, 11, 1);
	CommandUnload(wagon, 12, 11, nullptr, 1);
	ASSERT_TRUE(RunUntil([&] { return !a.Boarded && !b.Boarded; }, 20));
	EXPECT_EQ(0, wagon.BoardCount);
	EXPECT_EQ(0, wagon.InsideCount);
	EXPECT_FALSE(a.Removed);
	EXPECT_EQ(nullptr, a.Container);
	// The ring's first unit got off first.
	const CUnit &first = a.X == 11 && a.Y == 12 ? a : b;
	const CUnit &second = &first == &a ? b : a;
	EXPECT_EQ(11, first.X);
	EXPECT_EQ(12, first.Y);
	EXPECT_EQ(12, second.X);
	EXPECT_EQ(12, second.Y);
	Cycle();
	EXPECT_TRUE(Idle(wagon));
	(void)blocker;
}

TEST_F(TransportTest, AFullTransporterLeavesTheUnitWaitingBesideIt)
{
	const FullWagon full = FillOneSeat();
	CUnit &wagon = full.Wagon, &a = full.Rider, &b = full.Waiting;
	EXPECT_FALSE(b.Removed);
	EXPECT_EQ(1, MapDistanceBetweenUnits(b, wagon));
	EXPECT_EQ(1, wagon.BoardCount);
	// Once a seat is free it comes aboard.
	CommandUnload(wagon, 6, 6, &a, 1);
	ASSERT_TRUE(RunUntil([&] { return b.Boarded; }, 50));
	EXPECT_FALSE(a.Removed);
}

TEST_F(TransportTest, AUnitWaitingForATransporterThatDiesGivesUpAndLetsItGo)
{
	const FullWagon full = FillOneSeat();
	CUnit &wagon = full.Wagon, &a = full.Rider, &b = full.Waiting;
	ASSERT_EQ(UnitActionBoard, b.CurrentAction()); // waiting beside it
	TestTypeShape wreck;
	wagon_->CorpseType = &MakeType(wreck); // it leaves a wreck, which carries nobody
	BeginUnitDeath(wagon);
	EXPECT_TRUE(a.Destroyed); // the rider goes with it
	EXPECT_TRUE(RunUntil([&] { return Idle(b); }, 20));
	EXPECT_EQ(nullptr, b.CurrentOrder()->Goal);
	Run(10);
	EXPECT_TRUE(wagon.Destroyed);
	EXPECT_EQ(nullptr, wagon.Type); // nothing holds it: back in the pool
}

TEST_F(TransportTest, APersonsUnitLosesItsQueuedOrdersWhenItBoards)
{
	Open();
	CUnit &wagon = Place(*wagon_, 6, 6, 0);
	CUnit &mine = Place(*soldier_, 4, 6, 0);
	CUnit &theirs = Place(*soldier_, 8, 6, 1);
	CUnit &theirWagon = Place(*wagon_, 9, 6, 1);
	CommandBoard(mine, wagon, 1);
	CommandMove(mine, 1, 1, 0);
	CommandBoard(theirs, theirWagon, 1);
	CommandMove(theirs, 14, 14, 0);
	Players[1].AiEnabled = 1;
	ASSERT_TRUE(RunUntil([&] { return mine.Boarded && theirs.Boarded; }, 50));
	Players[1].AiEnabled = 0;
	EXPECT_EQ(1, mine.OrderCount);
	ASSERT_EQ(2, theirs.OrderCount); // kept for when it gets off
	EXPECT_EQ(UnitActionMove, theirs.Orders[1]->Action);
	Run(10);
	EXPECT_TRUE(theirs.Removed); // it does not walk off on its own
}

TEST_F(TransportTest, WithNoFreeFieldThePassengersStayAboard)
{
	CUnit &wagon = WagonInAPocket();
	CUnit &a = Place(*soldier_, 12, 1, 1);
	Aboard(a, wagon);
	CommandUnload(wagon, 6, 4, nullptr, 1);
	Run(40);
	EXPECT_TRUE(a.Boarded);
	EXPECT_TRUE(a.Removed);
	EXPECT_EQ(1, wagon.BoardCount);
	EXPECT_EQ(UnitActionUnload, wagon.CurrentAction()); // it keeps looking
	// Told to stop, it keeps them.
	CommandStop(wagon);
	Run(2);
	EXPECT_TRUE(Idle(wagon));
	EXPECT_EQ(1, wagon.InsideCount);
}

TEST_F(TransportTest, APassengerNamedToGetOffWaitsForAFieldAndTheOthersStayAboard)
{
	CUnit &wagon = WagonInAPocket();
	CUnit &a = Place(*soldier_, 12, 1, 1);
	CUnit &b = Place(*soldier_, 13, 1, 1);
	Aboard(a, wagon);
	Aboard(b, wagon); // the first of the ring now
	CommandUnload(wagon, 6, 4, &a, 1);
	Run(10);
	EXPECT_TRUE(a.Boarded);
	EXPECT_EQ(UnitActionUnload, wagon.CurrentAction());
	EXPECT_EQ(&a, wagon.CurrentOrder()->Goal);
	Map.Field(5, 4)->Flags &= ~FieldBlocked; // a field comes free
	ASSERT_TRUE(RunUntil([&] { return !a.Boarded; }, 5));
	EXPECT_EQ(5, a.X);
	EXPECT_TRUE(b.Boarded);
	EXPECT_EQ(1, wagon.BoardCount);
	Run(2);
	EXPECT_TRUE(Idle(wagon));
	EXPECT_EQ(1u, a.Refs);
}

TEST_F(TransportTest, APassengerThatDiesInsideFreesItsSeat)
{
	Open();
	wagon_->MaxOnBoard = 1;
	CUnit &wagon = Place(*wagon_, 6, 6, 1);
	CUnit &a = Place(*soldier_, 1, 1, 1);
	CUnit &b = Place(*soldier_, 5, 6, 1);
	Aboard(a, wagon);
	BeginUnitDeath(a); // of age, say: it is released at once
	EXPECT_TRUE(a.Destroyed);
	EXPECT_EQ(0, wagon.InsideCount);
	EXPECT_EQ(0, wagon.BoardCount);
	CommandBoard(b, wagon, 1);
	EXPECT_TRUE(RunUntil([&] { return b.Boarded; }, 50));
}

TEST_F(TransportTest, DropAndLandingSpotsAreFoundRingByRing)
{
	Open();
	// The first ring from its west side, south, east, north and west again.
	const int order[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};
	for (int k = 0; k < 8; ++k) {
		for (int j = 0; j < k; ++j) {
			Map.Field(8 + order[j][0], 8 + order[j][1])->Flags |= FieldBlocked;
		}
		int x, y;
		ASSERT_TRUE(FindDropSpot(8, 8, FieldBlocked, &x, &y));
		EXPECT_EQ(8 + order[k][0], x) << k;
		EXPECT_EQ(8 + order[k][1], y) << k;
	}
	for (const auto &d : order) {
		Map.Field(8 + d[0], 8 + d[1])->Flags |= FieldBlocked;
	}
	int x, y;
	ASSERT_TRUE(FindDropSpot(8, 8, FieldBlocked, &x, &y));
	EXPECT_EQ(6, x); // the second ring starts two fields west
	EXPECT_EQ(8, y);
	EXPECT_FALSE(FindDropSpot(0, 0, FieldLand, &x, &y)); // every field is land

	// Water to the west, a coast, land to the east: a ship from the water
	// lands at the first coast field of its rings with land beside it.
	for (int fy = 0; fy < 16; ++fy) {
		for (int fx = 0; fx < 7; ++fx) {
			Map.Field(fx, fy)->Flags = fx < 6 ? FieldWater : FieldCoast;
		}
	}
	ASSERT_TRUE(FindLandingSpot(3, 5, &x, &y));
	EXPECT_EQ(6, x);
	EXPECT_EQ(8, y);
	ASSERT_TRUE(FindLandingSpot(6, 2, &x, &y)); // a coast field serves itself
	EXPECT_EQ(6, x);
	EXPECT_EQ(2, y);
}

} // namespace
