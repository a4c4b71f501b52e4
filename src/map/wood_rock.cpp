// Wood and rock: the tiles of forest and rock edges, chosen again from the
// neighbours when a field is cut or mined away, on the map and in what the
// local player remembers.
#include <vector>

#include "kestrovan/player.h"
#include "map/map.h"
#include "ui/interface.h"

namespace {

// The neighbours re-tiled after a change, in this order: east, west, south,
// north, north-east, north-west, south-west, south-east.
constexpr int NeighborDX[8] = {1, -1, 0, 0, 1, -1, -1, 1};
constexpr int NeighborDY[8] = {0, 0, 1, -1, -1, -1, 1, 1};

// The lookup tables of one material.
struct MaterialTiles
{
	const int *Table; // frame by neighbour code; -1 none
	int Removed;      // the ground left behind
	unsigned short Clear; // flags the field loses with it
	int Kind;         // TileTypeTable's kind of its frames
};

MaterialTiles TilesOf(const CTileset &tileset, int material)
{
	if (material == FieldWood) {
		return {tileset.WoodTable, tileset.RemovedTree, FieldWood | FieldBlocked, TileTypeWood};
	}
	return {tileset.RockTable, tileset.RemovedRock, FieldRock | FieldBlocked, TileTypeRock};
}

// The neighbour code of field (x, y)'s real or remembered tile; 15 (all
// covered) off the map.
int CodeAt(const CMap &map, int seen, int x, int y)
{
	if (!map.IsOnMap(x, y)) {
		return 15;
	}
	const CMapField &mf = *map.Field(x, y);
	return map.Tileset.MixedLookupOf(seen ? mf.SeenTile : mf.Tile);
}

// The index into the material's table from the codes of the neighbours
// north (u), east (e), south (s) and west (w); -1 when the table has no
// piece for it.
int PieceFor(const MaterialTiles &m, int u, int e, int s, int w)
{
	int i = 0;
	if ((u & 1) && (w & 4)) {
		i |= 8;
	}
	if ((u & 2) && (e & 8)) {
		i |= 4;
	}
	if ((e & 1) && (s & 4)) {
		i |= 2;
	}
	if ((w & 2) && (s & 8)) {
		i |= 1;
	}
	if (s & 16) {
		i |= ((w & (4 | 2)) ? 1 : 0) | ((e & (1 | 8)) ? 2 : 0);
	}
	if (u & 32) {
		i |= ((w & (4 | 2)) ? 8 : 0) | ((e & (1 | 8)) ? 4 : 0);
	}
	if (m.Table[i] != -1) {
		return m.Table[i];
	}
	// The one-field-wide pieces: bottom, top or middle.
	i = 16 + ((u & (1 | 2)) ? 1 : 0) + ((s & (4 | 8)) ? 2 : 0);
	return m.Table[i];
}

bool SeenByThisPlayer(const CMap &map, int x, int y)
{
	return ThisPlayer && map.GetFieldVisibility(*ThisPlayer, x, y) >= 2;
}

} // namespace

// One field's tile; true when a remembered field lost its material, so
// that its neighbours must be re-tiled too.
bool CMap::FixOneTile(int material, int seen, int x, int y)
{
	if (!IsOnMap(x, y) || (material != FieldWood && material != FieldRock)) {
		return false;
	}
	CMapField &mf = *Field(x, y);
	const MaterialTiles m = TilesOf(Tileset, material);
	if (seen ? Tileset.TileTypeOf(mf.SeenTile) != m.Kind : !(mf.Flags & material)) {
		return false;
	}
	const int t = PieceFor(m, CodeAt(*this, seen, x, y - 1), CodeAt(*this, seen, x + 1, y),
	                       CodeAt(*this, seen, x, y + 1), CodeAt(*this, seen, x - 1, y));
	if (seen) {
		if (t == -1) {
			const bool changed = mf.SeenTile != m.Removed;
			mf.SeenTile = static_cast<unsigned short>(m.Removed);
			return changed;
		}
		if (Tileset.MixedLookupOf(mf.SeenTile) != Tileset.MixedLookupOf(t)) {
			mf.SeenTile = static_cast<unsigned short>(t);
		}
		return false;
	}
	if (t == -1) {
		mf.Tile = static_cast<unsigned short>(m.Removed);
		mf.Flags &= ~m.Clear;
		mf.Value = 0;
		UI.Minimap.UpdateField(x, y);
	} else {
		mf.Tile = static_cast<unsigned short>(t);
	}
	if (SeenByThisPlayer(*this, x, y)) {
		MarkSeenTile(x, y);
	}
	return false;
}

// The remembered tiles around (x, y), and around every field among them
// that loses its material, depth first as a recursion would go. The work
// list lives on the heap, and a field that lost its material once is not
// followed again, so a tileset whose removed tile still counts as the
// material cannot loop.
void CMap::FixSeenNeighbors(int material, int x, int y)
{
	struct Frame
	{
		int X, Y, Next;
	};
	std::vector<Frame> work{{x, y, 0}};
	std::vector<bool> followed(size_t(Info.MapWidth) * Info.MapHeight, false);
	while (!work.empty()) {
		Frame &f = work.back();
		if (f.Next == 8) {
			work.pop_back();
			continue;
		}
		const int nx = f.X + NeighborDX[f.Next], ny = f.Y + NeighborDY[f.Next];
		++f.Next;
		if (FixOneTile(material, 1, nx, ny)) {
			const size_t index = size_t(nx) + size_t(ny) * Info.MapWidth;
			if (!followed[index]) {
				followed[index] = true;
				work.push_back({nx, ny, 0}); // f is not used after this
			}
		}
	}
}

void CMap::FixTile(int material, int seen, int x, int y)
{
	if (FixOneTile(material, seen, x, y)) {
		FixSeenNeighbors(material, x, y);
	}
}

void CMap::FixNeighbors(int material, int seen, int x, int y)
{
	if (seen) {
		FixSeenNeighbors(material, x, y);
		return;
	}
	for (int i = 0; i < 8; ++i) {
		FixOneTile(material, 0, x + NeighborDX[i], y + NeighborDY[i]);
	}
}

void CMap::ClearWoodOrRock(int material, int x, int y)
{
	if (!IsOnMap(x, y) || (material != FieldWood && material != FieldRock)) {
		return;
	}
	const MaterialTiles m = TilesOf(Tileset, material);
	CMapField &mf = *Field(x, y);
	mf.Tile = static_cast<unsigned short>(m.Removed);
	mf.Flags &= ~m.Clear;
	mf.Value = 0;
	UI.Minimap.UpdateField(x, y);
	FixNeighbors(material, 0, x, y);
	if (SeenByThisPlayer(*this, x, y)) {
		MarkSeenTile(x, y);
	}
}
