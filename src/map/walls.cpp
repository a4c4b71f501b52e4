// Walls, wood and rock: the tiles that change as they are built, cut,
// broken or seen.
#include "map/map.h"

#include "kestrovan/player.h"
#include "ui/interface.h"
#include "unit/unittype.h"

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

void CMap::SetWall(int x, int y, bool human)
{
	CMapField &mf = *Field(x, y);
	const int slot = human ? Tileset.HumanWallTable[0] : Tileset.OrcWallTable[0];
	if (slot > 0 && slot < int(Tileset.Table.size())) {
		mf.Tile = Tileset.Table[slot];
	}
	mf.Flags |= FieldWall | FieldBlocked | (human ? FieldHuman : 0);
	const CUnitType *type = human ? UnitTypeHumanWall : UnitTypeOrcWall;
	mf.Value = type && !type->Variable.empty() ? (type->Variable[HP_INDEX].Max & 0xFF) : 0;
	FixWallTile(x, y);
	if (ThisPlayer && GetFieldVisibility(*ThisPlayer, x, y) >= 2) {
		MarkSeenTile(x, y);
	}
}

void CMap::ClearWoodOrRock(int material, int x, int y)
{
	CMapField &mf = *Field(x, y);
	const bool wood = material == FieldWood;
	mf.Tile = static_cast<unsigned short>(wood ? Tileset.RemovedTree : Tileset.RemovedRock);
	mf.Flags &= ~((wood ? FieldWood : FieldRock) | FieldBlocked);
	mf.Value = 0;
	if (ThisPlayer && GetFieldVisibility(*ThisPlayer, x, y) >= 2) {
		MarkSeenTile(x, y);
	}
}
