// The tileset.
#pragma once

#include <string>
#include <vector>

// The terrain tiles of a map: per tile number (slot) the graphic frame and
// the field flags it gives a field.
class CTileset
{
public:
	// Empties the tileset: no name, no slots, 16 x 16 pixels a tile.
	void Clear();

	std::string Name;
	std::string ImageFile;
	int NumTiles = 0;   // number of slots
	int TileSizeX = 16; // pixels
	int TileSizeY = 16;
	std::vector<unsigned short> Table;        // slot -> graphic frame (0 = empty slot)
	std::vector<unsigned short> FlagsTable;   // slot -> field flags
	std::vector<unsigned char> TileTypeTable; // graphic frame -> kind; empty until built
};

// Registers the script functions of the tileset.
void RegisterTilesetScript();
