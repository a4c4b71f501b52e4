// The screen: its mode, the named colours, clipping and the dirty list,
// checked on the surface's own pixels.
#include <gtest/gtest.h>

#include "video/video.h"
#include "video/video_support.h"

namespace {

// Checks the global screen state: the mode and surface that InitVideoSdl opens, the named colours,
// the clip rectangle with its stack, and the list of dirty rectangles. Most tests start with
// EnsureScreen, which reopens the 320x240 screen if the size differs and resets the clip to all of
// it. Tests that change the mode therefore return to that size, and expected values such as 319
// and 239 depend on it. Pixels are read straight from the surface as 16-bit values.
Uint16 PixelAt(int x, int y)
{
	// The pitch is the row length in bytes and may exceed the width times two, so the row is found
	// in bytes first.
	const Uint8 *row = static_cast<const Uint8 *>(ScreenSurface->pixels) + y * ScreenSurface->pitch;
	return reinterpret_cast<const Uint16 *>(row)[x];
}

TEST(Screen, OpensAt320x240In16Bits)
{
	Video.Width = 0;
	Video.Height = 480; // either size 0 gives the default
	InitVideoSdl();
	ASSERT_NE(nullptr, ScreenSurface);
	EXPECT_EQ(320, Video.Width);
	EXPECT_EQ(240, Video.Height);
	EXPECT_EQ(320, ScreenSurface->w);
	EXPECT_EQ(240, ScreenSurface->h);
	EXPECT_EQ(16, Video.Depth);
	EXPECT_EQ(16, ScreenSurface->format->BitsPerPixel);
	EXPECT_EQ((ScreenSurface->flags & SDL_FULLSCREEN) != 0, Video.FullScreen);
}

TEST(Screen, NamedColoursInTheScreenFormat)
{
	EnsureScreen();
	struct Case {
		const char *Name;
		Uint32 *Pixel;
		int R, G, B;
	};
	const Case cases[] = {
		{"black", &ColorBlack, 0, 0, 0},          {"dark green", &ColorDarkGreen, 48, 100, 4},
		{"blue", &ColorBlue, 0, 0, 252},          {"orange", &ColorOrange, 248, 140, 20},
		{"white", &ColorWhite, 252, 248, 240},    {"gray", &ColorGray, 128, 128, 128},
		{"red", &ColorRed, 252, 0, 0},            {"green", &ColorGreen, 0, 252, 0},
		{"yellow", &ColorYellow, 252, 252, 0},
	};
	for (const Case &c : cases) {
		// 5-6-5: the low bits of each channel are lost.
		const Uint32 expected = ((c.R >> 3) << 11) | ((c.G >> 2) << 5) | (c.B >> 3);
		// Orange 248, 140, 20 becomes 31, 35 and 2, which pack into 0xFC62.
		EXPECT_EQ(expected, *c.Pixel) << c.Name;
	}
}

TEST(Screen, VideoModesGiveTheirSizes)
{
	struct Mode {
		int W, H;
	};
	const Mode modes[] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 960}, {1600, 1200}};
	for (const Mode &m : modes) {
		Video.Width = m.W;
		Video.Height = m.H;
		// The wanted size is passed in through Video.Width and Video.Height.
		InitVideoSdl();
		EXPECT_EQ(m.W, ScreenSurface->w);
		EXPECT_EQ(m.H, ScreenSurface->h);
		EXPECT_EQ(16, Video.Depth);
	}
	// The last mode was 1600 x 1200, so this reopens the small screen for the tests that follow.
	EnsureScreen();
}

TEST(Screen, ResizeKeepsSizeSurfaceAndClipInAgreement)
{
	EnsureScreen();
	ASSERT_TRUE(Video.ResizeScreen(640, 480));
	EXPECT_EQ(640, Video.Width);
	EXPECT_EQ(480, Video.Height);
	EXPECT_EQ(640, ScreenSurface->w);
	EXPECT_EQ(480, ScreenSurface->h);
	EXPECT_EQ(0, ClipLeft);
	EXPECT_EQ(0, ClipTop);
	// Right and bottom are the last pixels inside the clip, one less than the width and height.
	EXPECT_EQ(639, ClipRight);
	EXPECT_EQ(479, ClipBottom);
	// Sizes no screen can have are refused before the display is asked.
	for (const auto &[w, h] : {std::pair{0, 100}, {100000, 100000}, {320, MaxScreenSide + 1}}) {
		EXPECT_FALSE(Video.ResizeScreen(w, h)) << w << " x " << h;
		// A refused resize must leave both the recorded size and the old surface as they were.
		EXPECT_EQ(640, Video.Width);
		EXPECT_EQ(640, ScreenSurface->w);
		EXPECT_EQ(480, ScreenSurface->h);
	}
	ASSERT_TRUE(Video.ResizeScreen(320, 240));
}

TEST(Clipping, RectanglesAreClampedToTheScreen)
{
	EnsureScreen();
	struct Case {
		int L, T, R, B;       // asked for
		int EL, ET, ER, EB;   // stored
	};
	// The third case overshoots on all four sides and becomes the full screen; the fourth
	// overshoots only at the right and bottom, so its left and top stay.
	const Case cases[] = {
		{0, 0, 319, 239, 0, 0, 319, 239},
		{10, 20, 30, 40, 10, 20, 30, 40},
		{-5, -7, 400, 300, 0, 0, 319, 239},
		{300, 200, 1000, 1000, 300, 200, 319, 239},
	};
	for (const Case &c : cases) {
		SetClipping(c.L, c.T, c.R, c.B);
		EXPECT_EQ(c.EL, ClipLeft);
		EXPECT_EQ(c.ET, ClipTop);
		EXPECT_EQ(c.ER, ClipRight);
		EXPECT_EQ(c.EB, ClipBottom);
	}
}

TEST(Clipping, StackNestsAndRestores)
{
	EnsureScreen();
	SetClipping(0, 0, 319, 239);
	PushClipping();
	SetClipping(10, 10, 100, 100);
	PushClipping();
	SetClipping(20, 30, 40, 50);
	// Each push saved the rectangle current at that moment, so this pop drops 20, 30, 40, 50 and
	// brings back 10, 10, 100, 100. The next one returns to the full screen.
	PopClipping();
	EXPECT_EQ(10, ClipLeft);
	EXPECT_EQ(100, ClipBottom);
	PopClipping();
	EXPECT_EQ(0, ClipLeft);
	EXPECT_EQ(0, ClipTop);
	EXPECT_EQ(319, ClipRight);
	EXPECT_EQ(239, ClipBottom);
	EXPECT_TRUE(Video.ClipStack.empty());
	// An unpaired pop keeps the rectangle.
	SetClipping(5, 6, 7, 8);
	// The stack is empty here, so there is nothing to restore.
	PopClipping();
	EXPECT_EQ(5, ClipLeft);
	EXPECT_EQ(8, ClipBottom);
}

TEST(Clipping, FillTouchesOnlyTheClipRectangle)
{
	EnsureScreen();
	struct Case {
		int L, T, R, B;
	};
	const Case cases[] = {{10, 10, 10, 10}, {3, 5, 12, 9}, {310, 230, 319, 239}};
	for (const Case &c : cases) {
		SetClipping(0, 0, 319, 239);
		Video.ClearScreen();
		SetClipping(c.L, c.T, c.R, c.B);
		FillRectangleClip(ColorWhite, -50, -50, 1000, 1000);
		// SDL allows direct pixel access on some surfaces only while they are locked, so the lock
		// is held for the whole scan.
		Video.LockScreen();
		int inside = 0;
		for (int y = 0; y < 240; ++y) {
			for (int x = 0; x < 320; ++x) {
				const bool in = x >= c.L && x <= c.R && y >= c.T && y <= c.B;
				ASSERT_EQ(in ? ColorWhite : ColorBlack, PixelAt(x, y)) << x << "," << y;
				inside += in;
			}
		}
		Video.UnlockScreen();
		// Both edges count, so the first case is a single pixel, the second 10 x 5 = 50, and the
		// third 100 in the bottom right corner.
		EXPECT_EQ((c.R - c.L + 1) * (c.B - c.T + 1), inside);
	}
	SetClipping(0, 0, 319, 239);
}

TEST(DirtyList, FullListAndFlush)
{
	EnsureScreen();
	InvalidateScreen();
	EXPECT_EQ(1, NumDirtyRects);
	EXPECT_EQ(320, DirtyRects[0].w);
	EXPECT_EQ(240, DirtyRects[0].h);
	// The full-screen entry already takes slot 0, so area i lands in slot i + 1. The last slot
	// holds i = MaxDirtyRects - 2, and the six areas after it find no room.
	for (int i = 0; i < MaxDirtyRects + 5; ++i) {
		InvalidateArea(i, i, 1, 1);
	}
	EXPECT_EQ(MaxDirtyRects, NumDirtyRects);
	EXPECT_EQ(MaxDirtyRects - 2, DirtyRects[MaxDirtyRects - 1].x); // the extras were dropped
	FlushScreen();
	EXPECT_EQ(0, NumDirtyRects);
	FlushScreen(); // an empty list only flips
	EXPECT_EQ(0, NumDirtyRects);
}

TEST(Movies, OnlyMovieNamesCountAsShown)
{
	EXPECT_EQ(0, PlayMovie("videos/intro.ogg"));
	// A bare name counts as well as one with a directory in front.
	EXPECT_EQ(0, PlayMovie("intro.avi"));
	EXPECT_EQ(-1, PlayMovie("graphics/title.png"));
}

} // namespace
