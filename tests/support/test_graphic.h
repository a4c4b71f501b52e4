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
