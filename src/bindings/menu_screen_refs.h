// References that keep stacked menu screens alive for the menu stack.
#pragma once

struct lua_State;

// Holds the screen value at idx from the registry, so that a screen the
// script's collector owns is not deleted while it is on the menu stack.
void KeepStackedMenuScreen(lua_State *l, int idx);
// Lets go of every held screen that is no longer on the menu stack.
void ReleaseUnstackedMenuScreens(lua_State *l);
