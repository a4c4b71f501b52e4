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
#include "video/events.h"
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
		MenuStack.clear();
		FreeGuichan();
		SetCallbacks(nullptr);
		DrainEvents();
		GamePaused = false;
	}
	lua_State *L = nullptr;
};

TEST_F(MenuScreenScripts, RunStopAndWhatAStackedScreenKeeps)
{
	EXPECT_EQ("", RunScriptProtected(L, ReadCases("menu_screen_cases.lua")));
	EXPECT_TRUE(MenuStack.empty());
	EXPECT_EQ(nullptr, Gui->getTop());
}

} // namespace
