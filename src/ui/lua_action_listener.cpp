// A widget action listener with a script function behind it.
#include "ui/lua_action_listener.h"

#include <cstdio>
#include <map>
#include <stdexcept>

#include <guichan/actionevent.hpp>

#include "sound/sound.h"
#include "ui/interface.h"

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

namespace {

// The engine's listeners, by the script state they call into.
std::multimap<lua_State *, LuaActionListener *> EngineListeners;

// The registry key of each state's sentinel, whose collector runs while
// the state closes.
const char EngineListenersKey[] = "kestrovan engine listeners";

void ForgetCallback(CUIButton &button, const LuaActionListener *listener)
{
	if (button.Callback == listener) {
		button.Callback = nullptr;
	}
}

// Every button slot the user interface holds stops naming the listener.
void ForgetInInterface(const LuaActionListener *listener)
{
	for (CUIButton *button : {&UI.MenuButton, &UI.NetworkMenuButton, &UI.NetworkDiplomacyButton}) {
		ForgetCallback(*button, listener);
	}
	for (CUIButton *button : {UI.SingleSelectedButton, UI.SingleTrainingButton, UI.UpgradingButton,
	                          UI.ResearchingButton}) {
		if (button) {
			ForgetCallback(*button, listener);
		}
	}
	for (std::vector<CUIButton> *buttons : {&UI.SelectedButtons, &UI.TrainingButtons,
	                                        &UI.TransportingButtons, &UI.ButtonPanel.Buttons}) {
		for (CUIButton &button : *buttons) {
			ForgetCallback(button, listener);
		}
	}
}

// The sentinel's collector: the state is closing, and its listeners go
// while it can still release their references.
int DeleteEngineListeners(lua_State *l)
{
	const auto range = EngineListeners.equal_range(l);
	for (auto it = range.first; it != range.second; ++it) {
		ForgetInInterface(it->second);
		delete it->second;
	}
	EngineListeners.erase(range.first, range.second);
	return 0;
}

void EnsureSentinel(lua_State *l)
{
	lua_getfield(l, LUA_REGISTRYINDEX, EngineListenersKey);
	const bool present = !lua_isnil(l, -1);
	lua_pop(l, 1);
	if (present) {
		return;
	}
	lua_newuserdata(l, 1);
	lua_newtable(l);
	lua_pushcfunction(l, DeleteEngineListeners);
	lua_setfield(l, -2, "__gc");
	lua_setmetatable(l, -2);
	lua_setfield(l, LUA_REGISTRYINDEX, EngineListenersKey);
}

} // namespace

LuaActionListener *NewEngineListener(lua_State *l, int index)
{
	// The sentinel first: a listener that cannot be made leaves nothing.
	EnsureSentinel(l);
	LuaActionListener *listener = new LuaActionListener(l, index);
	EngineListeners.emplace(l, listener);
	return listener;
}

void KeepAsEngineListener(lua_State *l, LuaActionListener *listener)
{
	const auto range = EngineListeners.equal_range(l);
	for (auto it = range.first; it != range.second; ++it) {
		if (it->second == listener) {
			return;
		}
	}
	EnsureSentinel(l);
	EngineListeners.emplace(l, listener);
}
