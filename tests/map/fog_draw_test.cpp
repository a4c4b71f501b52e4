// The fog of war over a viewport: black over unexplored fields, the
// translucent tile over explored ones, and the edge frames the neighbours
// choose, from a fog image whose frame f marks pixel (f, 0) of its tile.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrovan/player.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "map/viewport.h"
#include "map_fixture.h"
#include "support/test_graphic.h"
#include "support/test_screen.h"
#include "video/graphic.h"
#include "video/video.h"

namespace {

constexpr Uint16 Background = 0x4208; // a mid grey

Uint16 FrameColor(int f)
{
	return static_cast<Uint16>(SDL_MapRGB(ScreenSurface->format, 16 * f, 255 - 16 * f, 100));
}

// The 16 frames of one 16 x 16 tile each, 4 to a row, keyed on magenta.
CGraphic *FogImage()
{
	SDL_Surface *s = SDL_CreateRGBSurface(SDL_SWSURFACE, 64, 64, 16, 0xF800, 0x07E0, 0x001F, 0);
	const Uint32 key = SDL_MapRGB(s->format, 255, 0, 255);
	SDL_FillRect(s, nullptr, key);
	for (int f = 0; f < 16; ++f) {
		SDL_Rect pixel = {Sint16((f % 4) * 16 + f), Sint16((f / 4) * 16), 1, 1};
		SDL_FillRect(s, &pixel, FrameColor(f));
	}
	SDL_SetColorKey(s, SDL_SRCCOLORKEY, key);
	return GraphicOfSurface(s, 16, 16);
}

// What a field of the view shows after the fog is drawn: its look and the
// frames drawn over it, a negative number for a translucent one.
enum Look { Clear, Black, Fogged };
struct FieldLook {
	Look look;
	std::vector<int> frames;
};

struct FogDrawTest : testing::Test {
	void SetUp() override
	{
		OpenTestScreen();
		TilePixelWidth = TilePixelHeight = 16;
		MakePictureMap({".....", ".....", ".....", ".....", "....."});
		for (int i = 0; i < PlayerMax; ++i) {
			Players[i].Index = i;
		}
		ThisPlayer = &Players[0];
		vp.X = vp.Y = 0;
		vp.EndX = vp.EndY = 79;
		vp.ViewWidth = vp.ViewHeight = 5;
		SetClipping(0, 0, 319, 239);
		FogGraphic = FogImage();
		FogOfWarOpacity = 128;
		InitFogOfWar();
	}
	void TearDown() override
	{
		FreeFogOfWar();
		FogOfWarOpacity = 0;
		Map.Clean();
		ThisPlayer = nullptr;
	}
	// Rows of '0', '1' and '2': unexplored, explored, seen.
	void SetVisibility(const std::vector<std::string> &rows)
	{
		for (int y = 0; y < 5; ++y) {
			for (int x = 0; x < 5; ++x) {
				Map.Field(x, y)->Visible[0] = static_cast<unsigned short>(rows[y][x] - '0');
			}
		}
	}
	FieldLook Draw(int tx, int ty)
	{
		FillTestScreen(Background);
		DrawFogOfWar(vp);
		const int x = tx * 16, y = ty * 16;
		FieldLook out = {Clear, {}};
		if (TestPixel(x + 15, y + 15) == 0) {
			out.look = Black;
		} else if (TestPixel(x + 15, y + 15) != Background) {
			out.look = Fogged;
		}
		for (int f = 1; f < 16; ++f) {
			const Uint16 p = TestPixel(x + f, y);
			if (p == FrameColor(f)) {
				out.frames.push_back(f);
			} else if (p != TestPixel(x + 15, y + 15)) {
				out.frames.push_back(-f);
			}
		}
		return out;
	}
	CViewport vp;
};

} // namespace

TEST_F(FogDrawTest, NeighboursChooseTheEdgeFrames)
{
	const struct {
		const char *name;
		std::vector<std::string> rows; // the middle field is drawn
		Look look;
		std::vector<int> frames;
	} cases[] = {
		{"seen among seen", {"22222", "22222", "22222", "22222", "22222"}, Clear, {}},
		// Mask 3 (both upper quarters) is frame 2.
		{"seen below fog", {"22222", "22122", "22222", "22222", "22222"}, Clear, {-2}},
		{"seen below unexplored", {"22222", "22022", "22222", "22222", "22222"}, Clear, {2}},
		// Mask 5 (the right quarters) is frame 6.
		{"seen left of fog", {"22222", "22222", "22212", "22222", "22222"}, Clear, {-6}},
		// Fog above and unexplored to the right: the translucent frame of
		// mask 7, then the solid one of mask 5.
		{"seen in a corner", {"22222", "22122", "22202", "22222", "22222"}, Clear, {-3, 6}},
		{"explored", {"22222", "22222", "22122", "22222", "22222"}, Fogged, {}},
		// Mask 15 all round is frame 0 of the table: nothing solid.
		{"explored among unexplored", {"00000", "00000", "00100", "00000", "00000"}, Fogged, {}},
		{"unexplored", {"22222", "22222", "22022", "22222", "22222"}, Black, {}},
	};
	for (const auto &c : cases) {
		SetVisibility(c.rows);
		const FieldLook got = Draw(2, 2);
		EXPECT_EQ(c.look, got.look) << c.name;
		EXPECT_EQ(c.frames, got.frames) << c.name;
	}
}

TEST_F(FogDrawTest, TheMapsEdgeHasNoNeighbours)
{
	// The corner field has three neighbours; unexplored ones beyond the map
	// give it no edge.
	SetVisibility({"21222", "11222", "22222", "22222", "22222"});
	EXPECT_EQ(std::vector<int>{-FogFrameTable[5 | 4 | 12]}, Draw(0, 0).frames);
	SetVisibility({"22222", "22222", "22222", "22222", "22222"});
	EXPECT_TRUE(Draw(0, 0).frames.empty());
}

TEST_F(FogDrawTest, WithoutOpacityOnlyTheBlackShows)
{
	FogOfWarOpacity = 0;
	InitFogOfWar();
	SetVisibility({"22222", "22122", "22212", "22022", "22222"});
	EXPECT_EQ(Clear, Draw(3, 2).look); // explored: no visible fog
	EXPECT_EQ(Black, Draw(2, 3).look);
	// No translucent edge either, but the solid one of the field below.
	EXPECT_EQ(Clear, Draw(2, 2).look);
	EXPECT_EQ(std::vector<int>{FogFrameTable[12]}, Draw(2, 2).frames);
}

TEST_F(FogDrawTest, NoFogImageMeansNoEdgesAndRebuildingFreesTheOld)
{
	const size_t images = GraphicCache.size();
	InitFogOfWar();
	InitFogOfWar();
	EXPECT_EQ(images, GraphicCache.size());
	FreeFogOfWar();
	EXPECT_EQ(nullptr, FogGraphic);
	EXPECT_EQ(nullptr, AlphaFogGraphic);
	InitFogOfWar();
	SetVisibility({"22222", "22122", "22022", "22222", "22222"});
	EXPECT_TRUE(Draw(2, 1).frames.empty());
	EXPECT_EQ(Fogged, Draw(2, 1).look);
	EXPECT_EQ(Black, Draw(2, 2).look);
	EXPECT_TRUE(Draw(2, 3).frames.empty());
}

TEST_F(FogDrawTest, FramesAreCutToTheTilesetsTileSize)
{
	// The image was named while tiles were 16 pixels; the map's are 32.
	FreeFogOfWar();
	FogGraphic = FogImage();
	TilePixelWidth = TilePixelHeight = 32;
	InitFogOfWar();
	EXPECT_EQ(32, FogGraphic->Width);
	EXPECT_EQ(32, AlphaFogGraphic->Height);
	EXPECT_EQ(4, FogGraphic->NumFrames);
	EXPECT_EQ(32, OnlyFogSurface->w);
	TilePixelWidth = TilePixelHeight = 16;
}
