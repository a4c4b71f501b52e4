// Drawing images into the screen: sub-rectangles and frames, clipped,
// mirrored, translucent and in player colours.
#include "video/graphic.h"

#include <vector>

#include "kestrovan/player.h"
#include "video/png.h"
#include "video/primitives.h"
#include "video/video.h"

void CGraphic::FramePosition(unsigned frame, int &fx, int &fy) const
{
	const unsigned perRow = Width > 0 && Surface ? Surface->w / Width : 1;
	fx = Width * (frame % (perRow ? perRow : 1));
	fy = Height * (frame / (perRow ? perRow : 1));
}

void CGraphic::FramePositionMirrored(unsigned frame, int &fx, int &fy) const
{
	const unsigned perRow = Width > 0 && Surface ? Surface->w / Width : 1;
	const int column = frame % (perRow ? perRow : 1);
	fx = (MirroredSurface ? MirroredSurface->w : 0) - Width * (column + 1);
	fy = Height * (frame / (perRow ? perRow : 1));
}

// One blit into the screen; alpha < 0 is opaque. A translucent blit sets the
// surface alpha for the call and puts the old value back.
void CGraphic::Blit(SDL_Surface *src, int gx, int gy, int w, int h, int x, int y, bool clip,
                    int alpha) const
{
	if (!src || !ScreenSurface) {
		return;
	}
	if (clip) {
		const int ox = x, oy = y;
		if (!ClipSpan(x, w, ClipLeft, ClipRight) || !ClipSpan(y, h, ClipTop, ClipBottom)) {
			return;
		}
		gx += x - ox;
		gy += y - oy;
	}
	SDL_Rect srect = {static_cast<Sint16>(gx), static_cast<Sint16>(gy), static_cast<Uint16>(w),
	                  static_cast<Uint16>(h)};
	SDL_Rect drect = {static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
	if (alpha < 0) {
		SDL_BlitSurface(src, &srect, ScreenSurface, &drect);
		return;
	}
	const Uint8 oldAlpha = src->format->alpha;
	SDL_SetAlpha(src, SDL_SRCALPHA, alpha);
	SDL_BlitSurface(src, &srect, ScreenSurface, &drect);
	SDL_SetAlpha(src, SDL_SRCALPHA, oldAlpha);
}

void CGraphic::DrawSub(int gx, int gy, int w, int h, int x, int y) const
{
	Blit(Surface, gx, gy, w, h, x, y, false, -1);
}

void CGraphic::DrawSubClip(int gx, int gy, int w, int h, int x, int y) const
{
	Blit(Surface, gx, gy, w, h, x, y, true, -1);
}

void CGraphic::DrawSubTrans(int gx, int gy, int w, int h, int x, int y, int alpha) const
{
	Blit(Surface, gx, gy, w, h, x, y, false, alpha);
}

void CGraphic::DrawSubClipTrans(int gx, int gy, int w, int h, int x, int y, int alpha) const
{
	Blit(Surface, gx, gy, w, h, x, y, true, alpha);
}

// Every frame operation is one blit of frame n of the plain or the mirrored
// surface; they differ only in that choice, clipping and alpha.
void CGraphic::BlitFrame(unsigned frame, int x, int y, bool mirrored, bool clip, int alpha) const
{
	int fx, fy;
	if (mirrored) {
		FramePositionMirrored(frame, fx, fy);
	} else {
		FramePosition(frame, fx, fy);
	}
	Blit(mirrored ? MirroredSurface : Surface, fx, fy, Width, Height, x, y, clip, alpha);
}

void CGraphic::DrawFrame(unsigned n, int x, int y) const { BlitFrame(n, x, y, false, false, -1); }
void CGraphic::DrawFrameClip(unsigned n, int x, int y) const { BlitFrame(n, x, y, false, true, -1); }
void CGraphic::DrawFrameTrans(unsigned n, int x, int y, int a) const { BlitFrame(n, x, y, false, false, a); }
void CGraphic::DrawFrameClipTrans(unsigned n, int x, int y, int a) const { BlitFrame(n, x, y, false, true, a); }
void CGraphic::DrawFrameX(unsigned n, int x, int y) const { BlitFrame(n, x, y, true, false, -1); }
void CGraphic::DrawFrameClipX(unsigned n, int x, int y) const { BlitFrame(n, x, y, true, true, -1); }
void CGraphic::DrawFrameTransX(unsigned n, int x, int y, int a) const { BlitFrame(n, x, y, true, false, a); }
void CGraphic::DrawFrameClipTransX(unsigned n, int x, int y, int a) const { BlitFrame(n, x, y, true, true, a); }

/*----------------------------------------------------------------------------
--  Player colours
----------------------------------------------------------------------------*/

static bool SameColors(const std::vector<SDL_Color> &a, const std::vector<SDL_Color> &b)
{
	if (a.size() != b.size()) {
		return false;
	}
	for (size_t i = 0; i < a.size(); ++i) {
		if (a[i].r != b[i].r || a[i].g != b[i].g || a[i].b != b[i].b) {
			return false;
		}
	}
	return true;
}

// The player's copy in the screen's format, made from the palette picture
// with the player's colours in the player-colour range.
const CPlayerColorGraphic::PlayerCopy &CPlayerColorGraphic::CopyFor(int player)
{
	static const PlayerCopy none;
	if (!PaletteSurface || !IsValidPlayerIndex(player)) {
		return none;
	}
	const CPlayer &owner = Players[player];
	PlayerCopy &copy = Copies[player];
	if (copy.Surface && SameColors(copy.Colors, owner.ColorTable)) {
		// The image may have been mirrored after this copy was made.
		if (MirroredSurface && !copy.Mirrored) {
			copy.Mirrored = MirrorSurfaceCopy(copy.Surface);
		}
		return copy;
	}
	SDL_FreeSurface(copy.Surface);
	SDL_FreeSurface(copy.Mirrored);
	copy = PlayerCopy();
	// Recolour the palette picture for the conversion, then put its own
	// colours back so every copy starts from the file's palette.
	SDL_Palette *pal = PaletteSurface->format->palette;
	std::vector<SDL_Color> saved(pal->colors, pal->colors + pal->ncolors);
	GraphicPlayerColors(owner, PaletteSurface, nullptr);
	copy.Surface = ConvertToScreenFormat(PaletteSurface);
	SDL_SetColors(PaletteSurface, saved.data(), 0, static_cast<int>(saved.size()));
	if (copy.Surface && Shadow) {
		SDL_SetAlpha(copy.Surface, SDL_SRCALPHA | SDL_RLEACCEL, 128);
	}
	if (copy.Surface && MirroredSurface) {
		copy.Mirrored = MirrorSurfaceCopy(copy.Surface);
	}
	copy.Colors = owner.ColorTable;
	return copy;
}

void CPlayerColorGraphic::DrawPlayerColorFrameClip(int player, unsigned frame, int x, int y)
{
	const PlayerCopy &copy = CopyFor(player);
	int fx, fy;
	FramePosition(frame, fx, fy);
	Blit(copy.Surface ? copy.Surface : Surface, fx, fy, Width, Height, x, y, true, -1);
}

void CPlayerColorGraphic::DrawPlayerColorFrameClipX(int player, unsigned frame, int x, int y)
{
	const PlayerCopy &copy = CopyFor(player);
	int fx, fy;
	FramePositionMirrored(frame, fx, fy);
	Blit(copy.Mirrored ? copy.Mirrored : MirroredSurface, fx, fy, Width, Height, x, y, true, -1);
}
