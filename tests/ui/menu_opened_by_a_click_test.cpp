// A menu opened by the release of a click whose press the widget gui saw:
// the release goes to the handler that opens the menu, not to the gui, and
// the menu's first click must still reach its widgets.
#include <guichan.hpp>

#include <gtest/gtest.h>

#include <memory>

#include "ui/gui_frames.h"
#include "ui/input.h"

namespace {

// The game's transparent top and a button of the menu opened over it.
gcn::Container *GameTopForMenu = nullptr;
std::unique_ptr<MenuScreen> OpenedMenu;
gcn::Button *MenuButtonWidget = nullptr;
ActionCount *MenuButtonActions = nullptr;

// The game's record, as far as the test needs it: a release opens a
// stacked menu with one button, which installs the menus' record.
void OpenMenuOnRelease(unsigned)
{
	OpenedMenu.reset(new MenuScreen());
	OpenedMenu->add(MenuButtonWidget, 100, 100);
	OpenedMenu->run(false);
}

const EventCallbacks MenuOpeningCallbacks = {
	nullptr, OpenMenuOnRelease, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
};

TEST_F(GuiFrames, TheFirstClickOfAMenuOpenedByAReleaseReachesItsButton)
{
	const int cursorX = CursorX, cursorY = CursorY;
	gcn::Container gameTop;
	gameTop.setDimension(gcn::Rectangle(0, 0, Video.Width, Video.Height));
	gameTop.setOpaque(false);
	GameTopForMenu = &gameTop;
	Gui->setTop(&gameTop);
	gcn::Button button("go");
	button.setSize(40, 16);
	ActionCount actions;
	button.addActionListener(&actions);
	MenuButtonWidget = &button;
	MenuButtonActions = &actions;
	SetCallbacks(&MenuOpeningCallbacks);

	// A click in one frame: the game's record takes the press, and the
	// release, which opens the menu; the gui sees only the press, and takes
	// it at the end of the frame, when the menu is its top.
	Click(300, 230);
	ASSERT_TRUE(OpenedMenu);
	EXPECT_EQ(&GuichanCallbacks, GetCallbacks());
	EXPECT_EQ(OpenedMenu.get(), Gui->getTop());

	Hover(110, 108);
	Click(110, 108);
	EXPECT_EQ(1, actions.Count);

	CursorX = cursorX;
	CursorY = cursorY;
	OpenedMenu->stop();
	OpenedMenu->remove(&button);
	OpenedMenu.reset();
	Gui->setTop(nullptr);
	MenuButtonWidget = nullptr;
	MenuButtonActions = nullptr;
	GameTopForMenu = nullptr;
}

} // namespace
