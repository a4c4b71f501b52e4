// Images made in memory for the drawing tests.
#pragma once

#include <SDL.h>

#include "video/graphic.h"

// A new image (not cached by file name) that takes the surface, cut into
// frames of w x h pixels.
inline CGraphic *GraphicOfSurface(SDL_Surface *s, int w, int h)
{
	CGraphic *g = CGraphic::New("");
	g->Surface = s;
	g->Width = w;
	g->Height = h;
	g->ImageWidth = s->w;
	g->ImageHeight = s->h;
	g->NumFrames = (s->w / w) * (s->h / h);
	return g;
}

// An image of `frames` frames of 4 x 4 pixels in a row, frame f all of
// colour f + 1.
inline CGraphic *FrameStripImage(int frames)
{
	SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 4 * frames, 4, 16, 0xF800, 0x07E0, 0x001F, 0);
	for (int f = 0; f < frames; ++f) {
		SDL_Rect r = {Sint16(4 * f), 0, 4, 4};
		SDL_FillRect(s, &r, f + 1);
	}
	return GraphicOfSurface(s, 4, 4);
}
