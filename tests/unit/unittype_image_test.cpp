// Unit-type images: loaded with the type's halved frame size, given back on
// redefinition, and drawn centred on the unit's fields, mirrored for the
// headings the image does not hold.
#include "support/test_screen.h"
#include "unittype_fixture.h"
#include "video/graphic.h"

namespace {

const std::string WorkerImage = KESTROVAN_SOURCE_DIR "/data/graphics/units/worker.png";

} // namespace

TEST_F(UnitTypeTest, ImagesLoadWithTheHalvedFrameSize)
{
	OpenTestScreen();
	Define("DefineUnitType('unit-worker', {Image = {'file', '" + WorkerImage +
	       "', 'size', {32, 32}}, Shadow = {'file', '" + WorkerImage + "', 'size', {32, 32}}})");
	CUnitType *t = UnitTypeByIdent("unit-worker");
	LoadUnitTypes();
	ASSERT_NE(nullptr, t->Sprite);
	EXPECT_EQ(16, t->Sprite->Width);
	EXPECT_EQ(16, t->Sprite->Height);
	EXPECT_EQ(15, t->Sprite->NumFrames);
	ASSERT_NE(nullptr, t->ShadowSprite);
	// The shadow is an image of its own, never the cached sprite.
	EXPECT_NE(static_cast<CGraphic *>(t->Sprite), t->ShadowSprite);
	EXPECT_TRUE(t->ShadowSprite->Shadow);

	// Giving "Image" again frees the loaded image; the next game loads it.
	Define("DefineUnitType('unit-worker', {Image = {'file', '" + WorkerImage + "', 'size', {32, 32}}})");
	EXPECT_EQ(nullptr, t->Sprite);
	EXPECT_EQ(0u, GraphicCache.count(WorkerImage));
	LoadUnitTypes();
	EXPECT_NE(nullptr, t->Sprite);
}

TEST_F(UnitTypeTest, MirroredHeadingsDrawAsTheMirrorImage)
{
	OpenTestScreen();
	Define("DefineUnitType('unit-worker', {Image = {'file', '" + WorkerImage +
	       "', 'size', {32, 32}}, TileSize = {1, 1}})");
	CUnitType *t = UnitTypeByIdent("unit-worker");
	LoadUnitTypes();
	ASSERT_NE(nullptr, t->Sprite);

	// Heading 2 (east) is in the image; -3 is the same frame mirrored (west).
	FillTestScreen(0);
	DrawUnitType(*t, t->Sprite, 0, 2, 100, 60);
	const PixelSet east = PixelsNotEqual(0);
	FillTestScreen(0);
	DrawUnitType(*t, t->Sprite, 0, -3, 100, 60);
	const PixelSet west = PixelsNotEqual(0);
	ASSERT_FALSE(east.empty());
	PixelSet mirrored;
	for (const auto &[x, y, pixel] : east) {
		// A 16-pixel frame on a 16-pixel field starts at the unit's position.
		EXPECT_GE(x, 100);
		EXPECT_LT(x, 116);
		EXPECT_GE(y, 60);
		EXPECT_LT(y, 76);
		mirrored.insert({2 * 100 + 15 - x, y, pixel});
	}
	EXPECT_EQ(mirrored, west);
}

// An image that cannot be loaded ends the program naming the unit type
// beside the file; animations that are not defined leave the type standing
// with a warning that names both.
TEST_F(UnitTypeTest, WhatIsMissingIsNamedWithTheType)
{
	OpenTestScreen();
	testing::internal::CaptureStderr();
	Define("DefineUnitType('unit-statue', {Image = {'file', '/no/such/statue.png', 'size', {32, 32}},"
	       " Animations = 'animations-none'})");
	EXPECT_NE(std::string::npos,
	          testing::internal::GetCapturedStderr().find(
	              "the unit type `unit-statue' names the animations `animations-none', which are not defined"));
	ASSERT_NE(nullptr, UnitTypeByIdent("unit-statue"));
	EXPECT_EXIT(LoadUnitTypes(), ::testing::ExitedWithCode(255),
	            "Can't load the graphic `/no/such/statue.png' of the unit type `unit-statue'");
}
