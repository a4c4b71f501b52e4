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
	if (!ScreenSurface) {
		return;
	}
	if (ClipRight < ClipLeft || ClipBottom < ClipTop) {
		return; // empty clip rectangle
	}
	SDL_Rect old;
	SDL_GetClipRect(ScreenSurface, &old);
	SDL_Rect clip;
	clip.x = static_cast<Sint16>(ClipLeft);
	clip.y = static_cast<Sint16>(ClipTop);
	clip.w = static_cast<Uint16>(ClipRight - ClipLeft + 1);
	clip.h = static_cast<Uint16>(ClipBottom - ClipTop + 1);
	SDL_SetClipRect(ScreenSurface, &clip);
	FillRectangle(color, x, y, w, h);
	SDL_SetClipRect(ScreenSurface, &old);
}
