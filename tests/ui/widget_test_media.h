// Fonts and images for the widget tests, made in memory: a fixed-width
// font in white and solid blocks of one colour with a lighter rim.
#pragma once

#include <vector>

#include <SDL.h>

#include "support/test_font.h"
#include "support/test_graphic.h"
#include "support/test_screen.h"
#include "video/font.h"
#include "video/video.h"

// Every glyph 3 pixels wide and 7 high: a character takes 4 pixels.
constexpr int CharPixels = 4;
constexpr int LineHeight = 7;

// The font "fixed" with its glyphs drawn white (the text colours are set
// too); CleanFonts takes it.
inline CFont *FixedWidthFont()
{
	CFont *font = CFont::New("fixed", TestGlyphImage(16, 14, 6, LineHeight, [](int) { return 3; }));
	font->Load();
	CFontColor::New("white")->Colors[1] = CColor(255, 255, 255);
	SetDefaultTextColors("white", "white");
	return font;
}

// The screen's pixel value of a colour.
inline Uint16 ScreenPixel(Uint8 r, Uint8 g, Uint8 b)
{
	return static_cast<Uint16>(SDL_MapRGB(ScreenSurface->format, r, g, b));
}

// Images of the test, each w x h in one colour with a rim one shade
// lighter; given back when the set goes.
class TestImages
{
public:
	~TestImages()
	{
		for (CGraphic *g : Made) {
			CGraphic::Free(g);
		}
	}
	CGraphic *Block(int w, int h, Uint8 r, Uint8 g, Uint8 b)
	{
		SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, ScreenSurface->format->Rmask,
		                                      ScreenSurface->format->Gmask, ScreenSurface->format->Bmask, 0);
		SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, Lighter(r), Lighter(g), Lighter(b)));
		SDL_Rect inside = {1, 1, Uint16(w > 2 ? w - 2 : 0), Uint16(h > 2 ? h - 2 : 0)};
		SDL_FillRect(s, &inside, SDL_MapRGB(s->format, r, g, b));
		Made.push_back(GraphicOfSurface(s, w, h));
		return Made.back();
	}

private:
	static Uint8 Lighter(Uint8 c) { return static_cast<Uint8>(c > 191 ? 255 : c + 64); }
	std::vector<CGraphic *> Made;
};
