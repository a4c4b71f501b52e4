// Rectangle fills, the primitives the screen set-up itself needs.
#include "video/video.h"

void InitLineDraw()
{
}

void FillRectangle(Uint32 color, int x, int y, int w, int h)
{
	if (!ScreenSurface || w <= 0 || h <= 0) {
		return;
	}
	SDL_Rect r;
	r.x = static_cast<Sint16>(x);
	r.y = static_cast<Sint16>(y);
	r.w = static_cast<Uint16>(w);
	r.h = static_cast<Uint16>(h);
	SDL_FillRect(ScreenSurface, &r, color);
}

void FillRectangleClip(Uint32 color, int x, int y, int w, int h)
{
	// Cut to the clip rectangle before the rectangle becomes SDL's 16-bit
	// one, so that a rectangle far off the screen does not wrap onto it.
	if (!ScreenSurface || !ClipSpan(x, w, ClipLeft, ClipRight) || !ClipSpan(y, h, ClipTop, ClipBottom)) {
		return;
	}
	FillRectangle(color, x, y, w, h);
}
