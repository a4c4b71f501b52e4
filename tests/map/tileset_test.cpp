// The tileset script and the lookup tables built from it.
#include <gtest/gtest.h>

#include "map/map.h"
#include "map/tileset.h"
#include "support/test_support.h"

namespace {

// Runs the chunk in the engine's script state; returns the error text.
std::string Define(const std::string &chunk)
{
	// The tileset is global: without this, slots left by an earlier chunk, even one that failed
	// halfway, would shift the slot numbers the tests expect.
	Map.Tileset.Clear();
	return RunScriptProtected(EnsureScriptHost(), chunk);
}

TEST(Tileset, SlotsSizesAndSpeedClasses)
{
	ASSERT_EQ(Define(R"(DefineTileset("name", "t", "size", {32, 32},
	  "slots", {
	    "solid", {"grass", "land", {1, 2, 3}},
	    "solid", {"water", "water", "slowest", {4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15,
	                                   16, 17, 18, 19, 20, 21, 22, 23}},
	    "solid", {"mud", "land", "slowest", "fast", {24}},
	    "solid", {"grass", "land", "no-building", "human", {25}}}))"),
	          "");
	const CTileset &t = Map.Tileset;
	// The sizes in the script are twice the tile size kept, so 32 becomes 16. That is why 1 and
	// 514 are refused below: they halve to 0 and 257.
	EXPECT_EQ(t.TileSizeX, 16);
	EXPECT_EQ(t.TileSizeY, 16);
	EXPECT_EQ(TilePixelWidth, 16);
	// 3 graphics take 16 slots, 20 take 20.
	EXPECT_EQ(t.NumTiles, 16 + 20 + 16 + 16);
	// A block starts where the one before it ends: water at 16, mud at 16 + 20 = 36, the second
	// grass at 36 + 16 = 52. Slot 3 lies past the three grass frames and stays empty.
	const struct {
		int slot;
		int frame;
		// The low three bits are the speed class: 3 without a speed word, 7 for slowest. Mud names
		// slowest and then fast and ends at 1, so the later word replaces the earlier; or-ing them
		// would give 7.
		unsigned flags;
		// An index into SolidTerrainTypes. The second grass block gets 1 again, because a name
		// already listed is reused.
		int terrain;
	} slots[] = {
		{0, 1, 0x10 | 3, 1},    {2, 3, 0x10 | 3, 1},   {3, 0, 0, 0},
		{16, 4, 0x40 | 7, 2},   {35, 23, 0x40 | 7, 2}, {36, 24, 0x10 | 1, 3},
		{52, 25, 0x10 | 0x80 | 0x08 | 3, 1},
	};
	for (const auto &s : slots) {
		EXPECT_EQ(t.Table[s.slot], s.frame) << s.slot;
		EXPECT_EQ(t.FlagsTable[s.slot], s.flags) << s.slot;
		EXPECT_EQ(t.Tiles[s.slot].BaseTerrain, s.terrain) << s.slot;
	}
	EXPECT_EQ(t.SolidTerrainTypes, (std::vector<std::string>{"unused", "grass", "water", "mud"}));
}

TEST(Tileset, BadDefinitionsAreRefused)
{
	// Several cases sit just past a limit: frame 65536 is one more than 16 bits hold, a mixed
	// block takes 16 rows of 16 frames, and a single solid block ends at slot 15.
	const struct {
		const char *chunk;
		const char *message;
	} cases[] = {
		{R"(DefineTileset("colour", 1))", "Unsupported tag: colour"},
		{R"(DefineTileset("size", 32))", "incorrect argument"},
		// Every tile and pixel conversion divides by the size.
		{R"(DefineTileset("size", {1, 32}))", "a tile must be 1 to 256 pixels each way"},
		{R"(DefineTileset("size", {32, 514}))", "a tile must be 1 to 256 pixels each way"},
		{R"(DefineTileset("size", {-64, 1/0}))", "a tile must be 1 to 256 pixels each way"},
		{R"(DefineTileset("slots", {"solid", 5}))", "incorrect argument"},
		{R"(DefineTileset("slots", {"stone", {}}))", "slots: unsupported tag: stone"},
		{R"(DefineTileset("slots", {"solid", {"g", "land", "shiny", {1}}}))",
		 "solid: unsupported tag: shiny"},
		{R"(DefineTileset("slots", {"special", {"top-two-tree", 1}}))",
		 "special: unsupported tag: top-two-tree"},
		{R"(DefineTileset("slots", {"special", {"growing-tree", {1}}}))",
		 "growing-tree: Wrong table length"},
		{R"(DefineTileset("slots", {"solid", {"g", "land", {1, -1}}}))", "Invalid tile number: -1"},
		{R"(DefineTileset("slots", {"solid", {"g", "land", {65536}}}))",
		 "Invalid tile number: 65536"},
		{R"(DefineTileset("slots", {"special", {"top-one-tree", -5}}))", "Invalid tile number: -5"},
		{R"(local rows = {} for i = 1, 17 do rows[i] = {i} end
		    DefineTileset("slots", {"mixed", {"a", "b", "land", unpack(rows)}}))",
		 "mixed: too many rows"},
		{R"(DefineTileset("slots", {"mixed", {"a", "b", "land",
		    {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}}}))",
		 "mixed: row too long"},
		{R"(DefineTileset("slots", {"solid", {"g", "land", {1}}}) SetTileFlags(16, {"land"}))",
		 "Accessed a tile that's not defined"},
		{R"(DefineTileset("slots", {"solid", {"g", "land", {1}}}) SetTileFlags(-1, {"land"}))",
		 "Accessed a tile that's not defined"},
		{R"(SetTileFlags(0))", "No flags defined"},
	};
	for (const auto &c : cases) {
		const std::string err = Define(c.chunk);
		// Only part of the error text is compared. A chunk that is wrongly accepted returns an
		// empty text, which contains none of the messages, so it fails here too.
		EXPECT_NE(err.find(c.message), std::string::npos) << c.chunk << "\n -> " << err;
	}
}

TEST(Tileset, SetTileFlagsReplacesTheSlotsFlags)
{
	// A block of one frame still takes 16 slots, so slot 15 has no frame but can be given flags:
	// 0x40 for water and speed class 4 for slow.
	ASSERT_EQ(Define(R"(DefineTileset("slots", {"solid", {"g", "land", {1}}})
	                    SetTileFlags(15, {"water", "slow"}))"),
	          "");
	EXPECT_EQ(Map.Tileset.FlagsTable[15], 0x40 | 4);
}

// A solid and a mixed wood block, one-field-wide pieces, and a frame far
// beyond the slot count.
const char *const WoodTileset = R"(
local rows = {}
for r = 0, 15 do rows[r + 1] = {200 + r * 16, 201 + r * 16} end
DefineTileset("slots", {
  "special", {"top-one-tree", 90, "mid-one-tree", 91, "bot-one-tree", 92},
  "solid", {"grass", "land", {1, 2}},
  "solid", {"forest", "land", "forest", "unpassable", {50, 51}},
  "mixed", {"forest", "grass", "land", "forest", unpack(rows)},
  "solid", {"deep", "water", {4000}}})
BuildTilesetTables())";

TEST(Tileset, WoodTablesFollowTheBlocks)
{
	ASSERT_EQ(Define(WoodTileset), "");
	const CTileset &t = Map.Tileset;
	// Row r of the mixed block starts with frame 200 + 16 r.
	auto m = [](int row) { return 200 + 16 * row; };
	// Indexed by the neighbour code: 1 to 14 give the first frame of a mixed row, 15 the first
	// solid forest frame, 17 to 19 the bottom, top and middle pieces; -1 means no frame. Entry 4
	// is row 1, so 200 + 16 = 216.
	const int expected[20] = {-1,    m(3),  m(7), m(11), m(1), m(5), m(9), m(13), m(0), m(4),
	                          m(8),  m(12), m(2), m(6),  m(10), 50,  -1,   92,    90,   91};
	for (int i = 0; i < 20; ++i) {
		EXPECT_EQ(t.WoodTable[i], expected[i]) << i;
	}
	// The way back, from frame to code. Both frames of row 0 give 8, while row 14, which no
	// WoodTable entry uses, gives 0 but still counts as wood.
	const struct {
		int frame;
		int code;
		int type;
	} frames[] = {
		{50, 15, TileTypeWood}, {51, 15, TileTypeWood}, {200, 8, TileTypeWood},
		{201, 8, TileTypeWood}, {216, 4, TileTypeWood}, {200 + 13 * 16, 7, TileTypeWood},
		{200 + 14 * 16, 0, TileTypeWood}, {92, 28, TileTypeWood}, {90, 35, TileTypeWood},
		{91, 63, TileTypeWood}, {1, 0, TileTypeUnknown}, {4000, 0, TileTypeWater},
	};
	for (const auto &f : frames) {
		EXPECT_EQ(t.MixedLookupOf(f.frame), f.code) << f.frame;
		EXPECT_EQ(t.TileTypeOf(f.frame), f.type) << f.frame;
	}
	// Sized by the largest frame, not by the slot count.
	EXPECT_EQ(t.TileTypeTable.size(), 4001u);
	EXPECT_EQ(t.TileTypeOf(4001), TileTypeUnknown);
	EXPECT_EQ(t.TileTypeOf(-1), TileTypeUnknown);
	// The wall tables hold slot numbers, not frames as WoodTable does, and are filled although
	// this tileset declares no walls.
	EXPECT_EQ(t.HumanWallTable[0], 144);
	EXPECT_EQ(t.OrcWallTable[15], 192);
}

TEST(Tileset, WithoutAMixedWoodBlockTheWoodEntriesReadSlotsOfBlockZero)
{
	// Fifteen blocks give slots 0 to 239, enough for row 13 at slot 208. Slot n holds frame n + 1,
	// so an entry for row r must give 16 r + 1.
	ASSERT_EQ(Define(R"(
	  local g = {} for i = 1, 16 do g[i] = i end
	  local s = {"solid", {"a", "land", g}}
	  for k = 1, 14 do
	    local b = {} for i = 1, 16 do b[i] = k * 16 + i end
	    table.insert(s, "solid") table.insert(s, {"a", "land", b})
	  end
	  DefineTileset("slots", s) BuildTilesetTables())"),
	          "");
	const CTileset &t = Map.Tileset;
	EXPECT_EQ(t.WoodTable[8], 1);       // row 0: slot 0
	EXPECT_EQ(t.WoodTable[4], 16 + 1);  // row 1: slot 16
	EXPECT_EQ(t.WoodTable[3], 11 * 16 + 1); // row 11: slot 176
}

TEST(Tileset, CleanTilesetEmptiesEverything)
{
	ASSERT_EQ(Define(WoodTileset), "");
	CleanTileset();
	const CTileset &t = Map.Tileset;
	EXPECT_EQ(t.NumTiles, 0);
	EXPECT_TRUE(t.Table.empty());
	EXPECT_TRUE(t.MixedLookupTable.empty());
	EXPECT_TRUE(t.SolidTerrainTypes.empty());
	EXPECT_EQ(t.TopOneTree, 0);
	// This was 248, the first frame of mixed row 3; the fixed-size tables are zeroed as well.
	EXPECT_EQ(t.WoodTable[1], 0);
	EXPECT_EQ(t.TileSizeX, 16);
	EXPECT_EQ(Map.TileGraphic, nullptr);
}

} // namespace
