// Opaque frames copied by rows.
#include "video/opaque_frames.h"

#include <cstring>

#include <SDL.h>

#include "video/graphic.h"
#include "video/primitives.h"
#include "video/video.h"

namespace {

// Make cuts the image into frame cells, searches each for the colour key and packs the rows of
// those without it into one buffer. DrawClip first compares the image and the screen with what
// Make recorded, then clips the frame and copies what is left. When they no longer match, it
// refuses and the caller has to blit.
Uint32 PixelAt(const Uint8 *p, int bytes)
{
	Uint32 v = 0;
	std::memcpy(&v, p, bytes);
	return v;
}

// False without a screen, so DrawClip may use ScreenSurface once this check has passed.
bool ScreenFormatIs(int bytes, Uint32 r, Uint32 g, Uint32 b)
{
	const SDL_PixelFormat *f = ScreenSurface ? ScreenSurface->format : nullptr;
	return f && f->BytesPerPixel == bytes && f->Rmask == r && f->Gmask == g && f->Bmask == b;
}

} // namespace

void OpaqueFrames::Clear()
{
	From = nullptr;
	Start = {};
	Pixels = {};
}

void OpaqueFrames::Make(const CGraphic &g)
{
	Clear();
	SDL_Surface *s = g.Surface;
	if (!s || g.Width <= 0 || g.Height <= 0 || (s->flags & SDL_SRCALPHA)) {
		return;
	}
	const SDL_PixelFormat *f = s->format;
	const int bytes = f->BytesPerPixel;
	// Palette pictures are left to the blit, which maps their colours.
	if (bytes < 2 || bytes > 4 || !ScreenFormatIs(bytes, f->Rmask, f->Gmask, f->Bmask)) {
		return;
	}
	// Partial cells at the edges are dropped: a surface 100 wide with frames of 32 gives 3
	// columns.
	const int perRow = s->w / g.Width, rows = s->h / g.Height;
	// An RLE-encoded surface has plain pixels to read only while it is locked.
	if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) < 0) {
		return;
	}
	const bool keyed = (s->flags & SDL_SRCCOLORKEY) != 0;
	const Uint32 key = f->colorkey;
	const int rowBytes = g.Width * bytes;
	Start.assign(size_t(perRow) * rows, -1);
	for (int frame = 0; frame < perRow * rows; ++frame) {
		const Uint8 *top = static_cast<const Uint8 *>(s->pixels) +
		                   (frame / perRow) * g.Height * s->pitch + (frame % perRow) * rowBytes;
		bool opaque = true;
		// Without a colour key there is nothing to search for, and the frame counts as opaque.
		for (int y = 0; y < g.Height && opaque && keyed; ++y) {
			for (int x = 0; x < g.Width; ++x) {
				if (PixelAt(top + y * s->pitch + x * bytes, bytes) == key) {
					opaque = false;
					break;
				}
			}
		}
		if (!opaque) {
			continue;
		}
		Start[frame] = int(Pixels.size());
		for (int y = 0; y < g.Height; ++y) {
			// The surface's row padding is left out, so DrawClip steps through Pixels by rowBytes,
			// not by pitch.
			Pixels.insert(Pixels.end(), top + y * s->pitch, top + y * s->pitch + rowBytes);
		}
	}
	if (SDL_MUSTLOCK(s)) {
		SDL_UnlockSurface(s);
	}
	// Set only here, so after an early return From stays null and DrawClip refuses every frame.
	From = s;
	SurfaceW = s->w;
	SurfaceH = s->h;
	Width = g.Width;
	Height = g.Height;
	BytesPerPixel = bytes;
	Rmask = f->Rmask;
	Gmask = f->Gmask;
	Bmask = f->Bmask;
}

bool OpaqueFrames::DrawClip(const CGraphic &g, unsigned n, int x, int y) const
{
	if (!From || g.Surface != From || From->w != SurfaceW || From->h != SurfaceH || g.Width != Width || g.Height != Height || n >= Start.size() ||
	    Start[n] < 0 || !ScreenFormatIs(BytesPerPixel, Rmask, Gmask, Bmask)) {
		return false;
	}
	// The blit's cut: the clip rectangle, then the screen's own.
	int w = Width, h = Height;
	const int ox = x, oy = y;
	const SDL_Rect &sc = ScreenSurface->clip_rect;
	if (!ClipSpan(x, w, ClipLeft, ClipRight) || !ClipSpan(y, h, ClipTop, ClipBottom) ||
	    !ClipSpan(x, w, sc.x, sc.x + sc.w - 1) || !ClipSpan(y, h, sc.y, sc.y + sc.h - 1)) {
		// Wholly clipped away counts as drawn, which spares the caller a useless blit.
		return true;
	}
	const int rowBytes = Width * BytesPerPixel, bytes = w * BytesPerPixel;
	// Skips what the cut removed: with 16-pixel rows in 16 bits, moving y from -2 to 0 and x from
	// -4 to 0 skips 2 * 32 + 4 * 2 = 72 bytes.
	const Uint8 *from = Pixels.data() + Start[n] + (y - oy) * rowBytes + (x - ox) * BytesPerPixel;
	Video.LockScreen();
	Uint8 *to = static_cast<Uint8 *>(ScreenSurface->pixels) + y * ScreenSurface->pitch +
	            x * BytesPerPixel;
	const int pitch = ScreenSurface->pitch;
	if (bytes == 32) {
		// A whole row of a 16-pixel tile in 16 bits: one move of known size.
		for (int row = 0; row < h; ++row, from += rowBytes, to += pitch) {
			std::memcpy(to, from, 32);
		}
	} else {
		for (int row = 0; row < h; ++row, from += rowBytes, to += pitch) {
			std::memcpy(to, from, bytes);
		}
	}
	Video.UnlockScreen();
	return true;
}
