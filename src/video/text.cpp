// Text: the walk over a UTF-8 text with its "~" escapes, which both the
// drawing and the measuring follow, so that a text measures exactly what it
// draws; numbers with separators; breaking texts into lines.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include <SDL.h>
#include <guichan/graphics.hpp>

#include "kestrovan/util.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

bool GetUtf8(const std::string &text, size_t &pos, int &c)
{
	if (pos >= text.size()) {
		return false;
	}
	const unsigned char lead = static_cast<unsigned char>(text[pos]);
	if (lead < 0x80) {
		c = lead;
		++pos;
		return true;
	}
	// The lead byte's form gives the number of continuation bytes.
	int follow;
	if ((lead & 0xE0) == 0xC0) {
		follow = 1;
	} else if ((lead & 0xF0) == 0xE0) {
		follow = 2;
	} else if ((lead & 0xF8) == 0xF0) {
		follow = 3;
	} else if ((lead & 0xFC) == 0xF8) {
		follow = 4;
	} else if ((lead & 0xFE) == 0xFC) {
		follow = 5;
	} else {
		return false;
	}
	int value = lead & (0x3F >> follow);
	size_t p = pos + 1;
	for (int i = 0; i < follow; ++i, ++p) {
		if (p >= text.size() || (static_cast<unsigned char>(text[p]) & 0xC0) != 0x80) {
			return false;
		}
		value = value << 6 | (static_cast<unsigned char>(text[p]) & 0x3F);
	}
	c = value;
	pos = p;
	return true;
}

namespace {

// The colours a walk over a text uses and changes.
struct TextColors {
	const CFontColor *Current;
	const CFontColor *Last;
};

// Walks text as drawing does: glyph(cell, width, x, colours) for every
// glyph at pen position x (from 0); returns the width covered.
template <class Glyph>
int WalkText(const CFont &font, const std::string &text, TextColors &colors, Glyph glyph)
{
	const int cells = font.NumGlyphs();
	int x = 0;
	bool reverseNext = false;
	size_t pos = 0;
	int c;
	while (GetUtf8(text, pos, c)) {
		if (c == '~') {
			if (pos >= text.size()) {
				break; // a "~" at the end ends the text
			}
			const char next = text[pos];
			if (next == '!') {
				++pos;
				reverseNext = true;
				continue;
			}
			if (next == '<') {
				++pos;
				colors.Last = colors.Current;
				colors.Current = ReverseTextColor;
				continue;
			}
			if (next == '>') {
				++pos;
				std::swap(colors.Current, colors.Last);
				continue;
			}
			if (next == '~') {
				++pos; // two tildes draw one
			} else {
				const size_t end = text.find('~', pos);
				if (end == std::string::npos) {
					break; // a colour name that is never closed ends the text
				}
				colors.Last = colors.Current;
				if (const CFontColor *named = CFontColor::Get(text.substr(pos, end - pos))) {
					colors.Current = named;
				}
				pos = end + 1;
				continue;
			}
		}
		// A character without a cell of its own is drawn as the blank.
		int cell = c - 32;
		if (cell < 0 || cell >= cells) {
			cell = 0;
		}
		const int width = cells ? font.CharWidth[cell] : 0;
		if (cells) {
			glyph(cell, width, x, reverseNext ? ReverseTextColor : colors.Current);
		}
		reverseNext = false;
		x += width + 1;
	}
	return x;
}

// The image's palette begins with the colour set's colours. Fonts may share
// one image, so the palette itself is asked, not what a font last set.
static bool PaletteHolds(const SDL_Palette &palette, const CFontColor &color)
{
	if (palette.ncolors < MaxFontColors) {
		return false;
	}
	for (int i = 0; i < MaxFontColors; ++i) {
		const SDL_Color &c = palette.colors[i];
		if (c.r != color.Colors[i].R || c.g != color.Colors[i].G || c.b != color.Colors[i].B) {
			return false;
		}
	}
	return true;
}

// Draws the left width columns of glyph cell `cell` at (x, y) in the colours
// of color (the image's own without one).
void DrawGlyph(const CFont &font, int cell, int width, int x, int y, const CFontColor *color,
               bool clip)
{
	const CGraphic &g = *font.G;
	SDL_Surface *s = g.Surface;
	if (!s || width <= 0) {
		return;
	}
	if (color && s->format->palette && !PaletteHolds(*s->format->palette, *color)) {
		SDL_Color colors[MaxFontColors];
		for (int i = 0; i < MaxFontColors; ++i) {
			colors[i].r = color->Colors[i].R;
			colors[i].g = color->Colors[i].G;
			colors[i].b = color->Colors[i].B;
			colors[i].unused = color->Colors[i].A;
		}
		SDL_SetColors(s, colors, 0, MaxFontColors);
	}
	const int perRow = g.ImageWidth / g.Width;
	const int gx = (cell % perRow) * g.Width, gy = (cell / perRow) * g.Height;
	if (clip) {
		g.DrawSubClip(gx, gy, width, g.Height, x, y);
	} else {
		g.DrawSub(gx, gy, width, g.Height, x, y);
	}
}

int DrawTextWith(int x, int y, const CFont *font, const std::string &text, bool clip)
{
	if (!font) {
		return 0;
	}
	TextColors colors = {FontColor, LastTextColor};
	const int width = WalkText(*font, text, colors,
	                           [&](int cell, int w, int at, const CFontColor *color) {
		                           DrawGlyph(*font, cell, w, x + at, y, color, clip);
	                           });
	// A colour switched and not switched back stays for the next text.
	FontColor = colors.Current;
	LastTextColor = colors.Last;
	return width;
}

int DrawReverseTextWith(int x, int y, const CFont *font, const std::string &text, bool clip)
{
	FontColor = ReverseTextColor;
	const int width = DrawTextWith(x, y, font, text, clip);
	FontColor = DefaultTextColor;
	return width;
}

std::string NumberText(int number)
{
	char buf[FormatNumberSize];
	FormatNumber(number, buf, sizeof(buf));
	return buf;
}

} // namespace

int CFont::Width(const std::string &text) const
{
	// Measuring leaves the colour state as it is.
	TextColors colors = {FontColor, LastTextColor};
	return WalkText(*this, text, colors, [](int, int, int, const CFontColor *) {});
}

int CFont::getStringIndexAt(const std::string &text, int x) const
{
	// The byte index of the character whose glyph covers pixel x.
	for (int pos = 0; pos < static_cast<int>(text.size());) {
		const int next = Utf8NextIndex(text, pos);
		if (Width(text.substr(0, next)) > x) {
			return pos;
		}
		pos = next;
	}
	return static_cast<int>(text.size());
}

void CFont::drawString(gcn::Graphics *graphics, const std::string &text, int x, int y)
{
	const gcn::ClipRectangle &area = graphics->getCurrentClipArea();
	const int right = std::min(area.x + area.width - 1, Video.Width - 1);
	const int bottom = std::min(area.y + area.height - 1, Video.Height - 1);
	if (right < area.x || bottom < area.y) {
		return;
	}
	PushClipping();
	SetClipping(area.x, area.y, right, bottom);
	DrawTextClip(x + area.xOffset, y + area.yOffset, this, text);
	PopClipping();
}

int DrawText(int x, int y, const CFont *font, const std::string &text)
{
	return DrawTextWith(x, y, font, text, false);
}

int DrawTextClip(int x, int y, const CFont *font, const std::string &text)
{
	return DrawTextWith(x, y, font, text, true);
}

int DrawReverseText(int x, int y, const CFont *font, const std::string &text)
{
	return DrawReverseTextWith(x, y, font, text, false);
}

int DrawReverseTextClip(int x, int y, const CFont *font, const std::string &text)
{
	return DrawReverseTextWith(x, y, font, text, true);
}

int DrawTextCentered(int x, int y, const CFont *font, const std::string &text)
{
	const int half = font ? font->Width(text) / 2 : 0;
	DrawText(x - half, y, font, text);
	return half;
}

int DrawNumber(int x, int y, const CFont *font, int number)
{
	return DrawText(x, y, font, NumberText(number));
}

int DrawNumberClip(int x, int y, const CFont *font, int number)
{
	return DrawTextClip(x, y, font, NumberText(number));
}

int DrawReverseNumber(int x, int y, const CFont *font, int number)
{
	return DrawReverseText(x, y, font, NumberText(number));
}

int DrawReverseNumberClip(int x, int y, const CFont *font, int number)
{
	return DrawReverseTextClip(x, y, font, NumberText(number));
}

int FormatNumber(int number, char *buf, int size)
{
	char plain[FormatNumberSize];
	const int length = snprintf(plain, sizeof(plain), "%d", number);
	if (size <= 0) {
		return length;
	}
	// Only the digits are grouped; a minus sign stands before them.
	const int sign = number < 0 ? 1 : 0;
	const int digits = length - sign;
	int out = 0;
	auto put = [&](char c) {
		if (out < size - 1) {
			buf[out++] = c;
		}
	};
	if (sign) {
		put('-');
	}
	for (int i = 0; i < digits; ++i) {
		if (i > 0 && (digits - i) % 3 == 0) {
			put(',');
		}
		put(plain[sign + i]);
	}
	buf[out] = '\0';
	return length;
}

// With a font the line is cut at its last blank again and again until it
// fits; without one maxLength counts characters.
size_t SplitLineAt(const std::string &text, char delimiter, int maxLength, const CFont *font)
{
	const size_t end = text.find(delimiter);
	if (maxLength <= 0) {
		return end;
	}
	const size_t lineEnd = end == std::string::npos ? text.size() : end;
	if (font) {
		size_t cut = lineEnd;
		while (font->Width(text.substr(0, cut)) > maxLength) {
			const size_t blank = cut ? text.rfind(' ', cut - 1) : std::string::npos;
			if (blank == std::string::npos) {
				fprintf(stderr, "line too long: \"%s\"\n", text.c_str());
				return end;
			}
			cut = blank;
		}
		return cut == lineEnd ? end : cut;
	}
	const size_t limit = static_cast<size_t>(maxLength);
	if (lineEnd <= limit) {
		return end;
	}
	const size_t blank = text.rfind(' ', limit);
	if (blank != std::string::npos) {
		return blank;
	}
	fprintf(stderr, "line too long: \"%s\"\n", text.c_str());
	return limit;
}

std::optional<std::string> GetLineFont(int line, const std::string &text, int maxWidth,
                                       const CFont *font)
{
	size_t start = 0;
	for (int i = 1; i <= line; ++i) {
		const std::string rest = text.substr(start);
		const size_t cut = SplitLineAt(rest, '\n', maxWidth, font);
		if (i == line) {
			return rest.substr(0, cut);
		}
		if (cut == std::string::npos) {
			return std::nullopt;
		}
		// Blanks and line ends that start the next line are skipped.
		start += cut + 1;
		while (start < text.size() && (text[start] == ' ' || text[start] == '\n')) {
			++start;
		}
		if (start >= text.size()) {
			return std::nullopt;
		}
	}
	return std::nullopt;
}
