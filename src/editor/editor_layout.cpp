// The editor screen's layout, from the info panel's and the button
// panel's places, the palette's icon size and the tile size.
#include "editor/editor_layout.h"

#include "editor/editor.h"
#include "editor/editor_screen.h"
#include "map/map.h"
#include "ui/interface.h"

namespace {

// Computes each rectangle afresh from the panel origins and the current icon and tile sizes, and
// stores none, so the layout follows a change of those sizes. The input code tests the cursor
// against these rectangles. The palette functions return their cells in the order that gives each
// its index.
int IX()
{
	return UI.InfoPanel.X;
}
int IY()
{
	return UI.InfoPanel.Y;
}
int BX()
{
	return UI.ButtonPanel.X;
}
int BY()
{
	return UI.ButtonPanel.Y;
}

} // namespace

int ModeButtonX(int button)
{
	const int W = UnitIconWidth;
	switch (button) {
	case EditorSelectButton: return IX() + 4;
	case EditorUnitButton: return IX() + W + 11;
	case EditorTileButton: return IX() + 2 * W + 16;
	default: return IX() + 3 * W + 16;
	}
}

int ModeButtonY(int button)
{
	return button == EditorSelectButton || button == EditorUnitButton ? IY() + 4 : IY() + 6;
}

EditorRect ModeButtonHit(int button)
{
	const int W = UnitIconWidth, H = UnitIconHeight;
	const int TW = TilePixelWidth, TH = TilePixelHeight;
	switch (button) {
	// Holds leaves out the edges, so a width of W + 7 accepts W + 6 pixel columns.
	case EditorSelectButton: return {IX() + 4, IY() + 4, W + 7, H + 7};
	case EditorUnitButton: return {IX() + W + 11, IY() + 4, W + 7, H + 7};
	case EditorTileButton: return {IX() + 2 * W + 20, IY() + 6, TW + 7, TH + 7};
	default: return {IX() + 3 * W + 20, IY() + 6, TW + 7, TH + 7};
	}
}

EditorRect PlayerButtonRect(int i)
{
	// Eight to a row: player 10 is in column 2 of row 1, 48 right of the panel's X.
	return {IX() + 8 + 20 * (i % 8), IY() + UnitIconHeight + 14 + 20 * (i / 8), 20, 20};
}

int PlayerLineY()
{
	return IY() + UnitIconHeight + 14 + 20 + 22;
}

EditorRect SliderArea()
{
	return {BX() + 4, BY() + 4, 168, 20};
}

std::vector<EditorRect> UnitPaletteCells()
{
	std::vector<EditorRect> cells;
	const int W = UnitIconWidth, H = UnitIconHeight;
	// With 46 x 38 icons, columns start at 10, 64 and 118 and rows at 24, 64 and 104: nine cells.
	// Icons too large for the palette give none.
	for (int y = BY() + 24; y < BY() + PaletteHeight - H; y += H + 2) {
		for (int x = BX() + 10; x < BX() + PaletteWidth - W; x += W + 8) {
			cells.push_back({x, y, W, H});
		}
	}
	return cells;
}

int UnitPaletteIconsPerPage()
{
	return static_cast<int>(UnitPaletteCells().size());
}

EditorRect BrushTextHit(int n)
{
	return {IX() + 4, IY() + UnitIconHeight + 14 + 20 * n, 100, 18};
}

int BrushTextY(int n)
{
	return IY() + UnitIconHeight + 15 + 20 * n;
}

std::vector<TilePaletteEntry> TilePaletteEntries()
{
	std::vector<TilePaletteEntry> entries;
	const CTileset &tileset = Map.Tileset;
	const int TW = TilePixelWidth, TH = TilePixelHeight;
	const int slots = std::min<int>(tileset.NumTiles, tileset.Tiles.size());
	int x = BX() + 4, y = BY() + 4;
	for (int i = 0;; ++i) {
		const int slot = 16 * (i + 1);
		if (slot >= slots || tileset.Tiles[slot].BaseTerrain == 0) {
			break;
		}
		// i counts the skipped rows too, so it still leads to the slot: after a mixed group at 32
		// to 287, the solid group at 288 has index 17.
		if (tileset.Tiles[slot].MixTerrain != 0) {
			continue; // a mixed group's rows are not offered
		}
		// With 32-pixel tiles, rows start at 4, 38 and 72 and hold five tiles, so at most 15 are
		// offered.
		if (y >= BY() + 100) {
			break;
		}
		entries.push_back({{x, y, TW, TH}, i});
		x += TW + 2;
		if (x >= BX() + 144) {
			x = BX() + 4;
			y += TH + 2;
		}
	}
	return entries;
}
