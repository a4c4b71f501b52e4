// Bitmap fonts and the named text colour sets, the text drawing and
// measuring with the "~" escapes, and the text helpers built on them.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <guichan/font.hpp>

#include "video/color.h"

class CGraphic;

// Colours of one text colour set; they replace the glyph image's first
// palette entries before a glyph is drawn.
constexpr int MaxFontColors = 9;

// A named set of text colours.
class CFontColor
{
public:
	// The set of that name, made (every colour 0) when new.
	static CFontColor *New(const std::string &ident);
	// The set of that name, or null.
	static CFontColor *Get(const std::string &ident);

	// Definitions, from the scripts until CleanFonts.
	std::string Ident;
	CColor Colors[MaxFontColors];
};

// A bitmap font: one glyph cell per frame of its image, for the characters
// from 32 on, each with its measured width. The widget toolkit draws and
// measures text through it as one of its own fonts.
class CFont : public gcn::Font
{
public:
	// The font of that name, whose glyph image becomes graphic (an earlier,
	// different image is given back); made and listed when new.
	static CFont *New(const std::string &ident, CGraphic *graphic);
	// The font of that name, or null.
	static CFont *Get(const std::string &ident);
	~CFont() override;

	// The line height: the glyph image's frame height (0 without an image).
	int Height() const;
	// The width in pixels of a UTF-8 text: every glyph drawn adds its width
	// and one pixel; the escapes add nothing.
	int Width(const std::string &text) const;
	// The image is loaded and the glyph widths are measured.
	bool IsLoaded() const;
	// Loads the glyph image with its own palette and measures the glyphs.
	void Load();
	// Measures every glyph cell of the loaded image.
	void MeasureWidths();
	// The number of glyph cells measured.
	int NumGlyphs() const { return static_cast<int>(CharWidth.size()); }

	// The widget toolkit's view.
	int getWidth(const std::string &text) const override { return Width(text); }
	int getHeight() const override { return Height(); }
	int getStringIndexAt(const std::string &text, int x) const override;
	void drawString(gcn::Graphics *graphics, const std::string &text, int x, int y) override;

	// Definitions, from the scripts until CleanFonts.
	std::string Ident;
	// One width per glyph cell; cell 0 is the character 32. A cell wider
	// than 255 pixels is kept at 255.
	std::vector<unsigned char> CharWidth;
	CGraphic *G = nullptr; // the glyph image; the font holds one reference
};

// Every font by name, and in creation order.
extern std::map<std::string, CFont *> Fonts;
extern std::vector<CFont *> AllFonts;
// Every colour set by name, and in creation order.
extern std::map<std::string, CFontColor *> FontColors;
extern std::vector<CFontColor *> AllFontColors;

// The five fonts found by name after loading; null when not defined.
extern CFont *SmallFont;      // "small"
extern CFont *GameFont;       // "game"
extern CFont *LargeFont;      // "large"
extern CFont *SmallTitleFont; // "small-title"
extern CFont *LargeTitleFont; // "large-title"

// The text colour state; it persists from one text to the next.
extern const CFontColor *FontColor;        // glyphs are drawn in it now
extern const CFontColor *ReverseTextColor; // reverse text and hot-key signs
extern const CFontColor *LastTextColor;    // what "~>" goes back to
extern const CFontColor *DefaultTextColor; // what reverse drawing returns to

// Loads the glyph image of every font that has one and looks up the five
// named fonts; CleanFonts deletes every font and colour set.
void LoadFonts();
void CleanFonts();

// The colour sets for normal and reverse text, by name.
void SetDefaultTextColors(const std::string &normal, const std::string &reverse);
void GetDefaultTextColors(std::string *normal, std::string *reverse);

// Text drawing; each returns the width drawn. (x, y) is the top left of the
// first glyph. The clipped forms cut every glyph to the clip rectangle; the
// others leave the cutting to the screen's bounds. Without a font nothing
// is drawn.
int DrawText(int x, int y, const CFont *font, const std::string &text);
int DrawTextClip(int x, int y, const CFont *font, const std::string &text);
int DrawReverseText(int x, int y, const CFont *font, const std::string &text);
int DrawReverseTextClip(int x, int y, const CFont *font, const std::string &text);
// Centred on x; returns half the width.
int DrawTextCentered(int x, int y, const CFont *font, const std::string &text);
// A number with its thousands separated (FormatNumber).
int DrawNumber(int x, int y, const CFont *font, int number);
int DrawNumberClip(int x, int y, const CFont *font, int number);
int DrawReverseNumber(int x, int y, const CFont *font, int number);
int DrawReverseNumberClip(int x, int y, const CFont *font, int number);

// Room for any int with its separators and the terminator.
constexpr int FormatNumberSize = 16;
// The decimal text of number with a comma before every run of three digits
// counted from its end ("-1,234"); cut to fit size bytes, always terminated.
// Returns the length of the plain decimal text, without the commas.
int FormatNumber(int number, char *buf, int size);

// Reads one UTF-8 character at pos and moves pos past it; false at the end
// of the text or at a byte that starts no character.
bool GetUtf8(const std::string &text, size_t &pos, int &c);

// Where the first line of text ends when lines are broken at blanks to at
// most maxLength pixels in font (characters without a font); npos when the
// whole text is its first line. maxLength 0 breaks only at the delimiter.
size_t SplitLineAt(const std::string &text, char delimiter, int maxLength, const CFont *font);
// Line number line (from 1) of text broken to maxWidth pixels in font; none
// when the text has fewer lines.
std::optional<std::string> GetLineFont(int line, const std::string &text, int maxWidth,
                                       const CFont *font);
