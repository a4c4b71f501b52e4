// The clip rectangle with its stack, the dirty list and the push of a frame
// to the display.
#include "video/video.h"

#include <algorithm>

int ClipLeft = 0;
int ClipTop = 0;
int ClipRight = 0;
int ClipBottom = 0;

SDL_Rect DirtyRects[MaxDirtyRects];
int NumDirtyRects = 0;

void SetClipping(int left, int top, int right, int bottom)
{
	// Clamped to the screen, so that no clipped drawing can leave the pixel
	// buffer whatever its caller asked for. A rectangle wholly off screen
	// becomes empty (right < left or bottom < top) and lets nothing through.
	ClipLeft = std::max(left, 0);
	ClipTop = std::max(top, 0);
	ClipRight = std::min(right, Video.Width - 1);
	ClipBottom = std::min(bottom, Video.Height - 1);
}

void PushClipping()
{
	Video.ClipStack.push_back({ClipLeft, ClipTop, ClipRight, ClipBottom});
}

void PopClipping()
{
	if (Video.ClipStack.empty()) {
		return; // an unpaired pop keeps the current rectangle
	}
	const ClipRect &r = Video.ClipStack.back();
	ClipLeft = r.Left;
	ClipTop = r.Top;
	ClipRight = r.Right;
	ClipBottom = r.Bottom;
	Video.ClipStack.pop_back();
}

void InvalidateArea(int x, int y, int w, int h)
{
	if (NumDirtyRects >= MaxDirtyRects) {
		return;
	}
	SDL_Rect &r = DirtyRects[NumDirtyRects++];
	r.x = static_cast<Sint16>(x);
	r.y = static_cast<Sint16>(y);
	r.w = static_cast<Uint16>(w);
	r.h = static_cast<Uint16>(h);
}

void InvalidateScreen()
{
	NumDirtyRects = 0;
	InvalidateArea(0, 0, Video.Width, Video.Height);
}

void FlushScreen()
{
	if (!ScreenSurface) {
		NumDirtyRects = 0;
		return;
	}
	if (NumDirtyRects > 0) {
		SDL_UpdateRects(ScreenSurface, NumDirtyRects, DirtyRects);
	}
	NumDirtyRects = 0;
	SDL_Flip(ScreenSurface);
}
