// The map block of saved games: the whole map as one KestrovanMap call, and
// its reader.
#include "map/map.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_literal.h"
#include "unit/unit.h"
#include "unit/unittype_script.h"

namespace {

// The words of the flag bits 0x0008 ... 0x8000, lowest bit first.
const char *const FlagWords[] = {"human", "land", "coast",  "water", "mud", "block", "wall",
                                 "rock",  "wood", "ground", "air",   "sea", "building"};
constexpr int FirstFlagBit = 3;

// The version the block is written with.
constexpr int Version[3] = {2, 2, 3};

// The speed class each graphic frame's first slot gives a field; the block
// does not hold it, the tileset does.
std::vector<unsigned char> FrameSpeeds(const CTileset &tileset)
{
	std::vector<unsigned char> speeds(size_t(tileset.LargestFrame()) + 1, 0);
	const size_t slots = std::min(tileset.Table.size(), tileset.FlagsTable.size());
	for (size_t slot = slots; slot-- > 0;) {
		speeds[tileset.Table[slot]] = tileset.FlagsTable[slot] & FieldSpeedMask;
	}
	return speeds;
}

// A graphic frame the tileset has.
int FrameAt(lua_State *l, int table, int entry, size_t frames)
{
	lua_rawgeti(l, table, entry);
	if (lua_type(l, -1) != LUA_TNUMBER) {
		LuaError(l, "incorrect argument");
	}
	const double frame = lua_tonumber(l, -1);
	lua_pop(l, 1);
	if (!(frame >= 0 && frame < double(frames))) {
		// Named within an int's range: NaN, negatives and huge numbers too.
		LuaErrorFormat(l, "Unknown tile: %d", int(!(frame >= 0) ? -1 : frame > 65535 ? 65535 : frame));
	}
	return int(frame);
}

// One entry of "map-fields": {tile, seen tile, [value], ["explored", p]...,
// [flag words]...}.
void ReadField(lua_State *l, CMapField &field, const std::vector<unsigned char> &speeds)
{
	const int table = lua_gettop(l);
	if (!lua_istable(l, table)) {
		LuaError(l, "incorrect argument");
	}
	field.Tile = (unsigned short)FrameAt(l, table, 1, speeds.size());
	field.SeenTile = (unsigned short)FrameAt(l, table, 2, speeds.size());
	field.Flags = speeds[field.Tile];
	const int n = int(lua_objlen(l, table));
	for (int j = 3; j <= n; ++j) {
		lua_rawgeti(l, table, j);
		if (lua_type(l, -1) == LUA_TNUMBER) {
			field.Value = (unsigned char)(ScriptToNumber(l, -1) & 0xFF);
		} else {
			const char *word = ScriptToString(l, -1);
			if (!strcmp(word, "explored")) {
				lua_rawgeti(l, table, ++j);
				const int player = lua_type(l, -1) == LUA_TNUMBER ? ScriptToNumber(l, -1) : -1;
				if (!IsValidPlayerIndex(player)) {
					LuaError(l, "incorrect argument");
				}
				field.Visible[player] = 1;
				lua_pop(l, 1);
			} else {
				int bit = -1;
				for (int b = 0; b < int(sizeof(FlagWords) / sizeof(*FlagWords)); ++b) {
					if (!strcmp(word, FlagWords[b])) {
						bit = b;
					}
				}
				if (bit < 0) {
					LuaErrorFormat(l, "Unsupported tag: %s", word);
				}
				field.Flags |= 1 << (bit + FirstFlagBit);
			}
		}
		lua_pop(l, 1);
	}
	field.Cost = (unsigned char)(1 << (field.Flags & FieldSpeedMask));
}

void ReadFields(lua_State *l, int table)
{
	if (!lua_istable(l, table)) {
		LuaError(l, "incorrect argument");
	}
	if (!Map.Fields) {
		LuaError(l, "incorrect argument"); // "size" comes first
	}
	const int count = Map.Info.MapWidth * Map.Info.MapHeight;
	const int n = int(lua_objlen(l, table));
	if (n != count) {
		fprintf(stderr, "Wrong tile table length: %d\n", n);
	}
	const std::vector<unsigned char> speeds = FrameSpeeds(Map.Tileset);
	for (int i = 0; i < n && i < count; ++i) {
		lua_rawgeti(l, table, i + 1);
		ReadField(l, Map.Fields[i], speeds);
		lua_pop(l, 1);
	}
}

// "the-map": the size, the fog switch, the setup file name and the fields.
void ReadTheMap(lua_State *l, int table)
{
	if (!lua_istable(l, table)) {
		LuaError(l, "incorrect argument");
	}
	const int n = int(lua_objlen(l, table));
	for (int j = 1; j <= n; ++j) {
		lua_rawgeti(l, table, j);
		const char *key = ScriptToString(l, -1);
		if (!strcmp(key, "fog-of-war") || !strcmp(key, "no-fog-of-war")) {
			Map.NoFogOfWar = key[0] == 'n';
			lua_pop(l, 1);
			continue;
		}
		lua_rawgeti(l, table, ++j);
		const int value = lua_gettop(l);
		if (!strcmp(key, "size")) {
			int size[2];
			lua_pushvalue(l, value);
			ReadScriptNumbers(l, 2, size);
			lua_pop(l, 1);
			// The units stand on the fields: they cannot be resized under
			// them.
			if (NumUnits || size[0] < 1 || size[0] > MaxMapWidth || size[1] < 1 ||
			    size[1] > MaxMapHeight) {
				LuaErrorFormat(l, "Invalid map size: %d x %d", size[0], size[1]);
			}
			Map.Info.MapWidth = size[0];
			Map.Info.MapHeight = size[1];
			Map.Create();
		} else if (!strcmp(key, "filename")) {
			Map.Info.Filename = ScriptToString(l, value);
		} else if (!strcmp(key, "map-fields")) {
			ReadFields(l, value);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
		lua_pop(l, 2);
	}
}

} // namespace

// KestrovanMap(key, value, ...): the map block of a saved game.
int VsfKestrovanMap(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int j = 1; j <= args; ++j) {
		const char *key = ScriptToString(l, j);
		if (++j > args) {
			LuaError(l, "incorrect argument");
		}
		if (!strcmp(key, "version")) {
			char version[32];
			snprintf(version, sizeof(version), "%d.%d.%d", Version[0], Version[1], Version[2]);
			if (strcmp(ScriptToString(l, j), version)) {
				fprintf(stderr, "Warning not saved with this version.\n");
			}
		} else if (!strcmp(key, "uid")) {
			Map.Info.MapUID = ScriptToNumber(l, j);
		} else if (!strcmp(key, "description")) {
			Map.Info.Description = ScriptToString(l, j);
		} else if (!strcmp(key, "the-map")) {
			ReadTheMap(l, j);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
	}
	return 0;
}

void CMap::Save(CFileStream &file) const
{
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: map (the whole map, field by field)\n");
	file.Printf("LoadTileModels(%s)\n\n", ScriptStringLiteral(TileModelsFileName).c_str());
	file.Printf("KestrovanMap(\n");
	file.Printf("  \"version\", \"%d.%d.%d\",\n", Version[0], Version[1], Version[2]);
	file.Printf("  \"description\", %s,\n", ScriptStringLiteral(Info.Description).c_str());
	file.Printf("  \"the-map\", {\n");
	file.Printf("  \"size\", {%d, %d},\n", Info.MapWidth, Info.MapHeight);
	file.Printf("  \"%s\",\n", NoFogOfWar ? "no-fog-of-war" : "fog-of-war");
	file.Printf("  \"filename\", %s,\n", ScriptStringLiteral(Info.Filename).c_str());
	file.Printf("  \"map-fields\", {\n");
	for (int y = 0; y < Info.MapHeight; ++y) {
		file.Printf("  -- %d\n", y);
		for (int x = 0; x < Info.MapWidth; ++x) {
			const CMapField &field = *Field(x, y);
			file.Printf("  {%3d, %3d,", field.Tile, field.SeenTile);
			if (field.Value) {
				file.Printf(" %d,", field.Value);
			}
			// Explored is written for the fields a player sees now too: the
			// units' sight, marked again when they are placed, counts on top
			// of it as it did before.
			for (int p = 0; p < PlayerMax; ++p) {
				if (field.Visible[p] >= 1) {
					file.Printf(" \"explored\", %d,", p);
				}
			}
			for (int b = 0; b < int(sizeof(FlagWords) / sizeof(*FlagWords)); ++b) {
				if (field.Flags & (1 << (b + FirstFlagBit))) {
					file.Printf(" \"%s\",", FlagWords[b]);
				}
			}
			file.Printf(x % 2 ? "},\n" : "}, ");
		}
	}
	file.Printf("}})\n");
}
