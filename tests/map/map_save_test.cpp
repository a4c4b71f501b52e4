// The map block of saved games, written and read back to the same bytes
// with what the block leaves to the tileset (speed classes and costs), and
// the map's script functions.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "support/script_cases.h"
#include "support/test_support.h"
#include "unit/unit_damage.h"
#include "unit/unit_world.h"

namespace {

// Grass is fast, dirt slow (speed class 4), wood blocks.
const char *const Tiles = R"(
DefineTileset("name", "test", "size", {32, 32}, "slots", {
  "solid", {"grass", "land", "fast", {1, 2}},
  "solid", {"dirt", "land", "slow", {3}},
  "solid", {"forest", "land", "forest", "unpassable", {4}}}))";

class MapSaveTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		L = EnsureScriptHost();
		dir_ = MakeTempDir();
		std::ofstream(dir_ + "/tiles.lua") << Tiles;
		MakeWorld(3, 2);
		ASSERT_EQ("", RunScriptProtected(L, "LoadTileModels('" + dir_ + "/tiles.lua')"));
	}
	std::string Save() { return WrittenText([](CFileStream &file) { Map.Save(file); }); }
	// The first tileset slot whose frame is f.
	static int SlotOf(int f) { return Map.Tileset.SlotOfFrame(f); }

	lua_State *L = nullptr;
	std::string dir_;
};

TEST_F(MapSaveTest, TheBlockReadsBackWithTheTilesetsSpeeds)
{
	// Each terrain takes 16 slots: grass from 0, dirt from 16, forest from 32.
	const int grass = Map.Tileset.Table[0], dirt = Map.Tileset.Table[16];
	SetTile(0, 0, 0);
	SetTile(16, 1, 0, 0);
	SetTile(32, 2, 0, 40);
	SetTile(16, 0, 1);
	SetTile(0, 1, 1);
	SetTile(0, 2, 1);
	Map.Info.Description = "a \"quoted\"\nmap";
	Map.Info.Filename = "maps/x.kvs";
	Map.NoFogOfWar = true;
	CMapField &seen = *Map.Field(1, 0);
	seen.Visible[0] = 0;
	seen.Visible[2] = 3; // explored and seen by two units of player 2 now
	Map.Field(2, 1)->Flags |= FieldLandUnit;
	Map.Field(0, 1)->SeenTile = grass;
	for (int x = 0; x < 3; ++x) {
		Map.Field(x, 1)->Visible[1] = 0;
	}

	const std::string first = Save();
	EXPECT_NE(std::string::npos, first.find("LoadTileModels(\"" + dir_ + "/tiles.lua\")\n\n"));
	EXPECT_NE(std::string::npos, first.find("  \"description\", \"a \\\"quoted\\\"\\nmap\",\n"));
	EXPECT_NE(std::string::npos, first.find("  \"size\", {3, 2},\n  \"no-fog-of-war\",\n"));
	// A field seen now is written explored, so that its counter comes back
	// the same when the units mark their sight again; no speed is written.
	char field[64];
	snprintf(field, sizeof(field), "  {%3d,   0, \"explored\", 2, \"land\",}", dirt);
	EXPECT_NE(std::string::npos, first.find(field)) << first;
	EXPECT_NE(std::string::npos, first.find(" 40,")) << first;
	EXPECT_NE(std::string::npos, first.find("\"land\", \"ground\",}")) << first;

	Map.Clean();
	ASSERT_EQ("", RunScriptProtected(L, first));
	ASSERT_NE(nullptr, Map.Fields);
	EXPECT_EQ(first, Save());
	EXPECT_EQ("a \"quoted\"\nmap", Map.Info.Description);
	EXPECT_TRUE(Map.NoFogOfWar);
	EXPECT_EQ(1, Map.Field(1, 0)->Visible[2]);
	EXPECT_EQ(0, Map.Field(1, 0)->Visible[0]);
	EXPECT_EQ(40, Map.Field(2, 0)->Value);
	EXPECT_EQ(grass, Map.Field(0, 1)->SeenTile);
	// Speed class and cost from the tileset's slot of the tile.
	EXPECT_EQ(Map.Tileset.FlagsTable[SlotOf(dirt)] & FieldSpeedMask, Map.Field(1, 0)->Flags & FieldSpeedMask);
	EXPECT_EQ(4, Map.Field(1, 0)->Flags & FieldSpeedMask);
	EXPECT_EQ(16, Map.Field(1, 0)->Cost);
	EXPECT_EQ(2, Map.Field(0, 0)->Cost); // fast: class 1
	EXPECT_TRUE(Map.Field(2, 1)->Flags & FieldLandUnit);
}

TEST_F(MapSaveTest, WhatTheBlockReaderRefuses)
{
	const std::string size = "KestrovanMap('the-map', {'size', {2, 1}, ";
	const std::string cases[][2] = {
		// Fields before the size: there are none to read them into.
		{"KestrovanMap('the-map', {'map-fields', {}})", "incorrect argument"},
		{"KestrovanMap('the-map', 5)", "incorrect argument"},
		{"KestrovanMap('colour', 5)", "Unsupported tag: colour"},
		{"KestrovanMap('the-map', {'depth', 5})", "Unsupported tag: depth"},
		{"KestrovanMap('the-map', {'size', {0, 5}})", "Invalid map size: 0 x 5"},
		{"KestrovanMap('the-map', {'size', {300, 5}})", "Invalid map size: 300 x 5"},
		{"KestrovanMap('the-map', {'size', {2}})", "incorrect argument"},
		{size + "'map-fields', {{1, 1}, {99, 1}}})", "Unknown tile: 99"},
		{size + "'map-fields', {{1, -1}, {1, 1}}})", "Unknown tile: -1"},
		{size + "'map-fields', {{0/0, 1}, {1, 1}}})", "Unknown tile: -1"},
		{size + "'map-fields', {{1e300, 1}, {1, 1}}})", "Unknown tile: 65535"},
		{size + "'map-fields', {{1, 1, 'explored', 16}, {1, 1}}})", "incorrect argument"},
		{size + "'map-fields', {{1, 1, 'lava'}, {1, 1}}})", "Unsupported tag: lava"},
		{size + "'map-fields', {5}})", "incorrect argument"},
	};
	Map.Clean();
	ASSERT_EQ("", RunScriptProtected(L, "LoadTileModels('" + dir_ + "/tiles.lua')"));
	for (const auto &c : cases) {
		EXPECT_NE(std::string::npos, RunScriptProtected(L, c[0]).find(c[1])) << c[0];
	}
	// A short field table only warns.
	testing::internal::CaptureStderr();
	EXPECT_EQ("", RunScriptProtected(L, size + "'map-fields', {{2, 2, 300}}})"));
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("Wrong tile table length: 1"));
	EXPECT_EQ(2, Map.Field(0, 0)->Tile);
	EXPECT_EQ(300 & 0xFF, Map.Field(0, 0)->Value);
}

class MapScriptTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		L = EnsureScriptHost();
		MakeWorld(8, 8);
	}
	void TearDown() override
	{
		UnitTypeMap.erase("unit-eye");
		InStartScript = 0;
		RevealMapOnStart = false;
		UnitWorld::TearDown();
	}
	lua_State *L = nullptr;
};

TEST_F(MapScriptTest, PlayerTypesAndSettings)
{
	const ScriptCase cases[] = {
		{"DefinePlayerTypes('person', 'computer') result = 1", "1"},
		{"DefinePlayerTypes()", "Not enough players"},
		{"DefinePlayerTypes('person', 'alien')", "Unsupported tag: alien"},
		{"SetFogOfWarOpacity('x')", "number expected"},
		{"SetForestRegeneration(7) result = SetForestRegeneration(5)", "7"},
		{"SetFogOfWar(false) result = GetFogOfWar()", "false"},
		{"SetFogOfWar(true) result = GetFogOfWar()", "true"},
		{"SetStartView(16, 1, 1)", "bad player number: 16"},
		{"SetStartView(2, 1, 9)", "off the map"},
		{"SetStartView(2, 3, 4) result = GetThisPlayer()", "0"},
		{"CenterMap(3, 3) result = 1", "1"},
		{"ShowMapLocation(1, 1, 2, 3)", "incorrect argument"},
	};
	RunScriptCases(cases);
	EXPECT_EQ(3, Players[2].StartX);
	EXPECT_EQ(4, Players[2].StartY);

	ASSERT_EQ("", RunScriptProtected(L, "DefinePlayerTypes('person', 'computer')"));
	EXPECT_EQ(PlayerPerson, Map.Info.PlayerType[0]);
	EXPECT_EQ(PlayerComputer, Map.Info.PlayerType[1]);
	for (int i = 2; i < 15; ++i) {
		EXPECT_EQ(PlayerNobody, Map.Info.PlayerType[i]) << i;
	}
	EXPECT_EQ(PlayerNeutral, Map.Info.PlayerType[15]);
	// All 16: the last keeps its type; a map of one player is read too.
	ASSERT_EQ("", RunScriptProtected(L, "local t = {} for i = 1, 16 do t[i] = 'computer' end "
	                                    "DefinePlayerTypes(unpack(t))"));
	EXPECT_EQ(PlayerComputer, Map.Info.PlayerType[15]);
	ASSERT_EQ("", RunScriptProtected(L, "DefinePlayerTypes('person')"));
	EXPECT_EQ(PlayerNobody, Map.Info.PlayerType[1]);
	EXPECT_EQ(PlayerNeutral, Map.Info.PlayerType[15]);

	testing::internal::CaptureStdout();
	ASSERT_EQ("", RunScriptProtected(L, "SetFogOfWarOpacity(300)"));
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStdout().find("Opacity should be 0 - 256\n"));
	EXPECT_EQ(100, FogOfWarOpacity);

	// In the start script RevealMap waits for the next game.
	InStartScript = 1;
	ASSERT_EQ("", RunScriptProtected(L, "RevealMap()"));
	EXPECT_TRUE(RevealMapOnStart);
	EXPECT_EQ(0, Map.Field(0, 0)->Visible[0]);
	InStartScript = 0;
	ASSERT_EQ("", RunScriptProtected(L, "RevealMap()"));
	EXPECT_EQ(1, Map.Field(0, 0)->Visible[0]);
}

TEST_F(MapScriptTest, ShowMapLocationLetsTheLocalPlayerSeeAPlaceForAWhile)
{
	TestTypeShape eye;
	CUnitType &type = MakeType(eye);
	type.Ident = "unit-eye";
	type.Revealer = true;
	UnitTypeMap["unit-eye"] = &type;
	// An unknown type or no local player: nothing happens.
	ASSERT_EQ("", RunScriptProtected(L, "ShowMapLocation(4, 4, 2, 30, 'unit-none')"));
	ThisPlayer = nullptr;
	ASSERT_EQ("", RunScriptProtected(L, "ShowMapLocation(4, 4, 2, 30, 'unit-eye')"));
	EXPECT_EQ(0, NumUnits);
	ThisPlayer = &Players[0];
	GameCycle = 100;
	ASSERT_EQ("", RunScriptProtected(L, "ShowMapLocation(4, 4, 2, 30, 'unit-eye')"));
	ASSERT_EQ(1, NumUnits);
	CUnit &unit = *Units[0];
	EXPECT_TRUE(unit.Removed);
	EXPECT_EQ(130u, unit.TTL);
	EXPECT_EQ(4, unit.X);
	EXPECT_GE(Map.Field(4, 4)->Visible[0], 2);
	EXPECT_GE(Map.Field(6, 4)->Visible[0], 2);
	EXPECT_EQ(0, Map.Field(7, 4)->Visible[0]);
	// When it is gone, so is its sight; the fields stay explored.
	BeginUnitDeath(unit);
	EXPECT_EQ(1, Map.Field(4, 4)->Visible[0]);
}

} // namespace
