// Terrain transitions, tile variants, brushes and mirroring on the coast
// tileset (water, coast, grass, dirt; water meets grass only through
// coast).
#include <climits>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "editor/editor_edit.h"
#include "editor/editor_terrain.h"
#include "kestrovan/kestrovan.h"
#include "map/map.h"
#include "support/test_support.h"

namespace {

// Terrain numbers of the coast tileset, in the order its script names them.
enum { Water = 1, Coast = 2, Grass = 3, Dirt = 4 };
// Palette indices (group at 16(i + 1)) and their first slots.
constexpr int WaterIndex = 0, CoastIndex = 1, GrassIndex = 2, DirtIndex = 3, VariantIndex = 4;
constexpr int WaterCoastGroup = 144, CoastGrassGroup = 400;

class CoastMap : public testing::Test
{
protected:
	void SetUp() override
	{
		const std::string savedLib = KestrovanLibPath;
		KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
		Map.Clean();
		// The pictures are not needed: the tileset without its image.
		ASSERT_EQ("", RunScriptProtected(EnsureScriptHost(), R"(
		  local define = DefineTileset
		  function DefineTileset(...)
		    local args = {...}
		    for i = 1, #args, 2 do if args[i] == "image" then args[i + 1] = "" end end
		    define(unpack(args))
		  end
		  Load("scripts/tilesets/coast.lua")
		  DefineTileset = define)"));
		KestrovanLibPath = savedLib;
		Tools = EditorTools();
	}
	void TearDown() override
	{
		Tools = EditorTools();
		Map.Clean();
	}

	// A w x h map of one slot, set without blending.
	void Fill(int w, int h, int slot)
	{
		Map.Info.MapWidth = w;
		Map.Info.MapHeight = h;
		ASSERT_TRUE(Map.Create());
		for (int y = 0; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				EditorSetField(x, y, slot);
			}
		}
	}
	std::vector<int> Frames() const
	{
		std::vector<int> frames;
		for (int i = 0; i < Map.Info.MapWidth * Map.Info.MapHeight; ++i) {
			frames.push_back(Map.Fields[i].Tile);
		}
		return frames;
	}
	// The fields whose frame differs from before.
	std::set<std::pair<int, int>> Changed(const std::vector<int> &before) const
	{
		std::set<std::pair<int, int>> changed;
		for (int y = 0; y < Map.Info.MapHeight; ++y) {
			for (int x = 0; x < Map.Info.MapWidth; ++x) {
				if (Map.Field(x, y)->Tile != before[x + y * Map.Info.MapWidth]) {
					changed.insert({x, y});
				}
			}
		}
		return changed;
	}
	Quad QuadAt(int x, int y) const
	{
		return TerrainGroups(Map.Tileset).QuadOfFrame(Map.Field(x, y)->Tile);
	}
	int Frame(int slot) const { return Map.Tileset.Table[slot]; }
};

TEST_F(CoastMap, QuadsFollowTheCornerPatternsOfMixedGroups)
{
	const TerrainGroups groups(Map.Tileset);
	const struct {
		int slot;
		Quad quad;
	} cases[] = {
		{16, MakeQuad(Water, Water, Water, Water)},
		{64, MakeQuad(Dirt, Dirt, Dirt, Dirt)},
		{WaterCoastGroup + 16 * 0, MakeQuad(Water, Coast, Coast, Coast)},
		{WaterCoastGroup + 16 * 6, MakeQuad(Water, Water, Water, Coast)},
		{WaterCoastGroup + 16 * 11, MakeQuad(Coast, Coast, Water, Water)},
		{CoastGrassGroup + 16 * 9, MakeQuad(Grass, Coast, Grass, Coast)},
		{CoastGrassGroup + 16 * 13, MakeQuad(Grass, Coast, Coast, Coast)},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.quad, groups.QuadOfFrame(Frame(c.slot))) << c.slot;
	}
	EXPECT_EQ(0u, groups.QuadOfFrame(9999)) << "a frame no slot shows has no corners";
}

TEST_F(CoastMap, TransitionDistanceCountsTheTerrainsBetween)
{
	const TerrainGroups groups(Map.Tileset);
	int first;
	EXPECT_EQ(0, groups.TransitionDistance(Water, Coast, &first));
	EXPECT_EQ(WaterCoastGroup, groups.Groups()[first].Start);
	EXPECT_EQ(1, groups.TransitionDistance(Water, Grass, &first));
	EXPECT_EQ(WaterCoastGroup, groups.Groups()[first].Start) << "the first step from water";
	EXPECT_EQ(1, groups.TransitionDistance(Grass, Water, &first));
	EXPECT_EQ(CoastGrassGroup, groups.Groups()[first].Start);
	EXPECT_EQ(INT_MAX, groups.TransitionDistance(Water, Dirt, &first));
	EXPECT_EQ(-1, first);
}

TEST_F(CoastMap, TileForAQuadBlendsThroughTheGroupsOrFallsBackToSolid)
{
	const TerrainGroups groups(Map.Tileset);
	const struct {
		Quad fixed, wanted;
		int slot;
	} cases[] = {
		// Water below, grass above: the water-coast piece with coast on top.
		{MakeQuad(0, 0, Water, Water), MakeQuad(Grass, Grass, Water, Water), WaterCoastGroup + 16 * 11},
		// Coast below, grass above: coast-grass, coast the base.
		{MakeQuad(0, 0, Coast, Coast), MakeQuad(Grass, Grass, Coast, Coast), CoastGrassGroup + 16 * 11},
		// Two fixed terrains: the dirt corner becomes the nearer one (the
		// tie goes to the second).
		{MakeQuad(Water, 0, Coast, 0), MakeQuad(Water, Dirt, Coast, Coast), WaterCoastGroup + 16 * 0},
		// Nothing joins water and dirt: no tile (the field keeps its own).
		{MakeQuad(Water, Water, 0, 0), MakeQuad(Water, Water, Dirt, Dirt), -1},
		// Every wanted corner is the fixed one: its solid tile.
		{MakeQuad(Coast, 0, 0, 0), MakeQuad(Coast, Coast, Coast, Coast), 32},
		// Nothing fixed at all: the solid tile of what is wanted, no end.
		{0, MakeQuad(Grass, Grass, Grass, Grass), 48},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.slot, groups.TileForQuad(c.fixed, c.wanted)) << std::hex << c.wanted;
	}
	EXPECT_EQ(-1, groups.TileForQuad(0, 0));
}

// Water painted into grass: coast tiles all around it, every pair of
// neighbours agreeing on the corners they share, and no tile holding water
// and grass at once.
TEST_F(CoastMap, WaterPaintedIntoGrassGetsCoastAround)
{
	Fill(5, 5, 48);
	EditTile(2, 2, WaterIndex);
	EXPECT_EQ(Frame(16), Map.Field(2, 2)->Tile);
	// The four neighbours, field by field.
	const struct {
		int x, y;
		Quad quad;
	} around[] = {
		{2, 1, MakeQuad(Coast, Coast, Water, Water)},
		{2, 3, MakeQuad(Water, Water, Coast, Coast)},
		{1, 2, MakeQuad(Coast, Water, Coast, Water)},
		{3, 2, MakeQuad(Water, Coast, Water, Coast)},
	};
	for (const auto &a : around) {
		EXPECT_EQ(a.quad, QuadAt(a.x, a.y)) << a.x << "," << a.y;
	}
	for (int y = 0; y < 5; ++y) {
		for (int x = 0; x < 5; ++x) {
			const Quad q = QuadAt(x, y);
			ASSERT_NE(0u, q) << x << "," << y;
			bool water = false, grass = false;
			for (int c = 0; c < 4; ++c) {
				water |= QuadCorner(q, c) == Water;
				grass |= QuadCorner(q, c) == Grass;
			}
			EXPECT_FALSE(water && grass) << x << "," << y;
			if (x + 1 < 5) {
				const Quad r = QuadAt(x + 1, y);
				EXPECT_EQ(QuadCorner(q, 1), QuadCorner(r, 0)) << x << "," << y;
				EXPECT_EQ(QuadCorner(q, 3), QuadCorner(r, 2)) << x << "," << y;
			}
			if (y + 1 < 5) {
				const Quad d = QuadAt(x, y + 1);
				EXPECT_EQ(QuadCorner(q, 2), QuadCorner(d, 0)) << x << "," << y;
				EXPECT_EQ(QuadCorner(q, 3), QuadCorner(d, 1)) << x << "," << y;
			}
		}
	}
	// Painting the same again, or a tile whose corners match its
	// neighbours already, leaves everything as it is.
	std::vector<int> before = Frames();
	EditTile(2, 2, WaterIndex);
	EXPECT_EQ((std::set<std::pair<int, int>>{}), Changed(before));
	// A tile whose corners match its neighbours' already: only itself.
	Fill(7, 7, 48);
	EditTile(3, 3, WaterIndex);
	before = Frames();
	EditTile(0, 0, VariantIndex);
	EXPECT_EQ((std::set<std::pair<int, int>>{{0, 0}}), Changed(before));
}

// Dirt joins no other terrain: painted, it stands alone and its
// neighbours keep their tiles.
TEST_F(CoastMap, ATerrainWithoutTransitionsDoesNotSpread)
{
	Fill(6, 6, 48);
	std::vector<int> before = Frames();
	EditTile(2, 2, DirtIndex);
	EXPECT_EQ((std::set<std::pair<int, int>>{{2, 2}}), Changed(before));
	// Next to water painted into grass, the dirt leaves the coast alone.
	Fill(6, 6, 48);
	EditTile(3, 3, WaterIndex);
	before = Frames();
	EditTile(3, 2, DirtIndex);
	EXPECT_EQ((std::set<std::pair<int, int>>{{3, 2}}), Changed(before));
}

TEST_F(CoastMap, VariantsOfAGroup)
{
	// Group 4 (slot 80) shows pictures 9, 10, then an empty slot, then 11.
	EXPECT_EQ(80, TileVariant(VariantIndex, false, false));
	EXPECT_EQ(83, TileVariant(VariantIndex, false, true));
	std::set<int> plain, withFiller;
	srand(7);
	for (int i = 0; i < 200; ++i) {
		plain.insert(TileVariant(VariantIndex, true, false));
		withFiller.insert(TileVariant(VariantIndex, true, true));
	}
	EXPECT_EQ((std::set<int>{80, 81}), plain);
	EXPECT_EQ((std::set<int>{80, 81, 83}), withFiller);
	// A group without an empty slot has no filler; a group beyond the
	// table has no picture at all.
	EXPECT_EQ(48, TileVariant(GrassIndex, false, true));
	EXPECT_EQ(16 * 61 + 16, TileVariant(60, true, false));
}

TEST_F(CoastMap, BrushesAreClippedAndMirrored)
{
	// Grass variants share their corners: only the painted fields change.
	const struct {
		int x, y, size, mirror;
		std::set<std::pair<int, int>> changed;
	} cases[] = {
		{3, 0, 3, 0, {{3, 0}, {4, 0}, {3, 1}, {4, 1}, {3, 2}, {4, 2}}},
		{0, 0, 1, 0, {{0, 0}}},
		{4, 4, 4, 0, {{4, 4}}},
		{1, 1, 2, 0, {{1, 1}, {2, 1}, {1, 2}, {2, 2}}},
		{0, 0, 1, 1, {{0, 0}, {4, 0}}},
		{0, 0, 1, 2, {{0, 0}, {4, 0}, {0, 4}, {4, 4}}},
		{0, 1, 2, 2, {{0, 1}, {1, 1}, {0, 2}, {1, 2}, {3, 1}, {4, 1}, {3, 2}, {4, 2},
		              {0, 3}, {1, 3}, {3, 3}, {4, 3}}},
	};
	for (const auto &c : cases) {
		Fill(5, 5, 48);
		Tools.MirrorMode = c.mirror;
		const std::vector<int> before = Frames();
		EditTilesMirrored(c.x, c.y, VariantIndex, c.size);
		EXPECT_EQ(c.changed, Changed(before)) << c.x << "," << c.y << " size " << c.size;
		for (const auto &f : c.changed) {
			EXPECT_EQ(Frame(80), Map.Field(f.first, f.second)->Tile);
		}
	}
	// On a 64 x 64 map four-side mirroring of (0, 0) reaches the corners.
	Fill(64, 64, 48);
	Tools.MirrorMode = 2;
	const std::vector<int> before = Frames();
	EditTilesMirrored(0, 0, VariantIndex, 1);
	EXPECT_EQ((std::set<std::pair<int, int>>{{0, 0}, {63, 0}, {0, 63}, {63, 63}}), Changed(before));
}

TEST_F(CoastMap, EditingKeepsTheSpeedAndUnitBitsOfAField)
{
	Fill(3, 3, 48);
	CMapField &field = *Map.Field(1, 1);
	field.Flags |= FieldLandUnit | FieldBuilding;
	const unsigned short speed = field.Flags & FieldSpeedMask;
	EditTile(1, 1, WaterIndex);
	EXPECT_EQ(FieldLandUnit | FieldBuilding, field.Flags & 0xF000);
	EXPECT_EQ(speed, field.Flags & FieldSpeedMask);
	EXPECT_TRUE(field.Flags & FieldWater);
	EXPECT_FALSE(field.Flags & FieldLand);
	EXPECT_EQ(field.Tile, field.SeenTile);
}

// Filling the largest map changes every field and blends across all of it
// without running out of stack.
TEST_F(CoastMap, AFillOfTheLargestMapStaysOnTheHeap)
{
	Fill(256, 256, 48);
	EditorFillSquare(0, 0, 16, 3 * 256);
	for (int i = 0; i < 256 * 256; ++i) {
		ASSERT_EQ(Frame(16), Map.Fields[i].Tile) << i;
	}
	// A checkerboard of water and grass makes every field's blending reach
	// far; one painted field then fixes neighbours across the map.
	for (int y = 0; y < 256; ++y) {
		for (int x = 0; x < 256; ++x) {
			EditorSetField(x, y, (x + y) % 2 ? 48 : 16);
		}
	}
	EditTile(128, 128, CoastIndex);
	EXPECT_EQ(Frame(32), Map.Field(128, 128)->Tile);
}

} // namespace
