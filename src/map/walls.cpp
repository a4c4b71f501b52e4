// Walls, wood and rock: the tiles that change as they are built, cut,
// broken or seen.
#include "map/map.h"

#include "kestrovan/player.h"
#include "ui/interface.h"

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
	CMapField &f = *Field(x, y);
	if (f.SeenTile != f.Tile) {
		f.SeenTile = f.Tile;
		UI.Minimap.UpdateField(x, y);
	}
}

void CMap::DamageWall(int x, int y, int damage)
{
	CMapField &mf = *Field(x, y);
	if (damage >= mf.Value) {
		RemoveWall(x, y);
	} else {
		mf.Value -= damage;
		FixWallTile(x, y);
	}
}

void CMap::RemoveWall(int x, int y)
{
	CMapField &mf = *Field(x, y);
	mf.Flags &= ~(FieldWall | FieldBlocked | FieldHuman);
	mf.Value = 0;
	FixWallTile(x, y);
	if (ThisPlayer && GetFieldVisibility(*ThisPlayer, x, y) >= 2) {
		MarkSeenTile(x, y);
	}
}
