// PNG reading into SDL surfaces and PNG screenshots.
#pragma once

#include <SDL.h>

class CGraphic;

// SDL_DisplayFormat, with the colour key kept to the pixels that held it:
// other colours that fall on the key's 16-bit pixel are moved off it.
SDL_Surface *ConvertToScreenFormat(SDL_Surface *surface);

// The display-format loader behind CGraphic::Load: every image ends up in
// the screen's 16-bit format with its colour key. 0 on success, -1 on failure.
int LoadGraphicPNG(CGraphic *g);
// The plain loader: keeps the file's own format and palette (fonts).
int LoadGraphicPNGPlain(CGraphic *g);
// Writes the screen as a 24-bit PNG. 0 on success; on failure -1, a message
// on standard error, and no file is left behind.
int SaveScreenshotPNG(const char *name);
