// The random map: terrain patches and gold mines, mirrored into the four
// quarters of the map.
#include <cstdlib>
#include <vector>

#include "editor/editor_edit.h"
#include "editor/editor_terrain.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "unit/build_place.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

// The terrain patches after the water: slot, count, largest size.
const struct {
	int Slot, Count, MaxSize;
} Patches[] = {{48, 10, 16}, {80, 20, 16}, {112, 60, 4}, {128, 30, 2}};

constexpr int Mines = 5;
constexpr int MineResources = 50000;

// A slot the tileset has and that shows a picture.
bool SlotShown(int slot)
{
	const CTileset &tileset = Map.Tileset;
	return slot < tileset.NumTiles && slot < static_cast<int>(tileset.Table.size()) &&
	       tileset.Table[slot] != 0;
}

// The quarters right of, below and diagonal to the top-left one become its
// mirror images, corner for corner: a solid tile is copied, a mixed one
// replaced by the tile of the mirrored corners. The squares of the map
// are mirrored already, but each blends into what is there when it comes,
// in one order, and the quarters would differ where they meet it.
void MirrorQuarters(const TerrainGroups &groups)
{
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	for (int y = 0; y < (h + 1) / 2; ++y) {
		for (int x = 0; x < (w + 1) / 2; ++x) {
			const int frame = Map.Field(x, y)->Tile;
			const int slot = Map.Tileset.SlotOfFrame(frame);
			const Quad q = groups.QuadOfFrame(frame);
			const int tl = QuadCorner(q, 0), tr = QuadCorner(q, 1);
			const int bl = QuadCorner(q, 2), br = QuadCorner(q, 3);
			const bool solid = tl == tr && tl == bl && tl == br;
			const struct {
				int X, Y;
				Quad Mirrored;
			} targets[] = {
				{w - 1 - x, y, MakeQuad(tr, tl, br, bl)},
				{x, h - 1 - y, MakeQuad(bl, br, tl, tr)},
				{w - 1 - x, h - 1 - y, MakeQuad(br, bl, tr, tl)},
			};
			for (const auto &t : targets) {
				// A middle column or row of an odd size is its own image.
				if (t.X < (w + 1) / 2 && t.Y < (h + 1) / 2) {
					continue;
				}
				const int to = solid || !q ? slot : groups.TileForQuad(t.Mirrored, t.Mirrored);
				if (to >= 0) {
					EditorSetField(t.X, t.Y, to);
				}
			}
		}
	}
}

void PlaceMines(const TerrainGroups &groups)
{
	CUnitType *mine = UnitTypeByIdent("unit-gold-mine");
	if (!mine) {
		return;
	}
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	const int tw = std::max(1, mine->TileWidth), th = std::max(1, mine->TileHeight);
	// A quarter narrower than a mine holds none.
	const int rangeX = w / 2 - tw + 1, rangeY = h / 2 - th + 1;
	if (rangeX < 1 || rangeY < 1) {
		return;
	}
	const bool cleared = SlotShown(80);
	for (int i = 0; i < Mines; ++i) {
		const int x = rand() % rangeX;
		const int y = rand() % rangeY;
		if (cleared) {
			EditorFillSquare(x, y, 80, 2 * th);
			EditorFillSquare(w - x - 1, y, 80, 2 * th);
			EditorFillSquare(x, h - y - 1, 80, 2 * th);
			EditorFillSquare(w - x - 1, h - y - 1, 80, 2 * th);
			MirrorQuarters(groups);
		}
		const int spots[4][2] = {{x, y}, {w - x - tw, y}, {x, h - y - th}, {w - x - tw, h - y - th}};
		for (const auto &spot : spots) {
			// Mines of earlier rounds, or the quarters of a small map, may
			// already take the place.
			if (!CanBuildUnitType(nullptr, *mine, spot[0], spot[1], true)) {
				continue;
			}
			if (CUnit *unit = EditorPlaceUnit(spot[0], spot[1], *mine, Players[PlayerNumNeutral])) {
				unit->ResourcesHeld = MineResources;
			}
		}
	}
}

} // namespace

void EditorCreateRandomMap()
{
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	if (!Map.Fields || w < 1 || h < 1) {
		return;
	}
	const MinimapHold hold;
	const TerrainGroups groups(Map.Tileset);
	if (SlotShown(16)) {
		EditorFillSquare(0, 0, 16, 3 * std::max(w, h));
		MirrorQuarters(groups);
	}
	// A unit still referenced stays in the table after its release: the
	// list is taken first.
	const std::vector<CUnit *> units(Units, Units + NumUnits);
	for (CUnit *unit : units) {
		EditorRemoveUnit(*unit);
	}
	for (const auto &patch : Patches) {
		if (SlotShown(patch.Slot)) {
			EditorRandomPatches(patch.Slot, patch.Count, patch.MaxSize);
			MirrorQuarters(groups);
		}
	}
	PlaceMines(groups);
}
