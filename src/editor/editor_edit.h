// The editing operations the editor's input calls: tile variants, brushes
// with mirroring, and placing and removing units.
#pragma once

class CPlayer;
class CUnit;
class CUnitType;

// The editor's tool settings. Display-only state of the editor.
struct EditorTools {
	int BrushSize = 1;      // 1-4
	int ChosenTile = 0;     // tile-palette index
	bool RandomTiles = false;
	bool FillerTiles = false;
	int MirrorMode = 0;     // 0 off, 1 two-side, 2 four-side
};
extern EditorTools Tools;

// The slot to paint for palette index i (its group starts at 16(i + 1)):
// the group's first slot; with filler the first picture after the group's
// first empty slot; with random one of the group's pictures, drawn with
// rand() (up to the first empty slot unless filler).
int TileVariant(int index, bool random, bool filler);
// Paints the variant of palette index i at (x, y) and blends its
// neighbours in.
void EditTile(int x, int y, int index);
// The size x size square with its top-left at (x, y), clipped to the map.
void EditTiles(int x, int y, int index, int size);
// The brush at (x, y) and its mirror images as Tools.MirrorMode says.
void EditTilesMirrored(int x, int y, int index, int size);

// Makes and places a unit of type for player at (x, y): one it may stand
// on and replace (its on-top rule) gives up its resources and goes; a
// resource site then holds the resource's default amount. Null when no
// unit could be made.
CUnit *EditorPlaceUnit(int x, int y, CUnitType &type, CPlayer &player);
// The unit at (x, y), which the caller checked, and its mirror images,
// each kept to the map by the type's size and placed only where the type
// may be built.
void EditorPlaceUnitMirrored(int x, int y, CUnitType &type, CPlayer &player);
// Takes the unit off the map and out of its player, and releases it.
void EditorRemoveUnit(CUnit &unit);
