// The preview of the building being placed: the building at the cursor,
// snapped to the tile grid of the viewport under it.
#include "kestrovan/player.h"
#include "map/map.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/unit_draw.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/video.h"

void DrawBuildingCursor()
{
	const CViewport *vp = UI.MouseViewport;
	if (!vp || !CursorBuilding || !ThisPlayer) {
		return;
	}
	const CUnitType &type = *CursorBuilding;
	const int x = CursorX - (CursorX + vp->OffsetX - vp->X) % TilePixelWidth;
	const int y = CursorY - (CursorY + vp->OffsetY - vp->Y) % TilePixelHeight;
	PushClipping();
	SetClipping(vp->X, vp->Y, vp->EndX, vp->EndY);
	DrawShadow(nullptr, &type, type.StillFrame, x, y);
	DrawUnitType(type, type.Sprite, ThisPlayer->Index, type.StillFrame, x, y);
	PopClipping();
}
