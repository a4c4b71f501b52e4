// Icons: one per identifier, their images loaded per game with frames kept
// within the image, and drawn in the player's colours.
#include <gtest/gtest.h>

#include "support/test_graphic.h"
#include "support/test_screen.h"
#include "ui/icons.h"
#include "video/graphic.h"

namespace {

struct IconsTest : testing::Test {
	void SetUp() override { OpenTestScreen(); }
	void TearDown() override { CleanIcons(); }
};

TEST_F(IconsTest, OneIconPerIdentifierUntilCleaned)
{
	CIcon *icon = CIcon::New("icon-worker");
	EXPECT_EQ(icon, CIcon::New("icon-worker"));
	EXPECT_EQ(1u, AllIcons.size());
	EXPECT_EQ(icon, CIcon::Get("icon-worker"));
	EXPECT_EQ(nullptr, CIcon::Get("zz"));
	EXPECT_EQ(nullptr, icon->G);
	EXPECT_EQ(0, icon->Frame);
	IconConfig config;
	config.Name = "icon-worker";
	EXPECT_TRUE(config.Load());
	EXPECT_EQ(icon, config.Icon);
	config.Name = "icon-none";
	EXPECT_FALSE(config.Load());
	EXPECT_EQ(nullptr, config.Icon);
	CleanIcons();
	EXPECT_EQ(nullptr, CIcon::Get("icon-worker"));
	EXPECT_TRUE(AllIcons.empty());
}

TEST_F(IconsTest, LoadingKeepsFramesWithinTheImageAndSkipsIconsWithoutOne)
{
	CIcon *far = CIcon::New("far");
	far->G = FrameStripImage(4);
	far->Frame = 7;
	CIcon *last = CIcon::New("last");
	last->G = FrameStripImage(4);
	last->Frame = 3;
	CIcon::New("bare");
	LoadIcons();
	EXPECT_EQ(0, far->Frame);
	EXPECT_EQ(3, last->Frame);
	// Drawn at its top left corner, the frame's colour (frame f is f + 1).
	FillTestScreen(0);
	last->DrawIcon(0, 10, 20);
	const PixelSet drawn = PixelsNotEqual(0);
	EXPECT_EQ(16u, drawn.size());
	EXPECT_EQ(1u, drawn.count({10, 20, 4}));
}

} // namespace
