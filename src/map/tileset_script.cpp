// Script functions of the tileset and its loading and freeing.
#include <cstdio>
#include <cstring>
#include <vector>

#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "map/tileset.h"
#include "video/graphic.h"

namespace {

// The words of a tile's flag list and the bits they OR in.
struct FlagWord {
	const char *word;
	unsigned bits;
};
// Every bit here lies above SpeedMask, the lowest being 0x08, so OR-ing the flag bits onto a speed
// class cannot change the speed.
const FlagWord FlagWords[] = {
	{"water", 0x40},      {"land", 0x10},       {"coast", 0x20},      {"no-building", 0x80},
	{"unpassable", 0x100}, {"wall", 0x200},     {"rock", 0x400},      {"forest", 0x800},
	{"land-unit", 0x1000}, {"air-unit", 0x2000}, {"sea-unit", 0x4000}, {"building", 0x8000},
	{"human", 0x08},
};
// The speed words and the speed class they set.
struct SpeedWord {
	const char *word;
	unsigned speed;
};
// "slowest" is missing here because ParseTileFlags handles it on its own.
const SpeedWord SpeedWords[] = {{"fastest", 0}, {"fast", 1}, {"slow", 4}, {"slower", 5}};
const unsigned SpeedMask = 0x7;
const unsigned DefaultSpeed = 3;

[[noreturn]] void RaiseFormatted(lua_State *l, const char *format, const char *arg)
{
	// The text is cut at 511 characters. Since the function is marked noreturn, it relies on
	// LuaError never coming back.
	char msg[512];
	snprintf(msg, sizeof(msg), format, arg);
	LuaError(l, msg);
}

void CheckTable(lua_State *l, int index)
{
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
}

// Calls visit(key, value index) for each key/value pair of the list at
// `table`: {key, value, key, value ...}.
template <class Visit>
void ForEachPair(lua_State *l, int table, Visit visit)
{
	// With an odd length the last key is paired with nil: three entries give the pairs (1, 2) and
	// (3, 4), and entry 4 does not exist.
	const int n = static_cast<int>(lua_objlen(l, table));
	for (int j = 1; j <= n; j += 2) {
		// The pushes move the stack top, so `table` must be an absolute index; a negative one
		// would name another value from the second push on.
		lua_rawgeti(l, table, j);
		const char *key = ScriptToString(l, -1);
		lua_rawgeti(l, table, j + 1);
		// Key and value stay on the stack during the call, which keeps the key's string alive. The
		// visitor must pop whatever it pushes, or the pop below removes the wrong entries.
		visit(key, lua_gettop(l));
		lua_pop(l, 2);
	}
}

// A graphic frame or a slot number: it indexes 16-bit tables, so anything
// outside 0 ... 65535 is refused.
int ToFrame(lua_State *l, int index)
{
	const int frame = ScriptToNumber(l, index);
	if (frame < 0 || frame > 0xFFFF) {
		char msg[64];
		snprintf(msg, sizeof(msg), "Invalid tile number: %d", frame);
		LuaError(l, msg);
	}
	return frame;
}

// The numbers of the table at `index`, each a graphic frame.
std::vector<int> ReadFrames(lua_State *l, int index)
{
	CheckTable(l, index);
	std::vector<int> frames;
	// An empty table gives an empty vector, which FillSlots turns into zeroed slots.
	const int n = static_cast<int>(lua_objlen(l, index));
	for (int j = 1; j <= n; ++j) {
		lua_rawgeti(l, index, j);
		frames.push_back(ToFrame(l, -1));
		lua_pop(l, 1);
	}
	return frames;
}

// Fills `count` slots from `first` with the frames, the flags and the
// terrains, and zeroes the rest of them.
void FillSlots(CTileset &tileset, int first, int count, const std::vector<int> &frames,
               unsigned flags, int base, int mix)
{
	// No bounds are checked here: the caller must have grown the tables to first + count. With
	// first 16, count 16 and three frames, slots 16 to 18 are filled and 19 to 31 zeroed. A count
	// of 0 does nothing.
	for (int i = 0; i < count; ++i) {
		const int slot = first + i;
		if (i < static_cast<int>(frames.size())) {
			tileset.Table[slot] = frames[i];
			tileset.FlagsTable[slot] = flags;
			tileset.Tiles[slot] = {static_cast<unsigned char>(base), static_cast<unsigned char>(mix)};
		} else {
			// A zero frame means an empty slot; the wall code, for one, reads it as the gap
			// between two looks of a wall.
			tileset.Table[slot] = 0;
			tileset.FlagsTable[slot] = 0;
			tileset.Tiles[slot] = {};
		}
	}
}

int TerrainOf(lua_State *l, CTileset &tileset, int table, int entry)
{
	lua_rawgeti(l, table, entry);
	const int index = tileset.TerrainIndex(ScriptToString(l, -1));
	lua_pop(l, 1);
	// FillSlots stores the index in an unsigned char, so 255 still fits and 256 would wrap to 0.
	if (index > 255) {
		LuaError(l, "too many terrain types");
	}
	return index;
}

void ParseSpecial(lua_State *l, CTileset &tileset, int table)
{
	// Tags that take a single frame need only a row here; growing-tree takes two and is handled
	// apart.
	static const struct {
		const char *key;
		int CTileset::*member;
	} keys[] = {
		{"top-one-tree", &CTileset::TopOneTree}, {"mid-one-tree", &CTileset::MidOneTree},
		{"bot-one-tree", &CTileset::BotOneTree}, {"removed-tree", &CTileset::RemovedTree},
		{"top-one-rock", &CTileset::TopOneRock}, {"mid-one-rock", &CTileset::MidOneRock},
		{"bot-one-rock", &CTileset::BotOneRock}, {"removed-rock", &CTileset::RemovedRock},
	};
	CheckTable(l, table);
	ForEachPair(l, table, [&](const char *key, int value) {
		if (!strcmp(key, "growing-tree")) {
			CheckTable(l, value);
			if (lua_objlen(l, value) != 2) {
				LuaError(l, "growing-tree: Wrong table length");
			}
			for (int k = 0; k < 2; ++k) {
				lua_rawgeti(l, value, k + 1);
				tileset.GrowingTree[k] = ToFrame(l, -1);
				lua_pop(l, 1);
			}
		} else {
			bool known = false;
			for (const auto &entry : keys) {
				if (!strcmp(key, entry.key)) {
					// The wood and rock code writes RemovedTree and RemovedRock straight into a
					// field's tile, so these are graphic frames and not slot numbers.
					tileset.*entry.member = ToFrame(l, value);
					known = true;
				}
			}
			if (!known) {
				RaiseFormatted(l, "special: unsupported tag: %s", key);
			}
		}
	});
}

// {terrain, flag words ..., {graphics}}: at least 16 slots.
int ParseSolid(lua_State *l, CTileset &tileset, int table, int counter)
{
	CheckTable(l, table);
	tileset.GrowTilesetTables(counter, 16);
	const int base = TerrainOf(l, tileset, table, 1);
	int next;
	// The flag words end at the first entry that is not a word, so next is the position of the
	// graphics table.
	const unsigned flags = ParseTileFlags(l, table, 2, &next);
	lua_rawgeti(l, table, next);
	const std::vector<int> frames = ReadFrames(l, lua_gettop(l));
	lua_pop(l, 1);
	// Five frames still take 16 slots, while 20 frames take 20 and the following block starts
	// right after them.
	const int count = std::max<int>(16, frames.size());
	// The real count is known only now, and FillSlots writes without checking, so the tables must
	// grow first.
	tileset.GrowTilesetTables(counter, count);
	FillSlots(tileset, counter, count, frames, flags, base, 0);
	return counter + count;
}

// {terrain, second terrain, flag words ..., {row}, {row} ...}: 16 rows of
// 16 slots.
int ParseMixed(lua_State *l, CTileset &tileset, int table, int counter)
{
	CheckTable(l, table);
	tileset.GrowTilesetTables(counter, 256);
	const int base = TerrainOf(l, tileset, table, 1);
	const int mix = TerrainOf(l, tileset, table, 2);
	int next;
	const unsigned flags = ParseTileFlags(l, table, 3, &next);
	const int n = static_cast<int>(lua_objlen(l, table));
	// With two flag words next is 5, so a table of 20 entries holds exactly 16 rows. One more
	// would run past the 256 slots reserved above.
	if (n - next + 1 > 16) {
		LuaError(l, "mixed: too many rows");
	}
	int row = 0;
	for (int j = next; j <= n; ++j, ++row) {
		lua_rawgeti(l, table, j);
		const std::vector<int> frames = ReadFrames(l, lua_gettop(l));
		lua_pop(l, 1);
		// FillSlots would silently drop the frames after the sixteenth, so a longer row is refused
		// instead.
		if (frames.size() > 16) {
			LuaError(l, "mixed: row too long");
		}
		FillSlots(tileset, counter + 16 * row, 16, frames, flags, base, mix);
	}
	// Clears the rows the script left out: after 14 rows these are the last 32 slots of the block.
	// After 16 rows the count is 0.
	FillSlots(tileset, counter + 16 * row, 256 - 16 * row, {}, 0, 0, 0);
	return counter + 256;
}

// DefineTileset("name", n, "image", file, "size", {w, h}, "slots", {...})
int VsfDefineTileset(lua_State *l)
{
	CTileset &tileset = Map.Tileset;
	// The tags fill the tileset one at a time and in any order, so the old contents must go before
	// the first is read.
	tileset.Clear();
	const int args = lua_gettop(l);
	for (int j = 1; j <= args; j += 2) {
		const char *key = ScriptToString(l, j);
		const int value = j + 1;
		if (!strcmp(key, "name")) {
			tileset.Name = ScriptToString(l, value);
		} else if (!strcmp(key, "image")) {
			tileset.ImageFile = ScriptToString(l, value);
		} else if (!strcmp(key, "size")) {
			CheckTable(l, value);
			lua_rawgeti(l, value, 1);
			lua_rawgeti(l, value, 2);
			// Image sizes in scripts are twice the screen's. Every tile and
			// pixel conversion divides by the size, and map pixels must fit
			// an int: a tile is 1 to 256 pixels each way.
			const int w = ScriptToNumber(l, -2) / 2;
			const int h = ScriptToNumber(l, -1) / 2;
			// Halving drops an odd pixel: 65 gives 32, while 1 gives 0 and is refused. Nothing is
			// stored until both sides pass.
			if (w < 1 || w > MaxTileSide || h < 1 || h > MaxTileSide) {
				LuaError(l, "size: a tile must be 1 to 256 pixels each way once halved");
			}
			tileset.TileSizeX = w;
			tileset.TileSizeY = h;
			lua_pop(l, 2);
		} else if (!strcmp(key, "slots")) {
			CheckTable(l, value);
			ParseTilesetSlots(l, tileset, value);
		} else {
			RaiseFormatted(l, "Unsupported tag: %s", key);
		}
	}
	// Loading needs both the image name and the tile size, which may come in either order, so it
	// waits for the last tag.
	LoadTileset();
	return 0;
}

// SetTileFlags(tile, {flag words ...})
int VsfSetTileFlags(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args < 2) {
		LuaError(l, "No flags defined");
	}
	const int tile = ScriptToNumber(l, 1);
	CTileset &tileset = Map.Tileset;
	if (tile < 0 || tile >= tileset.NumTiles ||
	    static_cast<size_t>(tile) >= tileset.FlagsTable.size()) {
		LuaError(l, "Accessed a tile that's not defined");
	}
	CheckTable(l, args);
	int next;
	// The new flags replace the old ones entirely, speed included: {"land"} gives 0x13, the land
	// bit with the default speed 3.
	tileset.FlagsTable[tile] = ParseTileFlags(l, args, 1, &next);
	return 0;
}

int VsfBuildTilesetTables(lua_State *l)
{
	LuaCheckArgs(l, 0);
	// DefineTileset leaves this step to the script, which can first adjust slots with
	// SetTileFlags.
	Map.Tileset.BuildTables();
	return 0;
}

} // namespace

unsigned ParseTileFlags(lua_State *l, int table, int first, int *next)
{
	unsigned speed = DefaultSpeed;
	unsigned bits = 0;
	int j = first;
	for (;; ++j) {
		lua_rawgeti(l, table, j);
		// Lua also counts numbers as strings, hence the second test, which makes a numeric string
		// such as "12" end the list too. So do a table and the nil past the last entry.
		if (!lua_isstring(l, -1) || lua_isnumber(l, -1)) {
			lua_pop(l, 1);
			break;
		}
		const char *word = lua_tostring(l, -1);
		bool known = false;
		for (const FlagWord &f : FlagWords) {
			if (!strcmp(word, f.word)) {
				bits |= f.bits;
				known = true;
			}
		}
		for (const SpeedWord &s : SpeedWords) {
			if (!strcmp(word, s.word)) {
				// The last speed word wins, whereas flag words add up.
				speed = s.speed;
				known = true;
			}
		}
		if (!strcmp(word, "slowest")) {
			// Sets all three speed bits whatever came before; a later speed word still replaces
			// them.
			speed |= 7;
			known = true;
		}
		if (!known) {
			RaiseFormatted(l, "solid: unsupported tag: %s", word);
		}
		// The word's text belongs to the Lua string, so the pop waits until its last use.
		lua_pop(l, 1);
	}
	*next = j;
	// {"water", "fast"} gives 0x41; {"water"} alone gives 0x43.
	return (speed & SpeedMask) | bits;
}

void ParseTilesetSlots(lua_State *l, CTileset &tileset, int table)
{
	tileset.GrowTilesetTables(0, 16);
	// The placeholder takes entry 0, the number FillSlots gets where there is no terrain.
	tileset.SolidTerrainTypes.assign(1, "unused");
	// The next free slot. Blocks are numbered in script order and "special" takes no slots: a
	// solid block of 10 frames followed by a mixed one moves it from 0 to 16 to 272.
	int counter = 0;
	ForEachPair(l, table, [&](const char *key, int value) {
		if (!strcmp(key, "special")) {
			ParseSpecial(l, tileset, value);
		} else if (!strcmp(key, "solid")) {
			counter = ParseSolid(l, tileset, value, counter);
		} else if (!strcmp(key, "mixed")) {
			counter = ParseMixed(l, tileset, value, counter);
		} else {
			RaiseFormatted(l, "slots: unsupported tag: %s", key);
		}
	});
	tileset.NumTiles = counter;
}

void LoadTileset()
{
	// Set even when there is no image, because the conversions between pixels and fields divide by
	// these sizes.
	TilePixelWidth = Map.Tileset.TileSizeX;
	TilePixelHeight = Map.Tileset.TileSizeY;
	ShowLoadingText("Tileset `%s'", Map.Tileset.ImageFile.c_str());
	// A tileset without an image (a map only read, never drawn) has none.
	if (Map.Tileset.ImageFile.empty()) {
		return;
	}
	Map.TileGraphic = CGraphic::New(Map.Tileset.ImageFile, TilePixelWidth, TilePixelHeight);
	Map.TileGraphic->Load();
	// Works from the graphic, so it follows Load.
	Map.OpaqueTiles.Make(*Map.TileGraphic);
}

void CleanTileset()
{
	Map.Tileset.Clear();
	Map.OpaqueTiles.Clear();
	CGraphic::Free(Map.TileGraphic);
	// CViewport::DrawMapBackground tests this pointer, so null makes it skip drawing instead of
	// using the freed graphic.
	Map.TileGraphic = nullptr;
}

void RegisterTilesetScript()
{
	lua_register(Lua, "DefineTileset", VsfDefineTileset);
	lua_register(Lua, "SetTileFlags", VsfSetTileFlags);
	lua_register(Lua, "BuildTilesetTables", VsfBuildTilesetTables);
}
