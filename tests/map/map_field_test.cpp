// Field flag tests, movement masks and footprints on small maps.
#include <gtest/gtest.h>

#include "map/map.h"
#include "map/map_fixture.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

class MapFieldTest : public testing::Test
{
protected:
	void TearDown() override { Map.Clean(); }
};

// Every terrain character once; row 2 holds the occupied fields.
const std::vector<std::string> Terrain = {
	".~cT",
	"RHO#",
	"mgas",
	"B..~",
};

struct TerrainCase {
	int x, y;
	bool wood, rock, water, coast, wall, humanWall, orcWall;
	// CanMoveToMask with the land, air, naval, transporter and building masks.
	bool land, air, naval, transporter, building;
};

} // namespace

TEST_F(MapFieldTest, TerrainTestsAndMovementPerUnitKind)
{
	MakePictureMap(Terrain);
	const TerrainCase cases[] = {
		// x  y  wood   rock   water  coast  wall   human  orc    land   air   naval  transp build
		{0, 0, false, false, false, false, false, false, false, true, true, false, false, true},   // land
		{1, 0, false, false, true, false, false, false, false, false, true, true, true, false},    // water
		{2, 0, false, false, false, true, false, false, false, false, true, false, true, false},   // coast
		{3, 0, true, false, false, false, false, false, false, false, true, false, false, false},  // wood
		{0, 1, false, true, false, false, false, false, false, false, true, false, false, false},  // rock
		{1, 1, false, false, false, false, true, true, false, false, true, false, false, false},   // human wall
		{2, 1, false, false, false, false, true, false, true, false, true, false, false, false},   // orc wall
		{3, 1, false, false, false, false, false, false, false, false, true, false, true, false},  // blocked
		{0, 2, false, false, false, false, false, false, false, true, true, false, false, false},  // no building
		{1, 2, false, false, false, false, false, false, false, false, true, false, false, false}, // ground unit
		{2, 2, false, false, false, false, false, false, false, true, false, false, false, true},  // air unit
		{3, 2, false, false, true, false, false, false, false, false, true, false, false, false},  // sea unit
		{0, 3, false, false, false, false, false, false, false, false, true, false, false, false}, // building
	};
	for (const TerrainCase &c : cases) {
		SCOPED_TRACE(testing::Message() << "field " << c.x << "," << c.y);
		EXPECT_EQ(c.wood, Map.IsWoodField(c.x, c.y));
		EXPECT_EQ(c.rock, Map.IsRockField(c.x, c.y));
		EXPECT_EQ(c.water, Map.IsWaterField(c.x, c.y));
		EXPECT_EQ(c.coast, Map.IsCoastField(c.x, c.y));
		EXPECT_EQ(c.wall, Map.IsWallField(c.x, c.y));
		EXPECT_EQ(c.humanWall, Map.IsHumanWallField(c.x, c.y));
		EXPECT_EQ(c.orcWall, Map.IsOrcWallField(c.x, c.y));
		EXPECT_EQ(c.land, CanMoveToMask(c.x, c.y, LandMask));
		EXPECT_EQ(c.air, CanMoveToMask(c.x, c.y, AirMask));
		EXPECT_EQ(c.naval, CanMoveToMask(c.x, c.y, NavalMask));
		EXPECT_EQ(c.transporter, CanMoveToMask(c.x, c.y, TransporterMask));
		EXPECT_EQ(c.building, CanMoveToMask(c.x, c.y, BuildingMask));
	}
}

TEST_F(MapFieldTest, EdgesCornersAndOutside)
{
	MakePictureMap({"....", "....", "...."});
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	struct { int x, y; bool onMap; } points[] = {
		{0, 0, true}, {w - 1, 0, true}, {0, h - 1, true}, {w - 1, h - 1, true},
		{1, 0, true}, {0, 1, true}, {w - 1, 1, true}, {1, h - 1, true},
		{-1, 0, false}, {0, -1, false}, {w, 0, false}, {0, h, false},
		{w, h, false}, {-1, -1, false}, {w - 1, h, false}, {w, h - 1, false},
	};
	for (const auto &p : points) {
		SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
		// Mask 0 passes every field of the map and nothing outside it.
		EXPECT_EQ(p.onMap, CanMoveToMask(p.x, p.y, 0));
		EXPECT_EQ(p.onMap, CanMoveToMask(p.x, p.y, AirMask));
		EXPECT_FALSE(CanMoveToMask(p.x, p.y, FieldLand));
	}
}

TEST_F(MapFieldTest, FootprintFitsOnlyWhereEveryFieldPasses)
{
	MakePictureMap({
		".....",
		"..~..",
		".....",
		".....",
	});
	CUnitType type;
	type.TileWidth = 2;
	type.TileHeight = 2;
	type.MovementMask = LandMask;
	CUnit unit;
	unit.Type = &type;
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	struct { int x, y; bool fits; } cases[] = {
		{0, 0, true},          // top-left corner
		{w - 2, 2, true},      // against the right edge
		{w - 1, 2, false},     // one column off the map
		{0, h - 2, true},      // bottom-left corner
		{0, h - 1, false},     // one row off the map
		{-1, 0, false},        // left of the map
		{1, 0, false},         // covers the water at (2, 1)
		{2, 1, false},
		{1, 1, false},
		{3, 0, true},
		{2, 2, true},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
		EXPECT_EQ(c.fits, UnitTypeFitsAt(type, c.x, c.y));
		EXPECT_EQ(c.fits, UnitFitsAt(unit, c.x, c.y));
	}
	// A type without a footprint fits anywhere, even off the map.
	type.TileWidth = 0;
	EXPECT_TRUE(UnitTypeFitsAt(type, -5, -5));
	EXPECT_TRUE(UnitTypeFitsAt(type, 2, 1));
}
