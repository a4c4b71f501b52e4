// A widget action listener with a script function behind it.
#include "ui/lua_action_listener.h"

#include <cstdio>
#include <stdexcept>

#include <guichan/actionevent.hpp>

#include "sound/sound.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

LuaActionListener::LuaActionListener(lua_State *l, int index) : State(l), Function(LUA_NOREF)
{
	// The bindings pass no index (0) when the argument is missing.
	const bool present = index < 0 || (index > 0 && index <= lua_gettop(l));
	if (!present || !lua_isfunction(l, index)) {
		// The argument check's message; the bindings' guard raises it as the
		// script error once the half-made listener is gone.
		printf("%s:%d: Argument isnt a function\n", __FILE__, __LINE__);
		fflush(stdout);
		throw std::invalid_argument("Argument isnt a function");
	}
	lua_pushvalue(l, index);
	Function = luaL_ref(l, LUA_REGISTRYINDEX);
}

LuaActionListener::~LuaActionListener()
{
	// A sound file still playing must not call a deleted listener.
	ForgetSoundListener(this);
	luaL_unref(State, LUA_REGISTRYINDEX, Function);
}

void LuaActionListener::action(const gcn::ActionEvent &event)
{
	action(event.getId());
}

void LuaActionListener::action(const std::string &eventId)
{
	// A listener the script's collector owns may be freed while its own
	// function runs (nothing else refers to it): after the call nothing of
	// this object is used.
	lua_State *const l = State;
	const int top = lua_gettop(l);
	// The script's traceback handler when it has one.
	lua_getglobal(l, "_TRACEBACK");
	const int handler = lua_isfunction(l, -1) ? lua_gettop(l) : 0;
	lua_rawgeti(l, LUA_REGISTRYINDEX, Function);
	lua_pushstring(l, eventId.c_str());
	if (lua_pcall(l, 1, 0, handler) != 0) {
		const char *msg = lua_tostring(l, -1);
		fprintf(stderr, "%s\n", msg ? msg : "(error with no message)");
		fflush(stderr);
	}
	lua_settop(l, top);
}
