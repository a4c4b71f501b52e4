// The hand-written wrappers of the lists, windows and drop-downs.
#include <string>

#include <tolua++.h>

#include <guichan/widgets/dropdown.hpp>
#include <guichan/widgets/listbox.hpp>
#include <guichan/widgets/scrollarea.hpp>
#include <guichan/widgets/window.hpp>

#include "bindings/binding_checks.h"
#include "bindings/list_window_bindings.h"
#include "ui/content_window.h"
#include "ui/list_widgets.h"
#include "ui/scrolling_widgets.h"
#include "video/font.h"

extern "C" {
#include <lauxlib.h>
#include <lua.h>
}

namespace {

// Raises "#ferror in function 'name'." with the record of a failed check.
[[noreturn]] void RefuseCall(lua_State *l, const char *name, tolua_Error *err)
{
	const std::string message = std::string("#ferror in function '") + name + "'.";
	tolua_error(l, message.c_str(), err);
	// tolua_error raises a script error and does not return.
	std::abort();
}

// The object in slot 1 of a method call, after its type and the
// arguments' checks; null raises "invalid 'self' in function 'name'".
template <class Check>
void *MethodSelf(lua_State *l, const char *type, const char *name, Check checkArguments)
{
	tolua_Error err;
	if (!tolua_isusertype(l, 1, type, 0, &err) || !checkArguments(&err)) {
		RefuseCall(l, name, &err);
	}
	void *self = tolua_tousertype(l, 1, 0);
	if (!self) {
		const std::string message = std::string("invalid 'self' in function '") + name + "'";
		tolua_error(l, message.c_str(), nullptr);
	}
	return self;
}

bool NoMore(lua_State *l, int idx, tolua_Error *err)
{
	return tolua_isnoobj(l, idx, err) != 0;
}

// Scripts hold drop-downs by their widget's address.
gcn::DropDown *AsDropDown(void *stored)
{
	return static_cast<gcn::DropDown *>(static_cast<gcn::Widget *>(stored));
}
DropDownWidget *AsDropDownWidget(void *stored)
{
	return static_cast<DropDownWidget *>(static_cast<gcn::Widget *>(stored));
}

gcn::DropDown *DropDownSelf(lua_State *l, const char *name, int arguments, const char *argumentType = nullptr)
{
	void *self = MethodSelf(l, "DropDown", name, [&](tolua_Error *err) {
		if (arguments == 1) {
			const bool ok = argumentType ? tolua_isusertype(l, 2, argumentType, 0, err)
			                             : tolua_isnumber(l, 2, 0, err);
			return ok && NoMore(l, 3, err);
		}
		return NoMore(l, 2, err);
	});
	return AsDropDown(self);
}

// Every drop-down a script holds is the program's: no binding makes or
// hands out a toolkit drop-down of its own.
DropDownWidget *ScriptDropDown(lua_State *l, gcn::DropDown *dropDown, const char *name)
{
	auto *widget = dynamic_cast<DropDownWidget *>(dropDown);
	if (!widget) {
		luaL_error(l, "%s: not a drop-down a script made", name);
	}
	return widget;
}

// A part given to a drop-down is kept in the drop-down's peer table under
// the key, so that a part the script's collector owns lives as long as the
// drop-down's value; a drop-down the script does not own outlives its
// value, so it takes the part from the collector.
void KeepPart(lua_State *l, const char *key)
{
	lua_pushvalue(l, 2);
	lua_setfield(l, 1, key);
	if (!BoundScriptOwns(l, tolua_tousertype(l, 1, 0))) {
		BoundTakeObject<gcn::Widget>(l, 2, "Widget");
	}
}

// A part of a drop-down that a script may read and replace: its script
// type, the names of its two methods, the words its refusal uses, the
// peer-table key that keeps it, and the drop-down's members.
template <class Part>
struct DropDownPart {
	const char *type;
	const char *setter;
	const char *getter;
	const char *described;
	const char *key;
	Part *(DropDownWidget::*get)();
	void (DropDownWidget::*set)(Part *);
};

const DropDownPart<gcn::ScrollArea> ScrollAreaPart = {"ScrollArea", "setScrollArea", "getScrollArea",
                                                      "the scroll area", "_scrollArea",
                                                      &DropDownWidget::getScrollArea,
                                                      &DropDownWidget::setScrollArea};
const DropDownPart<gcn::ListBox> ListBoxPart = {"ListBox", "setListBox", "getListBox", "the list box",
                                                "_listBox", &DropDownWidget::getListBox,
                                                &DropDownWidget::setListBox};

// The part the drop-down has already is kept as it is; one that another
// widget holds is refused, as a widget has one parent.
template <class Part>
int SetDropDownPart(lua_State *l, const DropDownPart<Part> &part)
{
	gcn::DropDown *self = DropDownSelf(l, part.setter, 1, part.type);
	auto *given = static_cast<Part *>(tolua_tousertype(l, 2, 0));
	if (!given) {
		BoundRefuseNil(l, 2, part.type, part.setter);
	}
	DropDownWidget *dropDown = ScriptDropDown(l, self, part.setter);
	if (given != (dropDown->*part.get)()) {
		if (given->getParent()) {
			luaL_error(l, "%s: %s belongs to another widget", part.setter, part.described);
		}
		KeepPart(l, part.key);
		(dropDown->*part.set)(given);
	}
	return 0;
}

template <class Part>
int GetDropDownPart(lua_State *l, const DropDownPart<Part> &part)
{
	gcn::DropDown *self = DropDownSelf(l, part.getter, 0);
	tolua_pushusertype(l, (ScriptDropDown(l, self, part.getter)->*part.get)(), part.type);
	return 1;
}

const gcn::Color &ColorArgument(lua_State *l, const char *name)
{
	const auto *color = static_cast<const gcn::Color *>(tolua_tousertype(l, 2, 0));
	if (!color) {
		BoundRefuseNil(l, 2, "const Color", name);
	}
	return *color;
}

int SetDropDownColor(lua_State *l, const char *name, void (gcn::DropDown::*set)(const gcn::Color &))
{
	gcn::DropDown *self = DropDownSelf(l, name, 1, "const Color");
	(self->*set)(ColorArgument(l, name));
	return 0;
}

} // namespace

void BoundCheckStringList(lua_State *l, int idx, const char *function)
{
	if (!lua_istable(l, idx)) {
		luaL_error(l, "bad argument #%d to '%s' (table of strings expected, got %s)", idx, function,
		           lua_typename(l, lua_type(l, idx)));
	}
	const int n = LuaListModel::TableSize(l, idx);
	for (int i = 1; i <= n; ++i) {
		lua_rawgeti(l, idx, i);
		const int type = lua_type(l, -1);
		lua_pop(l, 1);
		if (type != LUA_TSTRING) {
			luaL_error(l, "bad argument #%d to '%s' (entry %d is a %s, not a string)", idx, function, i,
			           lua_typename(l, type));
		}
	}
}

gcn::Widget *getContent(const gcn::Window *self)
{
	if (const auto *window = dynamic_cast<const ContentWindow *>(self)) {
		return window->getContent();
	}
	if (const auto *windows = dynamic_cast<const Windows *>(self)) {
		return &const_cast<Windows *>(windows)->getScrollArea();
	}
	return nullptr;
}

void setContent(gcn::Window *self, lua_State *l, gcn::Widget *widget)
{
	auto *window = dynamic_cast<ContentWindow *>(self);
	if (!window) {
		luaL_error(l, "setContent: this window keeps its own content");
	}
	if (widget) {
		BoundRefuseInsideItself(l, self, widget, "setContent");
	}
	window->setContent(widget);
	// The window only points at its content: it stays in the window's peer
	// table, as the drop-downs' parts do.
	lua_pushvalue(l, 2);
	lua_setfield(l, 1, "_content");
}

// The three forms, the last registered tried first: (content widget
// [, caption]), (caption), (); only the first reports a failed check.
int BoundNewWindow(lua_State *l, bool owned)
{
	tolua_Error err;
	ContentWindow *window = nullptr;
	if (tolua_isusertable(l, 1, "Window", 0, &err) && tolua_isusertype(l, 2, "Widget", 0, &err) &&
	    tolua_isstring(l, 3, 1, &err) && NoMore(l, 4, &err)) {
		auto *content = static_cast<gcn::Widget *>(tolua_tousertype(l, 2, 0));
		window = new ContentWindow(content, tolua_tostring(l, 3, ""));
	} else if (tolua_isusertable(l, 1, "Window", 0, &err) && tolua_isstring(l, 2, 0, &err) &&
	           NoMore(l, 3, &err)) {
		window = new ContentWindow(tolua_tostring(l, 2, ""));
	} else if (tolua_isusertable(l, 1, "Window", 0, &err) && NoMore(l, 2, &err)) {
		window = new ContentWindow();
	} else {
		RefuseCall(l, "new", &err);
	}
	if (owned) {
		tolua_pushusertype_and_takeownership(l, static_cast<gcn::Window *>(window), "Window");
	} else {
		tolua_pushusertype(l, static_cast<gcn::Window *>(window), "Window");
	}
	if (window->getContent()) {
		lua_pushvalue(l, 2);
		lua_setfield(l, -2, "_content");
	}
	return 1;
}

int BoundNewDropDownWidget(lua_State *l, bool owned)
{
	tolua_Error err;
	if (!tolua_isusertable(l, 1, "DropDownWidget", 0, &err) || !NoMore(l, 2, &err)) {
		RefuseCall(l, "new", &err);
	}
	gcn::Widget *widget = new DropDownWidget();
	if (owned) {
		tolua_pushusertype_and_takeownership(l, widget, "DropDownWidget");
	} else {
		tolua_pushusertype(l, widget, "DropDownWidget");
	}
	return 1;
}

int BoundCollectDropDownWidget(lua_State *l)
{
	// Deleted through the widget's virtual destructor, from the address
	// the script held.
	delete static_cast<gcn::Widget *>(tolua_tousertype(l, 1, 0));
	return 0;
}

int BoundDropDownGetSelected(lua_State *l)
{
	tolua_pushnumber(l, DropDownSelf(l, "getSelected", 0)->getSelected());
	return 1;
}

int BoundDropDownSetSelected(lua_State *l)
{
	gcn::DropDown *self = DropDownSelf(l, "setSelected", 1);
	self->setSelected(ScriptNumberTo<int>(tolua_tonumber(l, 2, 0)));
	return 0;
}

int BoundDropDownSetScrollArea(lua_State *l)
{
	return SetDropDownPart(l, ScrollAreaPart);
}

int BoundDropDownGetScrollArea(lua_State *l)
{
	return GetDropDownPart(l, ScrollAreaPart);
}

int BoundDropDownSetListBox(lua_State *l)
{
	return SetDropDownPart(l, ListBoxPart);
}

int BoundDropDownGetListBox(lua_State *l)
{
	return GetDropDownPart(l, ListBoxPart);
}

int BoundDropDownSetBaseColor(lua_State *l)
{
	return SetDropDownColor(l, "setBaseColor", &gcn::DropDown::setBaseColor);
}

int BoundDropDownSetBackgroundColor(lua_State *l)
{
	return SetDropDownColor(l, "setBackgroundColor", &gcn::DropDown::setBackgroundColor);
}

int BoundDropDownSetForegroundColor(lua_State *l)
{
	return SetDropDownColor(l, "setForegroundColor", &gcn::DropDown::setForegroundColor);
}

int BoundDropDownSetFont(lua_State *l)
{
	gcn::DropDown *self = DropDownSelf(l, "setFont", 1, "CFont");
	self->setFont(static_cast<CFont *>(tolua_tousertype(l, 2, 0)));
	return 0;
}

int BoundDropDownWidgetSetList(lua_State *l)
{
	void *self = MethodSelf(l, "DropDownWidget", "setList", [&](tolua_Error *err) { return NoMore(l, 3, err); });
	BoundCheckStringList(l, 2, "setList");
	AsDropDownWidget(self)->setList(l, 2);
	lua_pushvalue(l, 2);
	return 1;
}

int BoundDropDownWidgetGetListBox(lua_State *l)
{
	void *self = MethodSelf(l, "DropDownWidget", "getListBox", [&](tolua_Error *err) { return NoMore(l, 2, err); });
	tolua_pushusertype(l, AsDropDownWidget(self)->getListBox(), "ListBox");
	return 1;
}

int BoundDropDownWidgetSetSize(lua_State *l)
{
	void *self = MethodSelf(l, "DropDownWidget", "setSize", [&](tolua_Error *err) {
		return tolua_isnumber(l, 2, 0, err) && tolua_isnumber(l, 3, 0, err) && NoMore(l, 4, err);
	});
	// Halved as every script size.
	AsDropDownWidget(self)->setSize(HalvedScriptSize(ScriptNumberTo<int>(tolua_tonumber(l, 2, 0))),
	                                HalvedScriptSize(ScriptNumberTo<int>(tolua_tonumber(l, 3, 0))));
	return 0;
}
