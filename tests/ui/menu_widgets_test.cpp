// The menus' text, list and container widgets: wrapping of the multi-line
// label, the self-scrolling area, dragging a window against its parent's
// edges, the list box and drop-down over script tables, the progress box.
// Mouse input goes through the real event pump.
#include <string>
#include <vector>

#include <gtest/gtest.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

#include <guichan/sdl/sdlgraphics.hpp>

#include "support/test_support.h"
#include "ui/gui_frames.h"
#include "ui/input.h"
#include "ui/list_widgets.h"
#include "ui/menu_widgets.h"
#include "ui/multi_line_label.h"
#include "ui/scrolling_widgets.h"
#include "ui/widget_test_media.h"
#include "video/font.h"

namespace {

std::string Joined(const std::vector<std::string> &lines)
{
	std::string all;
	for (size_t i = 0; i < lines.size(); ++i) {
		all += (i ? "|" : "") + lines[i];
	}
	return all;
}

TEST(MultiLineLabel, WrapsAtBlanksAndLineBreaksWithinTheLineWidth)
{
	OpenTestScreen();
	CFont *font = FixedWidthFont();
	struct Case {
		const char *Caption;
		int Chars; // line width in characters
		const char *Lines;
	};
	const Case cases[] = {
		{"ab cd ef", 5, "ab cd|ef"},            // two words fit, the third goes on
		{"ab cd ef gh", 5, "ab cd|ef gh"},
		{"a\n\nb", 99, "a||b"},                // a line break always ends a line
		{"ab\ncd ef", 99, "ab|cd ef"},
		{"", 99, ""},                          // one empty line
		{"abcdefgh ij", 4, "abcdefgh|ij"},     // an over-wide word stays whole
		{"abcdefgh", 4, "abcdefgh"},
		{"aa bb \t \ncc", 5, "aa bb|cc"},      // the blanks and one break after a cut go
		{"aa bb\n\ncc", 5, "aa bb||cc"},
		{"ab cd", 0, "ab|cd"},
	};
	for (const Case &c : cases) {
		MultiLineLabel label;
		label.setFont(font);
		label.setLineWidth(c.Chars * CharPixels);
		label.setCaption(c.Caption);
		EXPECT_EQ(c.Lines, Joined(label.getLines())) << c.Caption << " in " << c.Chars;
	}
	CleanFonts();
}

TEST(MultiLineLabel, SizesToItsLinesWithinTheLineWidth)
{
	OpenTestScreen();
	CFont *font = FixedWidthFont();
	// Made empty, a caption of two words without a line width: a word a
	// line, nothing wide.
	MultiLineLabel empty;
	empty.setFont(font);
	empty.setCaption("ab cd");
	EXPECT_EQ(2u, empty.getLines().size());
	empty.adjustSize();
	EXPECT_EQ(0, empty.getWidth());
	EXPECT_EQ(2 * LineHeight, empty.getHeight());
	// An over-wide word is counted at the line width.
	empty.setLineWidth(4 * CharPixels);
	empty.setCaption("abcdefgh ij");
	empty.adjustSize();
	EXPECT_EQ(4 * CharPixels, empty.getWidth());
	EXPECT_EQ(2 * LineHeight, empty.getHeight());
	// Setting a caption wraps it but keeps the size.
	empty.setCaption("a b c");
	EXPECT_EQ(4 * CharPixels, empty.getWidth());
	CleanFonts();

	// Made with a caption it is one line as wide as the caption in the
	// font of all widgets.
	MultiLineLabel made("one two three");
	EXPECT_EQ(1u, made.getLines().size());
	EXPECT_EQ(made.getFont()->getWidth("one two three"), made.getWidth());
	EXPECT_EQ(made.getFont()->getHeight(), made.getHeight());
	EXPECT_EQ(unsigned(MultiLineLabel::LEFT), made.getAlignment());
	EXPECT_EQ(unsigned(MultiLineLabel::TOP), made.getVerticalAlignment());
}

TEST(MultiLineLabel, AnAlignmentOutsideItsSetFailsWhenDrawn)
{
	OpenTestScreen();
	gcn::SDLGraphics graphics;
	graphics.setTarget(ScreenSurface);
	const struct {
		unsigned Horizontal, Vertical;
		bool Fails;
	} cases[] = {{MultiLineLabel::LEFT, MultiLineLabel::TOP, false},
	             {MultiLineLabel::RIGHT, MultiLineLabel::BOTTOM, false},
	             {MultiLineLabel::CENTER, MultiLineLabel::CENTER, false},
	             {MultiLineLabel::TOP, MultiLineLabel::TOP, true},
	             {MultiLineLabel::LEFT, MultiLineLabel::RIGHT, true},
	             {7, MultiLineLabel::TOP, true}};
	for (const auto &c : cases) {
		MultiLineLabel label("x");
		label.setAlignment(c.Horizontal);
		label.setVerticalAlignment(c.Vertical);
		graphics._beginDraw();
		try {
			label.draw(&graphics);
			EXPECT_FALSE(c.Fails) << c.Horizontal << " " << c.Vertical;
		} catch (const gcn::Exception &e) {
			EXPECT_TRUE(c.Fails) << c.Horizontal << " " << c.Vertical;
			EXPECT_EQ("Unknown alignment.", e.getMessage());
		}
		graphics._endDraw();
	}
}

TEST(ScrollingWidget, MovesItsContentUpAndSendsOneActionAtTheEnd)
{
	ScrollingWidget credits(100, 50);
	gcn::Container content;
	content.setSize(80, 300);
	credits.add(&content, 0, 0);
	EXPECT_EQ(300, credits.getContainer().getHeight());
	EXPECT_EQ(100, credits.getContainer().getWidth());
	ActionCount count;
	credits.addActionListener(&count);
	std::vector<int> actionSteps;
	for (int step = 1; step <= 310; ++step) {
		const int before = count.Count;
		credits.logic();
		if (count.Count != before) {
			actionSteps.push_back(step);
		}
		if (step < 300) {
			ASSERT_EQ(-step, credits.getContainer().getY()) << step;
		}
	}
	EXPECT_EQ(std::vector<int>{300}, actionSteps);
	EXPECT_EQ(-299, credits.getContainer().getY());

	// From the top again, at another speed.
	credits.restart();
	EXPECT_EQ(0, credits.getContainer().getY());
	credits.setSpeed(2.5f);
	credits.logic();
	credits.logic();
	EXPECT_EQ(-5, credits.getContainer().getY());
}

TEST(ScrollingWidget, ContentAsHighAsTheViewIsFinishedOnRestart)
{
	ScrollingWidget credits(100, 50);
	gcn::Container line;
	line.setSize(40, 20);
	credits.add(&line, 10, 30); // the content stays 50 high
	EXPECT_EQ(50, credits.getContainer().getHeight());
	credits.restart();
	ActionCount count;
	credits.addActionListener(&count);
	for (int step = 0; step < 100; ++step) {
		credits.logic();
	}
	EXPECT_EQ(0, count.Count);
	credits.add(nullptr, 0, 0); // nothing to add
}

// A window inside a full-screen menu, dragged by its title bar.
TEST_F(GuiFrames, AWindowDraggedPastAnEdgeStopsFlushAndTheCursorKeepsItsGrip)
{
	MenuScreen screen;
	Windows window("title", 100, 50);
	screen.add(&window, 150, 100);
	// The content plus the padding and the title bar.
	const int w = window.getWidth(), h = window.getHeight();
	EXPECT_EQ(100 + 2 * int(window.getPadding()), w);
	EXPECT_EQ(50 + int(window.getPadding() + window.getTitleBarHeight()), h);
	const int grabX = 10, grabY = 5;

	// The pointer goes to the screen's edges; the grab point would take the
	// window past them.
	struct Case {
		int ToX, ToY;   // where the pointer is dragged
		int X, Y;       // where the window stops
	};
	const Case cases[] = {
		{319, 105, 320 - w, 100},   // the right edge
		{0, 105, 0, 100},           // the left edge
		{60, 239, 50, 240 - h},     // the bottom
		{60, 0, 50, 0},             // the top
		{100, 50, 90, 45},          // inside: follows the pointer
	};
	for (const Case &c : cases) {
		Drag(window.getX() + grabX, window.getY() + grabY, c.ToX, c.ToY);
		EXPECT_EQ(c.X, window.getX()) << c.ToX << "," << c.ToY;
		EXPECT_EQ(c.Y, window.getY()) << c.ToX << "," << c.ToY;
		EXPECT_EQ(c.X + grabX, CursorX) << c.ToX << "," << c.ToY;
		EXPECT_EQ(c.Y + grabY, CursorY) << c.ToX << "," << c.ToY;
	}
	// Not by its content.
	Drag(window.getX() + grabX, window.getY() + h - 5, 300, 200);
	EXPECT_EQ(90, window.getX());
}

TEST(Windows, AddedWidgetsGrowTheContainerAndColoursReachTheInnerParts)
{
	Windows window("title", 100, 50);
	gcn::Container item;
	item.setSize(30, 80);
	window.add(&item, 90, 5);
	EXPECT_EQ(120, window.getContainer().getWidth());
	EXPECT_EQ(85, window.getContainer().getHeight());
	gcn::Container small;
	small.setSize(1, 1);
	window.add(&small, 0, 0);
	EXPECT_EQ(120, window.getContainer().getWidth()); // never shrinks
	EXPECT_EQ(&window.getContainer(), window.getScrollArea().getContent());

	const gcn::Color base(10, 20, 30, 40), back(50, 60, 70, 80);
	window.setBaseColor(base);
	window.setBackgroundColor(back);
	EXPECT_EQ(base, window.getBaseColor());
	EXPECT_EQ(base, window.getContainer().getBaseColor());
	EXPECT_EQ(back, window.getBackgroundColor());
	EXPECT_EQ(back, window.getScrollArea().getBackgroundColor());
}

// A script table of rows for the list widgets.
void PushRows(lua_State *l, std::initializer_list<const char *> rows)
{
	lua_newtable(l);
	int i = 1;
	for (const char *row : rows) {
		lua_pushstring(l, row);
		lua_rawseti(l, -2, i++);
	}
}

TEST_F(GuiFrames, AListBoxShowsTheTableAndTellsOfTheChosenRow)
{
	lua_State *l = luaL_newstate();
	CFont *font = FixedWidthFont();
	MenuScreen screen;
	ListBoxWidget list(120, 60);
	screen.add(&list, 20, 30);
	const gcn::Color grey(128, 128, 128, 255);
	EXPECT_EQ(grey, list.getBackgroundColor());
	EXPECT_EQ(grey, list.getBaseColor());
	EXPECT_EQ(grey, list.getListBox().getBackgroundColor());
	EXPECT_EQ(&list.getListBox(), list.getContent());

	PushRows(l, {"one", "two", "three"});
	list.setList(l, -1);
	lua_pop(l, 1);
	EXPECT_EQ(3, list.getLuaListModel().getNumberOfElements());
	EXPECT_EQ(-1, list.getSelected());
	// A new font is the list's, and the list keeps the widget's width.
	list.setFont(font);
	EXPECT_EQ(font, list.getListBox().getFont());
	EXPECT_NE(font, list.getFont());
	EXPECT_EQ(120, list.getListBox().getWidth());
	list.setWidth(150);
	EXPECT_EQ(150, list.getListBox().getWidth());

	ActionCount count;
	list.addActionListener(&count);
	Click(30, 30 + LineHeight + 2); // the second row
	EXPECT_EQ(1, list.getSelected());
	EXPECT_EQ(1, count.Count);
	list.setSelected(2);
	EXPECT_EQ(2, list.getSelected());

	const gcn::Color blue(0, 0, 200, 255);
	list.setBackgroundColor(blue);
	EXPECT_EQ(blue, list.getBaseColor());
	EXPECT_EQ(blue, list.getListBox().getBackgroundColor());
	// A second table replaces the rows and clears the selection.
	PushRows(l, {"only"});
	list.setList(l, -1);
	EXPECT_EQ(1, list.getLuaListModel().getNumberOfElements());
	EXPECT_EQ(-1, list.getSelected());
	lua_close(l);
	CleanFonts();
}

TEST(DropDownWidget, TakesItsRowsFromATableAndSizesItsListBoxToo)
{
	lua_State *l = luaL_newstate();
	DropDownWidget drop;
	gcn::ListBox *box = drop.getListBox();
	ASSERT_NE(nullptr, box);
	EXPECT_EQ(box, drop.getListBox());
	EXPECT_EQ(nullptr, box->getListModel()); // attached by the first setList
	PushRows(l, {"a", "b"});
	drop.setList(l, -1);
	EXPECT_EQ(&drop.getLuaListModel(), drop.getListModel());
	EXPECT_EQ(2, drop.getListModel()->getNumberOfElements());
	drop.setSize(100, 50);
	EXPECT_EQ(100, drop.getWidth());
	EXPECT_EQ(50, drop.getHeight());
	EXPECT_EQ(100, box->getWidth());
	EXPECT_EQ(50, box->getHeight());
	lua_close(l);
}

TEST(StatBoxWidget, KeepsItsPercentWithinTheBar)
{
	const int cases[][2] = {{-5, 0}, {0, 0}, {50, 50}, {100, 100}, {150, 100}, {INT32_MIN, 0}};
	StatBoxWidget box(100, 20);
	EXPECT_EQ(100, box.getPercent());
	for (const auto &c : cases) {
		box.setPercent(c[0]);
		EXPECT_EQ(c[1], box.getPercent()) << c[0];
	}
	EXPECT_EQ(0, StatBoxWidget(-10, 5).getWidth());
}

TEST_F(GuiFrames, AProgressBoxFillsItsShareInsideItsFrame)
{
	MenuScreen screen;
	StatBoxWidget box(100, 20);
	screen.add(&box, 10, 10);
	const Uint16 grey = ScreenPixel(128, 128, 128), black = ScreenPixel(0, 0, 0),
	             white = ScreenPixel(255, 255, 255);
	const struct {
		int Percent;
		int Columns; // filled, from x 2 of the box
	} cases[] = {{50, 46}, {0, 0}, {3, 0}, {100, 96}, {-20, 0}};
	for (const auto &c : cases) {
		box.setPercent(c.Percent);
		FillTestScreen(0);
		DrawGuichanWidgets();
		int filled = 0;
		for (int x = 0; x < 100; ++x) {
			if (TestPixel(10 + x, 20) == grey) {
				EXPECT_EQ(2 + filled, x) << c.Percent;
				++filled;
			}
		}
		EXPECT_EQ(c.Columns, filled) << c.Percent;
		EXPECT_EQ(white, TestPixel(11, 20)) << c.Percent; // the frame
		EXPECT_EQ(black, TestPixel(10, 20)) << c.Percent; // the background
	}
}

} // namespace
