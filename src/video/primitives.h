// Drawing primitives on the 16-bit (5-6-5) screen surface: pixels, lines,
// rectangles and circles, opaque and translucent, unclipped or kept inside
// the clip rectangle. Colours are pixel values of the screen's format;
// translucency is an alpha 0-255 of which only the top five bits count.
#pragma once

#include <SDL.h>

void DrawPixelClip(Uint32 color, int x, int y);
void DrawTransPixelClip(Uint32 color, int x, int y, int alpha);
// One pixel of a 32-bit screen, unclipped; nothing on a screen of another
// depth or outside the surface.
void DrawPixel32(Uint32 color, int x, int y);
void DrawTransPixel32(Uint32 color, int x, int y, int alpha);

void DrawHLine(Uint32 color, int x, int y, int w);
void DrawVLine(Uint32 color, int x, int y, int h);
void DrawHLineClip(Uint32 color, int x, int y, int w);
void DrawVLineClip(Uint32 color, int x, int y, int h);
void DrawTransHLine(Uint32 color, int x, int y, int w, int alpha);
void DrawTransVLine(Uint32 color, int x, int y, int h, int alpha);
void DrawTransHLineClip(Uint32 color, int x, int y, int w, int alpha);
void DrawTransVLineClip(Uint32 color, int x, int y, int h, int alpha);

void DrawLine(Uint32 color, int x1, int y1, int x2, int y2);
void DrawLineClip(Uint32 color, int x1, int y1, int x2, int y2);

void DrawRectangle(Uint32 color, int x, int y, int w, int h);
void DrawRectangleClip(Uint32 color, int x, int y, int w, int h);
void DrawTransRectangle(Uint32 color, int x, int y, int w, int h, int alpha);
void DrawTransRectangleClip(Uint32 color, int x, int y, int w, int h, int alpha);
void FillTransRectangle(Uint32 color, int x, int y, int w, int h, int alpha);
void FillTransRectangleClip(Uint32 color, int x, int y, int w, int h, int alpha);

void DrawCircle(Uint32 color, int x, int y, int r);
void DrawCircleUnclipped(Uint32 color, int x, int y, int r);
void DrawTransCircle(Uint32 color, int x, int y, int r, int alpha);
void DrawTransCircleUnclipped(Uint32 color, int x, int y, int r, int alpha);
void FillCircle(Uint32 color, int x, int y, int r);
void FillCircleClip(Uint32 color, int x, int y, int r);
void FillTransCircle(Uint32 color, int x, int y, int r, int alpha);
void FillTransCircleUnclipped(Uint32 color, int x, int y, int r, int alpha);

// The 16-bit blend of colour c over pixel p (exposed for the image code).
Uint16 Blend16(Uint32 c, Uint32 p, int alpha);
// The 32-bit blend: each 8-bit channel of p moves towards c by alpha / 256.
Uint32 Blend32(Uint32 c, Uint32 p, int alpha);

// Cuts a span starting at s with length n to low..high (inclusive); false
// when nothing of it is left.
bool ClipSpan(int &s, int &n, int low, int high);
