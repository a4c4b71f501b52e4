// The tileset: its tables and the lookup tables of wood, rock and walls.
#include "map/tileset.h"

#include <algorithm>
#include <cstdio>
#include <new>

#include "kestrovan/kestrovan.h"
#include "map/map.h"

void CTileset::Clear()
{
	Name.clear();
	ImageFile.clear();
	NumTiles = 0;
	TileSizeX = 16;
	TileSizeY = 16;
	Table.clear();
	FlagsTable.clear();
	Tiles.clear();
	TileTypeTable.clear();
	SolidTerrainTypes.clear();
	MixedLookupTable.clear();
	TopOneTree = MidOneTree = BotOneTree = RemovedTree = 0;
	GrowingTree[0] = GrowingTree[1] = 0;
	TopOneRock = MidOneRock = BotOneRock = RemovedRock = 0;
	std::fill(std::begin(WoodTable), std::end(WoodTable), 0);
	std::fill(std::begin(RockTable), std::end(RockTable), 0);
	std::fill(std::begin(HumanWallTable), std::end(HumanWallTable), 0);
	std::fill(std::begin(OrcWallTable), std::end(OrcWallTable), 0);
}

void CTileset::GrowTilesetTables(int from, int n)
{
	const size_t size = static_cast<size_t>(from) + static_cast<size_t>(n);
	try {
		Table.resize(from, 0);
		FlagsTable.resize(from, 0);
		Tiles.resize(from);
		Table.resize(size, 0);
		FlagsTable.resize(size, 0);
		Tiles.resize(size);
	} catch (const std::bad_alloc &) {
		fprintf(stderr, "out of memory.\n");
		FatalExit(-1);
	}
}

int CTileset::LargestFrame() const
{
	int largest = 0;
	for (unsigned short frame : Table) {
		largest = std::max<int>(largest, frame);
	}
	for (int frame : {TopOneTree, MidOneTree, BotOneTree, RemovedTree, TopOneRock,
	                  MidOneRock, BotOneRock, RemovedRock}) {
		largest = std::max(largest, frame);
	}
	return largest;
}

int CTileset::TileTypeOf(int frame) const
{
	if (frame < 0 || static_cast<size_t>(frame) >= TileTypeTable.size()) {
		return TileTypeUnknown;
	}
	return TileTypeTable[frame];
}

int CTileset::MixedLookupOf(int frame) const
{
	if (frame < 0 || static_cast<size_t>(frame) >= MixedLookupTable.size()) {
		return 0;
	}
	return MixedLookupTable[frame];
}

int CTileset::SlotOfFrame(int frame) const
{
	const auto it = std::find(Table.begin(), Table.end(), frame);
	return static_cast<int>(it - Table.begin());
}

int CTileset::TerrainIndex(const char *name)
{
	if (SolidTerrainTypes.empty()) {
		SolidTerrainTypes.push_back("unused");
	}
	for (size_t i = 0; i < SolidTerrainTypes.size(); ++i) {
		if (SolidTerrainTypes[i] == name) {
			return static_cast<int>(i);
		}
	}
	SolidTerrainTypes.push_back(name);
	return static_cast<int>(SolidTerrainTypes.size() - 1);
}

/*----------------------------------------------------------------------------
--  Lookup tables
----------------------------------------------------------------------------*/

namespace {

// The neighbour codes of the 16 rows of a mixed block.
const int MixedRowCodes[16] = {8, 4, 12, 1, 9, 5, 13, 2, 10, 6, 14, 3, 11, 7, 0, 0};
// Which mixed row holds the frame of each neighbour code 1 ... 14.
const int MixedRowOfCode[15] = {-1, 3, 7, 11, 1, 5, 9, 13, 0, 4, 8, 12, 2, 6, 10};

const int HumanWalls[16] = {144,  2096, 2064, 2128, 2048, 2112, 2080, 2144,
                            2160, 2224, 2192, 2256, 2176, 2240, 2208, 176};
const int OrcWalls[16] = {160,  2352, 2320, 2384, 2304, 2368, 2336, 2400,
                          2416, 2480, 2448, 2512, 2432, 2496, 2464, 192};

// One material whose look follows its neighbours: wood or rock.
struct Material {
	unsigned short flag;
	int CTileset::*top;
	int CTileset::*mid;
	int CTileset::*bot;
	int (CTileset::*table)[20];
	unsigned char type;
};

const Material Materials[] = {
	{FieldWood, &CTileset::TopOneTree, &CTileset::MidOneTree, &CTileset::BotOneTree,
	 &CTileset::WoodTable, TileTypeWood},
	{FieldRock, &CTileset::TopOneRock, &CTileset::MidOneRock, &CTileset::BotOneRock,
	 &CTileset::RockTable, TileTypeRock},
};

int FrameAt(const CTileset &tileset, size_t slot)
{
	return slot < tileset.Table.size() ? tileset.Table[slot] : 0;
}

void SetLookup(CTileset &tileset, int frame, int code)
{
	if (frame > 0 && static_cast<size_t>(frame) < tileset.MixedLookupTable.size()) {
		tileset.MixedLookupTable[frame] = code;
	}
}

void SetType(CTileset &tileset, int frame, unsigned char type)
{
	if (frame > 0 && static_cast<size_t>(frame) < tileset.TileTypeTable.size()) {
		tileset.TileTypeTable[frame] = type;
	}
}

// The last solid and the last mixed block of the material; slot 0 when none
// (the found flags say which were found).
void FindBlocks(const CTileset &tileset, unsigned short flag, size_t *solid, size_t *mixed,
                bool *foundSolid, bool *foundMixed)
{
	*solid = 0;
	*mixed = 0;
	*foundSolid = false;
	*foundMixed = false;
	for (size_t i = 0; i < tileset.Tiles.size();) {
		const TileInfo &info = tileset.Tiles[i];
		const bool material = (tileset.FlagsTable[i] & flag) != 0;
		if (info.BaseTerrain && info.MixTerrain) {
			if (material) {
				*mixed = i;
				*foundMixed = true;
			}
			i += 256;
		} else {
			if (info.BaseTerrain && material) {
				*solid = i;
				*foundSolid = true;
			}
			i += 16;
		}
	}
}

void BuildMaterial(CTileset &tileset, const Material &m)
{
	size_t solid;
	size_t mixed;
	bool foundSolid;
	bool foundMixed;
	FindBlocks(tileset, m.flag, &solid, &mixed, &foundSolid, &foundMixed);

	int *table = tileset.*m.table;
	table[0] = -1;
	for (int code = 1; code < 15; ++code) {
		table[code] = FrameAt(tileset, mixed + 16 * MixedRowOfCode[code]);
	}
	table[15] = FrameAt(tileset, solid);
	table[16] = -1;
	table[17] = tileset.*m.bot;
	table[18] = tileset.*m.top;
	table[19] = tileset.*m.mid;

	// A material without blocks of its own must not give its codes to the
	// frames of block 0, which belong to another terrain.
	for (size_t i = 0; foundSolid && i < 16; ++i) {
		SetLookup(tileset, FrameAt(tileset, solid + i), 15);
	}
	for (size_t i = 0; foundMixed && i < 256; ++i) {
		SetLookup(tileset, FrameAt(tileset, mixed + i), MixedRowCodes[i / 16]);
	}
	SetLookup(tileset, tileset.*m.bot, 28);
	SetLookup(tileset, tileset.*m.top, 35);
	SetLookup(tileset, tileset.*m.mid, 63);
}

// Past the intact and the damaged look of a wall entry, the destroyed look
// counts as plain ground. Never walks more than 16 slots from the entry.
void MarkDestroyedWall(CTileset &tileset, size_t entry)
{
	size_t slot = entry;
	const size_t end = std::min(entry + 16, tileset.Table.size());
	auto skip = [&](bool filled) {
		while (slot < end && (tileset.Table[slot] != 0) == filled) {
			++slot;
		}
	};
	skip(true);
	skip(false);
	skip(true);
	skip(false);
	for (; slot < end && tileset.Table[slot] != 0; ++slot) {
		SetType(tileset, tileset.Table[slot], TileTypeUnknown);
	}
}

unsigned char KindOfFlags(unsigned flags)
{
	if (flags & FieldWater) {
		return TileTypeWater;
	}
	if (flags & FieldCoast) {
		return TileTypeCoast;
	}
	if (flags & FieldWall) {
		return (flags & FieldHuman) ? TileTypeHumanWall : TileTypeOrcWall;
	}
	if (flags & FieldRock) {
		return TileTypeRock;
	}
	if (flags & FieldWood) {
		return TileTypeWood;
	}
	return TileTypeUnknown;
}

} // namespace

void CTileset::BuildTables()
{
	// Both tables are indexed by graphic frame, so they are sized by the
	// largest frame in use rather than by the slot count.
	const size_t frames = static_cast<size_t>(LargestFrame()) + 1;
	MixedLookupTable.assign(frames, 0);
	TileTypeTable.assign(frames, TileTypeUnknown);

	for (size_t i = 0; i < Table.size(); ++i) {
		if (Table[i]) {
			TileTypeTable[Table[i]] = KindOfFlags(FlagsTable[i]);
		}
	}
	for (const Material &m : Materials) {
		SetType(*this, this->*m.top, m.type);
		SetType(*this, this->*m.mid, m.type);
		SetType(*this, this->*m.bot, m.type);
	}
	for (const Material &m : Materials) {
		BuildMaterial(*this, m);
	}
	std::copy(std::begin(HumanWalls), std::end(HumanWalls), HumanWallTable);
	std::copy(std::begin(OrcWalls), std::end(OrcWalls), OrcWallTable);
	// Both kinds: a destroyed orc wall counted as a wall would still join
	// the remembered walls around it.
	for (int entry : HumanWallTable) {
		MarkDestroyedWall(*this, entry);
	}
	for (int entry : OrcWallTable) {
		MarkDestroyedWall(*this, entry);
	}
}
