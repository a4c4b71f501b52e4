// Viewports: conversions, positioning and drawing of the map's tiles.
#include <climits>
#include <utility>

#include <gtest/gtest.h>

#include "kestrovan/missile.h"
#include "map/map.h"
#include "map/viewport.h"
#include "support/test_screen.h"
#include "ui/interface.h"
#include "video/graphic.h"
#include "video/image_fixtures.h"
#include "video/video.h"

namespace {

// A map of w x h fields with 16-pixel tiles and a view of the given screen
// rectangle.
class ViewportTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		OpenTestScreen();
		Map.Clean();
		Map.Info.MapWidth = 20;
		Map.Info.MapHeight = 10;
		ASSERT_TRUE(Map.Create());
		TilePixelWidth = TilePixelHeight = 16;
		UI.MapArea.ScrollPaddingLeft = UI.MapArea.ScrollPaddingRight = 0;
		UI.MapArea.ScrollPaddingTop = UI.MapArea.ScrollPaddingBottom = 0;
		UI.NumViewports = 1;
		UI.SelectedViewport = &vp;
	}
	void TearDown() override
	{
		Map.Clean();
		UI.NumViewports = 0;
		UI.SelectedViewport = nullptr;
	}
	void Place(int x, int y, int endX, int endY)
	{
		vp.X = x;
		vp.Y = y;
		vp.EndX = endX;
		vp.EndY = endY;
	}
	CViewport vp;
};

} // namespace

TEST_F(ViewportTest, WidthInFieldsCountsEveryFieldAPixelFallsOn)
{
	struct {
		int width, offset, fields;
	} cases[] = {
		{32, 0, 2}, {32, 1, 3}, {32, 15, 3}, {40, 8, 3}, {16, 0, 1}, {17, 15, 2}, {18, 15, 3}, {1, 0, 1},
	};
	UI.MapArea.ScrollPaddingRight = 1000;
	for (const auto &c : cases) {
		Place(0, 0, c.width - 1, 15);
		vp.SetPosition(0, 0, c.offset, 0);
		EXPECT_EQ(c.offset, vp.OffsetX);
		EXPECT_EQ(c.fields, vp.ViewWidth) << "width " << c.width << " offset " << c.offset;
	}
}

TEST_F(ViewportTest, ScrollingPastTheEdgesIsBoundByThePaddings)
{
	Place(0, 0, 63, 47);
	UI.MapArea.ScrollPaddingLeft = 10;
	vp.SetPosition(-5, 0, 0, 0);
	EXPECT_EQ(-1, vp.MapX);
	EXPECT_EQ(16 - 10, vp.OffsetX);
	EXPECT_EQ(vp.X + 10, vp.MapToScreenX(0));

	UI.MapArea.ScrollPaddingRight = 7;
	vp.SetPosition(1000, 1000, 0, 0);
	// The map's right edge lies ScrollPaddingRight pixels inside the view.
	EXPECT_EQ(vp.EndX - 7 + 1, vp.MapToScreenX(Map.Info.MapWidth));
	EXPECT_EQ(vp.EndY + 1, vp.MapToScreenY(Map.Info.MapHeight));

	// Fields far outside the map, as a script may name them, clamp to the
	// nearest edge instead of wrapping around.
	for (auto [tx, ty] : {std::pair{INT_MAX / 2, INT_MAX}, {INT_MAX, INT_MAX / 4}}) {
		SCOPED_TRACE(testing::Message() << tx << "," << ty);
		vp.SetPosition(tx, ty, 0, 0);
		EXPECT_EQ(vp.EndX - 7 + 1, vp.MapToScreenX(Map.Info.MapWidth));
		EXPECT_EQ(vp.EndY + 1, vp.MapToScreenY(Map.Info.MapHeight));
		vp.Center(tx, ty, 8, 8);
		EXPECT_EQ(vp.EndX - 7 + 1, vp.MapToScreenX(Map.Info.MapWidth));
	}
	for (auto [tx, ty] : {std::pair{INT_MIN / 2, INT_MIN}, {INT_MIN, INT_MIN / 4}}) {
		SCOPED_TRACE(testing::Message() << tx << "," << ty);
		vp.SetPosition(tx, ty, 0, 0);
		EXPECT_EQ(vp.X + 10, vp.MapToScreenX(0));
		EXPECT_EQ(vp.Y, vp.MapToScreenY(0));
		vp.Center(tx, ty, 8, 8);
		EXPECT_EQ(vp.X + 10, vp.MapToScreenX(0));
	}
}

TEST_F(ViewportTest, ScreenAndMapConversions)
{
	Place(8, 4, 8 + 63, 4 + 47);
	UI.MapArea.ScrollPaddingLeft = UI.MapArea.ScrollPaddingTop = 32;
	vp.SetPosition(0, 0, -20, -20); // 20 pixels beyond the top-left corner
	EXPECT_EQ(-2, vp.MapX);
	EXPECT_EQ(12, vp.OffsetX);
	EXPECT_FALSE(vp.ScreenPointOnMap(8 + 19, 4 + 19));
	EXPECT_TRUE(vp.ScreenPointOnMap(8 + 20, 4 + 20));
	// Off-map pixels clamp to the nearest field, with floor division.
	EXPECT_EQ(0, vp.ScreenToMapX(8));
	EXPECT_EQ(0, vp.ScreenToMapY(4 + 5));
	EXPECT_EQ(1, vp.ScreenToMapX(8 + 20 + 16));
	vp.SetPosition(18, 8, 0, 0);
	EXPECT_EQ(Map.Info.MapWidth - 1, vp.ScreenToMapX(vp.EndX + 500));
	EXPECT_EQ(vp.MapToScreenX(vp.ScreenToMapX(40)), vp.MapToScreenX(vp.MapX) +
	          (40 - vp.MapToScreenX(vp.MapX)) / 16 * 16);
	EXPECT_TRUE(vp.OverlapsMapArea(vp.MapX + vp.ViewWidth - 1, vp.MapY, 100, 100));
	EXPECT_FALSE(vp.OverlapsMapArea(vp.MapX + vp.ViewWidth, vp.MapY, 100, 100));
}

TEST_F(ViewportTest, CenterPutsTheFieldInTheMiddle)
{
	Place(0, 0, 63, 47);
	vp.Center(10, 5, 8, 8);
	const int cx = vp.MapToScreenX(10) + 8, cy = vp.MapToScreenY(5) + 8;
	EXPECT_EQ((vp.EndX - vp.X) / 2, cx);
	EXPECT_EQ((vp.EndY - vp.Y) / 2, cy);
}

// The game start centres the selected view on a map pixel; without a
// selected view nothing moves.
TEST_F(ViewportTest, CenterSelectedViewportCentresOnAMapPixel)
{
	Place(0, 0, 63, 47);
	CenterSelectedViewport(10 * 16 + 8, 5 * 16 + 8);
	EXPECT_EQ((vp.EndX - vp.X) / 2, vp.MapToScreenX(10) + 8);
	EXPECT_EQ((vp.EndY - vp.Y) / 2, vp.MapToScreenY(5) + 8);

	const int mapX = vp.MapX, offsetX = vp.OffsetX;
	UI.SelectedViewport = nullptr;
	CenterSelectedViewport(0, 0);
	EXPECT_EQ(mapX, vp.MapX);
	EXPECT_EQ(offsetX, vp.OffsetX);
}

TEST_F(ViewportTest, BackgroundDrawsEachFieldsTileClippedToTheView)
{
	// Six 32 x 32 tiles; the fields show frames by their position.
	TilePixelWidth = TilePixelHeight = 32;
	CGraphic *tiles = CGraphic::New(ImageFixture("frames96x64.png"), 32, 32);
	tiles->Load();
	Map.TileGraphic = tiles;
	for (int y = 0; y < Map.Info.MapHeight; ++y) {
		for (int x = 0; x < Map.Info.MapWidth; ++x) {
			Map.Field(x, y)->Tile = (x + 2 * y) % 6;
			Map.Field(x, y)->SeenTile = (x + 2 * y) % 6;
		}
	}
	ReplayRevealMap = false;
	Place(20, 10, 20 + 99, 10 + 69);
	UI.MapArea.ScrollPaddingLeft = 40;
	vp.SetPosition(0, 0, -10, 5); // 10 pixels of nothing left of the map
	FillTestScreen(0);
	vp.Draw();
	// The frame grid of frames96x64.png: pixel (x, y) is (2x, 3y, x + y).
	auto framePixel = [](int frame, int px, int py) {
		const int x = (frame % 3) * 32 + px, y = (frame / 3) * 32 + py;
		return static_cast<Uint16>((x * 2 >> 3) << 11 | (y * 3 >> 2) << 5 | ((x + y) % 256) >> 3);
	};
	for (int sy = 0; sy < 240; ++sy) {
		for (int sx = 0; sx < 320; ++sx) {
			const bool inside = sx >= 20 && sx <= 119 && sy >= 10 && sy <= 79;
			const int mx = sx - 20 - 10, my = sy - 10 + 5; // map pixel
			if (!inside || mx < 0) {
				ASSERT_EQ(0, TestPixel(sx, sy)) << sx << "," << sy;
				continue;
			}
			const int fx = mx / 32, fy = my / 32;
			ASSERT_EQ(framePixel((fx + 2 * fy) % 6, mx % 32, my % 32), TestPixel(sx, sy)) << sx << "," << sy;
		}
	}
	// Under fog the remembered tile shows; a replay that reveals the map
	// shows the real one. Field (1, 1) starts at screen (62, 37).
	Map.Field(1, 1)->Tile = 5;
	Map.Field(1, 1)->SeenTile = 1;
	for (bool reveal : {false, true}) {
		ReplayRevealMap = reveal;
		vp.Draw();
		EXPECT_EQ(framePixel(reveal ? 5 : 1, 0, 0), TestPixel(62, 37)) << reveal;
	}
	ReplayRevealMap = false;
	Map.TileGraphic = nullptr;
	CGraphic::Free(tiles);
}

TEST_F(ViewportTest, MissilesAreDrawnWhereTheyAreOverTheTiles)
{
	MissileType type;
	type.Ident = "missile-test";
	type.Width = type.Height = 32;
	type.NumDirections = 1;
	type.Flip = true;
	type.Sprite = CGraphic::New(ImageFixture("frames96x64.png"), 32, 32);
	type.Sprite->Load();
	type.Sprite->Flip();
	ReplayRevealMap = true; // every field shows
	Place(20, 10, 20 + 99, 10 + 69);
	vp.SetPosition(1, 0, 4, 0); // the view starts at map pixel 20
	Missile &plain = *CreateMissile(type, 60 + 16, 30 + 16, 60 + 16, 30 + 16);
	plain.Frame = 4;
	Missile &mirrored = *CreateLocalMissile(type, 100 + 16, 40 + 16, 100 + 16, 40 + 16);
	mirrored.Frame = -2; // frame 1, mirrored
	FillTestScreen(0);
	vp.Draw();
	// frames96x64.png: pixel (x, y) of the image is (2x, 3y, x + y).
	auto imagePixel = [](int x, int y) {
		return static_cast<Uint16>((x * 2 >> 3) << 11 | (y * 3 >> 2) << 5 | ((x + y) % 256) >> 3);
	};
	// Map pixel (60, 30) is screen (20 + 60 - 20, 10 + 30).
	EXPECT_EQ(imagePixel(32 + 0, 32 + 0), TestPixel(60, 40));
	EXPECT_EQ(imagePixel(32 + 5, 32 + 7), TestPixel(65, 47));
	// Mirrored: the frame's right column comes first.
	EXPECT_EQ(imagePixel(32 + 31, 0), TestPixel(100, 50));
	EXPECT_EQ(imagePixel(32 + 30, 3), TestPixel(101, 53));
	FreeAllMissiles();
	ReplayRevealMap = false;
	CGraphic::Free(type.Sprite);
}

TEST_F(ViewportTest, BorderOnlyWithSeveralViews)
{
	Place(10, 10, 29, 29);
	FillTestScreen(0);
	vp.DrawBorder();
	EXPECT_EQ(0, TestPixel(10, 10));
	UI.NumViewports = 2;
	vp.DrawBorder();
	EXPECT_EQ(ColorOrange, TestPixel(10, 10));
	EXPECT_EQ(ColorOrange, TestPixel(29, 29));
	EXPECT_EQ(0, TestPixel(11, 11));
	UI.SelectedViewport = nullptr;
	vp.DrawBorder();
	EXPECT_EQ(ColorBlack, TestPixel(10, 10));
}

TEST(FloorDiv, RoundsTowardsMinusInfinity)
{
	struct {
		int a, b, q;
	} cases[] = {{7, 2, 3}, {-7, 2, -4}, {-8, 2, -4}, {0, 16, 0}, {-1, 16, -1}, {INT_MIN, 16, INT_MIN / 16},
	             {INT_MIN + 1, 16, INT_MIN / 16}, {INT_MAX, 16, INT_MAX / 16}};
	for (const auto &c : cases) {
		EXPECT_EQ(c.q, FloorDiv(c.a, c.b)) << c.a << " / " << c.b;
	}
}
