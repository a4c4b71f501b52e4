// The frames of an image that have no see-through pixel, kept as plain rows
// in the screen's format: drawing one copies its rows into the screen,
// pixel for pixel what the colour-keyed blit of the frame puts there, without
// the blit's set-up and run decoding for every frame.
#pragma once

#include <cstdint>
#include <vector>

class CGraphic;
struct SDL_Surface;

class OpaqueFrames
{
public:
	// Keeps the whole frames of g's surface without a see-through pixel; none
	// when the surface is translucent or not in the screen's format.
	void Make(const CGraphic &g);
	void Clear();
	// Draws frame n of g at (x, y) cut to the clip rectangle; false, drawing
	// nothing, when the frame is not kept (the caller blits it then).
	bool DrawClip(const CGraphic &g, unsigned n, int x, int y) const;

private:
	const SDL_Surface *From = nullptr; // the surface the rows were taken from
	int SurfaceW = 0, SurfaceH = 0;    // its size then
	int Width = 0, Height = 0, BytesPerPixel = 0;
	uint32_t Rmask = 0, Gmask = 0, Bmask = 0;
	std::vector<int> Start;            // frame -> first byte in Pixels, -1 not kept
	std::vector<uint8_t> Pixels;       // the kept frames, row after row
};
