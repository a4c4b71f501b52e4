// The menu screen's wrappers that keep what the screen points at alive: a
// stacked screen stays referenced until it stops, and the logic callback as
// long as the screen can call it. Included by the generated bindings only.
#pragma once

#include <tolua++.h>

#include <string>

#include "bindings/binding_checks.h"
#include "bindings/menu_screen_refs.h"
#include "ui/lua_action_listener.h"
#include "ui/menu_screen.h"

extern "C" {
#include <lua.h>
}

// Who the screens are to tolua++: the class table is CMenuScreen, the type
// every check names is MenuScreen.
constexpr const char *BoundMenuScreenType = "MenuScreen";

// The screen a method is called on, after the checks of the arguments from
// slot 2 that `checkArguments` makes; null raises "invalid 'self' in
// function 'name'".
template <class Check>
MenuScreen *BoundMenuScreenSelf(lua_State *l, const char *name, Check checkArguments)
{
	tolua_Error err;
	if (!tolua_isusertype(l, 1, BoundMenuScreenType, 0, &err) || !checkArguments(&err)) {
		std::string message = std::string("#ferror in function '") + name + "'.";
		tolua_error(l, message.c_str(), &err);
	}
	MenuScreen *self = static_cast<MenuScreen *>(tolua_tousertype(l, 1, 0));
	if (!self) {
		std::string message = std::string("invalid 'self' in function '") + name + "'";
		tolua_error(l, message.c_str(), nullptr);
	}
	return self;
}

// run(false) leaves the screen on the menu stack, where the script may no
// longer hold it: it is referenced from the registry until it is off the
// stack again.
#define TOLUA_DISABLE_tolua_kestrovan_CMenuScreen_run00
static int tolua_kestrovan_CMenuScreen_run00(lua_State *l)
{
	MenuScreen *self = BoundMenuScreenSelf(l, "run", [l](tolua_Error *err) {
		return tolua_isboolean(l, 2, 1, err) && tolua_isnoobj(l, 3, err);
	});
	const bool loop = lua_isnone(l, 2) ? true : tolua_toboolean(l, 2, 1) != 0;
	if (!loop) {
		KeepStackedMenuScreen(l, 1);
	}
	const int result = self->run(loop);
	ReleaseUnstackedMenuScreens(l);
	tolua_pushnumber(l, static_cast<lua_Number>(result));
	return 1;
}

// stop and stopAll: the screens that leave the menu stack are no longer
// held for it.
static int BoundStopMenuScreen(lua_State *l, const char *name, bool all)
{
	MenuScreen *self = BoundMenuScreenSelf(l, name, [l](tolua_Error *err) {
		return tolua_isnumber(l, 2, 1, err) && tolua_isnoobj(l, 3, err);
	});
	const int result = ScriptNumberTo<int>(tolua_tonumber(l, 2, 0));
	self->stop(result, all);
	ReleaseUnstackedMenuScreens(l);
	return 0;
}

#define TOLUA_DISABLE_tolua_kestrovan_CMenuScreen_stop00
static int tolua_kestrovan_CMenuScreen_stop00(lua_State *l)
{
	return BoundStopMenuScreen(l, "stop", false);
}

#define TOLUA_DISABLE_tolua_kestrovan_CMenuScreen_stopAll00
static int tolua_kestrovan_CMenuScreen_stopAll00(lua_State *l)
{
	return BoundStopMenuScreen(l, "stopAll", true);
}

// The screen only points at its logic callback: nil is refused, and the
// listener is kept in the screen's peer table under "_logiccb" (it lives as
// long as the screen's value); a screen the engine owns outlives its value,
// so its listener becomes the engine's.
#define TOLUA_DISABLE_tolua_kestrovan_CMenuScreen_addLogicCallback00
static int tolua_kestrovan_CMenuScreen_addLogicCallback00(lua_State *l)
{
	MenuScreen *self = BoundMenuScreenSelf(l, "addLogicCallback", [l](tolua_Error *err) {
		return tolua_isusertype(l, 2, "LuaActionListener", 0, err) && tolua_isnoobj(l, 3, err);
	});
	auto *listener = static_cast<LuaActionListener *>(tolua_tousertype(l, 2, 0));
	if (!listener) {
		BoundRefuseNil(l, 2, "LuaActionListener", "addLogicCallback");
	}
	if (BoundScriptOwns(l, self)) {
		lua_pushvalue(l, 2);
		lua_setfield(l, 1, "_logiccb");
	} else {
		KeepAsEngineListener(l, BoundTakeObject<LuaActionListener>(l, 2, "LuaActionListener"));
	}
	self->addLogicCallback(listener);
	return 0;
}
