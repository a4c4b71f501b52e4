// Walls: the tiles that change as they are built, broken or seen, and the
// remembered tile of the local player.
#include <algorithm>
#include <cstdio>

#include "kestrovan/player.h"
#include "map/map.h"
#include "ui/interface.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"

namespace {

// Flags that tell a wall field's kind: the wall bit, and the human bit of
// a human wall.
constexpr unsigned short WallKindMask = FieldWall | FieldHuman;
constexpr unsigned short WallFlags = FieldWall | FieldBlocked | FieldHuman;

// The neighbours a wall joins, by mask bit: north 1, east 2, south 4, west 8.
constexpr int JoinDX[4] = {0, 1, 0, -1};
constexpr int JoinDY[4] = {-1, 0, 1, 0};
// The order the neighbours are fixed in: east, west, south, north.
constexpr int FixDX[4] = {1, -1, 0, 0};
constexpr int FixDY[4] = {0, 0, 1, -1};

const CUnitType *WallType(bool human)
{
	return human ? UnitTypeHumanWall : UnitTypeOrcWall;
}

// The hit points of a wall type, as a field can hold them: at most 255.
int WallHitPoints(const CUnitType &type)
{
	const int max = type.Variable.size() > HP_INDEX ? type.Variable[HP_INDEX].Max : 0;
	return std::clamp(max, 0, 255);
}

// The first slot of the next run of wall frames after the run at slot:
// the damaged look after the intact one, the destroyed after the damaged.
// The looks of one wall lie within its 16 slots; past them, or past the
// table, the slot stays.
int NextVariant(const CTileset &tileset, int first, int slot)
{
	const int end = std::min<int>(first + 16, int(tileset.Table.size()));
	int s = slot;
	while (s < end && tileset.Table[s] != 0) {
		++s;
	}
	while (s < end && tileset.Table[s] == 0) {
		++s;
	}
	return s < end ? s : slot;
}

bool SeenByThisPlayer(const CMap &map, int x, int y)
{
	return ThisPlayer && map.GetFieldVisibility(*ThisPlayer, x, y) >= 2;
}

} // namespace

// The wall frame of field (x, y) from the neighbours of its kind: real
// (seen 0) from the flags, remembered (seen 1) from the seen tiles' kinds.
void CMap::SetWallTile(int x, int y, int seen)
{
	if (!IsOnMap(x, y)) {
		return;
	}
	CMapField &mf = *Field(x, y);
	int kind;
	if (seen) {
		kind = Tileset.TileTypeOf(mf.SeenTile);
		if (kind != TileTypeHumanWall && kind != TileTypeOrcWall) {
			return;
		}
	} else {
		if (!(mf.Flags & FieldWall)) {
			return;
		}
		kind = mf.Flags & WallKindMask;
	}
	const bool human = seen ? kind == TileTypeHumanWall : (kind & FieldHuman) != 0;
	int mask = 0;
	for (int i = 0; i < 4; ++i) {
		const int nx = x + JoinDX[i], ny = y + JoinDY[i];
		if (!IsOnMap(nx, ny)) {
			mask |= 1 << i;
			continue;
		}
		const CMapField &n = *Field(nx, ny);
		const int other = seen ? Tileset.TileTypeOf(n.SeenTile) : (n.Flags & WallKindMask);
		if (other == kind) {
			mask |= 1 << i;
		}
	}
	const int first = human ? Tileset.HumanWallTable[mask] : Tileset.OrcWallTable[mask];
	if (first < 0 || first >= int(Tileset.Table.size())) {
		return;
	}
	int slot = first;
	if (const CUnitType *type = WallType(human)) {
		if (mf.Value <= WallHitPoints(*type) / 2) {
			slot = NextVariant(Tileset, first, slot);
			if (mf.Value == 0) {
				slot = NextVariant(Tileset, first, slot);
			}
		}
	}
	const unsigned short g = Tileset.Table[slot];
	unsigned short &tile = seen ? mf.SeenTile : mf.Tile;
	if (g == tile) {
		return;
	}
	tile = g;
	if (!seen) {
		UI.Minimap.UpdateField(x, y);
		if (SeenByThisPlayer(*this, x, y)) {
			MarkSeenTile(x, y);
		}
	}
}

void CMap::FixWallTile(int x, int y)
{
	SetWallTile(x, y, 0);
}

void CMap::FixSeenWallTile(int x, int y)
{
	SetWallTile(x, y, 1);
}

void CMap::FixWallNeighbors(int x, int y)
{
	for (int i = 0; i < 4; ++i) {
		FixWallTile(x + FixDX[i], y + FixDY[i]);
	}
}

void CMap::FixSeenWallNeighbors(int x, int y)
{
	for (int i = 0; i < 4; ++i) {
		FixSeenWallTile(x + FixDX[i], y + FixDY[i]);
	}
}

void CMap::MarkSeenTile(int x, int y)
{
	if (!IsOnMap(x, y)) {
		return;
	}
	CMapField &mf = *Field(x, y);
	const int t = mf.Tile, s = mf.SeenTile;
	if (t == s) {
		return;
	}
	mf.SeenTile = mf.Tile;
	if (!Tileset.TileTypeTable.empty()) {
		// Wood first, then rock: a field that was, is or becomes one of them
		// re-tiles its remembered neighbours; else a wall joins them.
		const struct
		{
			int material, removed;
			bool here;
		} materials[] = {{FieldWood, Tileset.RemovedTree, IsWoodField(x, y)},
		                 {FieldRock, Tileset.RemovedRock, IsRockField(x, y)}};
		bool done = false;
		for (const auto &m : materials) {
			if (s == m.removed) {
				FixTile(m.material, 1, x, y);
			} else if (t == m.removed) {
				FixNeighbors(m.material, 1, x, y);
			} else if (m.here) {
				FixTile(m.material, 1, x, y);
				FixNeighbors(m.material, 1, x, y);
			} else {
				continue;
			}
			done = true;
			break;
		}
		const auto isWall = [this](int frame) {
			const int kind = Tileset.TileTypeOf(frame);
			return kind == TileTypeHumanWall || kind == TileTypeOrcWall;
		};
		if (!done && (isWall(t) || isWall(s))) {
			FixSeenWallTile(x, y);
			FixSeenWallNeighbors(x, y);
		}
	}
	UI.Minimap.UpdateField(x, y);
}

void CMap::DamageWall(int x, int y, int damage)
{
	if (!IsOnMap(x, y)) {
		return;
	}
	CMapField &mf = *Field(x, y);
	if (damage >= mf.Value) {
		RemoveWall(x, y);
	} else {
		mf.Value = static_cast<unsigned char>(mf.Value - std::max(damage, 0));
		FixWallTile(x, y);
	}
}

void CMap::RemoveWall(int x, int y)
{
	if (!IsOnMap(x, y)) {
		return;
	}
	CMapField &mf = *Field(x, y);
	mf.Flags &= ~WallFlags;
	mf.Value = 0;
	UI.Minimap.UpdateField(x, y);
	FixWallTile(x, y); // no wall flag left: the tile keeps its last frame
	FixWallNeighbors(x, y);
	if (SeenByThisPlayer(*this, x, y)) {
		MarkSeenTile(x, y);
		// The real tile did not change, so seeing it changed nothing: the
		// player sees the wall go, as it would see it from afar.
		FixSeenWallTile(x, y);
	}
}

void CMap::SetWall(int x, int y, bool human)
{
	const CUnitType *type = WallType(human);
	if (!type) {
		fprintf(stderr, "SetWall: the game has no %s wall type\n", human ? "human" : "orc");
		return;
	}
	if (!IsOnMap(x, y)) {
		return;
	}
	CMapField &mf = *Field(x, y);
	const int slot = human ? Tileset.HumanWallTable[0] : Tileset.OrcWallTable[0];
	if (slot >= 0 && slot < int(Tileset.Table.size())) {
		mf.Tile = Tileset.Table[slot];
	}
	mf.Flags |= FieldWall | FieldBlocked | (human ? FieldHuman : 0);
	mf.Value = static_cast<unsigned char>(WallHitPoints(*type));
	UI.Minimap.UpdateField(x, y);
	FixWallTile(x, y);
	FixWallNeighbors(x, y);
	if (SeenByThisPlayer(*this, x, y)) {
		MarkSeenTile(x, y);
	}
}
