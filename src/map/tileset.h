// The tileset: per tile number (slot) the graphic frame, the field flags and
// the terrain, and the tables that wood, rock and walls change their look by.
#pragma once

#include <string>
#include <vector>

struct lua_State;

// The largest tile, in screen pixels each way.
constexpr int MaxTileSide = 256;

// Kinds of graphic frame, TileTypeTable's values.
enum TileType : unsigned char {
	TileTypeUnknown = 0,
	TileTypeWood = 1,
	TileTypeRock = 2,
	TileTypeCoast = 3,
	TileTypeHumanWall = 4,
	TileTypeOrcWall = 5,
	TileTypeWater = 6,
};

// Terrain of one slot.
struct TileInfo {
	unsigned char BaseTerrain = 0; // index into SolidTerrainTypes
	unsigned char MixTerrain = 0;  // second terrain of a mixed slot, 0 for solid slots
};

// All of it is definition data filled by the tileset script; it is the same
// on every host because every host runs the same script.
class CTileset
{
public:
	// Empties the tileset: no name, no slots, 16 x 16 pixels a tile, every
	// table freed and every special frame 0. The image is the caller's.
	void Clear();

	// Resizes Table, FlagsTable and Tiles to from + n slots, keeping the
	// first from entries; new entries are zero.
	void GrowTilesetTables(int from, int n);
	// Builds TileTypeTable, MixedLookupTable and the wood, rock and wall
	// tables from the slots.
	void BuildTables();
	// The largest graphic frame any slot or special frame names.
	int LargestFrame() const;
	// The kind of a graphic frame; 0 for frames outside the table.
	int TileTypeOf(int frame) const;
	// The neighbour code of a wood or rock frame; 0 outside the table.
	int MixedLookupOf(int frame) const;
	// The first slot whose graphic is frame, or Table.size() when none is.
	int SlotOfFrame(int frame) const;
	// Index of a terrain name, added when new.
	int TerrainIndex(const char *name);

	std::string Name;
	std::string ImageFile;
	int NumTiles = 0;   // number of slots
	int TileSizeX = 16; // pixels
	int TileSizeY = 16;
	std::vector<unsigned short> Table;      // slot -> graphic frame (0 = empty slot)
	std::vector<unsigned short> FlagsTable; // slot -> field flags
	std::vector<TileInfo> Tiles;            // slot -> terrains
	// Graphic frame -> kind (TileType); sized by the largest frame + 1.
	std::vector<unsigned char> TileTypeTable;
	// Terrain names; entry 0 is "unused".
	std::vector<std::string> SolidTerrainTypes;
	int TopOneTree = 0; // graphic frames of one-field-wide forest pieces
	int MidOneTree = 0;
	int BotOneTree = 0;
	int RemovedTree = 0; // ground left where wood was cut
	int GrowingTree[2] = {};
	int WoodTable[20] = {}; // wood frame by neighbour code; -1 none
	// Graphic frame -> neighbour code of wood and rock; sized like TileTypeTable.
	std::vector<int> MixedLookupTable;
	int TopOneRock = 0;
	int MidOneRock = 0;
	int BotOneRock = 0;
	int RemovedRock = 0;
	int RockTable[20] = {};
	int HumanWallTable[16] = {}; // wall slot by the mask of connected neighbours
	int OrcWallTable[16] = {};
};

// Speed class and flag bits from the words of a tileset table, starting at
// its entry `first` and stopping at the first entry that is not a string;
// *next receives the index of that entry. Raises the script error
// "solid: unsupported tag: %s" for an unknown word.
unsigned ParseTileFlags(lua_State *l, int table, int first, int *next);
// Fills the tileset from the "slots" table at stack index `table`.
void ParseTilesetSlots(lua_State *l, CTileset &tileset, int table);

// Sets the tile size of the screen and loads the tileset image.
void LoadTileset();
// Frees the tileset of the map and its image.
void CleanTileset();

// Registers DefineTileset, SetTileFlags and BuildTilesetTables.
void RegisterTilesetScript();
