// The map's script functions: revealing and centring the map, start views,
// a look at a map location, the fog switches and images, the tile models
// and the player types of a map. The map block reader KestrovanMap is in
// map_save.cpp.
#include "map/map.h"

#include <cstdio>
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_restricted.h"
#include "map/map_draw.h"
#include "map/map_fog.h"
#include "ui/interface.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_sight.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "video/graphic.h"

namespace {

// Stored for the scripts; nothing else reads it yet.
int ForestRegeneration = 0;

int VsfRevealMap(lua_State *l)
{
	LuaCheckArgs(l, 0);
	if (InStartScript || !Map.Fields) {
		RevealMapOnStart = true;
	} else {
		Map.Reveal();
	}
	return 0;
}

// CenterMap(x, y): the selected viewport shows the middle of field (x, y).
int VsfCenterMap(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const int x = ScriptToNumber(l, 1);
	const int y = ScriptToNumber(l, 2);
	if (UI.SelectedViewport) {
		UI.SelectedViewport->Center(x, y, TilePixelWidth / 2, TilePixelHeight / 2);
	}
	return 0;
}

// A tile of the map; before the fields exist, one the largest map has.
bool IsMapTile(int x, int y)
{
	if (Map.Fields) {
		return Map.IsOnMap(x, y);
	}
	return x >= 0 && y >= 0 && x < MaxMapWidth && y < MaxMapHeight;
}

// SetStartView(player, x, y)
int VsfSetStartView(lua_State *l)
{
	LuaCheckArgs(l, 3);
	CPlayer &player = *VsfGetPlayer(l, 1);
	const int x = ScriptToNumber(l, 2);
	const int y = ScriptToNumber(l, 3);
	if (!IsMapTile(x, y)) {
		LuaErrorFormat(l, "SetStartView: position (%d, %d) is off the map", x, y);
	}
	player.StartX = x;
	player.StartY = y;
	return 0;
}

// ShowMapLocation(x, y, radius, cycles, unit type): a unit of the type, made
// for the local player and never placed, shows it the fields around (x, y)
// until it wastes away. Its sight stays on the map while it is removed only
// when its type is a revealer. An unknown type, no local player, a position
// off the map or no room for another unit: nothing happens.
int VsfShowMapLocation(lua_State *l)
{
	LuaCheckArgs(l, 5);
	const int x = ScriptToNumber(l, 1);
	const int y = ScriptToNumber(l, 2);
	const int radius = ScriptToNumber(l, 3);
	const int cycles = ScriptToNumber(l, 4);
	CUnitType *type = UnitTypeByIdent(ScriptToString(l, 5));
	if (!type || !ThisPlayer || !Map.IsOnMap(x, y) || radius < 0 || cycles < 0) {
		return 0;
	}
	CUnit *unit = MakeUnit(*type, ThisPlayer);
	if (!unit) {
		return 0;
	}
	unit->CurrentOrder()->Action = UnitActionStill;
	unit->Variable[HP_INDEX].Value = 0;
	SetUnitPosition(*unit, x, y);
	unit->TTL = GameCycle + unsigned(cycles);
	unit->CurrentSightRange = radius > MaxSightRange ? MaxSightRange : radius;
	MapMarkUnitSight(*unit);
	return 0;
}

int VsfSetFogOfWar(lua_State *l)
{
	LuaCheckArgs(l, 1);
	Map.NoFogOfWar = !ScriptToBoolean(l, 1);
	if (!InStartScript && Map.Fields) {
		UpdateFogOfWarChange();
	}
	return 0;
}

int VsfGetFogOfWar(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushboolean(l, !Map.NoFogOfWar);
	return 1;
}

int VsfSetMinimapTerrain(lua_State *l)
{
	LuaCheckArgs(l, 1);
	UI.Minimap.WithTerrain = ScriptToBoolean(l, 1) != 0;
	return 0;
}

int VsfSetFogOfWarGraphics(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const char *file = ScriptToString(l, 1);
	if (FogGraphic) {
		CGraphic::Free(FogGraphic);
	}
	FogGraphic = CGraphic::New(file, TilePixelWidth, TilePixelHeight);
	return 0;
}

// A setting of 0-255; another number is reported and replaced by 100.
int SettingByte(lua_State *l, int index, const char *warning)
{
	int n = ScriptToNumber(l, index);
	if (n < 0 || n > 255) {
		lua_Debug ar;
		if (lua_getstack(l, 1, &ar) && lua_getinfo(l, "Sl", &ar)) {
			printf("%s:%d: ", ar.short_src, ar.currentline);
		}
		fputs(warning, stdout);
		n = 100;
	}
	return n;
}

int VsfSetFogOfWarOpacity(lua_State *l)
{
	LuaCheckArgs(l, 1);
	FogOfWarOpacity = SettingByte(l, 1, "Opacity should be 0 - 256\n");
	if (!InStartScript) {
		InitFogOfWar();
	}
	return 0;
}

// SetForestRegeneration(n): the previous setting.
int VsfSetForestRegeneration(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int previous = ForestRegeneration;
	ForestRegeneration = SettingByte(l, 1, "Regeneration speed should be 0 - 255\n");
	lua_pushnumber(l, previous);
	return 1;
}

// LoadTileModels(file): remembers the tile-models script and runs it.
int VsfLoadTileModels(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const char *file = ScriptToString(l, 1);
	// A name that does not fit leaves the one before.
	if (strlen(file) < sizeof(Map.TileModelsFileName)) {
		strcpy(Map.TileModelsFileName, file);
	}
	char path[4096];
	FindDataFile(file, path, sizeof(path));
	// A saved game runs restricted, but its tile models run as the map's
	// do: only a Lua script other than the saved game itself.
	const bool restricted = RestrictedRunActive();
	if (restricted && !RestrictedRunMayRun(path, CurrentLuaPath)) {
		LuaErrorFormat(l, "LoadTileModels: `%s' is not a script of tile models", file);
	}
	if (restricted) {
		ShowStringMethods(l);
	}
	const int run = ScriptRunFile(path);
	if (restricted) {
		HideStringMethods(l);
	}
	if (run == -1) {
		LuaError(l, "Can't load the tile models");
	}
	return 0;
}

// The player types of DefinePlayerTypes, by code.
const char *const PlayerTypeWords[] = {nullptr,    nullptr,  "neutral",        "nobody",
                                       "computer", "person", "rescue-passive", "rescue-active"};

// DefinePlayerTypes(type, ...): the slots given, up to the first nil; the
// others up to 14 nobody, and 15 neutral unless all 16 were given. Maps of
// one player were written with a single type, so one is enough.
int VsfDefinePlayerTypes(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args < 1) {
		LuaError(l, "Not enough players");
	}
	int given = 0;
	for (; given < args && given < PlayerMax && !lua_isnil(l, given + 1); ++given) {
		const char *word = ScriptToString(l, given + 1);
		int type = 0;
		for (int t = 0; t < 8; ++t) {
			if (PlayerTypeWords[t] && !strcmp(word, PlayerTypeWords[t])) {
				type = t;
			}
		}
		if (!type) {
			LuaErrorFormat(l, "Unsupported tag: %s", word);
		}
		Map.Info.PlayerType[given] = type;
	}
	for (int i = given; i < PlayerMax - 1; ++i) {
		Map.Info.PlayerType[i] = PlayerNobody;
	}
	if (given < PlayerMax) {
		Map.Info.PlayerType[PlayerMax - 1] = PlayerNeutral;
	}
	return 0;
}

} // namespace

void RegisterMapScript()
{
	static const luaL_Reg functions[] = {
		{"KestrovanMap", VsfKestrovanMap},
		{"RevealMap", VsfRevealMap},
		{"CenterMap", VsfCenterMap},
		{"SetStartView", VsfSetStartView},
		{"ShowMapLocation", VsfShowMapLocation},
		{"SetFogOfWar", VsfSetFogOfWar},
		{"GetFogOfWar", VsfGetFogOfWar},
		{"SetMinimapTerrain", VsfSetMinimapTerrain},
		{"SetFogOfWarGraphics", VsfSetFogOfWarGraphics},
		{"SetFogOfWarOpacity", VsfSetFogOfWarOpacity},
		{"SetForestRegeneration", VsfSetForestRegeneration},
		{"LoadTileModels", VsfLoadTileModels},
		{"DefinePlayerTypes", VsfDefinePlayerTypes},
	};
	for (const luaL_Reg &f : functions) {
		lua_register(Lua, f.name, f.func);
	}
}
