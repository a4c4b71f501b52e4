// A script's widget in a menu screen that the engine made: its callback
// runs when a click pushed through the event pump lands on it.
#include <gtest/gtest.h>

#include <tolua++.h>

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

#include "bindings/bindings.h"
#include "support/test_support.h"
#include "ui/gui_frames.h"

namespace {

TEST_F(GuiFrames, AScriptCallbackRunsWhenAClickLandsOnItsButton)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	OpenScriptApiBindings(l);
	ASSERT_EQ(RunScriptProtected(l, R"(
	  Go = ButtonWidget("Go")
	  Go:setSize(80, 40)
	  Go:setActionCallback(function(id) clicks = (clicks or 0) + 1 end)
	  collectgarbage())"),
	          "");
	lua_getglobal(l, "Go");
	auto *button = static_cast<gcn::Widget *>(tolua_tousertype(l, -1, nullptr));
	lua_pop(l, 1);
	ASSERT_NE(nullptr, button);
	EXPECT_EQ(40, button->getWidth()); // the script's size, halved

	MenuScreen screen;
	screen.add(button, 100, 100);
	EXPECT_EQ(0, screen.run(false));
	Hover(300, 200);
	Click(300, 200); // not on it
	Hover(110, 105);
	Click(110, 105);
	EXPECT_EQ(RunScriptProtected(l, "assert(clicks == 1, tostring(clicks))"), "");
	screen.stop();
	lua_close(l); // the script's button goes, and leaves the screen
	EXPECT_EQ(0, screen.getWidgetAt(110, 105) ? 1 : 0);
}

} // namespace
