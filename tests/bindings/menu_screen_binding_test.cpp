// Menu screens from a script: run and stop with their codes, the logic
// callback, and what stays alive for a stacked screen.
#include <gtest/gtest.h>

#include <guichan/gui.hpp>

#include "bindings/bindings.h"
#include "bindings/case_scripts.h"
#include "kestrovan/mainloop.h"
#include "support/test_support.h"
#include "ui/guichan.h"
#include "ui/interface.h"
#include "ui/menu_screen.h"
#include "ui/input.h"
#include "video/events.h"
#include "video/font.h"
#include "video/pushed_events.h"
#include "video/video_support.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace {

// The gui on the headless screen, the menus' record and a script state
// with the bound interface.
class MenuScreenScripts : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EnsureScreen();
		DrainEvents();
		GameRunning = false;
		GamePaused = false;
		SavedCursorX = CursorX;
		SavedCursorY = CursorY;
		InitGuichan();
		SetCallbacks(&GuichanCallbacks);
		L = luaL_newstate();
		luaL_openlibs(L);
		OpenScriptApiBindings(L);
	}
	void TearDown() override
	{
		// The script's screens go with the state, while the gui they were
		// made on still exists.
		lua_close(L);
		CleanFonts();
		MenuStack.clear();
		FreeGuichan();
		SetCallbacks(nullptr);
		DrainEvents();
		GamePaused = false;
		// The pointer goes back where it was: the clicks moved it.
		CursorX = SavedCursorX;
		CursorY = SavedCursorY;
	}
	lua_State *L = nullptr;
	int SavedCursorX = 0;
	int SavedCursorY = 0;
};

TEST_F(MenuScreenScripts, RunStopAndWhatAStackedScreenKeeps)
{
	EXPECT_EQ("", RunScriptProtected(L, ReadCases("menu_screen_cases.lua")));
	EXPECT_TRUE(MenuStack.empty());
	EXPECT_EQ(nullptr, Gui->getTop());
}

// A script run with left clicks at the points waiting in the event queue,
// which the first frame of its menu takes. Every menu of the snippets stops
// itself after 60 frames (result -1), should a click miss.
std::string RunWithClicks(lua_State *l, std::initializer_list<std::pair<int, int>> clicks,
                          const std::string &snippet)
{
	for (const auto &c : clicks) {
		PushMotion(c.first, c.second);
		PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, c.first, c.second);
		PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, c.first, c.second);
	}
	return RunScriptProtected(l, ReadTestFile("binding_helpers.lua") + R"(
	  local function Menu()
	    local menu = MenuScreen()
	    local frames = 0
	    menu:addLogicCallback(LuaActionListener(function()
	      frames = frames + 1
	      if frames == 60 then menu:stop(-1) end
	    end))
	    return menu
	  end
	)" + snippet + "\nreport()\n");
}

TEST_F(MenuScreenScripts, APushedClickOnAButtonStopsTheMenuWithItsCode)
{
	EXPECT_EQ("", RunWithClicks(L, {{15, 15}}, R"(
	  local menu = Menu()
	  local button = ButtonWidget("stop")
	  button:setSize(40, 20)
	  menu:add(button, 10, 10)
	  button:setActionCallback(function() menu:stop(7) end)
	  same("run gives the code the button's callback stopped it with", menu:run(), 7)
	)"));
}

TEST_F(MenuScreenScripts, AClickOnARowOfAListBoxCallsItsCallback)
{
	// Rows of the default font are 8 pixels high, below the area's frame.
	EXPECT_EQ("", RunWithClicks(L, {{20, 53}}, R"(
	  local menu = Menu()
	  local list = ListBoxWidget(100, 40)
	  list:setList({"first", "second", "third"})
	  menu:add(list, 10, 40)
	  local picked
	  list:setActionCallback(function() picked = list:getSelected() menu:stop(8) end)
	  same("the list's callback stopped the menu", menu:run(), 8)
	  same("with the row clicked chosen", picked, 1)
	)"));
}

// A drop-down as scripts hold it: placed, sized, coloured and given a font
// through the base widget's and the container's wrappers, opened by a click
// and drawn. Under the address sanitizer any pointer off by the drop-down's
// first base would be reported.
TEST_F(MenuScreenScripts, ADropDownThroughTheBaseWidgetsWrappers)
{
	lua_pushstring(L, KESTROVAN_SOURCE_DIR "/data/graphics/ui/font.png");
	lua_setglobal(L, "FontFile");
	EXPECT_EQ("", RunWithClicks(L, {{30, 25}, {30, 52}}, R"(
	  local image = CGraphic:New(FontFile, 12, 16)
	  image:Load()
	  local font = CFont:New("drop-down-test", image)
	  local menu = Menu()
	  local holder = Container()
	  holder:setSize(400, 200)
	  local drop = DropDownWidget()
	  holder:add(drop, 10, 10)
	  menu:add(holder, 10, 10)
	  drop:setList({"north", "south", "east"})
	  Widget.setSize(drop, 160, 24)
	  Widget.setBaseColor(drop, Color(10, 20, 30))
	  Widget.setForegroundColor(drop, Color(200, 200, 0))
	  Widget.setBackgroundColor(drop, Color(0, 0, 90))
	  Widget.setFont(drop, font)
	  drop:setFont(font)
	  local chosen
	  drop:setActionCallback(function() chosen = drop:getSelected() end)
	  same("the menu ran its frames", menu:run(), -1)
	  same("sized through Widget", drop:getWidth(), 80)
	  same("a row chosen from the opened list", chosen ~= nil, true)
	  holder:remove(drop)
	)"));
}

} // namespace
