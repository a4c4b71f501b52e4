// The script functions that map presentation and setup files call, in their
// least form, for as long as the modules that own them (map, players, user
// interface) have not registered their own: each is registered only
// when no function of that name exists yet.
#include "game/map_file_functions.h"

#include <cstdio>
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "unit/unittype_script.h"

namespace {

// Player-type words of DefinePlayerTypes, by type code.
const char *const PlayerTypeWords[] = {nullptr,    nullptr,  "neutral",        "nobody",
                                       "computer", "person", "rescue-passive", "rescue-active"};

int PlayerArgument(lua_State *l, int index)
{
	const int player = ScriptToNumber(l, index);
	if (!IsValidPlayerIndex(player)) {
		LuaError(l, "bad player");
	}
	return player;
}

// DefinePlayerTypes(type, ...): slots not named are nobody, the last one
// neutral.
int VsfDefinePlayerTypes(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args > PlayerMax) {
		LuaError(l, "too many players");
	}
	for (int i = 0; i < PlayerMax; ++i) {
		Map.Info.PlayerType[i] = i == PlayerMax - 1 ? PlayerNeutral : PlayerNobody;
	}
	for (int i = 0; i < args; ++i) {
		const char *word = ScriptToString(l, i + 1);
		int type = 0;
		for (int t = 0; t < 8; ++t) {
			if (PlayerTypeWords[t] && !strcmp(word, PlayerTypeWords[t])) {
				type = t;
			}
		}
		if (!type) {
			LuaError(l, "Unsupported tag");
		}
		Map.Info.PlayerType[i] = type;
	}
	return 0;
}

// PresentMap(description, players, width, height, map id). The size is
// the fields' own: once they exist (a setup file runs) it cannot change.
int VsfPresentMap(lua_State *l)
{
	LuaCheckArgs(l, 5);
	if (Map.Fields) {
		LuaError(l, "PresentMap: the map's fields exist already");
	}
	Map.Info.Description = ScriptToString(l, 1);
	Map.Info.MapWidth = ScriptToNumber(l, 3);
	Map.Info.MapHeight = ScriptToNumber(l, 4);
	Map.Info.MapUID = ScriptToNumber(l, 5);
	return 0;
}

int VsfDefineMapSetup(lua_State *l)
{
	LuaCheckArgs(l, 1);
	Map.Info.Filename = ScriptToString(l, 1);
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

int VsfSetStartView(lua_State *l)
{
	LuaCheckArgs(l, 3);
	CPlayer &p = Players[PlayerArgument(l, 1)];
	const int x = ScriptToNumber(l, 2);
	const int y = ScriptToNumber(l, 3);
	if (!IsMapTile(x, y)) {
		LuaErrorFormat(l, "SetStartView: position (%d, %d) is off the map", x, y);
	}
	p.StartX = x;
	p.StartY = y;
	return 0;
}

// SetPlayerData(player, "Resources", resource, amount) and
// SetPlayerData(player, "RaceName", race).
int VsfSetPlayerData(lua_State *l)
{
	CPlayer &p = Players[PlayerArgument(l, 1)];
	const char *key = ScriptToString(l, 2);
	if (!strcmp(key, "Resources")) {
		LuaCheckArgs(l, 4);
		const int resource = FindResourceByName(ScriptToString(l, 3));
		if (resource < 0) {
			LuaError(l, "Invalid resource");
		}
		p.Resources[resource] = ScriptToNumber(l, 4);
	} else if (!strcmp(key, "RaceName")) {
		LuaCheckArgs(l, 3);
		const char *name = ScriptToString(l, 3);
		for (int i = 0; i < PlayerRaces.Count && i < MaxRaces; ++i) {
			if (PlayerRaces.Race[i].Name == name) {
				p.Race = i;
			}
		}
	} else {
		LuaError(l, "Unsupported tag");
	}
	return 0;
}

int VsfSetAiType(lua_State *l)
{
	LuaCheckArgs(l, 2);
	Players[PlayerArgument(l, 1)].AiName = ScriptToString(l, 2);
	return 0;
}

// LoadTileModels(file): remembers the tile-models script and runs it.
int VsfLoadTileModels(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const char *file = ScriptToString(l, 1);
	if (strlen(file) >= sizeof(Map.TileModelsFileName)) {
		LuaError(l, "tile-models file name too long");
	}
	strcpy(Map.TileModelsFileName, file);
	char path[4096];
	FindDataFile(file, path, sizeof(path));
	if (ScriptRunFile(path) == -1) {
		LuaError(l, "Can't load the tile models");
	}
	return 0;
}

// SetTile(tile, x, y [, value])
int VsfSetTile(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args != 3 && args != 4) {
		LuaError(l, "incorrect argument");
	}
	SetTile(ScriptToNumber(l, 1), ScriptToNumber(l, 2), ScriptToNumber(l, 3),
	        args == 4 ? ScriptToNumber(l, 4) : 0);
	return 0;
}

const luaL_Reg MapFileFunctions[] = {
	{"DefinePlayerTypes", VsfDefinePlayerTypes}, {"PresentMap", VsfPresentMap},
	{"DefineMapSetup", VsfDefineMapSetup},       {"SetStartView", VsfSetStartView},
	{"SetPlayerData", VsfSetPlayerData},         {"SetAiType", VsfSetAiType},
	{"LoadTileModels", VsfLoadTileModels},       {"SetTile", VsfSetTile},
};

} // namespace

void RegisterMapFileFunctions(lua_State *l)
{
	for (const luaL_Reg &f : MapFileFunctions) {
		lua_getglobal(l, f.name);
		const bool taken = !lua_isnil(l, -1);
		lua_pop(l, 1);
		if (!taken) {
			lua_register(l, f.name, f.func);
		}
	}
}
