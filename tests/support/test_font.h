// Glyph images made in memory for the text tests.
#pragma once

#include <SDL.h>

#include "support/test_graphic.h"

// A glyph image of cols x rows cells of w x h pixels in which cell i is a
// block of palette index 1, width(i) columns wide and h rows high; index 0
// is the colour key. Cells get a pixel of index 7 beyond their block, which
// takes no width.
inline CGraphic *TestGlyphImage(int cols, int rows, int w, int h, int (*width)(int))
{
	SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, cols * w, rows * h, 8, 0, 0, 0, 0);
	SDL_Color colors[8] = {{0, 0, 0, 0}, {255, 255, 255, 0}, {}, {}, {}, {}, {}, {9, 9, 9, 0}};
	SDL_SetColors(s, colors, 0, 8);
	SDL_FillRect(s, nullptr, 0);
	for (int i = 0; i < cols * rows; ++i) {
		const int cx = (i % cols) * w, cy = (i / cols) * h;
		const int gw = width(i);
		SDL_Rect block = {Sint16(cx), Sint16(cy), Uint16(gw), Uint16(h)};
		SDL_FillRect(s, &block, 1);
		if (gw + 1 < w) {
			SDL_Rect spacing = {Sint16(cx + gw + 1), Sint16(cy), 1, 1};
			SDL_FillRect(s, &spacing, 7);
		}
	}
	SDL_SetColorKey(s, SDL_SRCCOLORKEY | SDL_RLEACCEL, 0);
	return GraphicOfSurface(s, w, h);
}
