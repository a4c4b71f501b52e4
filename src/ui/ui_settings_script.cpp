// The user interface's script functions for its settings: messages, the
// mouse-scroll speeds, the click and damage missiles, the video mode the
// start script asks for, the game cursor, the right button and the group
// keys.
#include <string>

#include "kestrovan/script.h"
#include "ui/game_screen.h"
#include "ui/interface.h"
#include "ui/ui_script_functions.h"
#include "video/cursor.h"
#include "video/video.h"

std::string ClickMissileName;
std::string GroupKeys = "0123456789`";
bool RightButtonAttacks = false;

namespace {

constexpr size_t GroupKeyCount = 11;

// No argument, nil, a string or a number (as its text): the missile name,
// emptied first.
void ReadMissileName(lua_State *l, std::string &name)
{
	const int args = lua_gettop(l);
	if (args > 1 || (args == 1 && !lua_isnil(l, 1) && lua_type(l, 1) != LUA_TSTRING &&
	                 lua_type(l, 1) != LUA_TNUMBER)) {
		LuaError(l, "incorrect argument");
	}
	name.clear();
	if (args == 1 && !lua_isnil(l, 1)) {
		name = lua_tostring(l, 1);
	}
}

} // namespace

// AddMessage(text): a message over the map.
int VsfAddMessage(lua_State *l)
{
	LuaCheckArgs(l, 1);
	SetMessage("%s", ScriptToString(l, 1));
	return 0;
}

// SetMouseScrollSpeedDefault(n), SetMouseScrollSpeedControl(n): map pixels
// per pointer pixel while dragging the map, without and with Ctrl.
int VsfSetMouseScrollSpeedDefault(lua_State *l)
{
	LuaCheckArgs(l, 1);
	UI.MouseScrollSpeedDefault = ScriptToNumber(l, 1);
	return 0;
}

int VsfSetMouseScrollSpeedControl(lua_State *l)
{
	LuaCheckArgs(l, 1);
	UI.MouseScrollSpeedControl = ScriptToNumber(l, 1);
	return 0;
}

// SetClickMissile([name]), SetDamageMissile([name]).
int VsfSetClickMissile(lua_State *l)
{
	ReadMissileName(l, ClickMissileName);
	return 0;
}

int VsfSetDamageMissile(lua_State *l)
{
	ReadMissileName(l, DamageMissileName);
	return 0;
}

// SetVideoResolution(width, height): only from the start script, and only
// when no size was chosen before (the command line's wins).
int VsfSetVideoResolution(lua_State *l)
{
	LuaCheckArgs(l, 2);
	const int width = ScriptToNumber(l, 1);
	const int height = ScriptToNumber(l, 2);
	if (InStartScript && !(Video.Width && Video.Height)) {
		Video.Width = width;
		Video.Height = height;
	}
	return 0;
}

int VsfGetVideoResolution(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushnumber(l, Video.Width);
	lua_pushnumber(l, Video.Height);
	return 2;
}

// SetVideoFullScreen(on): only from the start script, and not after -F or
// -W chose on the command line.
int VsfSetVideoFullScreen(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const bool on = ScriptToBoolean(l, 1);
	if (InStartScript && !VideoForceFullScreen) {
		Video.FullScreen = on;
	}
	return 0;
}

int VsfGetVideoFullScreen(lua_State *l)
{
	LuaCheckArgs(l, 0);
	lua_pushboolean(l, Video.FullScreen);
	return 1;
}

// SetGameCursor(name): the cursor drawn now; none for an unknown name.
int VsfSetGameCursor(lua_State *l)
{
	LuaCheckArgs(l, 1);
	GameCursor = CursorByIdent(ScriptToString(l, 1));
	return 0;
}

int VsfRightButtonAttacks(lua_State *l)
{
	LuaCheckArgs(l, 0);
	RightButtonAttacks = true;
	return 0;
}

int VsfRightButtonMoves(lua_State *l)
{
	LuaCheckArgs(l, 0);
	RightButtonAttacks = false;
	return 0;
}

// SetGroupKeys(text): the ten group keys and the clearing key, exactly
// eleven characters (the key handling reads all eleven).
int VsfSetGroupKeys(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const std::string keys = ScriptToString(l, 1);
	if (keys.size() != GroupKeyCount) {
		LuaError(l, "incorrect argument");
	}
	GroupKeys = keys;
	return 0;
}
