// Placement, removal and the drop-out of units leaving a host.
#include "unit/unit_world.h"

#include <utility>
#include <vector>

#include "kestrovan/selection.h"
#include "ui/interface.h"
#include "unit/unit_place.h"
#include "unit/unit_sight.h"

namespace {

using Tile = std::pair<int, int>;

class UnitPlaceTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(16, 16);
		host_ = MakeUnitAndPlace(5, 5, MakeType({2, 2, 0, 0, 0, true}), &Players[1]);
		walker_ = &MakeType({});
	}
	// A unit inside the host.
	CUnit &Boarded()
	{
		CUnit *u = MakeUnitAndPlace(0, 15, *walker_, &Players[1]);
		RemoveUnit(*u, host_);
		return *u;
	}
	CUnit *host_ = nullptr;
	CUnitType *walker_ = nullptr;
};

// Units leave one after another; each takes the first free tile of the
// spiral, so the tiles they land on spell the spiral's order.
TEST_F(UnitPlaceTest, DropOutOnSideSpiral)
{
	const struct {
		int heading;
		std::vector<Tile> tiles;
	} cases[] = {
	    {0, {{6, 4}, {5, 4}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {7, 6}, {7, 5}, {7, 4}, {7, 3}}},
	    {32, {{7, 6}, {7, 5}, {7, 4}, {6, 4}, {5, 4}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {8, 7}}},
	    {96, {{5, 7}, {6, 7}, {7, 7}, {7, 6}, {7, 5}, {7, 4}, {6, 4}, {5, 4}, {4, 4}, {4, 5}, {4, 6}, {4, 7}, {4, 8}}},
	    {160, {{4, 5}, {4, 6}, {4, 7}, {5, 7}, {6, 7}, {7, 7}, {7, 6}, {7, 5}, {7, 4}, {6, 4}, {5, 4}, {4, 4}, {3, 4}}},
	    {224, {{4, 5}}},
	    {225, {{6, 4}}},
	    {255, {{6, 4}}},
	    {95, {{7, 6}}},
	    {159, {{5, 7}}},
	};
	for (const auto &c : cases) {
		std::vector<CUnit *> out;
		for (const Tile &want : c.tiles) {
			CUnit &u = Boarded();
			ASSERT_TRUE(DropOutOnSide(u, c.heading, 2, 2));
			EXPECT_EQ(Tile(u.X, u.Y), want) << "heading " << c.heading;
			EXPECT_FALSE(u.Removed);
			EXPECT_EQ(u.Container, nullptr);
			out.push_back(&u);
		}
		for (CUnit *u : out) {
			RemoveUnit(*u, nullptr);
		}
	}
	EXPECT_EQ(host_->InsideCount, 0);
}

TEST_F(UnitPlaceTest, DropOutNearestTakesTheClosestFreeTile)
{
	const struct {
		int gx, gy;
		Tile tile;
	} cases[] = {
	    {0, 0, {4, 4}},
	    {7, 6, {7, 6}}, // the goal itself is free
	    // Distances are whole tiles (rounded down): of equal ones the first
	    // in ring order wins (down the left, along the bottom, up the right,
	    // back along the top).
	    {12, 12, {6, 7}}, // before (7, 7)
	    {6, 0, {7, 4}},   // before (6, 4)
	    {5, 12, {4, 7}},  // before (5, 7)
	};
	for (const auto &c : cases) {
		CUnit &u = Boarded();
		ASSERT_TRUE(DropOutNearest(u, c.gx, c.gy, 2, 2));
		EXPECT_EQ(Tile(u.X, u.Y), c.tile) << c.gx << "," << c.gy;
		RemoveUnit(u, nullptr);
	}
	// With the first ring full the next one is searched.
	std::vector<CUnit *> ring;
	for (int i = 0; i < 12; ++i) {
		ring.push_back(&Boarded());
		ASSERT_TRUE(DropOutOnSide(*ring.back(), 0, 2, 2));
	}
	CUnit &u = Boarded();
	ASSERT_TRUE(DropOutNearest(u, 12, 12, 2, 2));
	EXPECT_EQ(Tile(u.X, u.Y), Tile(8, 8));
}

// No free tile anywhere: both searches give up once a whole ring lies off
// the map, and the unit stays inside.
TEST_F(UnitPlaceTest, DropOutFailsWhenNothingFits)
{
	CUnit &u = Boarded();
	for (int i = 0; i < 16 * 16; ++i) {
		Map.Fields[i].Flags |= FieldBlocked;
	}
	for (int heading : {0, 64, 128, 192}) {
		EXPECT_FALSE(DropOutOnSide(u, heading, 2, 2));
	}
	EXPECT_FALSE(DropOutNearest(u, 0, 0, 2, 2));
	EXPECT_EQ(u.Container, host_);
	EXPECT_TRUE(u.Removed);
	// The one free tile at the far corner is still found.
	Map.Field(15, 0)->Flags &= ~FieldBlocked;
	EXPECT_TRUE(DropOutOnSide(u, 0, 2, 2));
	EXPECT_EQ(Tile(u.X, u.Y), Tile(15, 0));
}

TEST_F(UnitPlaceTest, PlaceAndRemove)
{
	CUnit *u = MakeUnit(*walker_, &Players[2]);
	EXPECT_TRUE(u->Removed);
	PlaceUnit(*u, 2, 3);
	EXPECT_FALSE(u->Removed);
	EXPECT_EQ(Map.Field(2, 3)->Flags, FieldLand | FieldLandUnit);
	ASSERT_EQ(Map.Field(2, 3)->UnitCache.size(), 1u);
	RemoveUnit(*u, nullptr);
	RemoveUnit(*u, nullptr); // a removed unit: nothing happens
	EXPECT_TRUE(u->Removed);
	EXPECT_EQ(Map.Field(2, 3)->Flags, FieldLand);
	EXPECT_TRUE(Map.Field(2, 3)->UnitCache.empty());
}

TEST_F(UnitPlaceTest, RemovedUnitsLeaveTheSelectionAndThePointer)
{
	CUnit *u = MakeUnitAndPlace(2, 2, *walker_, &Players[0]);
	CUnit *v = MakeUnitAndPlace(3, 2, *walker_, &Players[0]);
	ASSERT_EQ(AddUnitToSelection(*u), 1);
	ChangeTeamSelection(2, &v, 2, 1);
	ASSERT_EQ(TeamNumSelected[2], 1);
	UnitUnderCursor = u;
	RemoveUnit(*u, nullptr);
	RemoveUnit(*v, host_);
	EXPECT_FALSE(u->Selected);
	EXPECT_EQ(NumSelected, 0);
	EXPECT_EQ(v->TeamSelectedMask, 0);
	EXPECT_EQ(TeamNumSelected[2], 0);
	EXPECT_EQ(UnitUnderCursor, nullptr);
	CleanSelectionLists();
}

} // namespace
