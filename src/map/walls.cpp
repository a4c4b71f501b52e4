// Walls, wood and rock: the tiles that change as they are built, cut,
// broken or seen.
#include "map/map.h"

// For now a wall keeps the frame its tile gave it.
void CMap::FixWallTile(int, int)
{
}

// For now a remembered wall keeps the frame it was seen with.
void CMap::FixSeenWallTile(int, int)
{
}

// For now the remembered tile is simply the tile.
void CMap::MarkSeenTile(int x, int y)
{
	Field(x, y)->SeenTile = Field(x, y)->Tile;
}
