// Where the editor's buttons and palettes lie on the screen: the info
// panel holds the mode buttons, the player buttons and the brush texts,
// the button panel the slider and the two palettes. Every hit test is
// strict on both sides.
#pragma once

#include <vector>

// Button numbers of the editor screen.
enum EditorButtons {
	EditorMenuButton = 0,
	EditorTileButton0 = 100, // + tile-palette index
	EditorSelectButton = 201,
	EditorUnitButton = 202,
	EditorTileButton = 203,
	EditorStartButton = 204,
	EditorBrushButton0 = 300, // 300-303 brush sizes 1-4, 304 random, 305 filler
};

// One rectangle of the layout.
struct EditorRect {
	int X, Y, W, H;
	// Strictly inside on both sides.
	bool Holds(int x, int y) const { return x > X && x < X + W && y > Y && y < Y + H; }
};

// The palette's size, in pixels, inside the button panel.
constexpr int PaletteWidth = 200;
constexpr int PaletteHeight = 144;

// The mode buttons: where each is drawn and its hit area.
EditorRect ModeButtonHit(int button);
int ModeButtonX(int button);
int ModeButtonY(int button);
// The player button i (0-15) and the line under them.
EditorRect PlayerButtonRect(int i);
int PlayerLineY();
// The slider's area.
EditorRect SliderArea();
// The unit palette's cells, in page order.
std::vector<EditorRect> UnitPaletteCells();
// The brush and toggle texts n (0-5): hit areas and centre lines.
EditorRect BrushTextHit(int n);
int BrushTextY(int n);
// The tile palette: per entry its rectangle and palette index (the solid
// group at slot 16(index + 1)), in order.
struct TilePaletteEntry {
	EditorRect Rect;
	int Index;
};
std::vector<TilePaletteEntry> TilePaletteEntries();
