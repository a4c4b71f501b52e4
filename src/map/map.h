// The map: one rectangular grid of fields with terrain flags and unit lists.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "kestrovan/limits.h"
#include "map/tileset.h"
#include "video/opaque_frames.h"

class CFileStream;
class CPlayer;
class CUnit;
class CUnitType;
class CGraphic;
struct lua_State;

// The largest map, in fields each way.
constexpr int MaxMapWidth = 256;
constexpr int MaxMapHeight = 256;

// Bits of CMapField::Flags. The names in the comments are the words of the
// map block of saved games.
enum : unsigned short {
	FieldSpeedMask = 0x0007,  // speed class 0-7; Cost = 1 << class
	FieldHuman = 0x0008,      // "human": with FieldWall the wall is human
	FieldLand = 0x0010,       // "land": land units may stand here
	FieldCoast = 0x0020,      // "coast"
	FieldWater = 0x0040,      // "water": naval units may stand here
	FieldNoBuilding = 0x0080, // "mud": nothing may be built here
	FieldBlocked = 0x0100,    // "block": impassable terrain
	FieldWall = 0x0200,       // "wall"
	FieldRock = 0x0400,       // "rock"
	FieldWood = 0x0800,       // "wood"
	// Occupancy bits, kept only by the unit placement code.
	FieldLandUnit = 0x1000, // "ground"
	FieldAirUnit = 0x2000,  // "air"
	FieldSeaUnit = 0x4000,  // "sea"
	FieldBuilding = 0x8000, // "building"
};

// One map field. Kinds of state: Tile, Flags, Cost, Value and the counters
// are synchronised (every host computes them alike); SeenTile is display
// only; UnitCache is derived (placement rebuilds it on load).
class CMapField
{
public:
	unsigned short Tile = 0;     // graphic frame shown here
	unsigned short SeenTile = 0; // frame the local player saw last, drawn under fog
	unsigned short Flags = 0;    // Field* bits
	unsigned char Cost = 0;      // 1 << (Flags & FieldSpeedMask)
	unsigned char Value = 0;     // hit points left of wood, rock or a wall
	// Per player: 0 unexplored, 1 explored, 2 and more seen now.
	unsigned short Visible[PlayerMax] = {};
	unsigned char VisCloak[PlayerMax] = {};    // cloak-detection marks
	unsigned char Radar[PlayerMax] = {};       // radar marks
	unsigned char RadarJammer[PlayerMax] = {}; // radar-jammer marks
	// The units standing here, in insertion order. The field owns the
	// vector, not the units.
	std::vector<CUnit *> UnitCache;
};

// What the presentation and setup scripts say about the map.
class CMapInfo
{
public:
	void Clear();

	std::string Description;         // title
	std::string Filename;            // setup file (".kvs")
	int MapWidth = 0;                // size in fields
	int MapHeight = 0;
	int PlayerType[PlayerMax] = {};  // 2 neutral ... 7 rescue-active; 0 not given
	int PlayerSide[PlayerMax] = {};  // race index per slot
	int MapUID = 0;                  // "uid" of the map block
};

// The one map, Map.
class CMap
{
public:
	// Allocates Info.MapWidth x Info.MapHeight zeroed fields with empty unit
	// lists; any old fields are freed first. A size outside 1 ... 256 prints
	// "Invalid map size: %d x %d" on standard error, leaves no fields and
	// returns false.
	bool Create();
	// Frees the fields and resets the map, its tileset and the reveal flags.
	void Clean();

	// The field at (x, y); the field must lie on the map.
	CMapField *Field(int x, int y) const { return &Fields[x + y * Info.MapWidth]; }
	bool IsOnMap(int x, int y) const
	{
		return Fields && x >= 0 && y >= 0 && x < Info.MapWidth && y < Info.MapHeight;
	}
	// Calls f on each field of the w x h box at (x, y) that lies on the map,
	// rows outer and columns inner; the parts off the map are skipped.
	template <typename F>
	void ForEachFieldIn(int x, int y, int w, int h, F f) const
	{
		if (!Fields) {
			return;
		}
		const int x2 = std::min(x + w, Info.MapWidth);
		const int y2 = std::min(y + h, Info.MapHeight);
		for (int fy = std::max(y, 0); fy < y2; ++fy) {
			for (int fx = std::max(x, 0); fx < x2; ++fx) {
				f(*Field(fx, fy));
			}
		}
	}

	// Terrain tests of a field that must lie on the map.
	bool IsWoodField(int x, int y) const { return (Field(x, y)->Flags & FieldWood) != 0; }
	bool IsRockField(int x, int y) const { return (Field(x, y)->Flags & FieldRock) != 0; }
	bool IsWaterField(int x, int y) const { return (Field(x, y)->Flags & FieldWater) != 0; }
	bool IsCoastField(int x, int y) const { return (Field(x, y)->Flags & FieldCoast) != 0; }
	bool IsWallField(int x, int y) const { return (Field(x, y)->Flags & FieldWall) != 0; }
	bool IsHumanWallField(int x, int y) const
	{
		return (Field(x, y)->Flags & (FieldWall | FieldHuman)) == (FieldWall | FieldHuman);
	}
	bool IsOrcWallField(int x, int y) const
	{
		return (Field(x, y)->Flags & (FieldWall | FieldHuman)) == FieldWall;
	}

	// A hit on the wall field (x, y): damage at least its Value (its hit
	// points) removes the wall, less wears it down to its damaged look.
	void DamageWall(int x, int y, int damage);
	// The wall leaves the field: no wall, block or human flags, Value 0; the
	// tile keeps its last wall frame, the neighbours join no more.
	void RemoveWall(int x, int y);
	// A wall (human or orc) is built on field (x, y): its tile, the wall and
	// block flags (and human), and the wall type's hit points (at most 255)
	// as its Value; the neighbours join it. Without a wall type of that kind
	// it prints a message and changes nothing.
	void SetWall(int x, int y, bool human);
	// The wood (material FieldWood) or rock (FieldRock) of field (x, y) is
	// gone: the removed tile, no material or block flags, Value 0; the
	// neighbours are re-tiled.
	void ClearWoodOrRock(int material, int x, int y);

	// The wood (FieldWood) or rock (FieldRock) look of field (x, y), real
	// (seen 0, from Tile and the flags) or remembered (seen 1, from
	// SeenTile), chosen again from its four neighbours; a field left with
	// no piece that fits loses the material. FixNeighbors does it for the
	// eight neighbours: east, west, south, north, then the corners NE, NW,
	// SW, SE. A remembered field that loses its material re-tiles its own
	// neighbours in turn, depth first, each field at most once a call.
	void FixTile(int material, int seen, int x, int y);
	void FixNeighbors(int material, int seen, int x, int y);
	// FixWallTile and FixSeenWallTile on the east, west, south and north
	// neighbours.
	void FixWallNeighbors(int x, int y);
	void FixSeenWallNeighbors(int x, int y);

	// Sets every field's SeenTile to its Tile, then, once the tileset has its
	// tile-type table, fixes the real and the seen wall tiles column by
	// column.
	void ResetSeenTiles();
	// The wall frame of field (x, y) from its wall neighbours: the real one
	// from the flags, the seen one from the remembered tiles.
	void FixWallTile(int x, int y);
	void FixSeenWallTile(int x, int y);

	// What player sees of field (x, y): 0 unexplored, 1 explored, 2 and more
	// seen now, with the vision of players sharing both ways and the fog
	// switch taken into account. The field must lie on the map.
	int GetFieldVisibility(const CPlayer &player, int x, int y) const;
	// Explores every field for every player and makes the neutral units
	// known to every player in use.
	void Reveal();
	// Brings the tile the local player remembers of (x, y) up to date.
	void MarkSeenTile(int x, int y);

	// The map block of a saved game: the tile models, then one KestrovanMap
	// call with the size, the fog switch and every field.
	void Save(CFileStream &file) const;

private:
	bool FixOneTile(int material, int seen, int x, int y);
	void FixSeenNeighbors(int material, int x, int y);
	void SetWallTile(int x, int y, int seen);

public:
	// Synchronised game state.
	CMapField *Fields = nullptr; // row by row, (x, y) at x + y * MapWidth; null without a map
	bool NoFogOfWar = false;     // explored fields count as seen
	CTileset Tileset;
	char TileModelsFileName[4096] = {}; // script named by LoadTileModels
	CMapInfo Info;
	// Display only: the tileset image, one tile a frame; owned by the tileset.
	CGraphic *TileGraphic = nullptr;
	// Its tiles without a see-through pixel, which the background copies.
	OpaqueFrames OpaqueTiles;
};

extern CMap Map;

// The pixel size of one tile, used for every tile/pixel conversion; 16 x 16
// until a tileset is loaded.
extern int TilePixelWidth;
extern int TilePixelHeight;
// RevealMap ran before a map existed: CreateGame reveals the map.
extern bool RevealMapOnStart;
// A replay asked for the whole map to be shown.
extern bool ReplayRevealMap;

// False off the map; else true when the field has none of the mask's flags.
bool CanMoveToMask(int x, int y, int mask);
// Every field of the type's footprint at (x, y) passes the type's movement
// mask; a type of zero width or height fits everywhere.
bool UnitTypeFitsAt(const CUnitType &type, int x, int y);
bool UnitFitsAt(const CUnit &unit, int x, int y);

// Sets the tile number, flags, cost and value of a field from the tileset.
// Bad positions or numbers print a message on standard error and change
// nothing; without fields it does nothing.
void SetTile(int tile, int x, int y, int value = 0);

// True when name ends in ".kvp" or ".kvp.gz" (letter case matters).
bool IsMapPresentationName(const std::string &name);
// Runs a map's presentation script after setting Info.Filename to the
// matching setup file. A name that is not a presentation file name prints
// "Unrecognized map format" on standard error and returns -1 before anything
// runs or changes; otherwise returns what ScriptRunFile returns.
int LoadMapPresentation(const std::string &name);

// Registers the script functions of the map.
void RegisterMapScript();
// KestrovanMap(key, value, ...): the reader of the map block. The speed
// class and move cost of each field come from the tileset's slot of its
// tile, which the block does not hold.
int VsfKestrovanMap(lua_State *l);
