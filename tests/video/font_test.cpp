// Fonts and text: measuring every glyph cell, the "~" escapes, drawing that
// advances exactly as far as measuring says, numbers with separators and
// breaking texts into lines.
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <guichan.hpp>
#include <guichan/sdl/sdlgraphics.hpp>

#include "support/test_font.h"
#include "support/test_screen.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

namespace {

// The test font: 16 x 6 cells of 8 x 9, cell i (character 32 + i) i % 5 + 1
// pixels wide.
int TestWidth(int i)
{
	return i % 5 + 1;
}

CFont *TestFont()
{
	CFont *font = CFont::New("test", TestGlyphImage(16, 6, 8, 9, TestWidth));
	font->Load();
	return font;
}

CFontColor *ColorSet(const std::string &name, Uint8 r, Uint8 g, Uint8 b)
{
	CFontColor *set = CFontColor::New(name);
	set->Colors[1] = CColor(r, g, b);
	return set;
}

int W(char c)
{
	return TestWidth(c - 32);
}

Uint16 Pixel(Uint8 r, Uint8 g, Uint8 b)
{
	return static_cast<Uint16>(SDL_MapRGB(ScreenSurface->format, r, g, b));
}

struct FontTest : testing::Test {
	void SetUp() override
	{
		OpenTestScreen();
		FillTestScreen(0);
		font = TestFont();
		ColorSet("white", 255, 255, 255);
		ColorSet("yellow", 255, 255, 0);
		ColorSet("red", 255, 0, 0);
		SetDefaultTextColors("white", "yellow");
	}
	void TearDown() override { CleanFonts(); }
	CFont *font = nullptr;
};

} // namespace

TEST_F(FontTest, EveryCellOfAMultiRowImageIsMeasured)
{
	ASSERT_EQ(96, font->NumGlyphs());
	EXPECT_EQ(4, font->CharWidth[0]); // the blank: half a cell
	for (int i = 1; i < 96; ++i) {
		EXPECT_EQ(TestWidth(i), font->CharWidth[i]) << "cell " << i;
	}
	// A font of one column of cells.
	CFont *column = CFont::New("column", TestGlyphImage(1, 5, 8, 9, TestWidth));
	column->Load();
	ASSERT_EQ(5, column->NumGlyphs());
	for (int i = 1; i < 5; ++i) {
		EXPECT_EQ(TestWidth(i), column->CharWidth[i]);
	}
}

TEST_F(FontTest, GlyphsWiderThanAByteAreKeptAt255)
{
	CFont *wide = CFont::New("wide", TestGlyphImage(2, 1, 600, 2, [](int i) { return i ? 599 : 1; }));
	wide->Load();
	ASSERT_EQ(2, wide->NumGlyphs());
	EXPECT_EQ(255, wide->CharWidth[0]);
	EXPECT_EQ(255, wide->CharWidth[1]);
	EXPECT_EQ(256, wide->Width("!"));
}

TEST_F(FontTest, EscapesTakeNoWidth)
{
	const int ab = W('A') + W('b') + 2;
	const struct {
		const char *text;
		int width;
	} cases[] = {
		{"", 0},
		{"Ab", ab},
		{"~!Ab", ab},
		{"~red~Ab~>", ab},
		{"~<A~>b", ab},
		{"~nosuch~Ab", ab},
		{"a~~b", W('a') + W('~') + W('b') + 3},
		{"ab~", W('a') + W('b') + 2},          // a "~" at the end ends the text
		{"ab~red", W('a') + W('b') + 2},       // so does an unclosed name
		{"\xC3\xA9", font->CharWidth[0] + 1}, // beyond the last glyph: the blank
		{"\x7F", W('\x7F') + 1},               // the last glyph of the image
		{"a\xFF" "b", W('a') + 1},             // a byte that starts no character
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.width, font->Width(c.text)) << c.text;
		FillTestScreen(0);
		EXPECT_EQ(c.width, DrawText(0, 0, font, c.text)) << c.text;
	}
}

TEST_F(FontTest, EveryCharacterIsDrawnWhereItIsMeasured)
{
	// The 96 characters in two lines: every glyph's block lies where the
	// widths before it put it, with one blank column after each.
	const Uint16 white = Pixel(255, 255, 255);
	for (int half = 0; half < 2; ++half) {
		std::string text;
		for (int c = 32 + 48 * half; c < 80 + 48 * half; ++c) {
			text += c == '~' ? std::string("~~") : std::string(1, static_cast<char>(c));
		}
		const int y = 10 + 20 * half;
		ASSERT_LT(font->Width(text), 320);
		EXPECT_EQ(font->Width(text), DrawTextClip(0, y, font, text));
		int x = 0;
		for (int i = 48 * half; i < 48 * half + 48; ++i) {
			const int w = font->CharWidth[i];
			for (int dx = 0; dx < w; ++dx) {
				// The blank's cell holds a block too, one pixel wide.
				const bool inked = dx < TestWidth(i);
				EXPECT_EQ(inked ? white : 0, TestPixel(x + dx, y)) << "character " << 32 + i;
				EXPECT_EQ(inked ? white : 0, TestPixel(x + dx, y + 8)) << "character " << 32 + i;
			}
			EXPECT_EQ(0, TestPixel(x + w, y)) << "the gap after character " << 32 + i;
			x += w + 1;
		}
		EXPECT_EQ(0, TestPixel(x, y));
		EXPECT_EQ(0, TestPixel(0, y - 1));
		EXPECT_EQ(0, TestPixel(0, y + 9));
	}
}

TEST_F(FontTest, ColourEscapesSwitchTheColourSets)
{
	const Uint16 white = Pixel(255, 255, 255), yellow = Pixel(255, 255, 0), red = Pixel(255, 0, 0);
	// Each character is the first of a glyph (width 1 for "%", 32 + 5).
	const struct {
		const char *text;
		std::vector<Uint16> colors; // of the glyphs, 2 pixels apart
		Uint16 after;               // FontColor's colour once the text is drawn
	} cases[] = {
		{"%%%", {white, white, white}, white},
		{"%~red~%~>%", {white, red, white}, white},
		{"%~<%~>%", {white, yellow, white}, white},
		{"~!%%", {yellow, white}, white},
		{"%~red~%", {white, red}, red}, // not switched back: stays red
	};
	for (const auto &c : cases) {
		SetDefaultTextColors("white", "yellow");
		FillTestScreen(0);
		DrawText(0, 0, font, c.text);
		for (size_t i = 0; i < c.colors.size(); ++i) {
			EXPECT_EQ(c.colors[i], TestPixel(2 * i, 0)) << c.text << " glyph " << i;
		}
		FillTestScreen(0);
		DrawText(0, 0, font, "%");
		EXPECT_EQ(c.after, TestPixel(0, 0)) << c.text;
	}
	// Reverse text is drawn in the reverse set and returns to the default.
	SetDefaultTextColors("white", "yellow");
	FillTestScreen(0);
	DrawReverseText(0, 0, font, "%");
	DrawText(2, 0, font, "%");
	EXPECT_EQ(yellow, TestPixel(0, 0));
	EXPECT_EQ(white, TestPixel(2, 0));
}

TEST_F(FontTest, ClippedTextIsCutToTheClipRectangle)
{
	SetClipping(3, 1, 5, 3);
	DrawTextClip(0, 0, font, "''''");
	SetClipping(0, 0, 319, 239);
	const Uint16 white = Pixel(255, 255, 255);
	PixelSet expected;
	// Glyphs of width 3 at x 0, 4, 8, 12: columns 3..5 show 4 and 5.
	for (int y = 1; y <= 3; ++y) {
		expected.insert({4, y, white});
		expected.insert({5, y, white});
	}
	EXPECT_EQ(expected, PixelsNotEqual(0));
}

TEST_F(FontTest, CentredTextStartsHalfItsWidthToTheLeft)
{
	// 41 pixels: seven glyphs of width 4 ("#" is 32 + 3) and one of 5.
	const std::string text = "#######$";
	ASSERT_EQ(41, font->Width(text));
	EXPECT_EQ(20, DrawTextCentered(100, 0, font, text));
	EXPECT_EQ(Pixel(255, 255, 255), TestPixel(80, 0));
	EXPECT_EQ(0, TestPixel(79, 0));
}

TEST(FormatNumber, DigitsAreGroupedByThreesFromTheEnd)
{
	const struct {
		int number;
		const char *text;
	} cases[] = {
		{0, "0"},
		{123, "123"},
		{1000, "1,000"},
		{999999, "999,999"},
		{1234567, "1,234,567"},
		{-5, "-5"},
		{-123, "-123"},
		{-1234, "-1,234"},
		{-123456, "-123,456"},
		{INT_MAX, "2,147,483,647"},
		{INT_MIN, "-2,147,483,648"},
	};
	for (const auto &c : cases) {
		char buf[FormatNumberSize];
		const int length = FormatNumber(c.number, buf, sizeof(buf));
		EXPECT_STREQ(c.text, buf);
		EXPECT_EQ(static_cast<int>(std::to_string(c.number).size()), length) << c.text;
	}
	// A buffer too small for the text gets what fits, terminated.
	char small[4] = {'x', 'x', 'x', 'x'};
	EXPECT_EQ(4, FormatNumber(1234, small, sizeof(small)));
	EXPECT_STREQ("1,2", small);
	EXPECT_EQ(1, FormatNumber(7, small, 0));
}

TEST_F(FontTest, LongTextsBreakAtBlanks)
{
	// "one two three": one (W o n e) ...
	const std::string text = "one two three";
	const int oneTwo = font->Width("one two");
	const struct {
		int line;
		int width;
		const CFont *font;
		std::optional<std::string> want;
	} cases[] = {
		{1, oneTwo, font, "one two"},
		{2, oneTwo, font, "three"},
		{3, oneTwo, font, std::nullopt},
		{1, 1000, font, "one two three"},
		{2, 1000, font, std::nullopt},
		{0, 1000, font, std::nullopt},
		{1, 0, font, "one two three"},
		{2, 5, nullptr, "two"}, // characters without a font
		{3, 5, nullptr, "three"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.want, GetLineFont(c.line, text, c.width, c.font)) << c.line << " " << c.width;
	}
	// Line ends break first; blanks after a break are skipped.
	EXPECT_EQ("b", GetLineFont(2, "a\n  b", 1000, font));
	EXPECT_EQ(1u, SplitLineAt("a\nbc", '\n', 1000, font));
	EXPECT_EQ(std::string::npos, SplitLineAt("abc", '\n', 0, nullptr));
	// A word that fits nowhere is reported and cut at the line end (with a
	// font) or after maxLength characters (without).
	testing::internal::CaptureStderr();
	EXPECT_EQ(std::string::npos, SplitLineAt("abcdef", '\n', 3, font));
	EXPECT_EQ(3u, SplitLineAt("abcdef", '\n', 3, nullptr));
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(std::string::npos, err.find("line too long: \"abcdef\"")) << err;
}

TEST_F(FontTest, TablesFindFontsAndColourSetsByName)
{
	EXPECT_EQ(font, CFont::Get("test"));
	EXPECT_EQ(nullptr, CFont::Get("none"));
	EXPECT_EQ(nullptr, CFontColor::Get("none"));
	EXPECT_EQ(CFontColor::Get("red"), CFontColor::New("red"));
	CFont::New("game", TestGlyphImage(1, 1, 4, 4, TestWidth));
	LoadFonts();
	EXPECT_NE(nullptr, GameFont);
	EXPECT_EQ(nullptr, SmallFont);
	// A new image replaces the old one, which is given back; the same
	// image again keeps it.
	CGraphic *second = CGraphic::New("");
	EXPECT_EQ(font, CFont::New("test", second));
	EXPECT_EQ(second, font->G);
	EXPECT_EQ(0, font->NumGlyphs());
	EXPECT_EQ(font, CFont::New("test", second));
	EXPECT_EQ(1, second->RefCount);
	std::string normal, reverse;
	GetDefaultTextColors(&normal, &reverse);
	EXPECT_EQ("white", normal);
	EXPECT_EQ("yellow", reverse);
	// Defined again with its loaded image, the font is measured again at
	// once and its text keeps its width.
	CFont *game = CFont::Get("game");
	const int width = game->Width("!!");
	ASSERT_GT(width, 0);
	EXPECT_EQ(game, CFont::New("game", game->G));
	EXPECT_EQ(width, game->Width("!!"));
	EXPECT_EQ(1, game->G->RefCount);
	CleanFonts();
	EXPECT_EQ(nullptr, GameFont);
	EXPECT_EQ(nullptr, CFont::Get("test"));
	EXPECT_EQ(nullptr, FontColor);
}

TEST_F(FontTest, TheWidgetToolkitDrawsAndMeasuresWithTheFont)
{
	gcn::SDLGraphics graphics;
	graphics.setTarget(ScreenSurface);
	gcn::Container top;
	top.setDimension(gcn::Rectangle(0, 0, 320, 240));
	top.setOpaque(false);
	gcn::Label label("'%'");
	label.setFont(font);
	label.adjustSize();
	top.add(&label, 30, 40);
	gcn::Gui gui;
	gui.setGraphics(&graphics);
	gui.setTop(&top);
	EXPECT_EQ(font->Width("'%'"), label.getWidth());
	EXPECT_EQ(9, label.getHeight());
	gui.draw();
	// The same text drawn straight into a clean screen gives the same pixels.
	const PixelSet byToolkit = PixelsNotEqual(0);
	FillTestScreen(0);
	DrawText(30, 40, font, "'%'");
	EXPECT_FALSE(byToolkit.empty());
	EXPECT_EQ(PixelsNotEqual(0), byToolkit);
	// The character under a pixel, by byte index.
	EXPECT_EQ(0, font->getStringIndexAt("'%'", 0));
	EXPECT_EQ(1, font->getStringIndexAt("'%'", 4));
	EXPECT_EQ(3, font->getStringIndexAt("'%'", 100));
	EXPECT_EQ(2, font->getStringIndexAt("\xC3\xA9\xC3\xA9", 5));
}

TEST_F(FontTest, FontsSharingOneGlyphImageKeepTheirOwnColours)
{
	// Two fonts on the one cached image of the demo font: each text is
	// drawn in its own colours whatever the other font drew last.
	const std::string file = KESTROVAN_SOURCE_DIR "/data/graphics/ui/font.png";
	CFont *a = CFont::New("a", CGraphic::New(file, 6, 8));
	CFont *b = CFont::New("b", CGraphic::New(file, 6, 8));
	ASSERT_EQ(a->G, b->G);
	a->Load();
	b->Load();
	const Uint16 white = Pixel(255, 255, 255), red = Pixel(255, 0, 0);
	// "A" has ink in its first column, two rows down.
	DrawText(0, 0, a, "~red~A");
	DrawText(10, 0, b, "~white~A");
	DrawText(20, 0, a, "~red~A");
	EXPECT_EQ(red, TestPixel(0, 2));
	EXPECT_EQ(white, TestPixel(10, 2));
	EXPECT_EQ(red, TestPixel(20, 2));
}
