// Map views on the screen: conversions between screen pixels and map
// fields, positioning with clamping at the map's edges, and drawing.
#pragma once

class CUnit;

// One map view. The instances live in the user interface (UI.Viewports).
// Display-only state: nothing here takes part in the game.
class CViewport
{
public:
	int X = 0, Y = 0;       // top-left screen pixel
	int EndX = 0, EndY = 0; // bottom-right screen pixel, inclusive
	int MapX = 0, MapY = 0; // field at the top-left corner; negative past the edge
	int OffsetX = 0;        // pixels of that field hidden left, 0 <= offset < tile width
	int OffsetY = 0;        // and above
	int ViewWidth = 0;      // fields covered, the partly covered ones included
	int ViewHeight = 0;
	CUnit *Unit = nullptr;  // the unit the view follows, or null

	// The field rectangle x1..x2, y1..y2 (inclusive) overlaps the fields shown.
	bool OverlapsMapArea(int x1, int y1, int x2, int y2) const;
	// The field under the screen pixel lies on the map.
	bool ScreenPointOnMap(int sx, int sy) const;
	// The field under a screen pixel, limited to the map.
	int ScreenToMapX(int sx) const;
	int ScreenToMapY(int sy) const;
	// The screen pixel of a field's top-left corner.
	int MapToScreenX(int tx) const;
	int MapToScreenY(int ty) const;

	// Puts the view's top-left at map pixel (tx * tile + ox, ty * tile + oy),
	// kept within the map plus the interface's scroll paddings.
	void SetPosition(int tx, int ty, int ox, int oy);
	// Centres the view on map pixel (tx * tile + ox, ty * tile + oy).
	void Center(int tx, int ty, int ox, int oy);

	void DrawMapBackground() const;
	void DrawBorder() const;
	// One frame of the view: tiles, units and missiles, fog, orders, border.
	void Draw() const;

private:
	// Puts the view's top-left at map pixel (x, y), clamped as SetPosition says.
	void SetPixelPosition(long long x, long long y);
};

// Floor division by a positive divisor, also for negative numerators (and
// without negating them, which INT_MIN would not survive).
inline int FloorDiv(int a, int b)
{
	return a / b - (a % b < 0 ? 1 : 0);
}
