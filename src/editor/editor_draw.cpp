// The editor screen, drawn once a frame: the map with start locations and
// the brush or the tile under the cursor, the panels, the mode buttons and
// the palettes of the current mode.
#include <cstdio>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "editor/editor_layout.h"
#include "editor/editor_screen.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "ui/button_style.h"
#include "ui/game_screen.h"
#include "ui/guichan.h"
#include "ui/icons.h"
#include "ui/interface.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

// Paints the whole editor screen from back to front, once for each call of EditorUpdateDisplay.
// The helpers read the shared state, chiefly Editor.Mode, Editor.ChosenPlayer, Tools and the
// indexes of what lies under the cursor, and turn it into tiles, icons and coloured frames. The
// icon size defined here is filled in when the palette types are resolved, and the two widget
// pointers are borrowed from EditorMainLoop, null outside it.
int UnitIconWidth = 0;
int UnitIconHeight = 0;
gcn::Container *EditorContainer = nullptr;
gcn::Slider *EditorSlider = nullptr;

namespace {

// The named gray of the editor's frames.
Uint32 Gray()
{
	return ColorGray;
}

// The slot indexes the tileset's table, whose entry is the frame to draw. A slot out of range, or
// a missing tile graphic, draws nothing.
void DrawTile(int slot, int x, int y)
{
	const CTileset &tileset = Map.Tileset;
	if (Map.TileGraphic && slot >= 0 && slot < static_cast<int>(tileset.Table.size())) {
		Map.TileGraphic->DrawFrameClip(tileset.Table[slot], x, y);
	}
}

void DrawImage(const CGraphic *g, int x, int y)
{
	// The order matters: IsLive is asked about the pointer before any member is reached through
	// it.
	if (g && CGraphic::IsLive(g) && g->IsLoaded()) {
		g->DrawSubClip(0, 0, g->ImageWidth, g->ImageHeight, x, y);
	}
}

// In flags, 1 means under the cursor and 2 means chosen. Without an "icon" style the frame is
// drawn by hand, and chosen (green) wins over hovered (white).
void DrawIconButton(const CIcon *icon, unsigned flags, int x, int y)
{
	if (!icon) {
		return;
	}
	if (const ButtonStyle *style = FindButtonStyle("icon")) {
		DrawUIButton(icon, Editor.ChosenPlayer, style, flags, x, y, "");
	} else {
		icon->DrawIcon(Editor.ChosenPlayer, x, y);
		// Sized by the largest palette icon, not by this one, and one pixel outside it: a width of
		// 46 gives a frame 48 wide starting at x - 1.
		DrawRectangleClip((flags & 2) ? ColorGreen : (flags & 1) ? ColorWhite : Gray(), x - 1,
		                  y - 1, UnitIconWidth + 2, UnitIconHeight + 2);
	}
}

// A cross of two lines over one tile in the player's colour.
void DrawCross(Uint32 color, int x, int y)
{
	// The -1 keeps the ends on the tile's last pixel: 32 pixels from x = 100 end at 131.
	DrawLineClip(color, x, y, x + TilePixelWidth - 1, y + TilePixelHeight - 1);
	DrawLineClip(color, x, y + TilePixelHeight - 1, x + TilePixelWidth - 1, y);
}

void DrawStartLocations()
{
	for (int v = 0; v < UI.NumViewports; ++v) {
		const CViewport &vp = UI.Viewports[v];
		PushClipping();
		// Clips to each viewport in turn, so a mark near the edge does not spill into a
		// neighbouring view or a panel. Each push needs its pop before the next round.
		SetClipping(vp.X, vp.Y, vp.EndX, vp.EndY);
		for (int i = 0; i < PlayerMax; ++i) {
			const int type = Map.Info.PlayerType[i];
			if (type == PlayerNeutral || type == PlayerNobody) {
				continue;
			}
			const int x = vp.MapToScreenX(Players[i].StartX);
			const int y = vp.MapToScreenY(Players[i].StartY);
			const CUnitType *start = Editor.StartUnit;
			if (start && start->Sprite) {
				DrawUnitType(*start, start->Sprite, i, start->StillFrame, x, y);
			} else {
				DrawCross(Players[i].Color, x, y);
			}
		}
		PopClipping();
	}
}

// The brush in tile mode, or the frame of the tile under the cursor.
void DrawCursorTile()
{
	int tx, ty;
	const CViewport *vp = UI.MouseViewport;
	// tx and ty have no value until EditorTileUnderCursor succeeds, so they may be used only past
	// this test. Both early returns come before PushClipping, which keeps push and pop paired.
	if (CursorOn != CursorOnMap || !vp || !EditorTileUnderCursor(&tx, &ty)) {
		return;
	}
	if (EditorAttachType()) {
		return;
	}
	const int x = vp->MapToScreenX(tx), y = vp->MapToScreenY(ty);
	PushClipping();
	SetClipping(vp->X, vp->Y, vp->EndX, vp->EndY);
	if (Editor.Mode == EditorEditTile) {
		const int size = Tools.BrushSize;
		for (int j = 0; j < size; ++j) {
			for (int i = 0; i < size; ++i) {
				// Palette index n stands for table slot 16 * (n + 1): index 0 is slot 16, index 4
				// is slot 80. The tile under the cursor is the brush's top left corner, so size 3
				// with 32-pixel tiles covers 96 x 96 pixels to the right and down.
				DrawTile(16 * (Tools.ChosenTile + 1), x + i * TilePixelWidth, y + j * TilePixelHeight);
			}
		}
		DrawRectangleClip(ColorWhite, x, y, size * TilePixelWidth, size * TilePixelHeight);
	} else if (!UnitUnderCursor) {
		DrawRectangleClip(ColorWhite, x, y, TilePixelWidth, TilePixelHeight);
	}
	PopClipping();
}

void DrawModeButtons()
{
	// Builds the bits DrawIconButton expects; a button both chosen and hovered gives 3.
	const auto flags = [](int button, int mode) {
		return (Editor.Mode == mode ? 2u : 0u) | (ButtonUnderCursor == button ? 1u : 0u);
	};
	DrawIconButton(Editor.SelectIcon.Icon, flags(EditorSelectButton, EditorSelecting),
	               ModeButtonX(EditorSelectButton), ModeButtonY(EditorSelectButton));
	DrawIconButton(Editor.UnitsIcon.Icon, flags(EditorUnitButton, EditorEditUnit),
	               ModeButtonX(EditorUnitButton), ModeButtonY(EditorUnitButton));
	const int TW = TilePixelWidth, TH = TilePixelHeight;
	if (Editor.TerrainEditable) {
		const int x = ModeButtonX(EditorTileButton), y = ModeButtonY(EditorTileButton);
		DrawTile(80, x + 4, y + 4);
		// With 32-pixel tiles the frame is 39 wide and the tile sits 4 pixels in; the green frame
		// of the active mode lies one pixel inside and is 37 wide.
		DrawRectangleClip(ButtonUnderCursor == EditorTileButton ? Gray() : ColorBlack, x, y, TW + 7,
		                  TH + 7);
		if (Editor.Mode == EditorEditTile) {
			DrawRectangleClip(ColorGreen, x + 1, y + 1, TW + 5, TH + 5);
		}
	}
	// Here x and y already include the inset of 4, so the frame below subtracts it again.
	const int x = ModeButtonX(EditorStartButton) + 4, y = ModeButtonY(EditorStartButton) + 4;
	const CUnitType *start = Editor.StartUnit;
	if (start && start->Icon.Icon) {
		start->Icon.Icon->DrawIcon(Editor.ChosenPlayer, x, y);
	} else {
		FillRectangleClip(ColorBlack, x, y, TW, TH);
		DrawCross(Players[Editor.ChosenPlayer].Color, x, y);
	}
	DrawRectangleClip(ButtonUnderCursor == EditorStartButton ? Gray() : ColorBlack, x - 4, y - 4,
	                  TW + 7, TH + 7);
}

const char *MapTypeName(int type)
{
	switch (type) {
	case PlayerNeutral: return "Neutral";
	case PlayerNobody: return "Nobody";
	case PlayerPerson: return "Person";
	// Reached only by types not named above: the remaining numbers from 4 to 7 read as computer
	// players, the rest as nobody.
	default: return type >= 4 && type <= 7 ? "Computer" : "Nobody";
	}
}

void DrawPlayerButtons()
{
	for (int i = 0; i < PlayerMax; ++i) {
		const EditorRect r = PlayerButtonRect(i);
		const bool nobody = Map.Info.PlayerType[i] == PlayerNobody;
		const bool hovered = Editor.PlayerUnderCursor == i;
		// Together with the 19-pixel frame below, from the same corner, this makes the right and
		// bottom edges two pixels thick for a hovered player in use.
		if (hovered && !nobody) {
			DrawRectangleClip(ColorWhite, r.X, r.Y, 20, 20);
		}
		DrawRectangleClip(hovered ? ColorWhite : Gray(), r.X, r.Y, 19, 19);
		if (!nobody) {
			FillRectangleClip(Players[i].Color, r.X + 1, r.Y + 1, 17, 17);
		}
		if (i == Editor.ChosenPlayer) {
			DrawRectangleClip(ColorGreen, r.X + 1, r.Y + 1, 17, 17);
		}
		if (SmallFont) {
			DrawTextCentered(r.X + 10, r.Y + 7, SmallFont, std::to_string(i));
		}
	}
	const int p = Editor.ChosenPlayer;
	char line[128];
	snprintf(line, sizeof(line), "Plyr %d %s %s", p,
	         PlayerRaceName(Map.Info.PlayerSide[p]).c_str(), MapTypeName(Map.Info.PlayerType[p]));
	if (GameFont) {
		DrawText(UI.InfoPanel.X + 4, PlayerLineY(), GameFont, line);
	}
}

void DrawUnitPalette()
{
	const std::vector<EditorRect> cells = UnitPaletteCells();
	const int n = static_cast<int>(Editor.ShownTypes.size());
	for (size_t j = 0; j < cells.size(); ++j) {
		// Cells show consecutive types from FirstShownIcon on. With 25 types and a start of 20,
		// cells 0 to 4 are filled and the loop stops at the sixth.
		const int index = Editor.FirstShownIcon + static_cast<int>(j);
		if (index >= n) {
			break;
		}
		const EditorRect &r = cells[j];
		if (const CIcon *icon = Editor.ShownTypes[index]->Icon.Icon) {
			icon->DrawIcon(Editor.ChosenPlayer, r.X, r.Y);
		}
		DrawRectangleClip(Gray(), r.X, r.Y, r.W, r.H);
		// The chosen frame lies inside the cell and the hover frame outside it, so both can be
		// seen on one icon.
		if (index == Editor.ChosenIcon) {
			DrawRectangleClip(ColorGreen, r.X + 1, r.Y + 1, r.W - 2, r.H - 2);
		}
		if (index == Editor.IconUnderCursor) {
			DrawRectangleClip(ColorWhite, r.X - 1, r.Y - 1, r.W + 2, r.H + 2);
		}
	}
}

void DrawTileTools()
{
	// The position in this list is also the offset from EditorBrushButton0 and the row given to
	// BrushTextY, so the order must match the button numbers.
	static const char *const texts[] = {"1x1", "2x2", "3x3", "4x4", "Random", "Filler"};
	for (int n = 0; n < 6; ++n) {
		if (GameFont) {
			DrawTextCentered(UI.InfoPanel.X + 46, BrushTextY(n), GameFont, texts[n]);
		}
		if (ButtonUnderCursor == EditorBrushButton0 + n) {
			DrawRectangleClip(Gray(), UI.InfoPanel.X + 4, BrushTextHit(n).Y, 100, 20);
		}
	}
	for (const TilePaletteEntry &entry : TilePaletteEntries()) {
		const EditorRect &r = entry.Rect;
		DrawTile(16 * (entry.Index + 1), r.X, r.Y);
		DrawRectangleClip(Gray(), r.X, r.Y, r.W, r.H);
		if (entry.Index == Tools.ChosenTile) {
			DrawRectangleClip(ColorGreen, r.X + 1, r.Y + 1, r.W - 2, r.H - 2);
		}
		if (ButtonUnderCursor == EditorTileButton0 + entry.Index) {
			DrawRectangleClip(ColorWhite, r.X - 1, r.Y - 1, r.W + 2, r.H + 2);
		}
	}
}

} // namespace

// The order of calls is the stacking order: map marks come before the panels, which cover what
// reaches under them, then the palettes, widgets and finally the cursor. Select mode adds no
// palette. The screen is invalidated and flushed last, once the frame is complete.
void EditorUpdateDisplay()
{
	DrawMapViewports();
	DrawStartLocations();
	DrawFillers();
	DrawCursorTile();
	DrawMenuButtonArea();
	DrawMinimapEvents();
	DrawMinimapViewportArea();
	DrawImage(UI.InfoPanel.G, UI.InfoPanel.X, UI.InfoPanel.Y);
	DrawImage(UI.ButtonPanel.G, UI.ButtonPanel.X, UI.ButtonPanel.Y);
	DrawModeButtons();
	switch (Editor.Mode) {
	case EditorEditUnit:
		DrawPlayerButtons();
		DrawUnitPalette();
		break;
	case EditorSetStartLocation: DrawPlayerButtons(); break;
	case EditorEditTile: DrawTileTools(); break;
	default: break;
	}
	DrawStatusLine();
	DrawGuichanWidgets();
	DrawCursor();
	InvalidateScreen();
	FlushScreen();
}
