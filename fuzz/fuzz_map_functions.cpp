// The script functions that map files call, called at random with random
// argument types and values, in the order the map loader runs them: calls
// of the presentation file, the fields made for the size they gave, calls
// of the setup file; then what a game does with the map it loaded (seen
// tiles, the start view, drawing, writing the map back).
//
// The input is a list of calls (fuzz_calls.h); 0xFF ends the presentation
// file's calls.
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_calls.h"
#include "game/map_files.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "map/tileset.h"
#include "map/viewport.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "video/png.h"
#include "video/video.h"

namespace {

// The functions, by their global names; the assignments are script
// functions made once at start-up that store their second argument into a
// bound field indexed by the first. A player's unit table and unit count,
// and a unit's position, type and owner, have bound setters too, but those
// belong to the unit pool, which keeps them consistent with its own tables:
// they are left out.
const char *const Functions[] = {
	"DefinePlayerTypes", "PresentMap",   "DefineMapSetup", "SetStartView",
	"SetPlayerData",     "SetAiType",    "LoadTileModels", "SetTile",
	"CreateUnit",        "SetResourcesHeld", "GetCurrentLuaPath", "DefineTileset",
	"SetTileFlags",      "BuildTilesetTables", "FuzzSetPlayerField", "FuzzSetResource",
	"FuzzSetPreset",     "FuzzSetDescription",
};
constexpr unsigned NumFunctions = sizeof(Functions) / sizeof(Functions[0]);

const char *const Setters = R"(
local fields = {"StartX", "StartY", "Type", "Supply", "Demand", "UnitLimit", "Index"}
function FuzzSetPlayerField(i, v, f) Players[i][fields[(f or 0) % #fields + 1]] = v end
function FuzzSetResource(i, v, r) Players[i].Resources[r] = v end
function FuzzSetPreset(i, v) GameSettings.Presets[i].Type = v end
function FuzzSetDescription(v) Map.Info.Description = v end
-- A tileset image that its tile size does not divide ends the program by
-- design: tilesets of random calls have none (the tile-models files of the
-- test data have theirs).
TilesetOfTestData = DefineTileset
local define = DefineTileset
function DefineTileset(...)
  local args, n = {...}, select("#", ...)
  for i = 1, n - 1, 2 do
    if args[i] == "image" then args[i + 1] = "" end
  end
  return define(unpack(args, 1, n))
end
)";

// Words the functions look for, so that the calls get past their first
// checks.
const char *const Words[] = {
	"person", "computer", "neutral", "nobody", "rescue-passive", "rescue-active",
	"Resources", "RaceName", "gold", "wood", "stone", "time", "human", "orc",
	"unit-worker", "unit-hall", "unit-mine", "unit-none", "tiles.lua", "big-tiles.lua",
	"missing.lua", "", "name", "image", "size", "slots", "solid", "mixed", "special",
	"land", "water", "coast", "forest", "rock", "wall", "unpassable", "human",
	"top-one-tree", "removed-tree", "growing-tree", "fastest", "slowest", "x.kvs", "ai",
};
constexpr unsigned NumWords = sizeof(Words) / sizeof(Words[0]);

const char *const TileModels = R"(
TilesetOfTestData("name", "fuzz", "image", "tiles.png", "size", {32, 32}, "slots", {
  "special", {"top-one-tree", 4, "mid-one-tree", 5, "bot-one-tree", 6, "removed-tree", 1},
  "solid", {"grass", "land", {1, 2, 3}},
  "solid", {"forest", "land", "forest", "unpassable", {4, 5, 6}},
  "solid", {"water", "water", {7, 8}},
  "mixed", {"grass", "forest", "land", "forest", {9, 10}, {11, 12}}})
BuildTilesetTables()
)";

const char *const StartScript = R"(
DefineDefaultResourceNames("time", "gold", "wood", "stone")
DefineUnitType("unit-worker", {Type = "land"})
DefineUnitType("unit-hall", {Type = "land", TileSize = {2, 2}, Building = true})
DefineUnitType("unit-mine", {Type = "land", TileSize = {3, 3}, GivesResource = "gold"})
)";

const FuzzCallTable Calls = {Functions, NumFunctions, Words, NumWords, 6};

// Everything a map load makes, gone again.
void CleanWorld()
{
	CleanUnits();
	CleanTileset();
	Map.Clean();
	CleanPlayers();
	MapLoadingActive = false;
	CurrentLuaPath.clear();
}

// What a game does with the map it loaded, and the map written back.
void UseMap()
{
	Map.ResetSeenTiles();
	static CViewport view;
	view.X = 0;
	view.Y = 0;
	view.EndX = Video.Width - 1;
	view.EndY = Video.Height - 1;
	UI.SelectedViewport = &view;
	for (const CPlayer &player : Players) {
		view.Center(player.StartX, player.StartY, TilePixelWidth / 2, TilePixelHeight / 2);
		view.DrawMapBackground();
	}
	UI.SelectedViewport = nullptr;
	// Every field is written alike: the tiles of a small map say as much as
	// those of a large one, and cost far less time.
	SaveMapSetup(FuzzDir() + "/written.kvs", &Map, Map.Info.MapWidth * Map.Info.MapHeight <= 1024);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	FuzzOpenScreen();
	// The files the map may name: two tile-models scripts (tiles of 16 x 16
	// and of 32 x 24 pixels) and their image.
	KestrovanLibPath = FuzzDir();
	WriteFuzzFile("tiles.lua", reinterpret_cast<const uint8_t *>(TileModels), strlen(TileModels));
	const std::string big = std::string(TileModels).replace(std::string(TileModels).find("{32, 32}"), 8, "{64, 48}");
	WriteFuzzFile("big-tiles.lua", reinterpret_cast<const uint8_t *>(big.data()), big.size());
	if (SaveScreenshotPNG((FuzzDir() + "/tiles.png").c_str()) != 0) {
		abort();
	}
	InitScriptHost(RegisterModuleScripts);
	if (ScriptRunString(StartScript) != 0 || ScriptRunString(Setters) != 0) {
		abort();
	}
	PlayerRaces.Race[0].Name = "human";
	PlayerRaces.Race[1].Name = "orc";
	PlayerRaces.Count = 2;
	// The sight shapes depend on no map: made once, not per game.
	InitVisionTable();
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	lua_State *l = Lua;
	FuzzBytes in(data, size);
	// As the loader: the presentation file, the players it names, the
	// fields, then the setup file.
	InitPlayers();
	RunFuzzCalls(l, Calls, in, true);
	for (int i = 0; i < PlayerMax; ++i) {
		CreatePlayer(Map.Info.PlayerType[i]);
	}
	FuzzPrintLine("-- the fields are made");
	if (Map.Create()) {
		InitPlayers();
		MapLoadingActive = true;
		RunFuzzCalls(l, Calls, in, false);
		MapLoadingActive = false;
		UseMap();
	}
	CleanWorld();
	return 0;
}
