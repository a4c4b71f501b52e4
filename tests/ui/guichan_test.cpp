// The widget toolkit's objects live from InitGuichan to FreeGuichan.
#include <guichan.hpp>
#include <guichan/sdl/sdlgraphics.hpp>
#include <guichan/sdl/sdlinput.hpp>

#include <gtest/gtest.h>

#include "ui/interface.h"
#include "video/video_support.h"

TEST(Guichan, ObjectsDrawIntoTheScreenAndAreFreed)
{
	EnsureScreen();
	InitGuichan(Video.Width, Video.Height);
	ASSERT_NE(nullptr, Gui);
	EXPECT_EQ(static_cast<gcn::Graphics *>(GuichanGraphics), Gui->getGraphics());
	EXPECT_EQ(static_cast<gcn::Input *>(GuichanInput), Gui->getInput());
	EXPECT_EQ(ScreenSurface, GuichanGraphics->getTarget());
	// No top widget until the menus make one.
	EXPECT_EQ(nullptr, Gui->getTop());
	FreeGuichan();
	EXPECT_EQ(nullptr, Gui);
	EXPECT_EQ(nullptr, GuichanGraphics);
	EXPECT_EQ(nullptr, GuichanInput);
}
