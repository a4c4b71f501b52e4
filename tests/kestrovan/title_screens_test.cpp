// The title screens: what SetTitleScreens reads, and how many frames each
// screen is shown (on the test clock, so the frames pass at once).
#include <string>

#include <gtest/gtest.h>

#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "support/test_support.h"
#include "ui/interface.h"
#include "video/png.h"
#include "video/video_support.h"

namespace {

// Counts up to the null entry that ends the list; a list pointer that is itself null counts as no
// screens, so this also works when nothing has been set.
int ScreenCount()
{
	int count = 0;
	for (TitleScreen **s = TitleScreens; s && *s; ++s) {
		++count;
	}
	return count;
}

} // namespace

TEST(TitleScreens, SetTitleScreensReadsScreensAndLabels)
{
	lua_State *l = EnsureScriptHost();
	ASSERT_EQ("", RunScriptProtected(l,
		"SetTitleScreens({Image = 'title.png', Music = 'none', Timeout = 3, Iterations = 2,\n"
		"  Labels = {{Text = 'Hello', Font = 'large', Pos = {320, 240}, Flags = {'center'}},\n"
		"            {Text = 'plain', Pos = {1, 2}}}},\n"
		"  {Image = 'intro.ogg'})"));
	// Asserted, not just expected, because the lines below index both screens and would read past
	// the list if one were absent.
	ASSERT_EQ(2, ScreenCount());
	const TitleScreen &first = *TitleScreens[0];
	EXPECT_EQ("title.png", first.File);
	EXPECT_EQ("none", first.Music);
	EXPECT_EQ(3, first.Timeout);
	EXPECT_EQ(2, first.Iterations);
	ASSERT_NE(nullptr, first.Labels[0]);
	EXPECT_EQ("Hello", first.Labels[0]->Text);
	EXPECT_EQ("large", first.Labels[0]->FontName);
	EXPECT_EQ(320, first.Labels[0]->Xofs);
	EXPECT_EQ(240, first.Labels[0]->Yofs);
	EXPECT_EQ(TitleFlagCenter, first.Labels[0]->Flags);
	EXPECT_EQ(0, first.Labels[1]->Flags);
	// The label array ends at its first null pointer, so two labels leave the third slot null.
	EXPECT_EQ(nullptr, first.Labels[2]);
	// The second screen gives no Iterations, so this is the default.
	EXPECT_EQ(1, TitleScreens[1]->Iterations);

	// A call without arguments replaces the old list with an empty one rather than leaving it as
	// it was.
	ASSERT_EQ("", RunScriptProtected(l, "SetTitleScreens()"));
	EXPECT_EQ(0, ScreenCount());
	CleanTitleScreens();
}

TEST(TitleScreens, SetTitleScreensRefusesWhatItCannotRead)
{
	lua_State *l = EnsureScriptHost();
	const struct {
		const char *call;
		const char *error;
		int screensKept; // the screens read before the error, the bad one included
	} cases[] = {
		{"SetTitleScreens({Image = 'a.png'}, 'b.png')", "incorrect argument", 1},
		{"SetTitleScreens({Image = 'a.png'}, {Sound = 'x'})", "Unsupported key: Sound", 2},
		{"SetTitleScreens({Labels = 'x'})", "incorrect argument", 1},
		{"SetTitleScreens({Labels = {'x'}})", "incorrect argument", 1},
		{"SetTitleScreens({Labels = {{Pos = {1}}}})", "incorrect argument", 1},
		{"SetTitleScreens({Labels = {{Flags = {'left'}}}})", "incorrect flag", 1},
		{"SetTitleScreens({Labels = {{Color = 'red'}}})", "Unsupported key: Color", 1},
		{"SetTitleScreens({Timeout = '3'})", "number expected", 1},
	};
	// Nothing is cleaned between the cases, so each count also shows that a call starts a new
	// list: the second case leaves two screens, yet the third must end with one.
	for (const auto &c : cases) {
		const std::string err = RunScriptProtected(l, c.call);
		EXPECT_NE(std::string::npos, err.find(c.error)) << c.call << ": " << err;
		EXPECT_EQ(c.screensKept, ScreenCount()) << c.call;
	}
	CleanTitleScreens();
}

TEST(TitleScreens, FramesShownPerScreen)
{
	EnsureScreen();
	EnsureScriptHost();
	UseTestClock(0);
	// A real picture to show: the screen itself, written as a PNG.
	const std::string dir = MakeTempDir();
	FillRectangle(ColorRed, 0, 0, Video.Width, Video.Height);
	ASSERT_EQ(0, SaveScreenshotPNG((dir + "/title.png").c_str()));
	// The path goes into a Lua global because the temporary folder is known only at run time,
	// while the calls in the table are fixed strings.
	ASSERT_EQ("", RunScriptProtected(Lua, "Title = '" + dir + "/title.png'"));
	// A Timeout of 2 gives 60 frames, that is 30 for each unit, and two screens of 1 add up to the
	// same 30 + 30. A waiting key still lets one frame through, even with Timeout 0. The .ogg and
	// .avi entries take no frames here.
	const struct {
		const char *screens;
		bool pressKey; // a key waits before the first frame
		int frames;
	} cases[] = {
		{"SetTitleScreens({Image = Title, Timeout = 2})", false, 60},
		{"SetTitleScreens({Image = Title, Timeout = 1}, {Image = Title, Timeout = 1})", false, 60},
		{"SetTitleScreens({Image = Title, Timeout = 2})", true, 1},
		{"SetTitleScreens({Image = Title, Timeout = 0})", true, 1},
		{"SetTitleScreens({Image = 'intro.ogg', Timeout = 2}, {Image = 'clip.avi'})", false, 0},
	};
	for (const auto &c : cases) {
		ASSERT_EQ("", RunScriptProtected(Lua, c.screens));
		// An event left over from an earlier case could end the first screen early and spoil the
		// count.
		DrainEvents();
		if (c.pressKey) {
			SDL_Event key = {};
			key.type = SDL_KEYDOWN;
			key.key.keysym.sym = SDLK_SPACE;
			SDL_PushEvent(&key);
		}
		// The title screens have to give back the event callbacks that were in force before them.
		const EventCallbacks *before = GetCallbacks();
		const int start = FrameCounter;
		ShowTitleScreens();
		EXPECT_EQ(c.frames, FrameCounter - start) << c.screens;
		EXPECT_EQ(before, GetCallbacks()) << c.screens;
	}
	CleanTitleScreens();
	// The clock is shared by the whole test program, so later tests need the real one back.
	UseRealClock();
}
