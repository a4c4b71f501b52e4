// The script functions that map files call, called at random with random
// argument types and values, in the order the map loader runs them: calls
// of the presentation file, the fields made for the size they gave, calls
// of the setup file; then what a game does with the map it loaded (seen
// tiles, the start view, drawing, writing the map back).
//
// Input: a list of calls. Each call is one byte choosing the function (0xFF
// ends the presentation file's calls), one byte giving the number of
// arguments, then each argument: a byte of its kind and the bytes of its
// value. With KESTROVAN_FUZZ_PRINT set, every call is printed as script
// text on standard error, to turn a found input into a map file.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"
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

const double Numbers[] = {
	0, 1, -1, 2, 3, 7, 15, 16, 17, 31, 32, 255, 256, 257, 511, 512, 513, 65535, 65536,
	2147483647.0, 2147483648.0, -2147483648.0, -2147483649.0, 4294967296.0, 1e10, -1e10,
	1e300, -1e300, 0.5, -0.5, NAN, INFINITY, -INFINITY,
};
constexpr unsigned NumNumbers = sizeof(Numbers) / sizeof(Numbers[0]);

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

bool Print = false;

void PrintValue(lua_State *l, int index)
{
	switch (lua_type(l, index)) {
	case LUA_TNIL: fputs("nil", stderr); break;
	case LUA_TBOOLEAN: fputs(lua_toboolean(l, index) ? "true" : "false", stderr); break;
	case LUA_TNUMBER: {
		const double v = lua_tonumber(l, index);
		if (std::isnan(v)) {
			fputs("0/0", stderr);
		} else if (std::isinf(v)) {
			fputs(v > 0 ? "1/0" : "-1/0", stderr);
		} else {
			fprintf(stderr, "%.17g", v);
		}
		break;
	}
	case LUA_TSTRING: {
		size_t n;
		const char *s = lua_tolstring(l, index, &n);
		fputc('"', stderr);
		for (size_t i = 0; i < n; ++i) {
			const unsigned char c = s[i];
			if (c >= ' ' && c < 127 && c != '"' && c != '\\') {
				fputc(c, stderr);
			} else {
				fprintf(stderr, "\\%d", c);
			}
		}
		fputc('"', stderr);
		break;
	}
	default: {
		fputc('{', stderr);
		const int n = static_cast<int>(lua_objlen(l, index));
		for (int i = 1; i <= n; ++i) {
			lua_rawgeti(l, index, i);
			PrintValue(l, lua_gettop(l));
			lua_pop(l, 1);
			fputs(i < n ? ", " : "", stderr);
		}
		fputc('}', stderr);
	}
	}
}

// Pushes one argument of a random kind.
void PushValue(lua_State *l, FuzzBytes &in, int depth)
{
	switch (in.Below(depth < 3 ? 8 : 7)) {
	case 0: lua_pushnil(l); break;
	case 1: lua_pushboolean(l, in.Byte() & 1); break;
	case 2: lua_pushnumber(l, static_cast<int>(in.Byte()) - 64); break;
	case 3: lua_pushnumber(l, Numbers[in.Below(NumNumbers)]); break;
	case 4: lua_pushnumber(l, in.Double()); break;
	case 5: lua_pushstring(l, Words[in.Below(NumWords)]); break;
	case 6: {
		const std::string text = in.Text(24);
		lua_pushlstring(l, text.data(), text.size());
		break;
	}
	default: {
		// A table of up to 5 entries (a position, a list of frames or flags,
		// a list of key-value pairs).
		const int n = in.Below(6);
		lua_createtable(l, n, 0);
		for (int i = 1; i <= n; ++i) {
			PushValue(l, in, depth + 1);
			lua_rawseti(l, -2, i);
		}
	}
	}
}

// Runs calls until the input ends or, when stopAtEnd, it says the file ends.
void RunCalls(lua_State *l, FuzzBytes &in, bool stopAtEnd)
{
	while (!in.Empty()) {
		const uint8_t choice = in.Byte();
		if (choice == 0xFF) {
			if (stopAtEnd) {
				return;
			}
			continue;
		}
		const char *name = Functions[choice % NumFunctions];
		const int base = lua_gettop(l);
		lua_getglobal(l, name);
		const int args = in.Below(7);
		for (int i = 0; i < args; ++i) {
			PushValue(l, in, 0);
		}
		if (Print) {
			fprintf(stderr, "%s(", name);
			for (int i = 1; i <= args; ++i) {
				PrintValue(l, base + 1 + i);
				fputs(i < args ? ", " : "", stderr);
			}
			fputs(")\n", stderr);
		}
		if (lua_pcall(l, args, 0, 0) != 0 && Print) {
			fprintf(stderr, "-- error: %s\n", lua_tostring(l, -1));
		}
		lua_settop(l, base);
	}
}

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
	Print = getenv("KESTROVAN_FUZZ_PRINT") != nullptr;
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
	RunCalls(l, in, true);
	for (int i = 0; i < PlayerMax; ++i) {
		CreatePlayer(Map.Info.PlayerType[i]);
	}
	if (Print) {
		fputs("-- the fields are made\n", stderr);
	}
	if (Map.Create()) {
		InitPlayers();
		MapLoadingActive = true;
		RunCalls(l, in, false);
		MapLoadingActive = false;
		UseMap();
	}
	CleanWorld();
	return 0;
}
