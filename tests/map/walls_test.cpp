// Wood and rock cleared field by field, and walls built, worn down and
// removed, on small maps: the real tiles and flags, and the tiles the local
// player remembers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "map/map.h"
#include "kestrovan/kestrovan.h"
#include "map/tileset.h"
#include "support/test_screen.h"
#include "support/test_support.h"
#include "unit/unit_world.h"

namespace {

// Frames of the wood tileset: grass 1, removed tree 3, solid forest 50,
// one-field-wide top 90, middle 91, bottom 92, the mixed row r 100 + r;
// rock likewise with solid 60, removed 5, rows 300 + r and pieces 80-82.
const char *const WoodAndRockTileset = R"(
local wood, rock = {}, {}
for r = 0, 13 do wood[r + 1] = {100 + r} rock[r + 1] = {300 + r} end
DefineTileset("name", "edges", "slots", {
  "special", {"removed-tree", 3, "top-one-tree", 90, "mid-one-tree", 91, "bot-one-tree", 92,
              "removed-rock", 5, "top-one-rock", 80, "mid-one-rock", 81, "bot-one-rock", 82},
  "solid", {"grass", "land", {1, 2, 3, 4, 5}},
  "solid", {"forest", "land", "forest", "unpassable", {50}},
  "solid", {"rock", "land", "rock", "unpassable", {60}},
  "mixed", {"forest", "grass", "land", "forest", "unpassable", unpack(wood)},
  "mixed", {"rock", "grass", "land", "rock", "unpassable", unpack(rock)}})
BuildTilesetTables())";

// The frame of mixed wood row r.
int Row(int r) { return 100 + r; }

class WoodRockTest : public UnitWorld
{
protected:
	// '.' grass, 'T' solid forest, 't' top, 'm' middle, 'b' bottom of a
	// one-field-wide strip, 'R' solid rock. Remembered tiles start equal.
	void Draw(const std::vector<std::string> &rows)
	{
		MakeWorld(int(rows[0].size()), int(rows.size()));
		ASSERT_EQ("", RunScriptProtected(EnsureScriptHost(), WoodAndRockTileset));
		for (int y = 0; y < Map.Info.MapHeight; ++y) {
			for (int x = 0; x < Map.Info.MapWidth; ++x) {
				CMapField &mf = *Map.Field(x, y);
				const char c = rows[y][x];
				const int frame = c == 'T' ? 50 : c == 't' ? 90 : c == 'm' ? 91 : c == 'b' ? 92
				                : c == 'R' ? 60 : 1;
				mf.Tile = mf.SeenTile = static_cast<unsigned short>(frame);
				mf.Flags = FieldLand | (c == 'R' ? FieldRock | FieldBlocked
				                        : c != '.' ? FieldWood | FieldBlocked : 0);
				mf.Value = 100;
			}
		}
	}
	static void See(int x, int y) { Map.Field(x, y)->Visible[0] = 2; }
	static int Tile(int x, int y) { return Map.Field(x, y)->Tile; }
	static int Seen(int x, int y) { return Map.Field(x, y)->SeenTile; }
	static unsigned Flags(int x, int y) { return Map.Field(x, y)->Flags; }
};

TEST_F(WoodRockTest, ClearingAForestEdgeRetilesTheNeighboursAndLaterWhatIsSeen)
{
	Draw({".....",
	      "TTTTT",
	      "TTTTT",
	      "TTTTT",
	      "....."});
	Map.ClearWoodOrRock(FieldWood, 2, 1);
	EXPECT_EQ(3, Tile(2, 1));
	EXPECT_EQ(FieldLand, Flags(2, 1));
	EXPECT_EQ(0, Map.Field(2, 1)->Value);
	// The neighbours in the order east, west, south, north and the corners,
	// each from the tiles its neighbours have by then.
	const struct {
		int x, y, frame;
	} retiled[] = {
		{3, 1, Row(7)},  // covered to the east and south: code 2
		{1, 1, Row(3)},  // to the west and south: code 1
		{2, 2, Row(11)}, // open only to the north: code 3
		{1, 2, Row(12)}, // code 11
		{3, 2, Row(13)}, // code 7
		{2, 3, 50},      // not a neighbour
		{2, 0, 1},       // grass stays grass
	};
	for (const auto &r : retiled) {
		EXPECT_EQ(r.frame, Tile(r.x, r.y)) << r.x << "," << r.y;
	}
	// Nothing was seen: the player still remembers the whole forest.
	for (int x = 0; x < 5; ++x) {
		EXPECT_EQ(50, Seen(x, 1)) << x;
	}

	// Seeing (3, 1) alone re-tiles it from what the player remembers: the
	// cut field is still forest there, so the piece differs from the real
	// one until (2, 1) is seen as well.
	Map.MarkSeenTile(3, 1);
	EXPECT_EQ(Row(11), Seen(3, 1));
	Map.MarkSeenTile(2, 1);
	EXPECT_EQ(3, Seen(2, 1));
	for (int i = 0; i < 3; ++i) {
		EXPECT_EQ(Tile(retiled[i].x, retiled[i].y), Seen(retiled[i].x, retiled[i].y)) << i;
	}
}

TEST_F(WoodRockTest, ANarrowStripKeepsItsEndsAndALoneTreeGoes)
{
	Draw({".t.",
	      ".m.",
	      ".m.",
	      ".m.",
	      ".b.",
	      "...",
	      ".T.",
	      "..."});
	See(1, 1);
	Map.ClearWoodOrRock(FieldWood, 1, 2);
	EXPECT_EQ(92, Tile(1, 1)); // the field above ends the upper part
	EXPECT_EQ(90, Tile(1, 3)); // the field below begins the lower part
	EXPECT_EQ(90, Tile(1, 0));
	EXPECT_EQ(92, Tile(1, 4));
	// Seen while it changed, but from the remembered neighbours: the cut
	// field, unseen, is still remembered as forest, so (1, 1) still looks
	// like the middle of a strip; the unseen field below keeps its look.
	EXPECT_EQ(91, Seen(1, 1));
	EXPECT_EQ(91, Seen(1, 3));
	See(1, 2);
	Map.MarkSeenTile(1, 2);
	EXPECT_EQ(3, Seen(1, 2));
	EXPECT_EQ(92, Seen(1, 1));
	EXPECT_EQ(90, Seen(1, 3));

	// A tree with no wood around has no piece: it becomes cut ground.
	Map.FixTile(FieldWood, 0, 1, 6);
	EXPECT_EQ(3, Tile(1, 6));
	EXPECT_EQ(FieldLand, Flags(1, 6));
	EXPECT_EQ(0, Map.Field(1, 6)->Value);
}

TEST_F(WoodRockTest, RockUsesItsOwnTablesAndLeavesTheForestAlone)
{
	Draw({"TRR",
	      "TRR",
	      "TRR"});
	Map.ClearWoodOrRock(FieldRock, 1, 1);
	EXPECT_EQ(5, Tile(1, 1));
	EXPECT_EQ(FieldLand, Flags(1, 1));
	for (int y = 0; y < 3; ++y) {
		EXPECT_EQ(50, Tile(0, y)) << y; // wood is not rock's neighbour
		EXPECT_EQ(FieldLand | FieldWood | FieldBlocked, Flags(0, y));
	}
	// Every rock left is one of the rock frames, or gone.
	for (int y = 0; y < 3; ++y) {
		const int t = Tile(2, y);
		EXPECT_TRUE(t == 5 || t == 60 || (t >= 300 && t < 314) || (t >= 80 && t <= 82)) << t;
	}
	// A material that is neither changes nothing.
	const unsigned before = Flags(2, 2);
	const int tile = Tile(2, 2);
	Map.ClearWoodOrRock(FieldWall, 2, 2);
	EXPECT_EQ(before, Flags(2, 2));
	EXPECT_EQ(tile, Tile(2, 2));
}

// A remembered forest whose removed tile still counts as wood (a broken
// tileset) must not loop: each field is followed once.
TEST_F(WoodRockTest, ABrokenTilesetCannotMakeTheSeenFixLoop)
{
	Draw({"TTTT",
	      "TTTT",
	      "TTTT"});
	Map.Tileset.RemovedTree = 50;
	for (int &t : Map.Tileset.WoodTable) {
		t = -1;
	}
	Map.Field(0, 0)->Tile = 3;
	Map.MarkSeenTile(0, 0);
	SUCCEED();
}

// The wall tileset: for each of the 16 masks an intact frame 1000 + mask,
// an empty slot, a damaged frame 1100 + mask, an empty slot and a
// destroyed frame 1200 + mask; orc walls 2000, 2100, 2200 + mask.
class WallTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(5, 5);
		CTileset &t = Map.Tileset;
		t.GrowTilesetTables(0, 2560);
		t.NumTiles = 2560;
		t.Table[0] = 1;
		t.Tiles[0] = {1, 0};
		t.FlagsTable[0] = FieldLand;
		t.BuildTables(); // the wall slot numbers
		for (int human = 0; human < 2; ++human) {
			const int *table = human ? t.HumanWallTable : t.OrcWallTable;
			const int base = human ? 1000 : 2000;
			for (int mask = 0; mask < 16; ++mask) {
				const int slot = table[mask];
				for (int look = 0; look < 3; ++look) {
					t.Table[slot + 2 * look] = static_cast<unsigned short>(base + 100 * look + mask);
					t.FlagsTable[slot + 2 * look] =
						FieldWall | FieldBlocked | FieldLand | (human ? FieldHuman : 0);
				}
			}
		}
		t.BuildTables();
		for (int i = 0; i < 25; ++i) {
			Map.Fields[i].Tile = Map.Fields[i].SeenTile = 1;
		}
		TestTypeShape shape;
		human_ = &MakeType(shape);
		human_->Variable[HP_INDEX].Max = 40;
		orc_ = &MakeType(shape);
		orc_->Variable[HP_INDEX].Max = 300;
		UnitTypeHumanWall = human_;
		UnitTypeOrcWall = orc_;
	}
	void TearDown() override
	{
		UnitTypeHumanWall = UnitTypeOrcWall = nullptr;
		UnitWorld::TearDown();
	}
	static int Tile(int x, int y) { return Map.Field(x, y)->Tile; }
	static int Seen(int x, int y) { return Map.Field(x, y)->SeenTile; }
	static int Value(int x, int y) { return Map.Field(x, y)->Value; }

	CUnitType *human_ = nullptr, *orc_ = nullptr;
};

TEST_F(WallTest, WallsJoinTheirOwnKindWearDownAndGo)
{
	// Masks: north 1, east 2, south 4, west 8.
	Map.SetWall(2, 2, true);
	EXPECT_EQ(1000, Tile(2, 2));
	EXPECT_EQ(40, Value(2, 2));
	EXPECT_EQ(FieldLand | FieldWall | FieldBlocked | FieldHuman, Map.Field(2, 2)->Flags);
	Map.SetWall(3, 2, true);
	EXPECT_EQ(1002, Tile(2, 2));
	EXPECT_EQ(1008, Tile(3, 2));
	// An orc wall below does not join the human one.
	Map.SetWall(2, 3, false);
	EXPECT_EQ(2000, Tile(2, 3));
	EXPECT_EQ(1002, Tile(2, 2));
	// Hit points beyond a field's 255 are kept at 255: intact, not damaged.
	EXPECT_EQ(255, Value(2, 3));
	// The map edge counts as joined.
	Map.SetWall(0, 0, true);
	EXPECT_EQ(1009, Tile(0, 0));

	// 21 of 40 is intact, 20 damaged.
	Map.DamageWall(2, 2, 19);
	EXPECT_EQ(21, Value(2, 2));
	EXPECT_EQ(1002, Tile(2, 2));
	Map.DamageWall(2, 2, 1);
	EXPECT_EQ(1102, Tile(2, 2));

	// Damage of its whole value removes it; the tile keeps its last frame
	// and the neighbour stands alone again.
	Map.DamageWall(2, 2, 20);
	EXPECT_EQ(FieldLand, Map.Field(2, 2)->Flags);
	EXPECT_EQ(0, Value(2, 2));
	EXPECT_EQ(1102, Tile(2, 2));
	EXPECT_EQ(1000, Tile(3, 2));
	EXPECT_FALSE(Map.IsWallField(2, 2));

	// Nothing was seen; seeing the field now shows the wall destroyed,
	// joined to the remembered neighbour to the east.
	EXPECT_EQ(1, Seen(2, 2));
	Map.Field(3, 2)->SeenTile = 1008;
	Map.MarkSeenTile(2, 2);
	EXPECT_EQ(1202, Seen(2, 2));
}

TEST_F(WallTest, SeenWallsChangeWithTheLocalPlayersSight)
{
	Map.Field(1, 1)->Visible[0] = 2;
	Map.SetWall(1, 1, false);
	EXPECT_EQ(2000, Seen(1, 1));
	Map.SetWall(2, 1, false); // unseen: remembered as grass
	EXPECT_EQ(1, Seen(2, 1));
	// The field is seen and takes the new frame, but the remembered wall
	// joins only remembered walls.
	EXPECT_EQ(2002, Tile(1, 1));
	EXPECT_EQ(2000, Seen(1, 1));
	Map.Field(2, 1)->Visible[0] = 2;
	Map.MarkSeenTile(2, 1);
	EXPECT_EQ(2008, Seen(2, 1));
	EXPECT_EQ(2002, Seen(1, 1));
}

TEST_F(WallTest, AWallDestroyedInSightIsSeenDestroyed)
{
	// Alone, and beside a wall of the other kind: no neighbour's change
	// re-tiles what the player sees.
	for (int x : {1, 3}) {
		Map.Field(x, 1)->Visible[0] = 2;
		Map.SetWall(x, 1, true);
	}
	Map.SetWall(3, 2, false);
	EXPECT_EQ(1000, Seen(1, 1));
	Map.DamageWall(1, 1, 40);
	Map.RemoveWall(3, 1);
	EXPECT_EQ(1000, Tile(1, 1)); // the real tile keeps its last frame
	EXPECT_EQ(1200, Seen(1, 1));
	EXPECT_EQ(1200, Seen(3, 1));
}

TEST_F(WallTest, AMissingWallTypeChangesNothing)
{
	UnitTypeHumanWall = nullptr;
	testing::internal::CaptureStderr();
	Map.SetWall(2, 2, true);
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("no human wall type"));
	EXPECT_EQ(1, Tile(2, 2));
	EXPECT_EQ(FieldLand, Map.Field(2, 2)->Flags);
	EXPECT_EQ(0, Value(2, 2));
}

TEST_F(WallTest, EveryDestroyedLookCountsAsGround)
{
	for (int mask = 0; mask < 16; ++mask) {
		EXPECT_EQ(TileTypeUnknown, Map.Tileset.TileTypeOf(1200 + mask)) << mask;
		EXPECT_EQ(TileTypeUnknown, Map.Tileset.TileTypeOf(2200 + mask)) << mask;
		EXPECT_EQ(TileTypeOrcWall, Map.Tileset.TileTypeOf(2100 + mask)) << mask;
	}
}

} // namespace

namespace {

// The demo game's tileset gives every edge and wall look its slot.
TEST(MeadowTileset, EveryEdgeAndWallLookHasItsSlot)
{
	OpenTestScreen(); // the image is loaded in the screen's format
	const std::string savedLib = KestrovanLibPath;
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	Map.Tileset.Clear();
	ASSERT_EQ("", RunScriptProtected(EnsureScriptHost(), "Load('scripts/tilesets/meadow.lua')"));
	KestrovanLibPath = savedLib;
	const CTileset &t = Map.Tileset;
	EXPECT_EQ(2528, t.NumTiles);
	for (int code = 1; code < 15; ++code) {
		EXPECT_EQ(20 + code, t.WoodTable[code]) << code;
		EXPECT_EQ(37 + code, t.RockTable[code]) << code;
		EXPECT_EQ(code, t.MixedLookupOf(20 + code)) << code;
		EXPECT_EQ(TileTypeWood, t.TileTypeOf(20 + code)) << code;
		EXPECT_EQ(TileTypeRock, t.TileTypeOf(37 + code)) << code;
	}
	EXPECT_EQ(13, t.WoodTable[15]);
	EXPECT_EQ(17, t.RockTable[15]);
	EXPECT_EQ((std::vector<int>{37, 35, 36}), std::vector<int>(t.WoodTable + 17, t.WoodTable + 20));
	EXPECT_EQ((std::vector<int>{54, 52, 53}), std::vector<int>(t.RockTable + 17, t.RockTable + 20));
	for (int mask = 0; mask < 16; ++mask) {
		const int human = t.HumanWallTable[mask], orc = t.OrcWallTable[mask];
		EXPECT_EQ(55 + mask, t.Table[human]) << mask;
		EXPECT_EQ(71 + mask, t.Table[human + 2]) << mask;
		EXPECT_EQ(88 + mask, t.Table[orc]) << mask;
		EXPECT_EQ(104 + mask, t.Table[orc + 2]) << mask;
		EXPECT_EQ(TileTypeHumanWall, t.TileTypeOf(55 + mask)) << mask;
		EXPECT_EQ(TileTypeOrcWall, t.TileTypeOf(104 + mask)) << mask;
		EXPECT_EQ(FieldWall | FieldHuman, t.FlagsTable[human] & (FieldWall | FieldHuman)) << mask;
	}
	EXPECT_EQ(TileTypeUnknown, t.TileTypeOf(87));
	EXPECT_EQ(TileTypeUnknown, t.TileTypeOf(120));
	CleanTileset();
}

} // namespace
