// The preview of the building being placed: the building at the cursor,
// snapped to the tile grid of the viewport under it, over squares that say
// on which fields it may stand.
#include <algorithm>

#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/build_place.h"
#include "unit/unit.h"
#include "unit/unit_draw.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/video.h"

namespace {

// Whether the building may go up at (mx, my), and the unit it would stand
// on: every selected builder is asked, the first refusal ends the asking.
BuildSite PlacementAt(const CUnitType &type, int mx, int my)
{
	if (NumSelected == 0) {
		BuildSite site = CanBuildHere(nullptr, type, mx, my);
		site.OnTop = nullptr;
		return site;
	}
	BuildSite site;
	for (int i = 0; i < NumSelected; ++i) {
		site = CanBuildHere(Selected[i], type, mx, my);
		if (!site) {
			break;
		}
		if (site.OnTop == Selected[i]) {
			site.OnTop = nullptr;
		}
	}
	return site;
}

// A field is free for the building when what the player can see of it
// blocks none of the building's movement (the builder's own field aside)
// and the player has explored it.
bool FieldFree(const CUnitType &type, int x, int y)
{
	int mask = type.MovementMask;
	if (NumSelected && Selected[0]->X == x && Selected[0]->Y == y) {
		mask &= ~(FieldLandUnit | FieldSeaUnit);
	}
	mask = FilterFlagsByVisibility(*ThisPlayer, x, y, mask);
	return CanBuildOn(x, y, mask) && Map.GetFieldVisibility(*ThisPlayer, x, y) != 0;
}

} // namespace

void DrawBuildingCursor()
{
	const CViewport *vp = UI.MouseViewport;
	if (!vp || !CursorBuilding || !ThisPlayer) {
		return;
	}
	const CUnitType &type = *CursorBuilding;
	const int x = CursorX - (CursorX + vp->OffsetX - vp->X) % TilePixelWidth;
	const int y = CursorY - (CursorY + vp->OffsetY - vp->Y) % TilePixelHeight;
	const int mx = vp->ScreenToMapX(x), my = vp->ScreenToMapY(y);
	PushClipping();
	SetClipping(vp->X, vp->Y, vp->EndX, vp->EndY);
	DrawShadow(nullptr, &type, type.StillFrame, x, y);
	DrawUnitType(type, type.Sprite, ThisPlayer->Index, type.StillFrame, x, y);

	const BuildSite site = PlacementAt(type, mx, my);
	// Only the fields the viewport shows get a square.
	const int lastX = std::min({mx + type.TileWidth, vp->MapX + vp->ViewWidth, Map.Info.MapWidth}) - 1;
	const int lastY = std::min({my + type.TileHeight, vp->MapY + vp->ViewHeight, Map.Info.MapHeight}) - 1;
	const int firstX = std::max({mx, vp->MapX, 0}), firstY = std::max({my, vp->MapY, 0});
	for (int ty = lastY; ty >= firstY; --ty) {
		for (int tx = lastX; tx >= firstX; --tx) {
			bool green = false;
			if (site && site.OnTop) {
				green = Map.GetFieldVisibility(*ThisPlayer, tx, ty) != 0;
			} else if (site) {
				green = FieldFree(type, tx, ty);
			}
			FillTransRectangleClip(green ? ColorGreen : ColorRed, x + (tx - mx) * TilePixelWidth,
			                       y + (ty - my) * TilePixelHeight, TilePixelWidth, TilePixelHeight, 95);
		}
	}
	PopClipping();
}
