// The editing operations: tile variants, brushes, mirroring and units.
#include "editor/editor_edit.h"

#include <cstdlib>

#include "editor/editor_screen.h"
#include "editor/editor_terrain.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "unit/build_place.h"
#include "unit/build_restriction.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unittype.h"

EditorTools Tools;

namespace {

// The graphic of a slot; 0 (empty) outside the table.
int Picture(int slot)
{
	const CTileset &tileset = Map.Tileset;
	return slot >= 0 && slot < static_cast<int>(tileset.Table.size()) ? tileset.Table[slot] : 0;
}

} // namespace

int TileVariant(int index, bool random, bool filler)
{
	const int base = 16 * (index + 1);
	if (random) {
		int variants[16];
		int count = 0;
		for (int i = 0; i < 16; ++i) {
			if (Picture(base + i)) {
				variants[count++] = base + i;
			} else if (!filler) {
				break;
			}
		}
		return count ? variants[rand() % count] : base + 16;
	}
	if (!filler) {
		return base;
	}
	// The filler pictures follow the group's first empty slot.
	int i = 0;
	while (i < 16 && Picture(base + i)) {
		++i;
	}
	for (; i < 16; ++i) {
		if (Picture(base + i)) {
			return base + i;
		}
	}
	return base;
}

void EditTile(int x, int y, int index)
{
	if (!Map.IsOnMap(x, y)) {
		return;
	}
	EditorSetField(x, y, TileVariant(index, Tools.RandomTiles, Tools.FillerTiles));
	EditorFixNeighbours(TerrainGroups(Map.Tileset), x, y, FixAll);
}

void EditTiles(int x, int y, int index, int size)
{
	for (int dy = 0; dy < size; ++dy) {
		for (int dx = 0; dx < size; ++dx) {
			EditTile(x + dx, y + dy, index);
		}
	}
}

void EditTilesMirrored(int x, int y, int index, int size)
{
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	EditTiles(x, y, index, size);
	if (Tools.MirrorMode >= 1) {
		EditTiles(w - x - size, y, index, size);
	}
	if (Tools.MirrorMode >= 2) {
		EditTiles(x, h - y - size, index, size);
		EditTiles(w - x - size, h - y - size, index, size);
	}
}

void EditorRemoveUnit(CUnit &unit)
{
	// Taking it off the map lets go of UnitUnderCursor as well (RemoveUnit);
	// the dialogs hold a pointer of their own.
	ForgetDialogUnit(unit);
	RemoveUnit(unit, nullptr);
	RemoveUnitFromPlayer(unit);
	UnitClearOrders(unit);
	ReleaseUnit(unit);
}

CUnit *EditorPlaceUnit(int x, int y, CUnitType &type, CPlayer &player)
{
	CUnit *unit = MakeUnitAndPlace(x, y, type, &player);
	if (!unit) {
		return nullptr;
	}
	const CBuildRestrictionOnTop *ontop = OnTopDetails(*unit, nullptr);
	if (ontop && ontop->ReplaceOnBuild && ontop->Parent && Map.IsOnMap(x, y)) {
		const std::vector<CUnit *> &here = Map.Field(x, y)->UnitCache;
		for (size_t i = here.size(); i-- > 0;) {
			CUnit &under = *here[i];
			if (&under != unit && under.Type == ontop->Parent) {
				unit->ResourcesHeld = under.ResourcesHeld;
				EditorRemoveUnit(under);
				break;
			}
		}
	}
	// The default amount, even over what a replaced site held.
	if (type.GivesResource > 0 && type.GivesResource < MaxCosts) {
		unit->ResourcesHeld = DefaultResourceAmounts[type.GivesResource];
	}
	return unit;
}

void EditorPlaceUnitMirrored(int x, int y, CUnitType &type, CPlayer &player)
{
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	EditorPlaceUnit(x, y, type, player);
	// A mirror image of a unit larger than a field starts its width (its
	// height) before the mirrored edge; one that finds no room is left out.
	const int mx = w - x - type.TileWidth, my = h - y - type.TileHeight;
	const struct {
		int X, Y;
		int Mode;
	} mirrors[] = {{mx, y, 1}, {x, my, 2}, {mx, my, 2}};
	for (const auto &m : mirrors) {
		if (Tools.MirrorMode >= m.Mode && CanBuildUnitType(nullptr, type, m.X, m.Y, true)) {
			EditorPlaceUnit(m.X, m.Y, type, player);
		}
	}
}
