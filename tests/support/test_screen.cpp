// A real 16-bit screen on SDL's dummy video driver, for drawing tests.
#include "support/test_screen.h"

#include <cstdlib>

#include "video/video.h"

// Keeps one software screen and sets a new video mode only when the size changes. Clipping,
// colours and the Video fields are set on each call, so a test doesn't inherit them from the one
// before.
void OpenTestScreen(int w, int h)
{
	if (!ScreenSurface || ScreenSurface->w != w || ScreenSurface->h != h) {
		setenv("SDL_VIDEODRIVER", "dummy", 0);
		if (!SDL_WasInit(SDL_INIT_VIDEO)) {
			SDL_Init(SDL_INIT_VIDEO);
		}
		ScreenSurface = SDL_SetVideoMode(w, h, 16, SDL_SWSURFACE);
	}
	Video.Width = w;
	Video.Height = h;
	Video.Depth = 16;
	MapNamedColors();
	SetClipping(0, 0, w - 1, h - 1);
}

void FillTestScreen(Uint16 value)
{
	SDL_FillRect(ScreenSurface, nullptr, value);
}

Uint16 TestPixel(int x, int y)
{
	// The pitch counts bytes and may exceed two per pixel times the width, so the row is found in
	// bytes before the cast.
	const Uint8 *row = static_cast<const Uint8 *>(ScreenSurface->pixels) + y * ScreenSurface->pitch;
	return reinterpret_cast<const Uint16 *>(row)[x];
}

PixelSet PixelsNotEqual(Uint16 value)
{
	PixelSet out;
	for (int y = 0; y < ScreenSurface->h; ++y) {
		for (int x = 0; x < ScreenSurface->w; ++x) {
			if (TestPixel(x, y) != value) {
				out.insert({x, y, TestPixel(x, y)});
			}
		}
	}
	return out;
}
