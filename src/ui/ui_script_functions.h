// The user interface's script functions, which UserInterfaceScriptRegister
// registers in one fixed order.
#pragma once

#include <string>

struct lua_State;

int VsfAddMessage(lua_State *l);
int VsfSetMouseScrollSpeedDefault(lua_State *l);
int VsfSetMouseScrollSpeedControl(lua_State *l);
int VsfSetClickMissile(lua_State *l);
int VsfSetDamageMissile(lua_State *l);
int VsfSetVideoResolution(lua_State *l);
int VsfGetVideoResolution(lua_State *l);
int VsfSetVideoFullScreen(lua_State *l);
int VsfGetVideoFullScreen(lua_State *l);
int VsfSetTitleScreens(lua_State *l);
int VsfDefineCursor(lua_State *l);
int VsfSetGameCursor(lua_State *l);
int VsfDefinePanelContents(lua_State *l);
int VsfDefineViewports(lua_State *l);
int VsfRightButtonAttacks(lua_State *l);
int VsfRightButtonMoves(lua_State *l);
int VsfDefineButton(lua_State *l);
int VsfDefineButtonStyle(lua_State *l);
int VsfSetSelectionStyle(lua_State *l);
int VsfSetGroupKeys(lua_State *l);

// Settings the functions above keep. Display and input only.
// The missile type shown where the player clicks; empty for none.
extern std::string ClickMissileName;
// The control-group keys: character n stands for group n (0-9), the
// eleventh clears the selection.
extern std::string GroupKeys;
// A right click on empty ground attacks instead of moving.
extern bool RightButtonAttacks;
