// The image-drawn widgets: which image each state shows, how they size
// themselves, the caption that sinks while a button is held, the marker of
// an image slider. Input goes through the real event pump; what is drawn
// is read back from the screen.
#include <string>

#include <gtest/gtest.h>

#include <guichan/sdl/sdlgraphics.hpp>

#include "ui/gui_frames.h"
#include "ui/image_widgets.h"
#include "ui/widget_hotkeys.h"
#include "ui/widget_test_media.h"

namespace {

// The gui with a full-screen menu on top, the fixed-width font for all
// widgets and a set of images.
class ImageWidgets : public GuiFrames
{
protected:
	void SetUp() override
	{
		GuiFrames::SetUp();
		gcn::Widget::setGlobalFont(FixedWidthFont());
		Screen = new MenuScreen;
	}
	void TearDown() override
	{
		delete Screen;
		CleanFonts();
		GuiFrames::TearDown();
	}
	// The screen black, then the gui drawn.
	static void Draw()
	{
		FillTestScreen(0);
		DrawGuichanWidgets();
	}
	// The bounding box of the white pixels (a caption) inside the
	// rectangle, as "x,y wxh".
	static std::string WhiteBox(int left, int top, int w, int h)
	{
		const Uint16 white = ScreenPixel(255, 255, 255);
		int x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
		for (int y = top; y < top + h; ++y) {
			for (int x = left; x < left + w; ++x) {
				if (TestPixel(x, y) == white) {
					x0 = std::min(x0, x);
					y0 = std::min(y0, y);
					x1 = std::max(x1, x);
					y1 = std::max(y1, y);
				}
			}
		}
		if (x1 < 0) {
			return "none";
		}
		return std::to_string(x0) + "," + std::to_string(y0) + " " + std::to_string(x1 - x0 + 1) + "x" +
		       std::to_string(y1 - y0 + 1);
	}

	MenuScreen *Screen = nullptr;
	TestImages Images;
};

TEST_F(ImageWidgets, AButtonSizesToItsNormalImageOnly)
{
	// Made with a caption: the toolkit's size for the caption, kept until a
	// normal image comes.
	ImageButton button("caption");
	const int w = button.getWidth(), h = button.getHeight();
	EXPECT_EQ(gcn::Button("caption").getWidth(), w);
	EXPECT_GT(w, 0);
	button.adjustSize();
	button.setPressedImage(Images.Block(40, 20, 0, 0, 200));
	button.setDisabledImage(Images.Block(41, 21, 0, 0, 200));
	EXPECT_EQ(w, button.getWidth());
	EXPECT_EQ(h, button.getHeight());
	button.setNormalImage(Images.Block(48, 16, 0, 0, 200));
	EXPECT_EQ(48, button.getWidth());
	EXPECT_EQ(16, button.getHeight());
	button.setSize(10, 10);
	button.adjustSize();
	EXPECT_EQ(48, button.getWidth());
	// The caption is white.
	EXPECT_EQ(gcn::Color(255, 255, 255, 255), button.getForegroundColor());
	EXPECT_EQ(gcn::Color(255, 255, 255, 255), ImageButton().getForegroundColor());
}

TEST_F(ImageWidgets, WithOnlyANormalImageTheCaptionSinksWhileTheButtonIsHeld)
{
	ImageButton button("ok");
	button.setNormalImage(Images.Block(48, 16, 0, 0, 200));
	setHotKey(&button, 'k');
	ActionCount count;
	button.addActionListener(&count);
	Screen->add(&button, 20, 30);
	const Uint16 blue = ScreenPixel(0, 0, 200);

	// Centred on x = 24 + 2 (the text is 8 wide), at y = 8 - 3 + 1; inside
	// the focus rectangle that a press or the hot key brings.
	const auto caption = [] { return WhiteBox(21, 31, 46, 14); };
	Hover(40, 38);
	Draw();
	const std::string up = "42,36 7x7", held = "43,37 7x7";
	EXPECT_EQ(up, caption());
	EXPECT_EQ(blue, TestPixel(22, 32));
	PressAt(40, 38);
	Draw();
	EXPECT_EQ(held, caption()) << "held by the mouse";
	EXPECT_EQ(blue, TestPixel(22, 32)) << "the normal image for want of a pressed one";
	ReleaseAt(40, 38);
	EXPECT_EQ(1, count.Count);
	Draw();
	EXPECT_EQ(up, caption());

	Press(SDLK_k, 'k');
	Draw();
	EXPECT_EQ(held, caption()) << "held by the hot key";
	Release(SDLK_k);
	EXPECT_EQ(2, count.Count);
	Draw();
	EXPECT_EQ(up, caption());
	// The focus is the button's: a rectangle round it.
	EXPECT_EQ(ScreenPixel(255, 255, 255), TestPixel(20, 30));
	EXPECT_EQ(ScreenPixel(255, 255, 255), TestPixel(67, 45));
}

TEST_F(ImageWidgets, EachStateShowsItsImage)
{
	ImageButton button;
	button.setNormalImage(Images.Block(48, 16, 0, 0, 200));
	button.setPressedImage(Images.Block(48, 16, 200, 0, 0));
	Screen->add(&button, 20, 30);
	const Uint16 blue = ScreenPixel(0, 0, 200), red = ScreenPixel(200, 0, 0);
	Hover(40, 38);
	Draw();
	EXPECT_EQ(blue, TestPixel(30, 38));
	PressAt(40, 38);
	Draw();
	EXPECT_EQ(red, TestPixel(30, 38));
	// Off the button the press shows no more; back on, again.
	Hover(200, 200);
	Draw();
	EXPECT_EQ(blue, TestPixel(30, 38));
	ReleaseAt(200, 200);

	// Disabled without a disabled image: the normal one, even while held
	// (the toolkit gives a disabled widget no mouse input) or by its key.
	button.setEnabled(false);
	setHotKey(&button, 'k');
	Hover(40, 38);
	PressAt(40, 38);
	Press(SDLK_k, 'k');
	Draw();
	EXPECT_EQ(blue, TestPixel(30, 38));
	button.setDisabledImage(Images.Block(48, 16, 0, 200, 0));
	Draw();
	EXPECT_EQ(ScreenPixel(0, 200, 0), TestPixel(30, 38));
	Release(SDLK_k);
	ReleaseAt(40, 38);

	// Holding the hot key of an enabled button shows the pressed image.
	button.setEnabled(true);
	Press(SDLK_k, 'k');
	Draw();
	EXPECT_EQ(red, TestPixel(30, 38));
	Release(SDLK_k);
}

TEST_F(ImageWidgets, AnAlignmentOutsideLeftCentreAndRightFailsWhenDrawn)
{
	ImageButton button("x");
	button.setNormalImage(Images.Block(48, 16, 0, 0, 200));
	gcn::SDLGraphics &graphics = *GuichanGraphics;
	for (int alignment : {0, 1, 2, 3}) { // left, centre, right and none
		button.setAlignment(static_cast<gcn::Graphics::Alignment>(alignment));
		graphics._beginDraw();
		try {
			button.draw(&graphics);
			EXPECT_LT(alignment, 3);
		} catch (const gcn::Exception &e) {
			EXPECT_EQ(3, alignment);
			EXPECT_EQ("Unknown alignment.", e.getMessage());
		}
		graphics._endDraw();
	}
}

TEST_F(ImageWidgets, ARadioButtonShowsItsPressedImageWhileHeldAndIsMarkedByAClick)
{
	ImageRadioButton first("one", "group"), second("two", "group", true);
	first.setUncheckedNormalImage(Images.Block(10, 10, 0, 0, 200));
	first.setUncheckedPressedImage(Images.Block(10, 10, 200, 0, 0));
	first.setCheckedNormalImage(Images.Block(10, 10, 0, 200, 0));
	first.setCheckedPressedImage(Images.Block(10, 10, 200, 200, 0));
	first.adjustSize();
	// The box, half a box and the caption; as high as the box.
	EXPECT_EQ(10 + 5 + 3 * CharPixels, first.getWidth());
	EXPECT_EQ(10, first.getHeight());
	ActionCount count;
	first.addActionListener(&count);
	Screen->add(&first, 20, 30);
	Screen->add(&second, 20, 60);
	const auto box = [] { return TestPixel(25, 35); };

	Draw();
	EXPECT_EQ(ScreenPixel(0, 0, 200), box());
	Hover(24, 34);
	PressAt(24, 34);
	EXPECT_TRUE(first.isMouseDown());
	Draw();
	EXPECT_EQ(ScreenPixel(200, 0, 0), box());
	ReleaseAt(24, 34);
	EXPECT_FALSE(first.isMouseDown());
	EXPECT_TRUE(first.isSelected());
	EXPECT_FALSE(second.isSelected());
	EXPECT_EQ(1, count.Count);
	Draw();
	EXPECT_EQ(ScreenPixel(0, 200, 0), box());
	PressAt(24, 34);
	Draw();
	EXPECT_EQ(ScreenPixel(200, 200, 0), box());
	// Released elsewhere: the press ends, no click.
	Hover(200, 200);
	ReleaseAt(200, 200);
	EXPECT_FALSE(first.isMouseDown());
	EXPECT_EQ(1, count.Count);
	// The other button, without images, keeps the toolkit's look and size.
	EXPECT_EQ(gcn::RadioButton("two", "g").getWidth(), second.getWidth());
}

TEST_F(ImageWidgets, ACheckBoxToggledByClicksWithOnlyUncheckedImagesDrawsTheToolkitsMarkedBox)
{
	ImageCheckBox box("c");
	box.setUncheckedNormalImage(Images.Block(12, 12, 0, 0, 200));
	box.setUncheckedPressedImage(Images.Block(12, 12, 200, 0, 0));
	box.adjustSize();
	EXPECT_EQ(12 + 6 + CharPixels, box.getWidth());
	EXPECT_EQ(12, box.getHeight());
	ActionCount count;
	box.addActionListener(&count);
	Screen->add(&box, 20, 30);
	Hover(25, 35);
	PressAt(25, 35);
	Draw();
	EXPECT_EQ(ScreenPixel(200, 0, 0), TestPixel(26, 36));
	ReleaseAt(25, 35);
	EXPECT_TRUE(box.isSelected());
	EXPECT_EQ(1, count.Count);

	// Marked, with no checked image: the toolkit's marked box, as a plain
	// check box of that size draws it.
	Draw();
	std::vector<Uint16> drawn;
	for (int y = 30; y < 42; ++y) {
		for (int x = 20; x < 32; ++x) {
			drawn.push_back(TestPixel(x, y));
		}
	}
	gcn::CheckBox plain("", true);
	plain.setSize(box.getWidth(), box.getHeight());
	Screen->remove(&box);
	Screen->add(&plain, 20, 30);
	Draw();
	std::vector<Uint16> toolkit;
	for (int y = 30; y < 42; ++y) {
		for (int x = 20; x < 32; ++x) {
			toolkit.push_back(TestPixel(x, y));
		}
	}
	EXPECT_EQ(toolkit, drawn);
	EXPECT_NE(std::vector<Uint16>(drawn.size(), 0), drawn);

	Screen->remove(&plain);
	Screen->add(&box, 20, 30);
	Hover(25, 35);
	Click(25, 35);
	EXPECT_FALSE(box.isSelected());
	EXPECT_EQ(2, count.Count);
}

TEST_F(ImageWidgets, ASliderMarkerIsAsLongAsItsImageAndAVerticalOneStartsAtTheBottom)
{
	ImageSlider slider(0, 10);
	slider.setSize(100, 12);
	slider.setMarkerImage(Images.Block(10, 12, 200, 0, 0));
	EXPECT_EQ(10, slider.getMarkerLength());
	slider.setMarkerImage(nullptr);
	EXPECT_EQ(10, slider.getMarkerLength());
	slider.setMarkerImage(Images.Block(10, 12, 200, 0, 0));
	slider.setBackgroundImage(Images.Block(100, 12, 0, 0, 200));
	Screen->add(&slider, 20, 30);
	const Uint16 red = ScreenPixel(200, 0, 0), blue = ScreenPixel(0, 0, 200);
	const struct {
		double Value;
		int MarkerX; // from the slider's left
	} horizontal[] = {{0, 0}, {10, 90}, {5, 45}};
	for (const auto &c : horizontal) {
		slider.setValue(c.Value);
		Draw();
		EXPECT_EQ(red, TestPixel(20 + c.MarkerX + 5, 36)) << c.Value;
		EXPECT_EQ(blue, TestPixel(20 + (c.MarkerX + 50) % 100, 36)) << c.Value;
	}

	ImageSlider upright(0, 10);
	upright.setOrientation(gcn::Slider::VERTICAL);
	upright.setSize(12, 100);
	upright.setMarkerImage(Images.Block(12, 10, 0, 200, 0));
	EXPECT_EQ(12, upright.getMarkerLength()); // the image's width in either orientation
	upright.setMarkerImage(Images.Block(10, 10, 0, 200, 0));
	Screen->add(&upright, 200, 30);
	upright.setValue(0);
	Draw();
	EXPECT_EQ(ScreenPixel(0, 200, 0), TestPixel(205, 30 + 95));
	EXPECT_NE(ScreenPixel(0, 200, 0), TestPixel(205, 35)); // no background image: the toolkit's
	upright.setValue(10);
	Draw();
	EXPECT_EQ(ScreenPixel(0, 200, 0), TestPixel(205, 35));
}

TEST_F(ImageWidgets, APictureIsItsImagesFrameSize)
{
	CGraphic *strip = Images.Block(30, 10, 0, 200, 0);
	strip->Width = 10; // three frames of 10 x 10
	ImageWidget picture(strip);
	EXPECT_EQ(10, picture.getWidth());
	EXPECT_EQ(10, picture.getHeight());
	Screen->add(&picture, 20, 30);
	Draw();
	EXPECT_EQ(ScreenPixel(0, 200, 0), TestPixel(25, 35));
	EXPECT_EQ(0, TestPixel(35, 35)); // the first frame only
	ImageWidget empty(nullptr);
	EXPECT_EQ(0, empty.getWidth());
	Screen->add(&empty, 0, 0);
	Draw();
}

} // namespace
