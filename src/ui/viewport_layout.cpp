// The viewports' layout modes, the viewport under a screen point, and the
// viewports' section of saved games with its reader.
#include <algorithm>
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "map/map.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/ui_script_functions.h"
#include "unit/unit.h"

namespace {

constexpr int ViewportModes = 5;

// A screen rectangle, inclusive.
struct ViewRect {
	int X = 0, Y = 0, EndX = 0, EndY = 0;
};

// The rectangle of a viewport at (x, y), clipped to (cx, cy) and to the
// map's size, so that a view never shows more than the map.
ViewRect PlaceView(int x, int y, int cx, int cy)
{
	ViewRect r;
	r.X = x;
	r.Y = y;
	r.EndX = std::min(x + Map.Info.MapWidth * TilePixelWidth - 1, cx);
	r.EndY = std::min(y + Map.Info.MapHeight * TilePixelHeight - 1, cy);
	return r;
}

// The rectangles of a mode's viewports in index order; their number.
int LayOut(int mode, ViewRect (&r)[CUserInterface::MaxViewports])
{
	const CMapArea &a = UI.MapArea;
	const int midX = a.X + (a.EndX - a.X + 1) / 2;
	const int midY = a.Y + (a.EndY - a.Y + 1) / 2;
	switch (mode) {
		case 0:
			r[0] = PlaceView(a.X, a.Y, a.EndX, a.EndY);
			return 1;
		case 1: // top, bottom
			r[0] = PlaceView(a.X, a.Y, a.EndX, midY);
			r[1] = PlaceView(a.X, r[0].EndY + 1, a.EndX, a.EndY);
			return 2;
		case 2: // top, bottom-left, bottom-right
			r[0] = PlaceView(a.X, a.Y, a.EndX, midY);
			r[1] = PlaceView(a.X, r[0].EndY + 1, midX, a.EndY);
			r[2] = PlaceView(r[1].EndX + 1, r[0].EndY + 1, a.EndX, a.EndY);
			return 3;
		case 3: // left, right
			r[0] = PlaceView(a.X, a.Y, midX, a.EndY);
			r[1] = PlaceView(r[0].EndX + 1, a.Y, a.EndX, a.EndY);
			return 2;
		default: // 4: the four quarters
			r[0] = PlaceView(a.X, a.Y, midX, midY);
			r[1] = PlaceView(r[0].EndX + 1, a.Y, a.EndX, midY);
			r[2] = PlaceView(a.X, r[0].EndY + 1, midX, a.EndY);
			r[3] = PlaceView(r[1].X, r[2].Y, a.EndX, a.EndY);
			return 4;
	}
}

} // namespace

CViewport *GetViewport(int x, int y)
{
	for (int i = 0; i < UI.NumViewports; ++i) {
		CViewport &vp = UI.Viewports[i];
		if (x >= vp.X && x <= vp.EndX && y >= vp.Y && y <= vp.EndY) {
			return &vp;
		}
	}
	return nullptr;
}

void SetViewportMode(int mode)
{
	UI.ViewportMode = mode;
	if (mode < 0 || mode >= ViewportModes) {
		return;
	}
	ViewRect rects[CUserInterface::MaxViewports];
	const int count = LayOut(mode, rects);

	// The new positions, worked out from the old layout before any view
	// changes: with more views than before, each starts at the map pixel
	// that the old view under its top-left corner showed there.
	struct Position {
		int MapX = 0, MapY = 0, OffsetX = 0, OffsetY = 0;
	} positions[CUserInterface::MaxViewports];
	for (int i = 0; i < count; ++i) {
		Position &p = positions[i];
		if (count > UI.NumViewports) {
			if (const CViewport *old = GetViewport(rects[i].X, rects[i].Y)) {
				p.OffsetX = rects[i].X - old->X + old->MapX * TilePixelWidth + old->OffsetX;
				p.OffsetY = rects[i].Y - old->Y + old->MapY * TilePixelHeight + old->OffsetY;
			}
		} else {
			const CViewport &old = UI.Viewports[i];
			p = {old.MapX, old.MapY, old.OffsetX, old.OffsetY};
		}
	}
	// The followed units stay.
	for (int i = 0; i < count; ++i) {
		CViewport &vp = UI.Viewports[i];
		vp.X = rects[i].X;
		vp.Y = rects[i].Y;
		vp.EndX = rects[i].EndX;
		vp.EndY = rects[i].EndY;
		vp.SetPosition(positions[i].MapX, positions[i].MapY, positions[i].OffsetX, positions[i].OffsetY);
	}
	UI.NumViewports = count;
	UI.MouseViewport = GetViewport(CursorX, CursorY);
	for (int i = count; i < CUserInterface::MaxViewports; ++i) {
		if (UI.SelectedViewport == &UI.Viewports[i]) {
			UI.SelectedViewport = &UI.Viewports[count - 1];
		}
	}
}

void CycleViewportMode(int step)
{
	int mode = UI.ViewportMode + step;
	if (mode >= ViewportModes) {
		mode = 0;
	} else if (mode < 0) {
		mode = ViewportModes - 1;
	}
	SetViewportMode(mode);
}

void SaveViewports(CFileStream &file)
{
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: viewports (the views' layout and positions)\n\n");
	file.Printf("DefineViewports(\"mode\", %d", UI.ViewportMode);
	for (int i = 0; i < UI.NumViewports; ++i) {
		const CViewport &vp = UI.Viewports[i];
		file.Printf(",\n  \"viewport\", {%d, %d, %d}", vp.MapX, vp.MapY,
		            vp.Unit ? vp.Unit->Slot : -1);
	}
	file.Printf(")\n\n");
}

// DefineViewports("mode", n, "viewport", {map x, map y, unit slot}, ...):
// the k-th "viewport" places viewport k and, unless the slot is -1, makes it
// follow that unit (one the saved game has loaded already); the number of
// them is the number of viewports. The mode is only stored. More viewports
// than the interface has, a slot of no unit and a table of another shape
// are refused.
int VsfDefineViewports(lua_State *l)
{
	const int args = lua_gettop(l);
	int count = 0;
	for (int j = 1; j <= args; ++j) {
		const char *tag = ScriptToString(l, j);
		if (++j > args) {
			LuaError(l, "incorrect argument");
		}
		if (!strcmp(tag, "mode")) {
			UI.ViewportMode = ScriptToNumber(l, j);
		} else if (!strcmp(tag, "viewport")) {
			if (!lua_istable(l, j) || lua_objlen(l, j) != 3 || count >= CUserInterface::MaxViewports) {
				LuaError(l, "incorrect argument");
			}
			int v[3];
			for (int i = 0; i < 3; ++i) {
				lua_rawgeti(l, j, i + 1);
				v[i] = ScriptToNumber(l, -1);
				lua_pop(l, 1);
			}
			// A view may look past the map's edges, but not beyond its size.
			if (v[0] < -MaxMapWidth || v[0] > MaxMapWidth || v[1] < -MaxMapHeight ||
			    v[1] > MaxMapHeight || v[2] < -1 || v[2] >= int(UnitSlotFree) ||
			    (v[2] >= 0 && (!UnitSlots[v[2]] || !UnitSlots[v[2]]->Type))) {
				LuaError(l, "incorrect argument");
			}
			CViewport &vp = UI.Viewports[count++];
			vp.MapX = v[0];
			vp.MapY = v[1];
			if (v[2] != -1) {
				vp.Unit = UnitSlots[v[2]];
			}
		} else {
			lua_pushfstring(l, "Unsupported tag: %s", tag);
			LuaError(l, lua_tostring(l, -1));
		}
	}
	UI.NumViewports = count;
	return 0;
}


