// Each widget class of the menus drawn headless in the demo's font, against
// stored pictures of our own (KESTROVAN_UPDATE_PICTURES=1 writes them
// anew).
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include "support/test_pictures.h"
#include "ui/gui_frames.h"
#include "ui/image_widgets.h"
#include "ui/list_widgets.h"
#include "ui/menu_widgets.h"
#include "ui/multi_line_label.h"
#include "ui/scrolling_widgets.h"
#include "ui/widget_hotkeys.h"
#include "ui/widget_test_media.h"

namespace {

// A menu screen, the demo's font for every widget, images and a script
// state for the lists.
class WidgetPictures : public GuiFrames
{
protected:
	// The order matters: the base fixture goes first, and the font named "game" is registered
	// before LoadFonts, which makes it available as GameFont. The global font is set before a test
	// body builds its widgets.
	void SetUp() override
	{
		GuiFrames::SetUp();
		// Cells are 6 x 8 pixels. The path starts from the source directory, so the working
		// directory does not matter.
		CFont::New("game", CGraphic::New(KESTROVAN_SOURCE_DIR "/data/graphics/ui/font.png", 6, 8));
		CFontColor *white = CFontColor::New("white");
		white->Colors[1] = CColor(252, 252, 252);
		white->Colors[2] = CColor(0, 0, 0);
		SetDefaultTextColors("white", "white");
		LoadFonts();
		gcn::Widget::setGlobalFont(GameFont);
		Screen = new MenuScreen;
		L = luaL_newstate();
	}
	// The widgets are locals of the test bodies, so they are gone before this runs. The screen is
	// deleted while the fonts and the base fixture's set-up still exist.
	void TearDown() override
	{
		delete Screen;
		lua_close(L);
		CleanFonts();
		GuiFrames::TearDown();
	}
	// The rows of a list widget from a script table.
	template <class List>
	void Fill(List &list, std::initializer_list<const char *> rows)
	{
		// Script arrays count from 1: "Easy", "Normal", "Hard" become entries 1 to 3. While a row
		// is stored, its string lies at -1 and the table at -2; lua_rawseti pops the string, so
		// the table is on top again for setList. The final pop leaves the stack as it was.
		lua_newtable(L);
		int i = 1;
		for (const char *row : rows) {
			lua_pushstring(L, row);
			lua_rawseti(L, -2, i++);
		}
		list.setList(L, -1);
		lua_pop(L, 1);
	}
	// Empty when the screen shows the stored picture of the scene.
	static std::string Picture(const std::string &name)
	{
		// Cleared first, so pixels of an earlier drawing cannot get into the comparison.
		FillTestScreen(0);
		DrawGuichanWidgets();
		return CompareScreenWithPicture("tests/ui/fixtures/widget_" + name + ".png");
	}

	MenuScreen *Screen = nullptr;
	// Destroyed with the fixture, after TearDown, so the images outlast every widget that points
	// at them. Block needs the screen's pixel format, so call it only after SetUp.
	TestImages Images;
	lua_State *L = nullptr;
};

TEST_F(WidgetPictures, ImageButtonsInTheirStates)
{
	ImageButton normal("Normal"), held("Held"), off("Off"), plain("Plain"), left("Left");
	// The plain button is left out and shows how the class draws without images.
	for (ImageButton *b : {&normal, &held, &off, &left}) {
		b->setNormalImage(Images.Block(64, 18, 40, 60, 160));
		b->setPressedImage(Images.Block(64, 18, 20, 30, 100));
		b->setDisabledImage(Images.Block(64, 18, 90, 90, 90));
	}
	off.setEnabled(false);
	left.setAlignment(gcn::Graphics::LEFT);
	setHotKey(&held, 'h');
	Screen->add(&normal, 10, 10);
	Screen->add(&held, 10, 40);
	Screen->add(&off, 10, 70);
	Screen->add(&left, 10, 100);
	Screen->add(&plain, 10, 130);
	// The key stays down while the picture is taken; released earlier, the button would be drawn
	// unpressed.
	Press(SDLK_h, 'h'); // pressed and focused
	EXPECT_EQ("", Picture("image_buttons"));
	Release(SDLK_h);
}

TEST_F(WidgetPictures, ImageRadioButtonsAndCheckBoxes)
{
	ImageRadioButton a("First", "g", true), b("Second", "g"), c("Plain", "g");
	ImageCheckBox on("On", true), offBox("Off"), toolkitMark("Toolkit mark", true);
	for (auto *r : {&a, &b}) {
		r->setUncheckedNormalImage(Images.Block(12, 12, 60, 60, 60));
		r->setCheckedNormalImage(Images.Block(12, 12, 40, 160, 40));
		r->adjustSize();
	}
	// The toolkit mark box is checked but gets no checked image, unlike the other two. Sizes are
	// adjusted in a later loop, once all images are set.
	for (auto *x : {&on, &offBox, &toolkitMark}) {
		x->setUncheckedNormalImage(Images.Block(14, 14, 60, 60, 60));
	}
	on.setCheckedNormalImage(Images.Block(14, 14, 200, 160, 40));
	offBox.setCheckedNormalImage(Images.Block(14, 14, 200, 160, 40));
	for (auto *x : {&on, &offBox, &toolkitMark}) {
		x->adjustSize();
	}
	Screen->add(&a, 10, 10);
	Screen->add(&b, 10, 30);
	Screen->add(&c, 10, 50);
	Screen->add(&on, 150, 10);
	Screen->add(&offBox, 150, 30);
	Screen->add(&toolkitMark, 150, 50);
	// Focus goes to the unmarked button, so focus and mark show on different ones. Guichan needs
	// the widget added before it can ask for focus.
	b.requestFocus();
	EXPECT_EQ("", Picture("image_toggles"));
}

TEST_F(WidgetPictures, ImageSlidersAndPictures)
{
	// The values cover a quarter of the range, its lowest end and, without images, 60 of 100.
	ImageSlider across(0, 100), upright(0, 100), plain(0, 100);
	across.setSize(120, 12);
	across.setBackgroundImage(Images.Block(120, 12, 40, 40, 120));
	across.setMarkerImage(Images.Block(10, 12, 220, 180, 40));
	across.setValue(25);
	upright.setOrientation(gcn::Slider::VERTICAL);
	upright.setSize(12, 100);
	upright.setBackgroundImage(Images.Block(12, 100, 40, 40, 120));
	upright.setMarkerImage(Images.Block(12, 12, 220, 180, 40));
	upright.setValue(0);
	plain.setSize(120, 12);
	plain.setValue(60);
	ImageWidget picture(Images.Block(40, 30, 160, 40, 40));
	Screen->add(&across, 10, 10);
	Screen->add(&upright, 150, 10);
	Screen->add(&plain, 10, 40);
	Screen->add(&picture, 200, 10);
	EXPECT_EQ("", Picture("image_sliders"));
}

TEST_F(WidgetPictures, MultiLineLabelsAlignedAndFramed)
{
	MultiLineLabel topLeft, centred, bottomRight;
	const std::pair<MultiLineLabel *, std::pair<unsigned, unsigned>> labels[] = {
		{&topLeft, {MultiLineLabel::LEFT, MultiLineLabel::TOP}},
		{&centred, {MultiLineLabel::CENTER, MultiLineLabel::CENTER}},
		{&bottomRight, {MultiLineLabel::RIGHT, MultiLineLabel::BOTTOM}},
	};
	int y = 10;
	for (const auto &l : labels) {
		// Lines wrap at 90 in a label 120 wide, which leaves room for the horizontal alignment to
		// show.
		l.first->setLineWidth(90);
		l.first->setCaption("A label that wraps its words\nover lines");
		l.first->setAlignment(l.second.first);
		l.first->setVerticalAlignment(l.second.second);
		l.first->setSize(120, 60);
		l.first->setFrameSize(2);
		l.first->setBaseColor(gcn::Color(100, 120, 200));
		Screen->add(l.first, 20, y);
		// Labels are 60 high, so steps of 72 put them at 10, 82 and 154 with room for the frames.
		y += 72;
	}
	EXPECT_EQ("", Picture("multi_line_labels"));
}

TEST_F(WidgetPictures, ScrollingWidgetsAndWindows)
{
	ScrollingWidget credits(100, 40);
	gcn::Label one("Credits"), two("scroll up");
	credits.add(&one, 0, 30);
	credits.add(&two, 0, 45);
	credits.setBackgroundColor(gcn::Color(20, 20, 60));
	// The second label starts at 45, below the 40-pixel view. A fixed number of steps scrolls the
	// same distance on each run.
	for (int i = 0; i < 12; ++i) {
		credits.logic();
	}
	Windows window("A window", 120, 60);
	gcn::Label inside("Inside");
	window.add(&inside, 10, 10);
	window.setBaseColor(gcn::Color(80, 80, 140));
	window.setBackgroundColor(gcn::Color(30, 30, 50));
	Screen->add(&credits, 10, 10);
	Screen->add(&window, 150, 10);
	EXPECT_EQ("", Picture("scrolling_and_windows"));
}

TEST_F(WidgetPictures, ListBoxesAndDropDowns)
{
	ListBoxWidget list(120, 50);
	Fill(list, {"Demo map", "Small map", "Island", "Desert", "Forest", "Swamp"});
	// Rows come first because Guichan checks a selection against the list. It counts from 0, so 1
	// is "Small map".
	list.setSelected(1);
	DropDownWidget drop;
	Fill(drop, {"Easy", "Normal", "Hard"});
	drop.setSelected(2);
	drop.setWidth(80);
	Screen->add(&list, 10, 10);
	Screen->add(&drop, 150, 10);
	EXPECT_EQ("", Picture("lists"));
}

TEST_F(WidgetPictures, ProgressBoxesAndTextButtons)
{
	// The full box keeps the percentage it was constructed with, so the picture also covers that
	// default.
	StatBoxWidget half(100, 16), full(100, 16), none(100, 16);
	half.setPercent(50);
	half.setCaption("Loading");
	none.setPercent(0);
	ButtonWidget ok("OK"), held("Held");
	ok.adjustSize();
	held.adjustSize();
	setHotKey(&held, 'h');
	Screen->add(&half, 10, 10);
	Screen->add(&full, 10, 30);
	Screen->add(&none, 10, 50);
	Screen->add(&ok, 150, 10);
	Screen->add(&held, 150, 40);
	Press(SDLK_h, 'h');
	EXPECT_EQ("", Picture("stat_boxes_and_buttons"));
	Release(SDLK_h);
}

} // namespace
