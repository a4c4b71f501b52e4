// Script functions of the tileset.
#include "map/tileset.h"

#include "kestrovan/script.h"

void CTileset::Clear()
{
	Name.clear();
	ImageFile.clear();
	NumTiles = 0;
	TileSizeX = 16;
	TileSizeY = 16;
	Table.clear();
	FlagsTable.clear();
	TileTypeTable.clear();
}

void RegisterTilesetScript()
{
}
