// The engine's own pointer: the cursor table, the animation step and the
// drawing of the selection rectangle and the cursor.
#include "video/cursor.h"

#include <algorithm>
#include <cstdlib>

#include "kestrovan/kestrovan.h"
#include "map/map.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "video/graphic.h"
#include "video/video.h"

std::vector<CCursor *> AllCursors;

int CursorState = CursorStatePoint;
CCursor *GameCursor = nullptr;
const CUnitType *CursorBuilding = nullptr;
int CursorStartX = 0;
int CursorStartY = 0;
int CursorStartScrMapX = 0;
int CursorStartScrMapY = 0;
unsigned long LastCursorTicks = 0;

void InitCursors()
{
}

void LoadCursors(const std::string &race)
{
	for (CCursor *cursor : AllCursors) {
		// Three cases are passed over: a record without an image, an image already loaded, and one
		// tied to another race. Repeated calls therefore load only what is still needed.
		if (!cursor->G || cursor->G->IsLoaded() || (!cursor->Race.empty() && cursor->Race != race)) {
			continue;
		}
		ShowLoadingText("Cursor %s", cursor->G->File.c_str());
		cursor->G->Load();
	}
}

CCursor *CursorByIdent(const std::string &ident)
{
	for (CCursor *cursor : AllCursors) {
		if (cursor->Ident == ident &&
		    (cursor->Race.empty() || (cursor->G && cursor->G->IsLoaded()))) {
			return cursor;
		}
	}
	return nullptr;
}

CCursor *DefineCursorRecord(const std::string &ident, const std::string &race)
{
	for (CCursor *cursor : AllCursors) {
		if (cursor->Ident == ident && cursor->Race == race) {
			return cursor;
		}
	}
	// The new record has no image until its G is set; until then LoadCursors passes over it and
	// DrawCursor draws nothing for it.
	CCursor *cursor = new CCursor;
	cursor->Ident = ident;
	cursor->Race = race;
	AllCursors.push_back(cursor);
	return cursor;
}

void CleanCursors()
{
	for (CCursor *cursor : AllCursors) {
		CGraphic::Free(cursor->G);
		delete cursor;
	}
	AllCursors.clear();
	// GameCursor may point at a record just deleted, so it must not outlive the table.
	GameCursor = nullptr;
	CursorBuilding = nullptr;
	UnitUnderCursor = nullptr;
}

void CursorAnimate(unsigned long ticks)
{
	if (!GameCursor || GameCursor->FrameRate <= 0 || !GameCursor->G) {
		return;
	}
	// The comparison is strict: with a rate of 100 and the last step at 1000, the next comes at
	// 1101 or later.
	if (ticks <= LastCursorTicks + static_cast<unsigned long>(GameCursor->FrameRate)) {
		return;
	}
	// Taking the present time, not the due time, makes a late frame advance one step without
	// catching up.
	LastCursorTicks = ticks;
	++GameCursor->SpriteFrame;
	if ((GameCursor->SpriteFrame & 127) >= GameCursor->G->NumFrames) {
		GameCursor->SpriteFrame = 0;
	}
}

// The rectangle the user drags to select, from where it started to the
// cursor kept inside the selected viewport.
static void DrawSelectionRectangle()
{
	// Without a viewport under the pointer the rectangle belongs to the
	// selected one.
	const CViewport *start = UI.MouseViewport ? UI.MouseViewport : UI.SelectedViewport;
	const CViewport *selected = UI.SelectedViewport;
	if (!start || !selected) {
		return;
	}
	// The start is kept in map pixels, so this corner follows the map as it scrolls. With 32-pixel
	// tiles, X 10, start 400, MapX 5 and OffsetX 8, x0 is 242; at MapX 6 it is 210.
	const int x0 = start->X + CursorStartScrMapX - TilePixelWidth * start->MapX - start->OffsetX;
	const int y0 = start->Y + CursorStartScrMapY - TilePixelHeight * start->MapY - start->OffsetY;
	const int x1 = std::clamp(CursorX, selected->X, selected->EndX);
	const int y1 = std::clamp(CursorY, selected->Y, selected->EndY);
	// Either corner may be the smaller, as the drag can go any way. Both end pixels count: 242 to
	// 250 is 9 wide.
	DrawRectangleClip(ColorGreen, std::min(x0, x1), std::min(y0, y1), std::abs(x1 - x0) + 1,
	                  std::abs(y1 - y0) + 1);
}

void DrawCursor()
{
	if (CursorState == CursorStateRectangle &&
	    (CursorX != CursorStartX || CursorY != CursorStartY)) {
		DrawSelectionRectangle();
	} else if (CursorBuilding && CursorOn == CursorOnMap) {
		DrawBuildingCursor();
	}
	// Drawn last, so the pointer lies over the rectangle or preview.
	if (GameCursor && GameCursor->G) {
		GameCursor->G->DrawFrameClip(GameCursor->SpriteFrame, CursorX - GameCursor->HotX,
		                             CursorY - GameCursor->HotY);
	}
}
