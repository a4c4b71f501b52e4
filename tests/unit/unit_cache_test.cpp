// The per-field unit lists: insert, remove, and the field and rectangle
// queries.
#include <vector>

#include <gtest/gtest.h>

#include "kestrovan/limits.h"
#include "map/map.h"
#include "map/map_fixture.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unittype.h"

namespace {

class UnitCacheTest : public testing::Test
{
protected:
	void SetUp() override
	{
		MakePictureMap({"......", "......", "......", "......"}); // 6 x 4
		small.TileWidth = small.TileHeight = 1;
		big.TileWidth = big.TileHeight = 2;
		revealer.TileWidth = revealer.TileHeight = 1;
		revealer.Revealer = true;
		Place(worker, small, 0, 0);
		Place(hall, big, 1, 1);     // covers (1,1) (2,1) (1,2) (2,2)
		Place(eye, revealer, 2, 2); // shares (2,2) with the hall
		Place(scout, small, 2, 2);
		Place(corner, small, 5, 3);
	}
	void TearDown() override { Map.Clean(); }

	void Place(CUnit &unit, CUnitType &type, int x, int y)
	{
		unit.Type = &type;
		unit.X = x;
		unit.Y = y;
		UnitCacheInsert(&unit);
	}

	static std::vector<CUnit *> Select(int x1, int y1, int x2, int y2)
	{
		CUnit *table[UnitMax];
		const int n = UnitCacheSelect(x1, y1, x2, y2, table);
		return std::vector<CUnit *>(table, table + n);
	}
	static std::vector<CUnit *> OnTile(int x, int y)
	{
		CUnit *table[UnitMax];
		const int n = UnitCacheOnTile(x, y, table);
		return std::vector<CUnit *>(table, table + n);
	}

	CUnitType small, big, revealer;
	CUnit worker, hall, eye, scout, corner;
};

} // namespace

TEST_F(UnitCacheTest, EachFieldOfAFootprintListsTheUnit)
{
	using V = std::vector<CUnit *>;
	EXPECT_EQ(V{&worker}, OnTile(0, 0));
	EXPECT_EQ(V{&hall}, OnTile(1, 1));
	EXPECT_EQ(V{&hall}, OnTile(2, 1));
	EXPECT_EQ(V{&hall}, OnTile(1, 2));
	EXPECT_EQ((V{&hall, &eye, &scout}), OnTile(2, 2)); // insertion order, revealer too
	EXPECT_EQ(V{&corner}, OnTile(5, 3));
	EXPECT_EQ(V{}, OnTile(3, 3));
	// Off the map there is nothing.
	for (auto p : {std::pair<int, int>{-1, 0}, {0, -1}, {6, 0}, {0, 4}, {6, 4}}) {
		EXPECT_EQ(V{}, OnTile(p.first, p.second)) << p.first << "," << p.second;
	}
}

TEST_F(UnitCacheTest, RectanglesGiveEachUnitOnceInRowOrder)
{
	using V = std::vector<CUnit *>;
	struct Case {
		int x1, y1, x2, y2;
		V expected;
	} cases[] = {
		{0, 0, 6, 4, {&worker, &hall, &scout, &corner}}, // the whole map, no revealer
		{1, 1, 3, 3, {&hall, &scout}},                  // all four hall fields, hall once
		{2, 1, 4, 3, {&hall, &scout}},
		{2, 2, 3, 3, {&hall, &eye, &scout}},            // one field: as UnitCacheOnTile
		{3, 3, 3, 3, {}},                               // empty: the field (3, 3)
		{2, 2, 2, 2, {&hall, &eye, &scout}},            // empty: the field (2, 2)
		{-5, -5, 2, 2, {&worker, &hall}},               // clamped at the top-left
		{4, 2, 60, 40, {&corner}},                      // clamped at the bottom-right
		{-9, -9, 99, 99, {&worker, &hall, &scout, &corner}},
		{6, 0, 9, 4, {}},                               // right of the map
		{0, 4, 6, 8, {}},                               // below the map
		{-3, -3, -1, -1, {}},                           // above and left
		{6, 4, 7, 5, {}},                               // one field off the map
		{-1, -1, 0, 0, {}},
		{4, 3, 2, 1, {}},                               // corners the wrong way round
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2);
		EXPECT_EQ(c.expected, Select(c.x1, c.y1, c.x2, c.y2));
		for (CUnit *u : {&worker, &hall, &eye, &scout, &corner}) {
			EXPECT_FALSE(u->CacheMark);
		}
	}
}

TEST_F(UnitCacheTest, RemoveTakesTheUnitOffItsFieldsOnly)
{
	using V = std::vector<CUnit *>;
	UnitCacheRemove(&hall);
	EXPECT_EQ(V{}, OnTile(1, 1));
	EXPECT_EQ((V{&eye, &scout}), OnTile(2, 2)); // the others keep their order
	// A unit the fields do not list changes nothing.
	CUnit stranger;
	stranger.Type = &big;
	stranger.X = 1;
	stranger.Y = 2;
	UnitCacheRemove(&stranger);
	EXPECT_EQ((V{&eye, &scout}), OnTile(2, 2));
	// Moving: off the old fields, onto the new ones.
	UnitCacheRemove(&worker);
	worker.X = 4;
	worker.Y = 0;
	UnitCacheInsert(&worker);
	EXPECT_EQ(V{}, OnTile(0, 0));
	EXPECT_EQ((V{&worker, &scout, &corner}), Select(0, 0, 6, 4));
}

TEST_F(UnitCacheTest, FootprintsReachingOffTheMapStayOnIt)
{
	using V = std::vector<CUnit *>;
	CUnit stray;
	Place(stray, big, 5, 3); // three of its fields lie off the map
	EXPECT_EQ((V{&corner, &stray}), OnTile(5, 3));
	UnitCacheRemove(&stray);
	EXPECT_EQ(V{&corner}, OnTile(5, 3));
}
