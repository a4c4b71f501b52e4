// Included by the generated bindings only, after widget_wrappers.h: the
// lists', windows' and self-scrolling area's members bound from outside
// their classes, and the hand-written wrappers of the two drop-down classes.
#pragma once

#include <string>

#include <guichan/widgets/dropdown.hpp>
#include <guichan/widgets/listbox.hpp>
#include <guichan/widgets/window.hpp>

#include "bindings/binding_checks.h"
#include "bindings/list_window_bindings.h"
#include "ui/content_window.h"
#include "ui/list_widgets.h"
#include "ui/menu_widgets.h"
#include "ui/scrolling_widgets.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

using gcn::DropDown;
using gcn::ListBox;
using gcn::Window;

// setList of both list classes gives back the value it was given.
inline lua_Object setList(ListBoxWidget *self, lua_State *l, lua_Object)
{
	// Has to come before setList: a bad entry raises a script error here, while the list still has
	// its old rows.
	BoundCheckStringList(l, 2, "setList");
	self->setList(l, 2);
	// A lua_Object is a stack index in tolua++, not a count of results: 2 names the slot of the
	// table the script passed, slot 1 being the list itself.
	return 2;
}

// Taking a ListBoxWidget pointer makes this a closer match than the gcn::Widget overload in
// widget_wrappers.h, so the member called is looked up in ListBoxWidget. The same holds for
// addActionListener below.
inline void setBackgroundColor(ListBoxWidget *self, lua_State *l, const gcn::Color *color)
{
	// A nil argument arrives as a null pointer, so it is refused before the dereference.
	if (!color) {
		BoundRefuseNil(l, 2, "const Color", "setBackgroundColor");
	}
	self->setBackgroundColor(*color);
}

inline void addActionListener(ListBoxWidget *self, lua_State *l, LuaActionListener *listener)
{
	if (!listener) {
		BoundRefuseNil(l, 2, "LuaActionListener", "addActionListener");
	}
	self->addActionListener(listener);
}

// Alignments beyond the toolkit's three are refused: 0.8.2 keeps the
// alignment as its enumeration.
inline void setAlignment(gcn::Window *self, lua_State *l, unsigned int alignment)
{
	// RIGHT is the largest of the three values, so 0, 1 and 2 pass and 3 raises the error. The
	// label's setAlignment differs: it lowers larger numbers to 3 and raises nothing.
	if (alignment > gcn::Graphics::RIGHT) {
		// Lua's own formatter has no unsigned conversion, and %d could show a large value as
		// negative; a double holds every 32-bit unsigned number exactly.
		luaL_error(l, "setAlignment: %f is no alignment (Graphics.LEFT, CENTER or RIGHT)",
		           static_cast<double>(alignment));
	}
	self->setAlignment(static_cast<gcn::Graphics::Alignment>(alignment));
}

// Gives back the same numbers setAlignment takes, so a script can store the result and pass it in
// again.
inline unsigned int getAlignment(const gcn::Window *self)
{
	return static_cast<unsigned int>(self->getAlignment());
}

inline void add(Windows *self, lua_State *l, gcn::Widget *widget, int x, int y)
{
	if (!widget) {
		BoundRefuseNil(l, 2, "Widget", "add");
	}
	// Runs after the null check because it needs a real widget. If a container C holds this
	// object, adding C here would put each inside the other.
	BoundRefuseInsideItself(l, self, widget, "add");
	self->add(widget, x, y);
}

inline void add(ScrollingWidget *self, lua_State *l, gcn::Widget *widget, int x, int y)
{
	if (!widget) {
		BoundRefuseNil(l, 2, "Widget", "add");
	}
	BoundRefuseInsideItself(l, self, widget, "add");
	self->add(widget, x, y);
}

inline void setBaseColor(Windows *self, lua_State *l, const gcn::Color *color)
{
	if (!color) {
		BoundRefuseNil(l, 2, "const Color", "setBaseColor");
	}
	self->setBaseColor(*color);
}

inline void setBackgroundColor(Windows *self, lua_State *l, const gcn::Color *color)
{
	if (!color) {
		BoundRefuseNil(l, 2, "const Color", "setBackgroundColor");
	}
	self->setBackgroundColor(*color);
}

// The script's windows keep their content: the three constructors make
// the program's window.
#define TOLUA_DISABLE_tolua_kestrovan_Window_new00
#define TOLUA_DISABLE_tolua_kestrovan_Window_new00_local
#define TOLUA_DISABLE_tolua_kestrovan_Window_new01
#define TOLUA_DISABLE_tolua_kestrovan_Window_new01_local
#define TOLUA_DISABLE_tolua_kestrovan_Window_new02
#define TOLUA_DISABLE_tolua_kestrovan_Window_new02_local
// The generated code skips its own body when the matching TOLUA_DISABLE macro is defined, yet
// still registers the function by this name. The macro and the exact name therefore belong
// together, and both must come before the generated wrappers.
static int tolua_kestrovan_Window_new00(lua_State *l)
{
	// With false the collector does not own the window, so dropping the script's value does not
	// delete it.
	return BoundNewWindow(l, false);
}
static int tolua_kestrovan_Window_new00_local(lua_State *l)
{
	return BoundNewWindow(l, true);
}
static int tolua_kestrovan_Window_new01(lua_State *l)
{
	return BoundNewWindow(l, false);
}
static int tolua_kestrovan_Window_new01_local(lua_State *l)
{
	return BoundNewWindow(l, true);
}
// All three numbered forms share BoundNewWindow, which picks the constructor from the arguments,
// so it does not matter which one tolua++ ends up calling. For new("Score"), slot 2 is a string
// and not a widget, so the first form fails and the caption form matches.
static int tolua_kestrovan_Window_new02(lua_State *l)
{
	return BoundNewWindow(l, false);
}
static int tolua_kestrovan_Window_new02_local(lua_State *l)
{
	// With true the window belongs to the script's collector and can go once no script value
	// refers to it.
	return BoundNewWindow(l, true);
}

// The drop-downs: each wrapper the open function registers is the
// hand-written one of list_window_bindings.h.
#define BOUND_HAND_WRITTEN(generated, written)                                   \
	static int generated(lua_State *l)                                           \
	{                                                                            \
		return written(l);                                                       \
	}

#define TOLUA_DISABLE_tolua_kestrovan_DropDown_getSelected00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_setSelected00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_setScrollArea00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_getScrollArea00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_setListBox00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_getListBox00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_setBaseColor00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_setBackgroundColor00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_setForegroundColor00
#define TOLUA_DISABLE_tolua_kestrovan_DropDown_setFont00
#define TOLUA_DISABLE_tolua_kestrovan_DropDownWidget_new00
#define TOLUA_DISABLE_tolua_kestrovan_DropDownWidget_new00_local
#define TOLUA_DISABLE_tolua_kestrovan_DropDownWidget_setList00
#define TOLUA_DISABLE_tolua_kestrovan_DropDownWidget_getListBox00
#define TOLUA_DISABLE_tolua_kestrovan_DropDownWidget_setSize00
// Each line defines a function under the generated name that forwards to the written one. Without
// its TOLUA_DISABLE macro the name would be defined twice; with the macro but no line here, the
// registration would find no function.
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_getSelected00, BoundDropDownGetSelected)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_setSelected00, BoundDropDownSetSelected)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_setScrollArea00, BoundDropDownSetScrollArea)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_getScrollArea00, BoundDropDownGetScrollArea)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_setListBox00, BoundDropDownSetListBox)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_getListBox00, BoundDropDownGetListBox)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_setBaseColor00, BoundDropDownSetBaseColor)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_setBackgroundColor00, BoundDropDownSetBackgroundColor)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_setForegroundColor00, BoundDropDownSetForegroundColor)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDown_setFont00, BoundDropDownSetFont)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDownWidget_setList00, BoundDropDownWidgetSetList)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDownWidget_getListBox00, BoundDropDownWidgetGetListBox)
BOUND_HAND_WRITTEN(tolua_kestrovan_DropDownWidget_setSize00, BoundDropDownWidgetSetSize)
static int tolua_kestrovan_DropDownWidget_new00(lua_State *l)
{
	// The two constructors are spelled out because BoundNewDropDownWidget takes an ownership flag,
	// which the macro cannot pass.
	return BoundNewDropDownWidget(l, false);
}
static int tolua_kestrovan_DropDownWidget_new00_local(lua_State *l)
{
	// The collector will own this one. It is pushed by its gcn::Widget address, the address
	// BoundCollectDropDownWidget deletes from.
	return BoundNewDropDownWidget(l, true);
}
