// Opaque frames copied by rows put exactly the pixels of the colour-keyed
// blit on the screen, and leave every frame with a see-through pixel, and
// every image that changed since, to the blit.
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "support/test_screen.h"
#include "video/graphic.h"
#include "video/opaque_frames.h"
#include "video/video.h"

namespace {

constexpr Uint16 Background = 0x1234;

// What the blit of frame n at (x, y) draws inside the clip rectangle
// (l, t)-(r, b), and what the copy draws; false from the copy when it drew
// nothing and left the frame to the blit.
struct Drawn
{
	PixelSet Blit, Copy;
	bool Copied;
};

Drawn DrawBoth(const CGraphic &g, const OpaqueFrames &rows, unsigned n, int x, int y, int l, int t,
               int r, int b)
{
	Drawn d;
	SetClipping(l, t, r, b);
	FillTestScreen(Background);
	g.DrawFrameClip(n, x, y);
	d.Blit = PixelsNotEqual(Background);
	FillTestScreen(Background);
	d.Copied = rows.DrawClip(g, n, x, y);
	d.Copy = PixelsNotEqual(Background);
	SetClipping(0, 0, Video.Width - 1, Video.Height - 1);
	return d;
}

// The fixture's image with frames of side n, loaded as the engine loads it
// (in the screen's format) or in its own.
CGraphic *Loaded(const char *fixture, int n, bool screenFormat = true)
{
	OpenTestScreen();
	CGraphic *g = CGraphic::NewUncached(ImageFixture(fixture), n, n);
	g->Load(screenFormat);
	return g;
}

} // namespace

TEST(OpaqueFrames, CopiesTheBlitsPixelsAndLeavesKeyedTilesToIt)
{
	CGraphic *g = Loaded("tiles-keyed.png", 16);
	OpaqueFrames rows;
	rows.Make(*g);
	struct Case
	{
		unsigned Frame;
		int X, Y, L, T, R, B;
		bool Copied;
	};
	const Case cases[] = {
		{0, 10, 20, 0, 0, 319, 239, true},    // whole
		{2, -5, -7, 0, 0, 319, 239, true},    // over the top-left screen corner
		{2, 310, 230, 0, 0, 319, 239, true},  // over the bottom-right one
		{0, 15, 30, 20, 35, 24, 40, true},    // a few pixels of it in the clip rectangle
		{2, 15, 30, 40, 40, 60, 60, true},    // none
		{1, 10, 20, 0, 0, 319, 239, false},   // one see-through pixel
		{1, 15, 30, 20, 35, 24, 40, false},
		{3, 10, 20, 0, 0, 319, 239, false},   // past the frames
	};
	for (const Case &c : cases) {
		const Drawn d = DrawBoth(*g, rows, c.Frame, c.X, c.Y, c.L, c.T, c.R, c.B);
		const std::string where = "frame " + std::to_string(c.Frame) + " at " + std::to_string(c.X) +
		                          "," + std::to_string(c.Y);
		EXPECT_EQ(c.Copied, d.Copied) << where;
		if (c.Copied) {
			EXPECT_EQ(d.Blit, d.Copy) << where;
		} else {
			EXPECT_TRUE(d.Copy.empty()) << where;
		}
	}
	// The blit draws every pixel of a whole tile but the see-through one.
	EXPECT_EQ(256u, DrawBoth(*g, rows, 0, 10, 20, 0, 0, 319, 239).Blit.size());
	EXPECT_EQ(255u, DrawBoth(*g, rows, 1, 10, 20, 0, 0, 319, 239).Blit.size());

	rows.Clear();
	EXPECT_FALSE(DrawBoth(*g, rows, 0, 10, 20, 0, 0, 319, 239).Copied);

	// A resampled image (one frame of 96 x 32 now) has other pixels: the
	// rows taken before are not used, those taken again are the blit's.
	rows.Make(*g);
	ASSERT_TRUE(g->Resize(96, 32));
	EXPECT_FALSE(DrawBoth(*g, rows, 0, 10, 20, 0, 0, 319, 239).Copied);
	rows.Make(*g);
	const Drawn again = DrawBoth(*g, rows, 0, 10, 20, 0, 0, 319, 239);
	EXPECT_EQ(again.Blit.size() == 96u * 32, again.Copied);
	if (again.Copied) {
		EXPECT_EQ(again.Blit, again.Copy);
	}
	CGraphic::Free(g);
}

TEST(OpaqueFrames, KeepsNoFramesOfTranslucentOrPalettePictures)
{
	CGraphic *g = Loaded("frames96x64.png", 32);
	OpaqueFrames rows;
	rows.Make(*g);
	// Plain RGB without a key: every frame is opaque.
	const Drawn d = DrawBoth(*g, rows, 4, 50, 60, 0, 0, 319, 239);
	EXPECT_TRUE(d.Copied);
	EXPECT_EQ(d.Blit, d.Copy);
	EXPECT_EQ(1024u, d.Copy.size());
	// Translucent: the blit blends, so nothing is copied.
	SDL_SetAlpha(g->Surface, SDL_SRCALPHA, 128);
	rows.Make(*g);
	EXPECT_FALSE(rows.DrawClip(*g, 4, 50, 60));
	CGraphic::Free(g);
	// An image kept in its palette format (not converted to the screen's).
	CGraphic *p = Loaded("tiles-keyed.png", 16, false);
	rows.Make(*p);
	EXPECT_FALSE(rows.DrawClip(*p, 0, 10, 20));
	CGraphic::Free(p);
}
