// The drawing primitives on a real 16-bit surface.
#include <climits>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/test_screen.h"
#include "video/png.h"
#include "video/primitives.h"
#include "video/video.h"

namespace {

// Draws with each group of primitives on a real surface and compares the pixels that changed with
// values worked out by hand. A test opens the screen, fills it with one flat colour, draws, and
// then reads back through PixelsNotEqual, TestPixel or the surface's own memory. The clip
// rectangle and ScreenSurface are globals shared by the whole program, so a test that changes
// either one must put it back before it ends, or the tests after it would draw on the wrong area
// or surface.
struct ShapeCase {
	std::string name;
	std::function<void()> draw;
	PixelSet expected; // every pixel that changes from 0
};

// White in 5-6-5 with all 16 bits set, so a drawn pixel stands out from a background of 0.
constexpr int W = 0xFFFF;

// Both ends belong to the run: Row(0, 1, 0) is two pixels. An x1 below x0 gives an empty set.
PixelSet Row(int x0, int x1, int y, int v = W)
{
	PixelSet s;
	for (int x = x0; x <= x1; ++x) {
		s.insert({x, y, v});
	}
	return s;
}

PixelSet Column(int x, int y0, int y1, int v = W)
{
	PixelSet s;
	for (int y = y0; y <= y1; ++y) {
		s.insert({x, y, v});
	}
	return s;
}

PixelSet Both(PixelSet a, const PixelSet &b)
{
	a.insert(b.begin(), b.end());
	return a;
}

} // namespace

TEST(Primitives, ShapesSetExactlyTheirPixels)
{
	OpenTestScreen();
	// Sloped lines leave out their end point: (0,0) to (3,1) sets three pixels and not (3,1). The
	// vertical line includes both ends. Widths and heights count pixels, so x -3 with width 5
	// covers -3 to 1, of which 0 and 1 are on the screen.
	const std::vector<ShapeCase> cases = {
		{"line, shallow", [] { DrawLineClip(W, 0, 0, 3, 1); }, {{0, 0, W}, {1, 0, W}, {2, 1, W}}},
		{"line, vertical upwards", [] { DrawLineClip(W, 5, 5, 5, 2); }, Column(5, 2, 5)},
		{"line, steep", [] { DrawLineClip(W, 1, 1, 2, 4); }, {{1, 1, W}, {1, 2, W}, {2, 3, W}}},
		{"line, diagonal", [] { DrawLineClip(W, 3, 0, 0, 3); }, {{3, 0, W}, {2, 1, W}, {1, 2, W}}},
		{"hline cut at the left", [] { DrawHLineClip(W, -3, 0, 5); }, Row(0, 1, 0)},
		{"hline wholly left", [] { DrawHLineClip(W, -3, 0, 3); }, {}},
		{"vline cut at the bottom", [] { DrawVLineClip(W, 4, 237, 10); }, Column(4, 237, 239)},
		{"hline of width 0", [] { DrawHLine(W, 10, 10, 0); }, {}},
		{"hline of negative width", [] { DrawHLine(W, 10, 10, -3); }, {}},
		{"unclipped hline over the right edge", [] { DrawHLine(W, 317, 5, 10); }, Row(317, 319, 5)},
		{"unclipped vline over the top", [] { DrawVLine(W, 7, -4, 6); }, Column(7, 0, 1)},
		{"unclipped hline below the screen", [] { DrawHLine(W, 0, 240, 5); }, {}},
		{"rectangle across the clip rectangle",
		 [] {
			 SetClipping(10, 10, 20, 20);
			 // The rectangle spans x 5 to 14 and y 12 to 16. Its left side at x 5 is outside the
			 // clip, so both rows start at 10 and only the right side is drawn as a column.
			 DrawRectangleClip(W, 5, 12, 10, 5);
			 // The cases share one clip rectangle, so it goes back to the full screen before the
			 // next case draws.
			 SetClipping(0, 0, 319, 239);
		 },
		 Both(Both(Row(10, 14, 12), Row(10, 14, 16)), Column(14, 13, 15))},
		{"rectangle around the clip rectangle",
		 [] {
			 SetClipping(10, 10, 20, 20);
			 // The sides lie at x 15 and 24, y 0 and 29. Only x 15 falls inside the clip, and just
			 // its part from y 10 to 20 shows.
			 DrawRectangleClip(W, 15, 0, 10, 30);
			 SetClipping(0, 0, 319, 239);
		 },
		 Column(15, 10, 20)},
		{"rectangle of height 1", [] { DrawRectangle(W, 2, 2, 3, 1); }, Row(2, 4, 2)},
		{"rectangle outline", [] { DrawRectangleClip(W, 0, 0, 3, 3); },
		 {{0, 0, W}, {1, 0, W}, {2, 0, W}, {0, 1, W}, {2, 1, W}, {0, 2, W}, {1, 2, W}, {2, 2, W}}},
		{"circle of radius 0", [] { DrawCircle(W, 10, 10, 0); }, {{10, 10, W}}},
		{"circle of radius 1", [] { DrawCircle(W, 10, 10, 1); },
		 {{10, 11, W}, {10, 9, W}, {11, 10, W}, {9, 10, W}}},
		{"disc of radius 0", [] { FillCircleClip(W, 10, 10, 0); }, {{10, 10, W}}},
	};
	for (const ShapeCase &c : cases) {
		FillTestScreen(0);
		c.draw();
		// Comparing whole sets catches stray pixels as well as missing ones.
		EXPECT_EQ(c.expected, PixelsNotEqual(0)) << c.name;
	}
}

TEST(Primitives, TranslucencyUsesTheTopFiveBitsOfAlpha)
{
	OpenTestScreen();
	// The expected values follow c + ((p - c) * (31 - alpha / 8)) / 32 per channel, rounded down.
	// Red 31 over 0 at alpha 128 gives 31 - 15 = 16, which is 0x8000; 0 over red 31 gives 14,
	// which is 0x7000.
	struct BlendCase {
		Uint16 color, under;
		int alpha;
		Uint16 expected;
	} cases[] = {
		{0xF800, 0x0000, 255, 0xF800}, {0xF800, 0x0000, 128, 0x8000},
		{0x0000, 0xF800, 128, 0x7000}, {0xF800, 0x0000, 0, 0x0000},
		{0x07E0, 0x0000, 248, 0x07E0},
		// Below alpha 8 the colour still moves the pixel by 1/32 of the way.
		{0x001F, 0xFFFF, 7, 0xF7BF},
	};
	for (const BlendCase &c : cases) {
		FillTestScreen(c.under);
		FillTransRectangle(c.color, 0, 0, 2, 2, c.alpha);
		EXPECT_EQ(c.expected, TestPixel(1, 1)) << std::hex << c.color << " over " << c.under << " at " << c.alpha;
		// The 2 x 2 rectangle covers 0 and 1 in both directions, so (2,2) is the first pixel past
		// its corner.
		EXPECT_EQ(c.under, TestPixel(2, 2));
	}
}

TEST(Primitives, TranslucentDiscBlendsEachPixelOnce)
{
	OpenTestScreen();
	for (int r : {0, 1, 2, 5, 17}) {
		FillTestScreen(0);
		FillTransCircle(0xF800, 100, 100, r, 128);
		const PixelSet pixels = PixelsNotEqual(0);
		int count = 0;
		for (const auto &[x, y, v] : pixels) {
			// A pixel blended once over black holds red 16. A second blend would raise it to 23,
			// so this value shows that the spans of the disc do not overlap.
			EXPECT_EQ(0x8000, v) << "r " << r << " at " << x << "," << y;
			EXPECT_LE((x - 100) * (x - 100) + (y - 100) * (y - 100), (r + 1) * (r + 1));
			++count;
		}
		if (r == 2) {
			// A 5 x 5 square without its four corners.
			EXPECT_EQ(21, count);
		}
		if (r == 0) {
			EXPECT_EQ(1, count);
		}
	}
}

TEST(Primitives, ClippedFormsStayInsideTheClipRectangle)
{
	OpenTestScreen();
	// Each shape reaches past the clip rectangle of 10 to 20 or lies just outside it. The two
	// single pixels at 9 and 21 miss it by one step. Only writes outside are checked, so an
	// operation that draws nothing passes too.
	const std::vector<std::function<void()>> ops = {
		[] { DrawLineClip(W, -50, -20, 400, 300); },
		[] { DrawHLineClip(W, -10, 15, 400); },
		[] { DrawVLineClip(W, 15, -10, 400); },
		[] { DrawTransHLineClip(W, -10, 12, 400, 128); },
		[] { DrawTransVLineClip(W, 12, -10, 400, 128); },
		[] { DrawRectangleClip(W, 5, 5, 30, 30); },
		[] { DrawTransRectangleClip(W, 5, 5, 30, 30, 100); },
		[] { FillRectangleClip(W, -5, -5, 300, 300); },
		[] { FillTransRectangleClip(W, -5, -5, 300, 300, 128); },
		[] { DrawCircle(W, 15, 15, 12); },
		[] { DrawTransCircle(W, 15, 15, 12, 128); },
		[] { FillCircleClip(W, 15, 15, 40); },
		[] { FillTransCircle(W, 15, 15, 40, 128); },
		[] { DrawPixelClip(W, 9, 9); },
		[] { DrawTransPixelClip(W, 21, 21, 128); },
	};
	for (size_t i = 0; i < ops.size(); ++i) {
		FillTestScreen(0);
		SetClipping(10, 10, 20, 20);
		ops[i]();
		for (const auto &[x, y, v] : PixelsNotEqual(0)) {
			EXPECT_TRUE(x >= 10 && x <= 20 && y >= 10 && y <= 20)
				<< "operation " << i << " wrote (" << x << "," << y << ")";
		}
	}
	SetClipping(0, 0, 319, 239);
}

TEST(Primitives, CirclesFarBeyondTheScreenCostNothingAndDiscsAroundItCoverIt)
{
	OpenTestScreen();
	// Outlines around all of the screen, or beside it, leave it alone.
	for (int r : {1000, INT_MAX}) {
		FillTestScreen(0);
		// The farthest screen corner is 200 pixels from the centre, so an outline of radius 1000
		// passes beyond every edge.
		DrawCircle(W, 160, 120, r);
		DrawTransCircle(W, 160, 120, r, 128);
		EXPECT_TRUE(PixelsNotEqual(0).empty()) << r;
	}
	FillTestScreen(0);
	// Centre plus or minus radius does not fit in an int here, so the bounds need wider
	// arithmetic.
	DrawCircle(W, INT_MIN, INT_MAX, INT_MAX);
	FillCircleClip(W, INT_MAX, 0, 5);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	// One that crosses the screen still shows where it crosses it.
	DrawCircle(W, 160, 120, 150);
	// The leftmost point of the circle: 160 - 150 = 10.
	EXPECT_EQ(W, TestPixel(10, 120));
	// A disc around all of the clip rectangle fills it, each pixel once.
	FillTestScreen(0);
	SetClipping(10, 10, 20, 20);
	FillTransCircle(0xF800, 160, 120, INT_MAX, 128);
	const PixelSet pixels = PixelsNotEqual(0);
	// The clip edges are inclusive, so 10 to 20 is 11 pixels each way and 11 x 11 = 121.
	EXPECT_EQ(121u, pixels.size());
	for (const auto &[x, y, v] : pixels) {
		EXPECT_EQ(0x8000, v) << x << "," << y;
	}
	SetClipping(0, 0, 319, 239);
}

TEST(Primitives, WithoutAScreenNothingIsDrawnOrSaved)
{
	OpenTestScreen();
	SDL_Surface *const screen = ScreenSurface;
	// With no surface, the drawing calls have to return before they touch any pixels.
	ScreenSurface = nullptr;
	DrawLineClip(W, 0, 0, 30, 20);
	FillTransCircle(W, 15, 15, 10, 128);
	testing::internal::CaptureStderr();
	EXPECT_EQ(-1, SaveScreenshotPNG("/tmp/no-screen.png"));
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("no screen"));
	ScreenSurface = screen;
}

TEST(Primitives, ThirtyTwoBitPixelsAreSetAndBlendedPerChannel)
{
	OpenTestScreen();
	// A 32-bit screen in place of the 16-bit one for the test's length.
	SDL_Surface *screen = ScreenSurface;
	ScreenSurface = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 4, 32, 0xFF0000, 0xFF00, 0xFF, 0);
	// Looks up ScreenSurface at each call, so it reads whichever surface is current. The pitch
	// counts bytes, hence the row offset is added before the cast to 32-bit pixels.
	auto pixel = [](int x, int y) {
		return reinterpret_cast<Uint32 *>(static_cast<Uint8 *>(ScreenSurface->pixels) +
		                                  y * ScreenSurface->pitch)[x];
	};
	DrawPixel32(0x123456, 3, 2);
	EXPECT_EQ(0x123456u, pixel(3, 2));
	EXPECT_EQ(0u, pixel(2, 2));
	// Third case: red goes from 0 towards 255 with 255 - 128 = 127, and -32385 / 256 rounds down
	// to -127, giving 128 or 0x80. Green goes from 255 towards 0 and gives 126 or 0x7E.
	struct BlendCase {
		Uint32 color, under;
		int alpha;
		Uint32 expected;
	} cases[] = {
		// c + ((p - c) * (255 - alpha)) / 256 in every channel: even alpha
		// 0 moves the pixel by 1/256 towards the colour.
		{0xFF0000, 0x000000, 255, 0xFF0000},
		{0x000000, 0xFFFFFF, 0, 0xFEFEFE},
		{0xFF00FF, 0x00FF00, 128, 0x807E80},
		{0x204060, 0x204060, 77, 0x204060},
	};
	for (const BlendCase &c : cases) {
		DrawPixel32(c.under, 1, 1);
		DrawTransPixel32(c.color, 1, 1, c.alpha);
		EXPECT_EQ(c.expected, pixel(1, 1)) << std::hex << c.color << " over " << c.under << " at " << c.alpha;
	}
	// Beyond the screen nothing is written.
	DrawPixel32(0xFFFFFF, 8, 0);
	DrawTransPixel32(0xFFFFFF, -1, 0, 255);
	// Rows are 8 pixels of 4 bytes with no padding, so an unchecked write at x 8 of row 0 would
	// land here.
	EXPECT_EQ(0u, pixel(0, 1));
	// The temporary surface is freed while ScreenSurface still points at it; the saved screen goes
	// back afterwards.
	SDL_FreeSurface(ScreenSurface);
	ScreenSurface = screen;
	// On a 16-bit screen they leave it alone.
	FillTestScreen(0);
	DrawPixel32(0xFFFFFF, 0, 0);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
}
