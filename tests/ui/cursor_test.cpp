// Cursors: their definitions by name and race, the animation step, and the
// selection rectangle and the cursor drawn at the end of a frame.
#include <string>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "map/map.h"
#include "support/test_graphic.h"
#include "support/test_screen.h"
#include "support/test_support.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "video/cursor.h"
#include "video/graphic.h"
#include "video/video_support.h"

namespace {

struct CursorTest : testing::Test {
	void SetUp() override
	{
		EnsureScreen();
		SetClipping(0, 0, 319, 239);
		FillTestScreen(0);
		LastCursorTicks = 0;
	}
	void TearDown() override
	{
		CleanCursors();
		CursorState = CursorStatePoint;
		UI.MouseViewport = nullptr;
	}
};

} // namespace

TEST_F(CursorTest, DefineCursorUpdatesACursorOfTheSameNameAndRace)
{
	lua_State *l = EnsureScriptHost();
	ASSERT_EQ("", RunScriptProtected(l, R"(
	  DefineCursor({Name = "cursor-point", Race = "any", File = "a.png",
	                HotSpot = {3, 4}, Size = {45, 16}, Rate = 50})
	  DefineCursor({Name = "cursor-point", Race = "any", File = "b.png", HotSpot = {1, 2}})
	  DefineCursor({Name = "cursor-point", Race = "orc", File = "c.png"})
	)"));
	ASSERT_EQ(2u, AllCursors.size());
	const CCursor &any = *AllCursors[0];
	EXPECT_EQ("", any.Race);
	EXPECT_EQ("b.png", any.G->File);
	EXPECT_EQ(1, any.HotX);
	EXPECT_EQ(2, any.HotY);
	EXPECT_EQ(0, any.FrameRate);
	EXPECT_EQ(0u, GraphicCache.count("a.png")); // the first image was given back
	EXPECT_EQ("orc", AllCursors[1]->Race);
	ASSERT_EQ("", RunScriptProtected(l, "DefineCursor({Name = 'x', File = 'd.png', Size = {45, 16}})"));
	EXPECT_EQ(23, AllCursors[2]->G->Width); // halved, rounded up
	EXPECT_EQ(8, AllCursors[2]->G->Height);
	// A hot spot beyond any image is kept at the largest image side.
	ASSERT_EQ("", RunScriptProtected(l, "DefineCursor({Name = 'x', File = 'd.png', HotSpot = {-1e10, 1e10}})"));
	EXPECT_EQ(-MaxImageSide, AllCursors[2]->HotX);
	EXPECT_EQ(MaxImageSide, AllCursors[2]->HotY);
	GameCursor = AllCursors[2];
	DrawCursor();
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	const std::pair<const char *, const char *> errors[] = {
		{"DefineCursor({Name = 'x', Colour = 1})", "Unsupported tag: Colour"},
		{"DefineCursor({Name = 'x', HotSpot = {1}})", "incorrect argument"},
		{"DefineCursor('x')", "incorrect argument"},
		{"DefineCursor({}, {})", "incorrect argument"},
		{"DefineCursor({Rate = 'fast'})", "number expected"},
	};
	for (const auto &e : errors) {
		EXPECT_NE(std::string::npos, RunScriptProtected(l, e.first).find(e.second)) << e.first;
	}
}

TEST_F(CursorTest, ACursorOfEveryRaceOrOfTheLoadedRaceIsFound)
{
	CCursor *a = DefineCursorRecord("cursor-glass", "human");
	CCursor *b = DefineCursorRecord("cursor-glass", "orc");
	a->G = CGraphic::New("");
	b->G = FrameStripImage(1);
	EXPECT_EQ(b, CursorByIdent("cursor-glass")); // the loaded one
	a->G->Surface = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 16, 0, 0, 0, 0);
	EXPECT_EQ(a, CursorByIdent("cursor-glass")); // loaded first in the table
	CCursor *any = DefineCursorRecord("cursor-cross", "");
	any->G = CGraphic::New("");
	EXPECT_EQ(any, CursorByIdent("cursor-cross"));
	EXPECT_EQ(nullptr, CursorByIdent("cursor-none"));
	// The interface finds its cursors by name.
	UI.Load();
	EXPECT_EQ(a, UI.Glass.Cursor);
	EXPECT_EQ(any, UI.Cross.Cursor);
	EXPECT_EQ(nullptr, UI.Point.Cursor);
	CleanCursors();
	CleanUserInterface();
	EXPECT_EQ(nullptr, UI.Glass.Cursor);
}

TEST_F(CursorTest, TheAnimationStepsOnceItsRateHasPassedAndWraps)
{
	GameCursor = DefineCursorRecord("cursor-point", "");
	GameCursor->G = FrameStripImage(4);
	GameCursor->FrameRate = 100;
	std::string frames;
	for (unsigned long ticks = 0; ticks <= 660; ticks += 33) {
		CursorAnimate(ticks);
		frames += std::to_string(GameCursor->SpriteFrame);
	}
	// Steps at 132 (the first tick beyond 100), 264, 396, 528 and 660.
	EXPECT_EQ("0000111122223333000", frames.substr(0, 19));
	EXPECT_EQ(1, GameCursor->SpriteFrame);
	GameCursor->FrameRate = 0;
	CursorAnimate(100000);
	EXPECT_EQ(1, GameCursor->SpriteFrame);
}

TEST_F(CursorTest, TheCursorIsDrawnAtItsHotSpot)
{
	GameCursor = DefineCursorRecord("cursor-point", "");
	GameCursor->G = FrameStripImage(2);
	GameCursor->SpriteFrame = 1;
	GameCursor->HotX = 1;
	GameCursor->HotY = 2;
	CursorX = 50;
	CursorY = 60;
	DrawCursor();
	EXPECT_EQ(2, TestPixel(49, 58));
	EXPECT_EQ(2, TestPixel(52, 61));
	EXPECT_EQ(0, TestPixel(53, 61));
	EXPECT_EQ(0, TestPixel(49, 57));
}

TEST_F(CursorTest, TheRectangleKeepsToTheSelectedViewport)
{
	TilePixelWidth = TilePixelHeight = 16;
	CViewport view;
	view.X = 10;
	view.Y = 10;
	view.EndX = 100;
	view.EndY = 80;
	view.MapX = 1; // one field scrolled: map pixel 16 is screen pixel 10
	CViewport *selected = UI.SelectedViewport;
	UI.SelectedViewport = &view;
	CursorState = CursorStateRectangle;
	CursorStartX = 20;
	CursorStartY = 20;
	CursorStartScrMapX = 26;
	CursorStartScrMapY = 10;
	CursorX = 200; // beyond the view: drawn to its edge
	CursorY = 30;
	// No viewport under the pointer: the selected one's.
	UI.MouseViewport = nullptr;
	DrawCursor();
	const Uint16 green = static_cast<Uint16>(ColorGreen);
	EXPECT_EQ(green, TestPixel(20, 20));
	EXPECT_EQ(green, TestPixel(100, 30));
	EXPECT_EQ(green, TestPixel(60, 20));
	EXPECT_EQ(0, TestPixel(101, 30));
	EXPECT_EQ(0, TestPixel(60, 25));
	// Not drawn while the cursor is where the rectangle started.
	FillTestScreen(0);
	CursorX = CursorStartX;
	CursorY = CursorStartY;
	DrawCursor();
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	UI.SelectedViewport = selected;
}
