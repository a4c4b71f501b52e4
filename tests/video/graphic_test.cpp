// Images: the shared cache, frames, mirroring, resampling, translucency and
// player colours.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "kestrovan/player.h"
#include "support/test_screen.h"
#include "video/graphic.h"
#include "video/video.h"

namespace {

// Packs 8-bit channels into a 5-6-5 pixel by dropping the low bits, without rounding. To565(90,
// 90, 90) keeps 11, 22 and 11, which makes 0x5ACB.
Uint16 To565(int r, int g, int b)
{
	return static_cast<Uint16>((r >> 3) << 11 | (g >> 2) << 5 | b >> 3);
}

// Pixel (x, y) of frames96x64.png.
Uint16 FramePixel(int x, int y)
{
	// For x up to 95 and y up to 63 the channels reach at most 190, 189 and 158, so none of them
	// wraps.
	return To565(x * 2, y * 3, (x + y) % 256);
}

// Gives a test its own copy to delete. The directory behind ImageFixture is filled once per
// process, so removing a file there would break later tests.
std::string CopyOf(const std::string &fixture)
{
	const std::string dst = MakeTempDir() + "/copy.png";
	EXPECT_EQ(0, std::system(("cp '" + ImageFixture(fixture) + "' '" + dst + "'").c_str()));
	return dst;
}

} // namespace

TEST(Graphic, CacheSharesByFileNameAndCountsHolders)
{
	OpenTestScreen();
	const std::string file = ImageFixture("frames96x64.png");
	CGraphic *a = CGraphic::New(file, 32, 32);
	CGraphic *b = CGraphic::New(file, 64, 64);
	ASSERT_EQ(a, b);
	EXPECT_EQ(2, a->RefCount);
	EXPECT_EQ(32, a->Width); // the second size is ignored
	a->Load();
	// a and b are one object held twice. This release takes the count from 2 to 1, so the cache
	// entry and the loaded pixels must stay for b.
	CGraphic::Free(a);
	ASSERT_EQ(1u, GraphicCache.count(file));
	EXPECT_TRUE(b->IsLoaded());
	CGraphic::Free(b);
	EXPECT_EQ(0u, GraphicCache.count(file));
	CGraphic *c = CGraphic::New(file, 32, 32);
	// The new object may get the old address, so the pointer would prove nothing. A count of 1 and
	// the unloaded state show that it was made afresh.
	EXPECT_EQ(1, c->RefCount);
	EXPECT_FALSE(c->IsLoaded());
	CGraphic::Free(c);
}

TEST(Graphic, UncachedImagesGetNumberedKeys)
{
	CGraphic *a = CGraphic::NewUncached("a.png");
	CGraphic *b = CGraphic::NewUncached("a.png");
	// Skips the five characters of "a.png" to read the number behind them. The test compares the
	// two numbers with each other, because the count may have moved on in earlier tests.
	const int n = std::stoi(a->CacheKey.substr(5));
	EXPECT_EQ("a.png" + std::to_string(n + 1), b->CacheKey);
	EXPECT_EQ(a, GraphicCache[a->CacheKey]);
	// Copied first, because the key must not be read from the object after its last holder has
	// freed it.
	const std::string firstKey = a->CacheKey;
	CGraphic::Free(a);
	EXPECT_EQ(0u, GraphicCache.count(firstKey));
	EXPECT_EQ(1u, GraphicCache.count(b->CacheKey));
	CGraphic::Free(b);
}

TEST(Graphic, PlayerColorImageTakesOverACachedPlainOne)
{
	OpenTestScreen();
	const std::string file = ImageFixture("sprite.png");
	CGraphic *plain = CGraphic::New(file, 32, 32);
	CPlayerColorGraphic *pc = CPlayerColorGraphic::New(file, 32, 32);
	ASSERT_NE(static_cast<CGraphic *>(pc), plain);
	EXPECT_EQ(pc, GraphicCache[file]);
	EXPECT_EQ(pc, CPlayerColorGraphic::New(file));
	// Freeing the displaced plain image leaves the new entry alone.
	CGraphic::Free(plain);
	EXPECT_EQ(pc, GraphicCache[file]);
	// pc is held twice, by the first New and by the one without a size, so it takes two releases
	// to empty the entry.
	CGraphic::Free(pc);
	CGraphic::Free(pc);
	EXPECT_EQ(0u, GraphicCache.count(file));
}

TEST(Graphic, FramesAndMirroredFramesLieWhereTheGridSays)
{
	OpenTestScreen();
	CGraphic *g = CGraphic::New(ImageFixture("frames96x64.png"), 32, 32);
	g->Load();
	EXPECT_EQ(6, g->NumFrames);
	g->Flip();
	FillTestScreen(0);
	// The grid is 3 frames wide, so frame 4 is column 1, row 1, and starts at (32, 32) in the
	// image. Its mirror runs from image column 63 down to 32.
	g->DrawFrameClip(4, 0, 0);
	g->DrawFrameClipX(4, 40, 0);
	for (int j = 0; j < 32; ++j) {
		for (int i = 0; i < 32; ++i) {
			ASSERT_EQ(FramePixel(32 + i, 32 + j), TestPixel(i, j)) << i << "," << j;
			ASSERT_EQ(FramePixel(63 - i, 32 + j), TestPixel(40 + i, j)) << i << "," << j;
		}
	}
	// Clipped: only the part inside the clip rectangle, from the right place.
	FillTestScreen(0);
	SetClipping(10, 10, 19, 19);
	g->DrawFrameClip(0, 0, 0);
	for (const auto &[x, y, v] : PixelsNotEqual(0)) {
		ASSERT_TRUE(x >= 10 && x <= 19 && y >= 10 && y <= 19);
		ASSERT_EQ(FramePixel(x, y), v);
	}
	// The clip rectangle is shared state that outlives the test, so the whole screen is restored
	// for those that follow.
	SetClipping(0, 0, Video.Width - 1, Video.Height - 1);
	CGraphic::Free(g);
}

TEST(Graphic, LoadReadsTheFileOnce)
{
	OpenTestScreen();
	const std::string file = CopyOf("frames96x64.png");
	CGraphic *g = CGraphic::New(file);
	g->Load();
	unlink(file.c_str());
	g->Load(); // would end the program if it read the file again
	EXPECT_EQ(96, g->Width);
	EXPECT_EQ(1, g->NumFrames);
	CGraphic::Free(g);
}

TEST(GraphicDeath, FrameSizeMustDivideTheImage)
{
	OpenTestScreen();
	// 100 is 3 x 32 + 4, so the width leaves a remainder while the height of 64 fits. The
	// statement runs in a child process, which keeps the exit and the unfreed image out of this
	// one.
	EXPECT_EXIT(
		{
			CGraphic *g = CGraphic::New(ImageFixture("frames100x64.png"), 32, 32);
			g->Load();
		},
		::testing::ExitedWithCode(1), "Invalid graphic \\(width, height\\).*\n.*Expected: \\(32,32\\)  Found: \\(100,64\\)");
	EXPECT_EXIT(CGraphic::New("/no/such/image.png")->Load(), ::testing::ExitedWithCode(255),
	            "Can't load the graphic `/no/such/image.png'");
}

TEST(Graphic, ResizeResamplesAndKeepsTheMirrorInStep)
{
	OpenTestScreen();
	CGraphic *g = CGraphic::NewUncached(ImageFixture("frames96x64.png"));
	g->Load();
	EXPECT_FALSE(g->Resize(0, 10));
	EXPECT_FALSE(g->Resize(10, -1));
	EXPECT_FALSE(g->Resize(100000, 100000)); // more than any screen could show
	EXPECT_EQ(96, g->Surface->w);
	// Asking for the present size succeeds but does not count as a resize.
	EXPECT_TRUE(g->Resize(96, 64));
	EXPECT_FALSE(g->Resized);
	// The mirror has to exist before the resize, or there would be none to keep in step.
	g->Flip();
	ASSERT_TRUE(g->Resize(48, 32));
	EXPECT_EQ(48, g->Surface->w);
	EXPECT_EQ(48, g->MirroredSurface->w);
	EXPECT_EQ(48, g->Width);
	FillTestScreen(0);
	g->DrawFrameClip(0, 0, 0);
	g->DrawFrameClipX(0, 100, 0);
	for (int i = 0; i < 48; ++i) {
		// Half size takes every second pixel: screen (3, 5) shows image pixel (6, 10).
		EXPECT_EQ(FramePixel(2 * i, 2 * 5), TestPixel(i, 5)); // nearest neighbour
		EXPECT_EQ(TestPixel(47 - i, 5), TestPixel(100 + i, 5)); // mirror of the new pixels
	}
	// Resizing again starts from the file.
	ASSERT_TRUE(g->Resize(96, 64));
	EXPECT_FALSE(g->Resized);
	EXPECT_EQ(96, g->Surface->w);
	CGraphic::Free(g);
}

TEST(Graphic, TranslucentDrawsLeaveTheSurfaceAlpha)
{
	OpenTestScreen();
	CGraphic *g = CGraphic::NewUncached(ImageFixture("frames96x64.png"), 32, 32);
	g->Load();
	const Uint8 before = g->Surface->format->alpha;
	FillTestScreen(0);
	g->DrawFrameClipTrans(0, 0, 0, 128);
	// The opacity of 128 belongs to that one draw. If it stayed on the surface, later plain draws
	// would blend too.
	EXPECT_EQ(before, g->Surface->format->alpha);
	EXPECT_NE(FramePixel(5, 5), TestPixel(5, 5));
	EXPECT_NE(0, TestPixel(5, 5));
	CGraphic::Free(g);
}

TEST(Graphic, TransparentPixel)
{
	OpenTestScreen();
	CGraphic *g = CGraphic::NewUncached(ImageFixture("sprite.png"), 32, 32);
	g->Load();
	EXPECT_TRUE(g->TransparentPixel(0, 0));
	EXPECT_FALSE(g->TransparentPixel(13, 13));
	// One step off each side in turn: outside the image the answer is false, not see-through.
	for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {64, 0}, {0, 32}}) {
		EXPECT_FALSE(g->TransparentPixel(x, y)) << x << "," << y;
	}
	CGraphic::Free(g);
}

TEST(Graphic, PlayerColorsAndShadowsSurviveTheScreenFormat)
{
	OpenTestScreen();
	NumPlayerColors = 4;
	PlayerColorStart = 208;
	// The shades are multiples of 8, so they lose nothing in 5 bits and remain four different
	// values: 31, 25, 19 and 13.
	const SDL_Color red[4] = {{248, 0, 0, 0}, {200, 0, 0, 0}, {152, 0, 0, 0}, {104, 0, 0, 0}};
	const SDL_Color blue[4] = {{0, 0, 248, 0}, {0, 0, 200, 0}, {0, 0, 152, 0}, {0, 0, 104, 0}};
	Players[0].ColorTable.assign(red, red + 4);
	Players[1].ColorTable.assign(blue, blue + 4);
	CPlayerColorGraphic *g = CPlayerColorGraphic::New(ImageFixture("sprite.png"), 32, 32);
	g->Load();
	FillTestScreen(0x1234);
	// The arguments are player, frame, x and y. Drawing for two players from one image shows that
	// their colours stay apart.
	g->DrawPlayerColorFrameClip(0, 0, 0, 0);
	g->DrawPlayerColorFrameClip(1, 1, 40, 0);
	for (int y = 4; y < 28; ++y) {
		for (int x = 4; x < 28; ++x) {
			if (x >= 12 && x < 16 && y >= 12 && y < 16) {
				ASSERT_EQ(To565(90, 90, 90), TestPixel(x, y)); // not in the colour range
				continue;
			}
			// Pixel (5, 4) has k = 1, so it is red 200 for player 0 and blue 200 for player 1.
			const int k = (x + y) % 4;
			ASSERT_EQ(To565(red[k].r, 0, 0), TestPixel(x, y)) << x << "," << y;
			ASSERT_EQ(To565(0, 0, blue[k].b), TestPixel(40 + x, y)) << x << "," << y;
		}
	}
	EXPECT_EQ(0x1234, TestPixel(0, 0)); // see-through border
	// New colours for a player make its copy again.
	Players[0].ColorTable.assign(blue, blue + 4);
	g->DrawPlayerColorFrameClip(0, 0, 0, 0);
	EXPECT_EQ(To565(0, 0, blue[(5 + 5) % 4].b), TestPixel(5, 5));
	CGraphic::Free(g);

	// A shadow is black and half translucent, also in 16 bits.
	CGraphic *s = CGraphic::NewUncached(ImageFixture("sprite.png"), 32, 32);
	s->Load();
	s->MakeShadow();
	FillTestScreen(0xFFFF);
	s->DrawFrameClip(0, 0, 0);
	EXPECT_EQ(0xFFFF, TestPixel(0, 0));
	const Uint16 shaded = TestPixel(20, 20);
	// (13, 13) lies in the grey square and (20, 20) in the player colours, yet both darken the
	// white background equally.
	EXPECT_EQ(shaded, TestPixel(13, 13)); // every opaque pixel alike
	EXPECT_LT(shaded, 0xFFFF);
	EXPECT_GT(shaded, 0);
	CGraphic::Free(s);
}

TEST(Graphic, PlayerColorsFollowMirroringAndResizing)
{
	OpenTestScreen();
	NumPlayerColors = 4;
	PlayerColorStart = 208;
	const SDL_Color red[4] = {{248, 0, 0, 0}, {200, 0, 0, 0}, {152, 0, 0, 0}, {104, 0, 0, 0}};
	Players[0].ColorTable.assign(red, red + 4);
	// Body pixel (x, y) of sprite.png's frames is player colour (x + y) % 4.
	auto body = [&](int x, int y) { return To565(red[(x + y) % 4].r, 0, 0); };
	CPlayerColorGraphic *g = CPlayerColorGraphic::NewUncached(ImageFixture("sprite.png"), 32, 32);
	g->Load();
	FillTestScreen(0x1234);
	g->DrawPlayerColorFrameClip(0, 0, 0, 0); // player 0's copy exists before the mirror
	g->Flip();
	g->DrawPlayerColorFrameClipX(0, 0, 40, 0);
	// Frame column 5 lands at 31 - 5 = 26 in the mirror. Its shade is (5 + 6) % 4 = 3, red 104.
	EXPECT_EQ(body(5, 6), TestPixel(40 + 31 - 5, 6));
	EXPECT_EQ(0x1234, TestPixel(40 + 31, 0));

	// Resized to half the height: row y shows the frame's row 2y.
	ASSERT_TRUE(g->Resize(32, 16));
	FillTestScreen(0x1234);
	g->DrawPlayerColorFrameClip(0, 0, 0, 0);
	EXPECT_EQ(body(5, 6), TestPixel(5, 3));
	EXPECT_EQ(0x1234, TestPixel(0, 0));
	EXPECT_EQ(0x1234, TestPixel(5, 16));
	// A white player colour shares the see-through colour's 16-bit pixel,
	// yet it shows, one step of blue off.
	Players[1].ColorTable.assign(4, SDL_Color{255, 255, 255, 0});
	g->DrawPlayerColorFrameClip(1, 0, 40, 0);
	// White would be 0xFFFF. Lowering blue from 31 to 30 gives 0xFFFE, which no longer matches the
	// see-through pixel.
	EXPECT_EQ(0xFFFE, TestPixel(40 + 5, 3));
	EXPECT_EQ(0x1234, TestPixel(40, 0));
	CGraphic::Free(g);
	// Players and the colour range are globals, so they are emptied for the tests that run later
	// in this process.
	Players[0].ColorTable.clear();
	Players[1].ColorTable.clear();
	NumPlayerColors = PlayerColorStart = 0;
}
