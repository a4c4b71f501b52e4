// A real 16-bit screen on SDL's dummy video driver, for drawing tests.
#pragma once

#include <set>
#include <tuple>

#include <SDL.h>

// Opens (once per process) a w x h 16-bit screen and makes it the engine's
// screen: Video, ScreenSurface, the named colours and a full-screen clip
// rectangle.
void OpenTestScreen(int w = 320, int h = 240);
// Every pixel set to the value.
void FillTestScreen(Uint16 value);
Uint16 TestPixel(int x, int y);

// The pixels that differ from the value, as (x, y, pixel).
using PixelSet = std::set<std::tuple<int, int, int>>;
PixelSet PixelsNotEqual(Uint16 value);
