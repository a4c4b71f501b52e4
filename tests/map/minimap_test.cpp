// The minimap: its scales and margins, the terrain sampled from the tiles,
// fog, units in their colours, attack markers and screen-to-map positions.
#include <gtest/gtest.h>

#include "kestrovan/mainloop.h"
#include "map/minimap.h"
#include "support/test_graphic.h"
#include "support/test_screen.h"
#include "video/video_support.h"
#include "ui/interface.h"
#include "unit/unit_world.h"
#include "video/events.h"
#include "video/graphic.h"
#include "video/video.h"

namespace {

// Tile t of the tile image is the colour TileColor(t) but for the pixel
// (7, 6), which is SamplePixel(t).
Uint16 TileColor(int t)
{
	return static_cast<Uint16>(0x0841 * (t + 1));
}

Uint16 SamplePixel(int t)
{
	return static_cast<Uint16>(0xF800 | t);
}

CGraphic *TileImage(int tiles)
{
	SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 16 * tiles, 16, 16, 0xF800, 0x07E0, 0x001F, 0);
	for (int t = 0; t < tiles; ++t) {
		SDL_Rect tile = {Sint16(16 * t), 0, 16, 16};
		SDL_FillRect(s, &tile, TileColor(t));
		SDL_Rect sample = {Sint16(16 * t + 7), 6, 1, 1};
		SDL_FillRect(s, &sample, SamplePixel(t));
	}
	return GraphicOfSurface(s, 16, 16);
}

Uint16 MinimapPixel(int i, int j)
{
	const Uint8 *row = static_cast<const Uint8 *>(MinimapSurface->pixels) + j * MinimapSurface->pitch;
	return reinterpret_cast<const Uint16 *>(row)[i];
}

struct MinimapTest : UnitWorld {
	void SetUp() override
	{
		EnsureScreen(); // with the named colours
		SetClipping(0, 0, 319, 239);
		TilePixelWidth = TilePixelHeight = 16;
		saved = UI.Minimap;
		UI.Minimap = CMinimap();
		UI.Minimap.W = UI.Minimap.H = 64;
		UI.Minimap.X = 200;
		UI.Minimap.Y = 10;
		UI.Minimap.ViewportColor = ColorWhite;
	}
	void TearDown() override
	{
		UI.Minimap.Destroy();
		UI.Minimap = saved;
		CGraphic::Free(Map.TileGraphic);
		Map.TileGraphic = nullptr;
		ReplayRevealMap = false;
		UnitWorld::TearDown();
	}
	// A w x h map whose field (x, y) shows tile (x + y) % 4, all seen.
	void MakeMap(int w, int h)
	{
		MakeWorld(w, h);
		Map.TileGraphic = TileImage(4);
		for (int y = 0; y < h; ++y) {
			for (int x = 0; x < w; ++x) {
				Map.Field(x, y)->Tile = Map.Field(x, y)->SeenTile = static_cast<unsigned short>((x + y) % 4);
				Map.Field(x, y)->Visible[0] = 2;
			}
		}
		UI.Minimap.Create();
	}
	CMinimap saved;
};

} // namespace

TEST_F(MinimapTest, ScalesAndMarginsFollowTheLargerSide)
{
	MakeMap(64, 32);
	EXPECT_EQ(48, MinimapScaleX);
	EXPECT_EQ(48, MinimapScaleY);
	EXPECT_EQ(0, UI.Minimap.XOffset);
	EXPECT_EQ(16, UI.Minimap.YOffset);
	EXPECT_EQ(5, Minimap2MapX[5]);
	EXPECT_EQ(3 * 64, Minimap2MapY[16 + 3]);
	EXPECT_EQ(0, Minimap2MapY[10]); // in the margin
	EXPECT_EQ(7, Map2MinimapX[7]);
	// Screen pixels left of or above the minimap are field 0.
	EXPECT_EQ(0, UI.Minimap.ScreenToMapX(150));
	EXPECT_EQ(0, UI.Minimap.ScreenToMapY(0));
	EXPECT_EQ(10, UI.Minimap.ScreenToMapX(210));
	EXPECT_EQ(31, UI.Minimap.ScreenToMapY(300));
}

TEST_F(MinimapTest, ALargeMapSamplesEverySecondFieldAtItsTilePixel)
{
	MakeMap(128, 128);
	EXPECT_EQ(24, MinimapScaleX);
	for (int j = 0; j < 64; ++j) {
		for (int i = 0; i < 64; ++i) {
			const int t = (2 * i + 2 * j) % 4;
			const Uint8 *row = static_cast<const Uint8 *>(MinimapTerrainSurface->pixels) +
			                   j * MinimapTerrainSurface->pitch;
			ASSERT_EQ(SamplePixel(t), reinterpret_cast<const Uint16 *>(row)[i]) << i << " " << j;
		}
	}
}

TEST_F(MinimapTest, ASmallMapSamplesWithinEachTile)
{
	// 16 minimap pixels a field: the samples every 8 pixels stay inside the
	// field's own tile.
	MakeMap(4, 4);
	EXPECT_EQ(16 * 48, MinimapScaleX);
	UI.Minimap.WithTerrain = true;
	UI.Minimap.Update();
	for (int j = 0; j < 64; ++j) {
		for (int i = 0; i < 64; ++i) {
			const int t = (i / 16 + j / 16) % 4;
			const Uint16 p = MinimapPixel(i, j);
			ASSERT_TRUE(p == TileColor(t) || p == SamplePixel(t)) << i << " " << j;
		}
	}
	// A field's seen tile is drawn again when it changes.
	Map.Field(1, 1)->SeenTile = 3;
	UI.Minimap.UpdateField(1, 1);
	UI.Minimap.Update();
	EXPECT_EQ(TileColor(3), MinimapPixel(17, 17));
	EXPECT_EQ(TileColor(1), MinimapPixel(15, 17));
}

TEST_F(MinimapTest, WithoutAnAreaThereIsNoMinimapAndNoScaleOfZero)
{
	UI.Minimap.W = 0;
	MakeMap(8, 8);
	EXPECT_EQ(nullptr, MinimapSurface);
	EXPECT_EQ(0, UI.Minimap.ScreenToMapX(250));
	UI.Minimap.Update();
	UI.Minimap.DrawEvents();
	UI.Minimap.AddEvent(1, 1);
	UI.Minimap.UpdateField(1, 1);
}

TEST_F(MinimapTest, TheMapStaysWithinThePicturesMadeForTheArea)
{
	// 65 pixels for 256 fields: 13/48 a field makes 69 pixels, which once
	// gave a margin of -2 and tables written before their start.
	UI.Minimap.W = UI.Minimap.H = 65;
	MakeMap(256, 256);
	EXPECT_EQ(0, UI.Minimap.XOffset);
	EXPECT_EQ(0, UI.Minimap.YOffset);
	EXPECT_EQ(0, Minimap2MapX[0]);
	EXPECT_EQ(236, Minimap2MapX[64]);
	UI.Minimap.WithTerrain = true;
	UI.Minimap.Update();
	EXPECT_EQ(SamplePixel(0), MinimapPixel(0, 0));
	// A script that makes the area larger later draws into the pictures
	// made for the old one, within them.
	UI.Minimap.W = UI.Minimap.H = 200;
	UI.Minimap.UpdateTerrain();
	UI.Minimap.Update();
	EXPECT_EQ(SamplePixel(0), MinimapPixel(0, 0));
}

TEST_F(MinimapTest, AnAreaBeyondTheLargestImageMakesNoMinimap)
{
	UI.Minimap.W = 1000000000;
	MakeMap(8, 8);
	EXPECT_EQ(nullptr, MinimapSurface);
	EXPECT_EQ(0, MinimapScaleX);
	EXPECT_TRUE(Minimap2MapX.empty());
	UI.Minimap.Update();
	UI.Minimap.DrawEvents();
}

TEST_F(MinimapTest, FogIsBlackOrEveryOtherPixel)
{
	MakeMap(4, 4);
	UI.Minimap.WithTerrain = true;
	Map.Field(0, 0)->Visible[0] = 0;
	Map.Field(1, 0)->Visible[0] = 1;
	UI.Minimap.Update();
	EXPECT_EQ(0, MinimapPixel(3, 3));
	EXPECT_EQ(0, MinimapPixel(16 + 3, 4));              // 3 + 4 odd
	EXPECT_EQ(TileColor(1), MinimapPixel(16 + 3, 3)); // even
	EXPECT_EQ(TileColor(2), MinimapPixel(16 + 16 + 3, 4));
	ReplayRevealMap = true;
	UI.Minimap.Update();
	EXPECT_EQ(TileColor(0), MinimapPixel(3, 3));
}

TEST_F(MinimapTest, UnitsShowInTheirOwnersColoursAndOwnAttackedOnesBlink)
{
	MakeMap(4, 4);
	Players[1].Color = 0x001F;
	TestTypeShape shape;
	shape.Sight = 2;
	CUnitType &type = MakeType(shape);
	CUnit *own = MakeUnitAndPlace(0, 0, type, &Players[0]);
	CUnit *other = MakeUnitAndPlace(2, 0, type, &Players[1]);
	ASSERT_TRUE(own && other);
	UI.Minimap.Update();
	// One field and one pixel more, cut at the minimap's edges.
	EXPECT_EQ(ColorGreen, MinimapPixel(0, 0));
	EXPECT_EQ(ColorGreen, MinimapPixel(16, 16));
	EXPECT_EQ(0, MinimapPixel(17, 17));
	EXPECT_EQ(0x001F, MinimapPixel(32, 0));
	const struct {
		unsigned long attackedAgo;
		int frame;
		Uint32 color;
	} cases[] = {
		{100, 30, ColorRed}, {100, 0, ColorGreen}, {20, 0, ColorRed}, {250, 30, ColorGreen},
	};
	for (const auto &c : cases) {
		GameCycle = 1000;
		own->Attacked = GameCycle - c.attackedAgo;
		FrameCounter = c.frame;
		UI.Minimap.Update();
		EXPECT_EQ(c.color, MinimapPixel(0, 0)) << c.attackedAgo << " " << c.frame;
	}
	own->Attacked = 0;
	own->Selected = 1;
	UI.Minimap.ShowSelected = true;
	UI.Minimap.Update();
	EXPECT_EQ(ColorWhite, MinimapPixel(0, 0));
	own->Selected = 0;
}

TEST_F(MinimapTest, AttackMarkersShrinkAwayAndANinthIsDropped)
{
	MakeMap(16, 16);
	for (int i = 0; i < 9; ++i) {
		UI.Minimap.AddEvent(i, i);
	}
	EXPECT_EQ(MaxMinimapEvents, NumMinimapEvents);
	EXPECT_EQ(21, MinimapEvents[0].Size);
	EXPECT_EQ(200 + 4, MinimapEvents[1].X);
	EXPECT_EQ(10 + 4, MinimapEvents[1].Y);
	for (int frame = 0; frame < 19; ++frame) {
		UI.Minimap.DrawEvents();
	}
	EXPECT_EQ(MaxMinimapEvents, NumMinimapEvents);
	UI.Minimap.DrawEvents();
	EXPECT_EQ(0, NumMinimapEvents);
}

TEST_F(MinimapTest, ThePictureAndTheViewportFrameAreDrawnAtTheMinimapsPlace)
{
	MakeMap(16, 16);
	UI.Minimap.WithTerrain = true;
	UI.Minimap.Update();
	FillTestScreen(0);
	UI.Minimap.DrawEvents();
	EXPECT_EQ(MinimapPixel(0, 0), TestPixel(200, 10));
	EXPECT_EQ(0, TestPixel(199, 10));
	CViewport vp;
	vp.ViewWidth = 8;
	vp.ViewHeight = 4;
	CViewport *selected = UI.SelectedViewport;
	UI.SelectedViewport = &vp;
	FillTestScreen(0);
	UI.Minimap.DrawViewportArea(2, 3);
	UI.SelectedViewport = selected;
	// A frame of 32 x 16 pixels from field (2, 3), white at half strength.
	const Uint16 frame = Blend16(ColorWhite, 0, 128);
	EXPECT_EQ(frame, TestPixel(200 + 8, 10 + 12));
	EXPECT_EQ(frame, TestPixel(200 + 8 + 31, 10 + 12 + 15));
	EXPECT_EQ(0, TestPixel(200 + 8 + 32, 10 + 12));
	EXPECT_EQ(0, TestPixel(200 + 9, 10 + 13));
}
