// The fog of war over a viewport, for the local player: black over what it
// never explored, a translucent tile over what it does not see now, and
// soft edges between the two chosen from the neighbours.
#include <algorithm>

#include "kestrovan/player.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "map/viewport.h"
#include "video/graphic.h"
#include "video/video.h"

CGraphic *FogGraphic = nullptr;
CGraphic *AlphaFogGraphic = nullptr;
SDL_Surface *OnlyFogSurface = nullptr;
int FogOfWarOpacity = 0;
std::vector<unsigned short> FogVisibleTable;

// Masks of quarters (1 upper right, 2 upper left, 4 lower right, 8 lower
// left) to frames of the fog image; mask 15 (all fogged) draws nothing.
const int FogFrameTable[16] = {0, 11, 10, 2, 13, 6, 14, 3, 12, 15, 4, 1, 8, 9, 7, 0};

namespace {

// The quarters each of the 8 neighbours covers, with its offset.
const struct {
	int dx, dy, quarters;
} FogNeighbours[] = {
	{0, -1, 3}, {1, -1, 1}, {1, 0, 5}, {1, 1, 4}, {0, 1, 12}, {-1, 1, 8}, {-1, 0, 10}, {-1, -1, 2},
};

// The images made from the fog image go; the fog image itself is the
// script's.
void FreeFogImages()
{
	CGraphic::Free(AlphaFogGraphic);
	AlphaFogGraphic = nullptr;
	SDL_FreeSurface(OnlyFogSurface);
	OnlyFogSurface = nullptr;
}

// A copy of the fog image's pixels at the fog opacity: images of one or two
// bytes a pixel get it as surface alpha, the others in every pixel that is
// not wholly see-through.
SDL_Surface *TranslucentCopy(SDL_Surface *s)
{
	if (s->format->BytesPerPixel <= 2) {
		SDL_Surface *copy = ScreenSurface ? SDL_DisplayFormat(s) : SDL_ConvertSurface(s, s->format, s->flags);
		if (copy) {
			if (s->flags & SDL_SRCCOLORKEY) {
				SDL_SetColorKey(copy, SDL_SRCCOLORKEY | SDL_RLEACCEL, copy->format->colorkey);
			}
			SDL_SetAlpha(copy, SDL_SRCALPHA | SDL_RLEACCEL, FogOfWarOpacity);
		}
		return copy;
	}
	SDL_Surface *copy = SDL_CreateRGBSurface(SDL_SWSURFACE, s->w, s->h, 32, 0x000000FF, 0x0000FF00,
	                                         0x00FF0000, 0xFF000000);
	if (!copy) {
		return nullptr;
	}
	SDL_LockSurface(s);
	for (int y = 0; y < s->h; ++y) {
		const Uint8 *in = static_cast<const Uint8 *>(s->pixels) + y * s->pitch;
		Uint32 *out = reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(copy->pixels) + y * copy->pitch);
		for (int x = 0; x < s->w; ++x) {
			Uint32 p = 0;
			memcpy(&p, in + x * s->format->BytesPerPixel, s->format->BytesPerPixel);
			Uint8 r, g, b, a;
			SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
			out[x] = SDL_MapRGBA(copy->format, r, g, b, a ? FogOfWarOpacity : 0);
		}
	}
	SDL_UnlockSurface(s);
	return copy;
}

} // namespace

void InitFogOfWar()
{
	FreeFogImages();
	const int tw = TilePixelWidth, th = TilePixelHeight;
	// The frames are tiles of the map's tileset, whatever tile size there
	// was when the script named the image.
	if (FogGraphic) {
		if (!FogGraphic->IsLoaded()) {
			FogGraphic->Width = tw;
			FogGraphic->Height = th;
		}
		FogGraphic->Load();
		FogGraphic->Width = tw;
		FogGraphic->Height = th;
		FogGraphic->NumFrames = (FogGraphic->ImageWidth / tw) * (FogGraphic->ImageHeight / th);
	}
	SDL_Surface *black = SDL_CreateRGBSurface(SDL_SWSURFACE, tw, th, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0);
	if (black) {
		SDL_FillRect(black, nullptr, SDL_MapRGB(black->format, 0, 0, 0));
		OnlyFogSurface = ScreenSurface ? SDL_DisplayFormat(black) : SDL_ConvertSurface(black, black->format, 0);
		SDL_FreeSurface(black);
		if (OnlyFogSurface) {
			SDL_SetAlpha(OnlyFogSurface, SDL_SRCALPHA | SDL_RLEACCEL, FogOfWarOpacity);
		}
	}
	// No fog image: no soft edges, the rest of the fog still shows.
	if (FogGraphic && FogGraphic->Surface) {
		if (SDL_Surface *copy = TranslucentCopy(FogGraphic->Surface)) {
			AlphaFogGraphic = CGraphic::NewUncached(FogGraphic->File, tw, th);
			AlphaFogGraphic->Surface = copy;
			AlphaFogGraphic->ImageWidth = copy->w;
			AlphaFogGraphic->ImageHeight = copy->h;
			AlphaFogGraphic->NumFrames = FogGraphic->NumFrames;
		}
	}
	FogVisibleTable.assign(static_cast<size_t>(std::max(Map.Info.MapWidth, 0)) *
	                           std::max(Map.Info.MapHeight, 0), 0);
}

void FreeFogOfWar()
{
	FreeFogImages();
	CGraphic::Free(FogGraphic);
	FogGraphic = nullptr;
	FogVisibleTable.clear();
	FogVisibleTable.shrink_to_fit();
}

void DrawOnlyFogAt(int sx, int sy)
{
	if (!OnlyFogSurface || !ScreenSurface) {
		return;
	}
	int x = sx, y = sy, w = OnlyFogSurface->w, h = OnlyFogSurface->h;
	if (!ClipSpan(x, w, ClipLeft, ClipRight) || !ClipSpan(y, h, ClipTop, ClipBottom)) {
		return;
	}
	SDL_Rect from = {Sint16(x - sx), Sint16(y - sy), Uint16(w), Uint16(h)};
	SDL_Rect to = {Sint16(x), Sint16(y), 0, 0};
	SDL_BlitSurface(OnlyFogSurface, &from, ScreenSurface, &to);
}

void DrawFogOfWar(const CViewport &vp)
{
	const int mw = Map.Info.MapWidth, mh = Map.Info.MapHeight;
	if (ReplayRevealMap || !ThisPlayer || !Map.Fields ||
	    FogVisibleTable.size() != static_cast<size_t>(mw) * mh) {
		return;
	}
	// The shown fields and their neighbours, once per viewport and frame.
	for (int y = std::max(vp.MapY - 1, 0); y <= std::min(vp.MapY + vp.ViewHeight, mh - 1); ++y) {
		for (int x = std::max(vp.MapX - 1, 0); x <= std::min(vp.MapX + vp.ViewWidth, mw - 1); ++x) {
			FogVisibleTable[x + y * mw] = static_cast<unsigned short>(Map.GetFieldVisibility(*ThisPlayer, x, y));
		}
	}
	int ty = vp.MapY;
	for (int sy = vp.Y - vp.OffsetY; sy <= vp.EndY; sy += TilePixelHeight, ++ty) {
		if (ty < 0 || ty >= mh) {
			continue;
		}
		int tx = vp.MapX;
		for (int sx = vp.X - vp.OffsetX; sx <= vp.EndX; sx += TilePixelWidth, ++tx) {
			if (tx < 0 || tx >= mw) {
				continue;
			}
			const int v = FogVisibleTable[tx + ty * mw];
			if (v == 0) {
				FillRectangleClip(ColorBlack, sx, sy, TilePixelWidth, TilePixelHeight);
				continue;
			}
			int dark = 0, black = 0;
			for (const auto &n : FogNeighbours) {
				const int nx = tx + n.dx, ny = ty + n.dy;
				if (nx < 0 || ny < 0 || nx >= mw || ny >= mh) {
					continue;
				}
				const int nv = FogVisibleTable[nx + ny * mw];
				if (nv <= 1) {
					dark |= n.quarters;
				}
				if (nv == 0) {
					black |= n.quarters;
				}
			}
			const int fd = FogFrameTable[dark], fb = FogFrameTable[black];
			if (v >= 2) {
				if (fd && fd != fb && AlphaFogGraphic) {
					AlphaFogGraphic->DrawFrameClip(fd, sx, sy);
				}
			} else {
				DrawOnlyFogAt(sx, sy);
			}
			if (fb && FogGraphic && FogGraphic->IsLoaded()) {
				FogGraphic->DrawFrameClip(fb, sx, sy);
			}
		}
	}
}
