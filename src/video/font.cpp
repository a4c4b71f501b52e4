// Fonts and text colour sets: the tables, loading, measuring the glyphs and
// the default text colours.
#include "video/font.h"

#include <algorithm>

#include <SDL.h>
#include <guichan/widget.hpp>

#include "kestrovan/kestrovan.h"
#include "video/graphic.h"

std::map<std::string, CFont *> Fonts;
std::vector<CFont *> AllFonts;
std::map<std::string, CFontColor *> FontColors;
std::vector<CFontColor *> AllFontColors;

CFont *SmallFont = nullptr;
CFont *GameFont = nullptr;
CFont *LargeFont = nullptr;
CFont *SmallTitleFont = nullptr;
CFont *LargeTitleFont = nullptr;

const CFontColor *FontColor = nullptr;
const CFontColor *ReverseTextColor = nullptr;
const CFontColor *LastTextColor = nullptr;
const CFontColor *DefaultTextColor = nullptr;

static std::string DefaultNormalColorName;
static std::string DefaultReverseColorName;

/*----------------------------------------------------------------------------
--  Colour sets
----------------------------------------------------------------------------*/

CFontColor *CFontColor::New(const std::string &ident)
{
	if (CFontColor *color = Get(ident)) {
		return color;
	}
	CFontColor *color = new CFontColor;
	color->Ident = ident;
	FontColors[ident] = color;
	AllFontColors.push_back(color);
	return color;
}

CFontColor *CFontColor::Get(const std::string &ident)
{
	auto it = FontColors.find(ident);
	return it == FontColors.end() ? nullptr : it->second;
}

void SetDefaultTextColors(const std::string &normal, const std::string &reverse)
{
	DefaultNormalColorName = normal;
	DefaultReverseColorName = reverse;
	FontColor = LastTextColor = DefaultTextColor = CFontColor::Get(normal);
	ReverseTextColor = CFontColor::Get(reverse);
}

void GetDefaultTextColors(std::string *normal, std::string *reverse)
{
	*normal = DefaultNormalColorName;
	*reverse = DefaultReverseColorName;
}

/*----------------------------------------------------------------------------
--  Fonts
----------------------------------------------------------------------------*/

CFont *CFont::New(const std::string &ident, CGraphic *graphic)
{
	CFont *font = Get(ident);
	if (font) {
		if (font->G != graphic) {
			CGraphic::Free(font->G);
		}
	} else {
		font = new CFont;
		font->Ident = ident;
		AllFonts.push_back(font);
		Fonts[ident] = font;
	}
	font->G = graphic;
	// The widths belong to the image: a new image is measured when loaded.
	font->CharWidth.clear();
	// An image that is loaded already (the same one again, say) is measured
	// now: otherwise the font's text would draw as nothing until the next
	// loading of the fonts.
	if (graphic && graphic->IsLoaded()) {
		font->Load();
	}
	return font;
}

CFont *CFont::Get(const std::string &ident)
{
	auto it = Fonts.find(ident);
	return it == Fonts.end() ? nullptr : it->second;
}

CFont::~CFont()
{
	CGraphic::Free(G);
}

int CFont::Height() const
{
	return G ? G->Height : 0;
}

bool CFont::IsLoaded() const
{
	return G && G->IsLoaded() && !CharWidth.empty();
}

// A glyph width as the byte the width table holds.
static unsigned char GlyphWidthByte(int width)
{
	return static_cast<unsigned char>(std::clamp(width, 0, 255));
}

// Whether the pixel at (x, y) of the glyph image belongs to a glyph: in a
// palette image every index but the colour key and 7 (the spacing colour);
// in other images every pixel that is not see-through.
static bool GlyphPixel(const CGraphic &g, const Uint8 *pixels, int x, int y)
{
	const SDL_Surface *s = g.Surface;
	if (s->format->BytesPerPixel != 1) {
		return !g.TransparentPixel(x, y);
	}
	const Uint8 index = pixels[y * s->pitch + x];
	const bool keyed = s->flags & SDL_SRCCOLORKEY;
	return !(keyed && index == s->format->colorkey) && index != 7;
}

void CFont::MeasureWidths()
{
	CharWidth.clear();
	if (!G || !G->Surface || G->Width <= 0 || G->Height <= 0) {
		return;
	}
	const int w = G->Width, h = G->Height;
	const int perRow = G->ImageWidth / w;
	const int n = perRow * (G->ImageHeight / h);
	if (n <= 0) {
		return;
	}
	CharWidth.assign(n, 0);
	CharWidth[0] = GlyphWidthByte(w / 2);
	SDL_Surface *s = G->Surface;
	const bool palette = s->format->BytesPerPixel == 1;
	// Every cell is measured, those of the last row of cells too.
	if (palette) {
		SDL_LockSurface(s);
	}
	const Uint8 *pixels = static_cast<const Uint8 *>(s->pixels);
	for (int i = 1; i < n; ++i) {
		const int cx = (i % perRow) * w, cy = (i / perRow) * h;
		int width = 0;
		for (int y = 0; y < h; ++y) {
			for (int x = w - 1; x >= width; --x) {
				if (GlyphPixel(*G, pixels, cx + x, cy + y)) {
					width = x + 1;
					break;
				}
			}
		}
		CharWidth[i] = GlyphWidthByte(width);
	}
	if (palette) {
		SDL_UnlockSurface(s);
	}
}

void CFont::Load()
{
	if (!G) {
		return;
	}
	if (!G->IsLoaded()) {
		ShowLoadingText("Fonts %s", G->File.c_str());
		G->Load(false);
	}
	// The palette is rewritten before glyphs in other colours are drawn: a
	// run-length encoded surface would be encoded again after each change.
	SDL_Surface *s = G->Surface;
	if (s && (s->flags & SDL_RLEACCEL)) {
		SDL_SetColorKey(s, s->flags & SDL_SRCCOLORKEY, s->format->colorkey);
	}
	MeasureWidths();
}

void LoadFonts()
{
	for (CFont *font : AllFonts) {
		if (font->G) {
			font->Load();
		}
	}
	SmallFont = CFont::Get("small");
	GameFont = CFont::Get("game");
	LargeFont = CFont::Get("large");
	SmallTitleFont = CFont::Get("small-title");
	LargeTitleFont = CFont::Get("large-title");
}

void CleanFonts()
{
	// A script may have made one of these the widgets' font for all.
	gcn::Widget::setGlobalFont(nullptr);
	for (CFont *font : AllFonts) {
		delete font;
	}
	AllFonts.clear();
	Fonts.clear();
	for (CFontColor *color : AllFontColors) {
		delete color;
	}
	AllFontColors.clear();
	FontColors.clear();
	SmallFont = GameFont = LargeFont = SmallTitleFont = LargeTitleFont = nullptr;
	FontColor = ReverseTextColor = LastTextColor = DefaultTextColor = nullptr;
}
