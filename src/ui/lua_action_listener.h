// A widget action listener with a script function behind it.
#pragma once

#include <string>

#include <guichan/actionlistener.hpp>

struct lua_State;

// Calls its script function with the event id. Owns the function's registry
// reference, not the script state.
class LuaActionListener : public gcn::ActionListener
{
public:
	// Takes the function at the stack index; anything else raises the script
	// error "Argument isnt a function" (nothing is kept then).
	LuaActionListener(lua_State *l, int index);
	~LuaActionListener() override;
	LuaActionListener(const LuaActionListener &) = delete;
	LuaActionListener &operator=(const LuaActionListener &) = delete;

	void action(const gcn::ActionEvent &event) override;
	// Calls the function with the id in a protected call; an error is
	// printed on standard error and goes no further.
	void action(const std::string &eventId);

private:
	lua_State *State;
	int Function; // reference in the script registry
};

// A listener that the engine owns (a script made it with "new"): it lives
// until the script state it calls into closes, and is deleted before the
// state goes, after every button slot of the user interface that named it
// has forgotten it.
LuaActionListener *NewEngineListener(lua_State *l, int index);
// Makes a listener the engine's (one no collector deletes any more): it
// lives until the script state closes, as those NewEngineListener makes.
// A listener the engine has already is kept once.
void KeepAsEngineListener(lua_State *l, LuaActionListener *listener);
