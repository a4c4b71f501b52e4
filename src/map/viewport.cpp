// Map views: conversions, positioning and drawing.
#include "map/viewport.h"

#include <algorithm>
#include <vector>

#include "kestrovan/mainloop.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "ui/interface.h"
#include "video/graphic.h"
#include "video/video.h"

bool CViewport::OverlapsMapArea(int x1, int y1, int x2, int y2) const
{
	return x2 >= MapX && y2 >= MapY && x1 < MapX + ViewWidth && y1 < MapY + ViewHeight;
}

bool CViewport::ScreenPointOnMap(int sx, int sy) const
{
	const int tx = FloorDiv(sx - X + MapX * TilePixelWidth + OffsetX, TilePixelWidth);
	const int ty = FloorDiv(sy - Y + MapY * TilePixelHeight + OffsetY, TilePixelHeight);
	return tx >= 0 && ty >= 0 && tx < Map.Info.MapWidth && ty < Map.Info.MapHeight;
}

// Conversions floor and clamp, so a pixel left of or above the map never
// names a field of the wrong row or column.
int CViewport::ScreenToMapX(int sx) const
{
	const int tx = FloorDiv(sx - X + MapX * TilePixelWidth + OffsetX, TilePixelWidth);
	return std::clamp(tx, 0, std::max(Map.Info.MapWidth - 1, 0));
}

int CViewport::ScreenToMapY(int sy) const
{
	const int ty = FloorDiv(sy - Y + MapY * TilePixelHeight + OffsetY, TilePixelHeight);
	return std::clamp(ty, 0, std::max(Map.Info.MapHeight - 1, 0));
}

int CViewport::MapToScreenX(int tx) const
{
	return X + TilePixelWidth * (tx - MapX) - OffsetX;
}

int CViewport::MapToScreenY(int ty) const
{
	return Y + TilePixelHeight * (ty - MapY) - OffsetY;
}

void CViewport::SetPosition(int tx, int ty, int ox, int oy)
{
	SetPixelPosition(static_cast<long long>(tx) * TilePixelWidth + ox,
	                 static_cast<long long>(ty) * TilePixelHeight + oy);
}

void CViewport::Center(int tx, int ty, int ox, int oy)
{
	SetPixelPosition(static_cast<long long>(tx) * TilePixelWidth + ox - (EndX - X) / 2,
	                 static_cast<long long>(ty) * TilePixelHeight + oy - (EndY - Y) / 2);
}

// Map pixels in 64 bits: a script may name any field, and the clamped
// position always fits an int.
void CViewport::SetPixelPosition(long long x, long long y)
{
	// The upper bound wins on a map smaller than the view.
	x = std::max<long long>(x, -UI.MapArea.ScrollPaddingLeft);
	x = std::min<long long>(x, Map.Info.MapWidth * TilePixelWidth + UI.MapArea.ScrollPaddingRight - (EndX - X) - 1);
	y = std::max<long long>(y, -UI.MapArea.ScrollPaddingTop);
	y = std::min<long long>(y, Map.Info.MapHeight * TilePixelHeight + UI.MapArea.ScrollPaddingBottom - (EndY - Y) - 1);
	const int px = static_cast<int>(x);
	const int py = static_cast<int>(y);
	MapX = FloorDiv(px, TilePixelWidth);
	OffsetX = px - MapX * TilePixelWidth;
	MapY = FloorDiv(py, TilePixelHeight);
	OffsetY = py - MapY * TilePixelHeight;
	// Every field a pixel of the view falls on, the one cut by the right
	// (bottom) edge included.
	ViewWidth = (EndX - X + OffsetX) / TilePixelWidth + 1;
	ViewHeight = (EndY - Y + OffsetY) / TilePixelHeight + 1;
}

void CViewport::DrawMapBackground() const
{
	if (!Map.TileGraphic || !Map.Fields) {
		return;
	}
	int ty = MapY;
	for (int sy = Y - OffsetY; sy <= EndY; sy += TilePixelHeight, ++ty) {
		if (ty >= Map.Info.MapHeight) {
			break;
		}
		if (ty < 0) {
			continue;
		}
		int tx = MapX;
		for (int sx = X - OffsetX; sx <= EndX; sx += TilePixelWidth, ++tx) {
			if (tx >= Map.Info.MapWidth) {
				break;
			}
			if (tx < 0) {
				continue;
			}
			const CMapField *f = Map.Field(tx, ty);
			const int tile = ReplayRevealMap ? f->Tile : f->SeenTile;
			// Opaque tiles are copied by rows, the others blitted with their key.
			if (!Map.OpaqueTiles.DrawClip(*Map.TileGraphic, tile, sx, sy)) {
				Map.TileGraphic->DrawFrameClip(tile, sx, sy);
			}
		}
	}
}

void CViewport::DrawBorder() const
{
	if (UI.NumViewports <= 1) {
		return;
	}
	const Uint32 color = this == UI.SelectedViewport ? ColorOrange : ColorBlack;
	DrawRectangle(color, X, Y, EndX - X + 1, EndY - Y + 1);
}

void CViewport::Draw() const
{
	PushClipping();
	SetClipping(X, Y, EndX, EndY);
	DrawMapBackground();
	DrawUnitsAndMissiles(*this);
	DrawFogOfWar(*this);
	DrawViewportOrders(*this);
	DrawBorder();
	PopClipping();
}
