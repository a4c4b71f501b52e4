// The minimap of UI.Minimap: scales and tables for the map, the terrain
// picture sampled from the tile images, the picture of fog and units that
// is rebuilt once a second, and the markers drawn over it every frame.
#include "map/minimap.h"

#include <algorithm>
#include <cstring>

#include "editor/editor.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/events.h"
#include "video/graphic.h"
#include "video/video.h"

int MinimapScaleX = 0;
int MinimapScaleY = 0;
std::vector<int> Minimap2MapX;
std::vector<int> Minimap2MapY;
int Map2MinimapX[257];
int Map2MinimapY[257];
SDL_Surface *MinimapTerrainSurface = nullptr;
SDL_Surface *MinimapSurface = nullptr;
MinimapEvent MinimapEvents[MaxMinimapEvents];
int NumMinimapEvents = 0;
int MinimapBlink = 0;

namespace {

// Cycles an attack keeps the own unit red on the minimap, and the first of
// them in which it is red without blinking.
constexpr unsigned long AttackShownCycles = 210;
constexpr unsigned long AttackSteadyCycles = 30;

// A software surface in the format of the screen (16-bit 5-6-5 without one).
SDL_Surface *ScreenFormatSurface(int w, int h)
{
	if (const SDL_Surface *screen = ScreenSurface) {
		const SDL_PixelFormat *f = screen->format;
		return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask, f->Gmask,
		                            f->Bmask, f->Amask);
	}
	return SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0);
}

// The terrain picture takes the tileset image's format, palette included.
SDL_Surface *TerrainSurface(int w, int h)
{
	const SDL_Surface *tiles = Map.TileGraphic ? Map.TileGraphic->Surface : nullptr;
	if (!tiles) {
		return ScreenFormatSurface(w, h);
	}
	const SDL_PixelFormat *f = tiles->format;
	SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, f->BitsPerPixel, f->Rmask,
	                                      f->Gmask, f->Bmask, f->Amask);
	if (s && f->palette) {
		SDL_SetColors(s, f->palette->colors, 0, f->palette->ncolors);
	}
	return s;
}

// The minimap pixels inside the margins, per axis. The tables and
// pictures have the size the area had at Create, whatever a script makes
// of it later.
int MapPixelsX()
{
	return std::min(Map2MinimapX[std::min(Map.Info.MapWidth, 256)],
	                static_cast<int>(Minimap2MapX.size()) - UI.Minimap.XOffset);
}

int MapPixelsY()
{
	return std::min(Map2MinimapY[std::min(Map.Info.MapHeight, 256)],
	                static_cast<int>(Minimap2MapY.size()) - UI.Minimap.YOffset);
}

// Copies into minimap pixel (i, j) of the terrain picture the pixel of the
// tile graphic t that stands for it: within the tile, one sample every 8
// pixels along each axis for minimaps with more than one pixel per field.
void SampleTile(int t, int i, int j)
{
	const SDL_Surface *tiles = Map.TileGraphic->Surface;
	const int tw = TilePixelWidth, th = TilePixelHeight;
	const int perRow = tiles->w / tw;
	if (perRow <= 0 || t < 0 || t / perRow >= tiles->h / th) {
		return;
	}
	const int s = std::max(MinimapScaleX / 48, 1);
	const int u = std::max(MinimapScaleY / 48, 1);
	const int x = (t % perRow) * tw + ((i % s) * 8 + 7) % tw;
	const int y = (t / perRow) * th + ((j % u) * 8 + 6) % th;
	const int bpp = tiles->format->BytesPerPixel;
	const Uint8 *from = static_cast<const Uint8 *>(tiles->pixels) + y * tiles->pitch + x * bpp;
	Uint8 *to = static_cast<Uint8 *>(MinimapTerrainSurface->pixels) +
	            j * MinimapTerrainSurface->pitch + i * bpp;
	memcpy(to, from, bpp);
}

// Runs sample(i, j, field index) for every minimap pixel inside the margins
// whose field matches: column x and row y, or every field for -1.
template <class Sample>
void ForMapPixels(int x, int y, Sample sample)
{
	const CMinimap &mm = UI.Minimap;
	const int right = mm.XOffset + MapPixelsX(), bottom = mm.YOffset + MapPixelsY();
	for (int j = mm.YOffset; j < bottom; ++j) {
		if (y >= 0 && Minimap2MapY[j] != y * Map.Info.MapWidth) {
			continue;
		}
		for (int i = mm.XOffset; i < right; ++i) {
			if (x >= 0 && Minimap2MapX[i] != x) {
				continue;
			}
			sample(i, j, Minimap2MapX[i] + Minimap2MapY[j]);
		}
	}
}

// The tile pixels are copied with the surfaces locked.
template <class Draw>
void WithTerrainLocked(Draw draw)
{
	if (!MinimapTerrainSurface || !Map.TileGraphic || !Map.TileGraphic->Surface || !Map.Fields) {
		return;
	}
	SDL_Surface *tiles = Map.TileGraphic->Surface;
	if (tiles->format->BytesPerPixel != MinimapTerrainSurface->format->BytesPerPixel) {
		return;
	}
	SDL_LockSurface(tiles);
	SDL_LockSurface(MinimapTerrainSurface);
	draw();
	SDL_UnlockSurface(MinimapTerrainSurface);
	SDL_UnlockSurface(tiles);
}

// The colour of a unit's rectangle on the minimap.
Uint32 UnitColor(const CUnit &unit, const CUnitType &type)
{
	if (unit.Player->Index == PlayerNumNeutral) {
		const unsigned char *rgb = type.NeutralMinimapColorRGB;
		return SDL_MapRGB(MinimapSurface->format, rgb[0], rgb[1], rgb[2]);
	}
	if (unit.Player != ThisPlayer || EditorIsEditing()) {
		return unit.Player->Color;
	}
	if (unit.Attacked && GameCycle - unit.Attacked < AttackShownCycles &&
	    (MinimapBlink == 1 || GameCycle - unit.Attacked < AttackSteadyCycles)) {
		return ColorRed;
	}
	if (UI.Minimap.ShowSelected && unit.Selected) {
		return ColorWhite;
	}
	return ColorGreen;
}

void DrawUnitOnMinimap(const CUnit &unit)
{
	// Units the local player does not see now show as last seen.
	const CUnitType *type = unit.Type;
	if (!EditorIsEditing() && !ReplayRevealMap && ThisPlayer && !unit.IsVisible(*ThisPlayer) &&
	    unit.SeenState.Type) {
		type = unit.SeenState.Type;
	}
	const CMinimap &mm = UI.Minimap;
	const int x = mm.XOffset + Map2MinimapX[std::clamp(unit.X, 0, 256)];
	const int y = mm.YOffset + Map2MinimapY[std::clamp(unit.Y, 0, 256)];
	const int w = std::min(Map2MinimapX[std::clamp(type->TileWidth, 0, 256)] + 1, mm.W - x);
	const int h = std::min(Map2MinimapY[std::clamp(type->TileHeight, 0, 256)] + 1, mm.H - y);
	if (w <= 0 || h <= 0) {
		return;
	}
	SDL_Rect r = {Sint16(x), Sint16(y), Uint16(w), Uint16(h)};
	SDL_FillRect(MinimapSurface, &r, UnitColor(unit, *type));
}

} // namespace

void CMinimap::Create()
{
	Destroy();
	NumMinimapEvents = 0;
	const int m = std::max(Map.Info.MapWidth, Map.Info.MapHeight);
	// Without a map or an area there is no minimap, and no scale of 0; nor
	// is there one wider or taller than any image.
	if (m <= 0 || W <= 0 || H <= 0 || W > MaxImageSide || H > MaxImageSide || !Map.Fields) {
		return;
	}
	MinimapScaleX = (W * 48 + m - 1) / m;
	MinimapScaleY = (H * 48 + m - 1) / m;
	// The scale rounds up, so the map may come out a few pixels larger than
	// the area: it is cut at the far side, never moved before the first
	// pixel.
	XOffset = std::max((W - Map.Info.MapWidth * MinimapScaleX / 48) / 2, 0);
	YOffset = std::max((H - Map.Info.MapHeight * MinimapScaleY / 48) / 2, 0);
	for (int i = 0; i <= 256; ++i) {
		Map2MinimapX[i] = i * MinimapScaleX / 48;
		Map2MinimapY[i] = i * MinimapScaleY / 48;
	}
	Minimap2MapX.assign(W, 0);
	Minimap2MapY.assign(H, 0);
	for (int i = XOffset; i < XOffset + MapPixelsX(); ++i) {
		Minimap2MapX[i] = std::min((i - XOffset) * 48 / MinimapScaleX, Map.Info.MapWidth - 1);
	}
	for (int j = YOffset; j < YOffset + MapPixelsY(); ++j) {
		Minimap2MapY[j] = std::min((j - YOffset) * 48 / MinimapScaleY, Map.Info.MapHeight - 1) *
		                  Map.Info.MapWidth;
	}
	MinimapTerrainSurface = TerrainSurface(W, H);
	MinimapSurface = ScreenFormatSurface(W, H);
	UpdateTerrain();
}

void CMinimap::Destroy()
{
	SDL_FreeSurface(MinimapTerrainSurface);
	MinimapTerrainSurface = nullptr;
	SDL_FreeSurface(MinimapSurface);
	MinimapSurface = nullptr;
	Minimap2MapX.clear();
	Minimap2MapY.clear();
	MinimapScaleX = MinimapScaleY = 0;
}

void CMinimap::UpdateTerrain()
{
	WithTerrainLocked([] {
		ForMapPixels(-1, -1, [](int i, int j, int field) { SampleTile(Map.Fields[field].Tile, i, j); });
	});
}

void CMinimap::UpdateField(int x, int y)
{
	if (x < 0 || y < 0 || x >= Map.Info.MapWidth || y >= Map.Info.MapHeight) {
		return;
	}
	WithTerrainLocked([x, y] {
		const CMapField &f = *Map.Field(x, y);
		const int tile = f.SeenTile ? f.SeenTile : f.Tile;
		ForMapPixels(x, y, [tile](int i, int j, int) { SampleTile(tile, i, j); });
	});
}

void CMinimap::Update()
{
	if (!MinimapSurface) {
		return;
	}
	MinimapBlink = (FrameCounter / 30) % 2;
	if (!Transparent) {
		SDL_FillRect(MinimapSurface, nullptr, SDL_MapRGB(MinimapSurface->format, 0, 0, 0));
	}
	if (WithTerrain && MinimapTerrainSurface) {
		SDL_BlitSurface(MinimapTerrainSurface, nullptr, MinimapSurface, nullptr);
	}
	if (!ReplayRevealMap && ThisPlayer) {
		// Black where unexplored, every other pixel where not seen now.
		const Uint32 black = SDL_MapRGB(MinimapSurface->format, 0, 0, 0);
		const int bpp = MinimapSurface->format->BytesPerPixel;
		SDL_LockSurface(MinimapSurface);
		ForMapPixels(-1, -1, [&](int i, int j, int field) {
			const int v = Map.GetFieldVisibility(*ThisPlayer, field % Map.Info.MapWidth,
			                                     field / Map.Info.MapWidth);
			if (v == 0 || (v == 1 && (i + j) % 2)) {
				Uint8 *p = static_cast<Uint8 *>(MinimapSurface->pixels) + j * MinimapSurface->pitch + i * bpp;
				memcpy(p, &black, bpp);
			}
		});
		SDL_UnlockSurface(MinimapSurface);
	}
	for (int i = 0; i < NumUnits; ++i) {
		if (Units[i]->IsVisibleOnMinimap()) {
			DrawUnitOnMinimap(*Units[i]);
		}
	}
}

void CMinimap::DrawEvents()
{
	if (!MinimapSurface || !ScreenSurface) {
		return;
	}
	SDL_Rect to = {Sint16(X), Sint16(Y), 0, 0};
	SDL_BlitSurface(MinimapSurface, nullptr, ScreenSurface, &to);
	for (int i = 0; i < NumMinimapEvents;) {
		MinimapEvent &e = MinimapEvents[i];
		DrawTransCircle(ColorWhite, e.X, e.Y, e.Size, 192);
		if (--e.Size <= 1) {
			e = MinimapEvents[--NumMinimapEvents];
		} else {
			++i;
		}
	}
}

void CMinimap::AddEvent(int x, int y)
{
	if (NumMinimapEvents >= MaxMinimapEvents) {
		return;
	}
	MinimapEvents[NumMinimapEvents++] = {X + XOffset + x * MinimapScaleX / 48,
	                                     Y + YOffset + y * MinimapScaleY / 48, std::min(W, H) / 3};
}

void CMinimap::DrawViewportArea(int x, int y) const
{
	const CViewport *vp = UI.SelectedViewport;
	if (!MinimapSurface || !vp) {
		return;
	}
	DrawTransRectangle(ViewportColor, X + XOffset + x * MinimapScaleX / 48,
	                   Y + YOffset + y * MinimapScaleY / 48, MinimapScaleX * vp->ViewWidth / 48,
	                   MinimapScaleY * vp->ViewHeight / 48, 128);
}

int CMinimap::ScreenToMapX(int sx) const
{
	if (MinimapScaleX <= 0) {
		return 0;
	}
	const int x = (sx - X - XOffset) * 48 / MinimapScaleX;
	return std::clamp(x, 0, std::max(Map.Info.MapWidth - 1, 0));
}

int CMinimap::ScreenToMapY(int sy) const
{
	if (MinimapScaleY <= 0) {
		return 0;
	}
	const int y = (sy - Y - YOffset) * 48 / MinimapScaleY;
	return std::clamp(y, 0, std::max(Map.Info.MapHeight - 1, 0));
}
