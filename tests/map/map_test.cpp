// Creating and cleaning the map, SetTile, and the presentation file name.
#include <cstdio>
#include <fstream>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "map/map.h"
#include "support/test_support.h"

namespace {

// Exercises the life of the one global Map: sized through Map.Info, given fields by Create,
// changed by SetTile and emptied by Clean. It also loads presentation scripts under good and bad
// names. Since the tests share that Map, TearDown cleans it so that no fields, tileset or settings
// carry over. Refusals are checked by the exact text captured from stderr, together with state
// that must stay as it was.
class MapTest : public testing::Test
{
protected:
	void TearDown() override { Map.Clean(); }
};

// A tileset of four slots; slot 3 is the slowest kind of land.
void MakeTileset()
{
	CTileset &t = Map.Tileset;
	t.Name = "test";
	t.ImageFile = "tiles.png";
	t.NumTiles = 4;
	t.TileSizeX = t.TileSizeY = 32;
	// Table and FlagsTable are read at the same slot index: slot 2 gives frame 20 with the water
	// and coast flags.
	t.Table = {0, 10, 20, 30};
	t.FlagsTable = {0, FieldLand | 3, FieldWater | FieldCoast, FieldLand | 7};
	t.TileTypeTable = {1, 2};
}

// A 3 x 2 map of that tileset.
void MakeSmallMap()
{
	// The size must be in Map.Info before Create, which takes it from there; the tileset can
	// follow, since only SetTile needs it.
	Map.Info.MapWidth = 3;
	Map.Info.MapHeight = 2;
	Map.Create();
	MakeTileset();
}

} // namespace

TEST_F(MapTest, CreateGivesZeroedFieldsAndRefusesBadSizes)
{
	// Both sides may run from 1 to 256. The good sizes come first and nothing is cleaned between
	// cases, so the refused 0 x 5 follows a 3 x 2 map and must leave Fields null all the same.
	struct { int w, h; bool made; } cases[] = {
		{1, 1, true}, {256, 256, true}, {3, 2, true},
		{0, 5, false}, {5, 0, false}, {257, 1, false}, {1, 257, false}, {-4, 4, false},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
		Map.Info.MapWidth = c.w;
		Map.Info.MapHeight = c.h;
		testing::internal::CaptureStderr();
		EXPECT_EQ(c.made, Map.Create());
		const std::string err = testing::internal::GetCapturedStderr();
		if (!c.made) {
			EXPECT_EQ(nullptr, Map.Fields);
			EXPECT_EQ("Invalid map size: " + std::to_string(c.w) + " x " + std::to_string(c.h) + "\n", err);
			continue;
		}
		EXPECT_EQ("", err);
		for (int i = 0; i < c.w * c.h; ++i) {
			const CMapField &f = Map.Fields[i];
			EXPECT_EQ(0, f.Tile + f.SeenTile + f.Flags + f.Cost + f.Value);
			EXPECT_EQ(0, f.Visible[PlayerMax - 1] + f.VisCloak[0] + f.Radar[3] + f.RadarJammer[15]);
			EXPECT_TRUE(f.UnitCache.empty());
		}
		// Row by row: (x, y) is element x + y * width.
		EXPECT_EQ(&Map.Fields[c.w * c.h - 1], Map.Field(c.w - 1, c.h - 1));
	}
}

TEST_F(MapTest, CleanResetsMapTilesetAndFlags)
{
	// The second pass never calls Create, so Clean has to cope with null Fields and still reset
	// everything else.
	for (bool withFields : {true, false}) {
		SCOPED_TRACE(withFields);
		Map.Info.MapWidth = 4;
		Map.Info.MapHeight = 4;
		if (withFields) {
			Map.Create();
		}
		Map.Info.Description = "Two rivers";
		Map.Info.Filename = "maps/two.kvs";
		Map.Info.PlayerType[3] = 5;
		Map.Info.PlayerSide[2] = 1;
		Map.Info.MapUID = 77;
		Map.NoFogOfWar = true;
		MakeTileset();
		snprintf(Map.TileModelsFileName, sizeof(Map.TileModelsFileName), "scripts/tiles.lua");
		// These two flags are globals outside Map, yet Clean clears them too.
		RevealMapOnStart = ReplayRevealMap = true;

		Map.Clean();
		EXPECT_EQ(nullptr, Map.Fields);
		EXPECT_EQ("", Map.Info.Description);
		EXPECT_EQ("", Map.Info.Filename);
		EXPECT_EQ(0, Map.Info.MapWidth + Map.Info.MapHeight + Map.Info.MapUID);
		EXPECT_EQ(0, Map.Info.PlayerType[3] + Map.Info.PlayerSide[2]);
		EXPECT_FALSE(Map.NoFogOfWar);
		EXPECT_EQ("", Map.Tileset.Name);
		EXPECT_EQ("", Map.Tileset.ImageFile);
		EXPECT_EQ(0, Map.Tileset.NumTiles);
		// The tile size returns to a default of 16, not to zero; MakeTileset had set 32.
		EXPECT_EQ(16, Map.Tileset.TileSizeX);
		EXPECT_EQ(16, Map.Tileset.TileSizeY);
		EXPECT_TRUE(Map.Tileset.Table.empty() && Map.Tileset.FlagsTable.empty() &&
			Map.Tileset.TileTypeTable.empty());
		EXPECT_STREQ("", Map.TileModelsFileName);
		EXPECT_EQ(nullptr, Map.TileGraphic);
		EXPECT_FALSE(RevealMapOnStart);
		EXPECT_FALSE(ReplayRevealMap);
	}
}

TEST_F(MapTest, SetTileChecksThenSetsTileFlagsCostAndValue)
{
	MakeSmallMap();
	// Refused rows leave out frame, flags and cost. Those become zero and are not read, because
	// the loop moves on after checking the error.
	struct Case {
		int tile, x, y, value;
		const char *error; // empty: the field changes
		unsigned short frame, flags;
		// The cost is 1 shifted left by the speed class in the low flag bits: class 3 gives 8,
		// class 7 gives 128, and water with class 0 gives 1.
		int cost;
	} cases[] = {
		{1, 0, 0, 0, "", 10, FieldLand | 3, 8},
		{3, 2, 1, 255, "", 30, FieldLand | 7, 128},
		{2, 1, 1, 9, "", 20, FieldWater | FieldCoast, 1},
		{1, 3, 0, 0, "Invalid map width: 3\n"},
		{1, -1, 0, 0, "Invalid map width: -1\n"},
		{1, 0, 2, 0, "Invalid map height: 2\n"},
		{9, 5, 9, 0, "Invalid map width: 5\n"}, // the position is checked first
		{4, 0, 0, 0, "Invalid tile number: 4\n"},
		{-1, 0, 0, 0, "Invalid tile number: -1\n"},
		{2, 0, 0, 256, "Invalid tile number: 2\n"}, // a bad value names the tile
		{2, 0, 0, -1, "Invalid tile number: 2\n"},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(testing::Message() << c.tile << " at " << c.x << "," << c.y << " value " << c.value);
		// Neither 99 nor 42 is a frame of the tileset, so a write to field 0 shows. They are set
		// again for each case because the first one changes this very field.
		Map.Fields[0].Tile = 99;
		Map.Fields[0].SeenTile = 42;
		testing::internal::CaptureStderr();
		SetTile(c.tile, c.x, c.y, c.value);
		EXPECT_EQ(c.error, testing::internal::GetCapturedStderr());
		// Leaving here also keeps Map.Field from being called with a position off the map.
		if (*c.error) {
			EXPECT_EQ(99, Map.Fields[0].Tile);
			continue;
		}
		const CMapField &f = *Map.Field(c.x, c.y);
		EXPECT_EQ(c.frame, f.Tile);
		EXPECT_EQ(c.flags, f.Flags);
		EXPECT_EQ(c.cost, f.Cost);
		EXPECT_EQ(c.value, f.Value);
	}
	// The seen tile waits for ResetSeenTiles.
	SetTile(1, 0, 0);
	// The 42 was stored by the last pass of the loop, and the SetTile just above changed only
	// Tile.
	EXPECT_EQ(42, Map.Fields[0].SeenTile);
	Map.ResetSeenTiles();
	EXPECT_EQ(10, Map.Fields[0].SeenTile);
	// Field (1, 1) still holds frame 20 from the third case, as the cases after it were all
	// refused.
	EXPECT_EQ(20, Map.Field(1, 1)->SeenTile);
}

// The bound SetTile's arguments go through the checked conversion: NaN is
// 0 and the infinities the ends of the int range.
TEST_F(MapTest, TheBoundSetTileTakesAnyScriptNumber)
{
	MakeSmallMap();
	testing::internal::CaptureStderr();
	// The first four calls each fail on one converted argument. In the last, every 0/0 becomes 0,
	// so slot 3 goes to field (0, 0) with value 0, which gives frame 30.
	EXPECT_EQ("", RunScriptProtected(EnsureScriptHost(), "SetTile(1, 1/0, 0) SetTile(1, 0, -1/0) "
	                                 "SetTile(1, 1e300, 0) SetTile(-1/0, 0, 0) "
	                                 "SetTile(3, 0/0, 0/0, 0/0)"));
	EXPECT_EQ("Invalid map width: 2147483647\nInvalid map height: -2147483648\n"
	          "Invalid map width: 2147483647\nInvalid tile number: -2147483648\n",
	          testing::internal::GetCapturedStderr());
	EXPECT_EQ(30, Map.Fields[0].Tile);
	EXPECT_EQ(0, Map.Fields[0].Value);
}

TEST_F(MapTest, SetTileWithoutFieldsDoesNothing)
{
	// The size is set without calling Create, so the position and tile are both valid and only the
	// null Fields can stop SetTile, which it must do without a message.
	Map.Info.MapWidth = 2;
	Map.Info.MapHeight = 2;
	MakeTileset();
	testing::internal::CaptureStderr();
	SetTile(1, 1, 1);
	EXPECT_EQ("", testing::internal::GetCapturedStderr());
	EXPECT_EQ(nullptr, Map.Fields);
}

TEST_F(MapTest, PresentationNameIsCheckedBeforeAnythingRuns)
{
	lua_State *l = EnsureScriptHost();
	const std::string dir = MakeTempDir();
	ASSERT_FALSE(dir.empty());
	// A directory whose own name ends in .kvp shows whether the extension is looked for in the
	// last path component alone.
	mkdir((dir + "/old.kvp").c_str(), 0755);
	struct Case {
		const char *name;
		// For accepted names this is the expected Map.Info.Filename below dir: .kvp turns into
		// .kvs and a trailing .gz is kept.
		const char *setup; // null: refused
	} cases[] = {
		{"m.kvp", "m.kvs"},
		{"m.kvp.gz", "m.kvs.gz"},
		{"old.kvp/m.kvp", "old.kvp/m.kvs"}, // the extension, not a directory
		{"m.kvs", nullptr},
		{"m", nullptr},
		{"m.KVP", nullptr},
		{"m.kvp.txt", nullptr},
		{"m.kvpgz", nullptr},
		{"old.kvp/m.gz", nullptr},
		{".gz", nullptr},
		{"", nullptr},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = dir + "/" + c.name;
		if (c.setup) {
			// The temporary stream closes at the end of this statement, so the script is complete
			// on disk before it is loaded. The .gz case gets plain text as well, and must still
			// run.
			std::ofstream(path) << "PresentationRuns = (PresentationRuns or 0) + 1\n";
		}
		// Clearing the counter makes each case count from zero. If no script runs it stays nil,
		// which lua_tonumber reads as 0.
		lua_pushnil(l);
		lua_setglobal(l, "PresentationRuns");
		Map.Info.Filename = "before.kvs";
		testing::internal::CaptureStderr();
		const int status = LoadMapPresentation(path);
		const std::string err = testing::internal::GetCapturedStderr();
		lua_getglobal(l, "PresentationRuns");
		const int runs = static_cast<int>(lua_tonumber(l, -1));
		// The Lua state outlives the loop, so the value read must be popped to keep its stack
		// level.
		lua_pop(l, 1);
		if (c.setup) {
			EXPECT_EQ(0, status);
			EXPECT_EQ(1, runs);
			EXPECT_EQ(dir + "/" + c.setup, Map.Info.Filename);
		} else {
			EXPECT_EQ(-1, status);
			EXPECT_EQ("Unrecognized map format\n", err);
			EXPECT_EQ(0, runs);
			// A refused name must leave the earlier Filename in place, so the check has to come
			// before the assignment.
			EXPECT_EQ("before.kvs", Map.Info.Filename);
		}
	}
}
