// Field queries: movement masks, footprints, and setting a field's tile.
#include <algorithm>
#include <cstdio>

#include "map/map.h"
#include "unit/unit.h"
#include "unit/unittype.h"

bool CanMoveToMask(int x, int y, int mask)
{
	if (!Map.IsOnMap(x, y)) {
		return false;
	}
	return (Map.Field(x, y)->Flags & mask) == 0;
}

bool UnitTypeFitsAt(const CUnitType &type, int x, int y)
{
	// Column by column, stopping at the first field that fails.
	for (int dx = 0; dx < type.TileWidth; ++dx) {
		for (int dy = 0; dy < type.TileHeight; ++dy) {
			if (!CanMoveToMask(x + dx, y + dy, type.MovementMask)) {
				return false;
			}
		}
	}
	return true;
}

bool UnitFitsAt(const CUnit &unit, int x, int y)
{
	return UnitTypeFitsAt(*unit.Type, x, y);
}

void SetTile(int tile, int x, int y, int value)
{
	if (x < 0 || x >= Map.Info.MapWidth) {
		fprintf(stderr, "Invalid map width: %d\n", x);
		return;
	}
	if (y < 0 || y >= Map.Info.MapHeight) {
		fprintf(stderr, "Invalid map height: %d\n", y);
		return;
	}
	const CTileset &tileset = Map.Tileset;
	const int slots = std::min<int>(tileset.NumTiles,
		std::min(tileset.Table.size(), tileset.FlagsTable.size()));
	if (tile < 0 || tile >= slots || value < 0 || value > 255) {
		fprintf(stderr, "Invalid tile number: %d\n", tile);
		return;
	}
	if (!Map.Fields) {
		return;
	}
	CMapField &field = *Map.Field(x, y);
	field.Tile = tileset.Table[tile];
	field.Flags = tileset.FlagsTable[tile];
	field.Cost = 1 << (field.Flags & FieldSpeedMask);
	field.Value = value;
	// SeenTile stays: the map set-up resets it with ResetSeenTiles.
}
