// Player colours: the colour sets per slot and the palettes of sprites.
#include <algorithm>

#include "kestrovan/player.h"

// Colours flow from a slot's set through SetPlayersPalette into the player record, and from there
// through GraphicPlayerColors into sprite palettes, so a redefined set needs both steps again, in
// that order.
int NumPlayerColors;
int PlayerColorStart;
std::string PlayerColorSetNames[PlayerMax];
std::vector<SDL_Color> PlayerColorSetRGB[PlayerMax];
std::vector<Uint32> PlayerColorSetPixels[PlayerMax];

// Without a screen the low bits of each channel are dropped: (255, 128, 0) gives 31, 32, 0 and
// packs to 0xFC00.
Uint32 ScreenPixelOf(const SDL_Color &color)
{
	if (const SDL_Surface *screen = SDL_GetVideoSurface()) {
		return SDL_MapRGB(screen->format, color.r, color.g, color.b);
	}
	// The screen is always red-green-blue 5-6-5.
	return ((color.r >> 3) << 11) | ((color.g >> 2) << 5) | (color.b >> 3);
}

void SetPlayersPalette()
{
	for (int i = 0; i < PlayerMax; ++i) {
		Players[i].ColorTable = PlayerColorSetRGB[i];
	}
}

namespace {

void SetPaletteRange(SDL_Surface *surface, const std::vector<SDL_Color> &colors)
{
	if (!surface || !surface->format->palette) {
		return;
	}
	const int start = std::max(PlayerColorStart, 0);
	// The smallest bound wins, so neither the colour vector nor the palette is overrun; a start of
	// 254 in 256 entries leaves room for 2, and one past the end makes n negative.
	const int n = std::min({NumPlayerColors, static_cast<int>(colors.size()),
		surface->format->palette->ncolors - start});
	if (n <= 0) {
		return;
	}
	SDL_LockSurface(surface);
	// SDL takes a non-const pointer but only reads the colours, so the record stays unchanged.
	SDL_SetColors(surface, const_cast<SDL_Color *>(colors.data()), start, n);
	SDL_UnlockSurface(surface);
}

} // namespace

void GraphicPlayerColors(const CPlayer &player, SDL_Surface *surface, SDL_Surface *mirrored)
{
	SetPaletteRange(surface, player.ColorTable);
	SetPaletteRange(mirrored, player.ColorTable);
}
