// The hand-written parts of the lists', windows' and drop-downs' bindings
// (list_window_bindings.cpp), for the generated bindings.
#pragma once

#include <guichan/widget.hpp>
#include <guichan/widgets/window.hpp>

struct lua_State;

// The rows of a list: the table at idx with a string in every entry from
// 1 to its size, or a script error naming the function. Checked whole
// before the list changes, so a refused table changes nothing.
void BoundCheckStringList(lua_State *l, int idx, const char *function);

// The content of a script's window; a Windows' content is its scroll
// area, which it keeps.
gcn::Widget *getContent(const gcn::Window *self);
void setContent(gcn::Window *self, lua_State *l, gcn::Widget *widget);

// The three forms of Window's constructor, which make the program's
// window (ui/content_window.h).
int BoundNewWindow(lua_State *l, bool owned);

// The drop-downs. Scripts hold a drop-down by its widget's address (what
// every Widget and Container wrapper reads); these wrappers turn it back
// with static_cast. Each is the wrapper of one registration; the
// collector deletes from the widget's address.
int BoundNewDropDownWidget(lua_State *l, bool owned);
int BoundCollectDropDownWidget(lua_State *l);
int BoundDropDownGetSelected(lua_State *l);
int BoundDropDownSetSelected(lua_State *l);
int BoundDropDownSetScrollArea(lua_State *l);
int BoundDropDownGetScrollArea(lua_State *l);
int BoundDropDownSetListBox(lua_State *l);
int BoundDropDownGetListBox(lua_State *l);
int BoundDropDownSetBaseColor(lua_State *l);
int BoundDropDownSetBackgroundColor(lua_State *l);
int BoundDropDownSetForegroundColor(lua_State *l);
int BoundDropDownSetFont(lua_State *l);
int BoundDropDownWidgetSetList(lua_State *l);
int BoundDropDownWidgetGetListBox(lua_State *l);
int BoundDropDownWidgetSetSize(lua_State *l);
