// Included by the generated bindings only, after wrappers.h: the widget
// classes by the names the package gives them, and the members the package
// binds from outside their class, each a free function named for its
// script name and taking the object first. The toolkit's classes are bound
// by their own names; ImageButton and TextField are the program's (the
// toolkit has classes of those names too).
#pragma once

#include <algorithm>

#include <guichan/color.hpp>
#include <guichan/widget.hpp>
#include <guichan/widgets/button.hpp>
#include <guichan/widgets/checkbox.hpp>
#include <guichan/widgets/container.hpp>
#include <guichan/widgets/label.hpp>
#include <guichan/widgets/radiobutton.hpp>
#include <guichan/widgets/scrollarea.hpp>
#include <guichan/widgets/slider.hpp>

#include "bindings/binding_checks.h"
#include "ui/image_widgets.h"
#include "ui/lua_action_listener.h"
#include "ui/menu_widgets.h"
#include "ui/multi_line_label.h"
#include "ui/text_widgets.h"
#include "ui/widget_hotkeys.h"

using gcn::BasicContainer;
using gcn::Button;
using gcn::CheckBox;
using gcn::Color;
using gcn::Container;
using gcn::Label;
using gcn::RadioButton;
using gcn::ScrollArea;
using gcn::Slider;
using gcn::Widget;

inline void setSize(gcn::Widget *self, int width, int height)
{
	self->setSize(HalvedScriptSize(width), HalvedScriptSize(height));
}

// The toolkit's frame stands for the border of a widget.
inline void setBorderSize(gcn::Widget *self, unsigned int size)
{
	self->setFrameSize(size);
}

// The colour setters copy the colour; nil is refused.
inline void setBaseColor(gcn::Widget *self, lua_State *l, const gcn::Color *color)
{
	if (!color) {
		BoundRefuseNil(l, 2, "const Color", "setBaseColor");
	}
	self->setBaseColor(*color);
}

inline void setForegroundColor(gcn::Widget *self, lua_State *l, const gcn::Color *color)
{
	if (!color) {
		BoundRefuseNil(l, 2, "const Color", "setForegroundColor");
	}
	self->setForegroundColor(*color);
}

inline void setBackgroundColor(gcn::Widget *self, lua_State *l, const gcn::Color *color)
{
	if (!color) {
		BoundRefuseNil(l, 2, "const Color", "setBackgroundColor");
	}
	self->setBackgroundColor(*color);
}

// The widget calls the listener at every action: nil is refused.
inline void addActionListener(gcn::Widget *self, lua_State *l, LuaActionListener *listener)
{
	if (!listener) {
		BoundRefuseNil(l, 2, "LuaActionListener", "addActionListener");
	}
	self->addActionListener(listener);
}

// A container holds what it is given by pointer: nil is refused, and so is
// the container itself or one that holds it; removing a widget it does not
// hold raises the toolkit's error.
inline void add(gcn::Container *self, lua_State *l, gcn::Widget *widget, int x, int y)
{
	if (!widget) {
		BoundRefuseNil(l, 2, "Widget", "add");
	}
	BoundRefuseInsideItself(l, self, widget, "add");
	self->add(widget, x, y);
}

// nil: no content; the area itself or one that holds it is refused.
inline void setContent(gcn::ScrollArea *self, lua_State *l, gcn::Widget *widget)
{
	if (widget) {
		BoundRefuseInsideItself(l, self, widget, "setContent");
	}
	self->setContent(widget);
}

inline void remove(gcn::Container *self, lua_State *l, gcn::Widget *widget)
{
	if (!widget) {
		BoundRefuseNil(l, 2, "Widget", "remove");
	}
	self->remove(widget);
}

// Marked is the toolkit's selected state.
inline bool isMarked(const gcn::RadioButton *self)
{
	return self->isSelected();
}
inline void setMarked(gcn::RadioButton *self, bool marked)
{
	self->setSelected(marked);
}
inline bool isMarked(const gcn::CheckBox *self)
{
	return self->isSelected();
}
inline void setMarked(gcn::CheckBox *self, bool marked)
{
	self->setSelected(marked);
}

// Orientation and alignment cross as unsigned numbers; the toolkit keeps
// them in its enumerations, which hold no larger number: any orientation
// but 0 is vertical, and every alignment past right is kept as 3, which
// the label's drawing refuses as an unknown alignment.
inline void setOrientation(gcn::Slider *self, unsigned int orientation)
{
	self->setOrientation(orientation ? gcn::Slider::VERTICAL : gcn::Slider::HORIZONTAL);
}
inline void setAlignment(gcn::Label *self, unsigned int alignment)
{
	self->setAlignment(static_cast<gcn::Graphics::Alignment>(std::min(alignment, 3u)));
}

// Images a widget is to draw: one already given back is refused, and so is
// nil where the widget would size itself from it.
inline CGraphic *BoundWidgetImage(lua_State *l, const char *function, bool required)
{
	CGraphic *image = BoundImageArgument(l, 2, function);
	if (!image && required) {
		BoundRefuseNil(l, 2, "CGraphic", function);
	}
	return image;
}

inline void setNormalImage(ImageButton *self, lua_State *l, CGraphic *)
{
	self->setNormalImage(BoundWidgetImage(l, "setNormalImage", true));
}
inline void setPressedImage(ImageButton *self, lua_State *l, CGraphic *)
{
	self->setPressedImage(BoundWidgetImage(l, "setPressedImage", false));
}
inline void setDisabledImage(ImageButton *self, lua_State *l, CGraphic *)
{
	self->setDisabledImage(BoundWidgetImage(l, "setDisabledImage", false));
}

// The four images of a check box or radio button.
#define BOUND_TOGGLE_IMAGE_SETTERS(Class)                                        \
	inline void setUncheckedNormalImage(Class *self, lua_State *l, CGraphic *)   \
	{                                                                            \
		self->setUncheckedNormalImage(BoundWidgetImage(l, "setUncheckedNormalImage", false)); \
	}                                                                            \
	inline void setUncheckedPressedImage(Class *self, lua_State *l, CGraphic *)  \
	{                                                                            \
		self->setUncheckedPressedImage(BoundWidgetImage(l, "setUncheckedPressedImage", false)); \
	}                                                                            \
	inline void setCheckedNormalImage(Class *self, lua_State *l, CGraphic *)     \
	{                                                                            \
		self->setCheckedNormalImage(BoundWidgetImage(l, "setCheckedNormalImage", false)); \
	}                                                                            \
	inline void setCheckedPressedImage(Class *self, lua_State *l, CGraphic *)    \
	{                                                                            \
		self->setCheckedPressedImage(BoundWidgetImage(l, "setCheckedPressedImage", false)); \
	}
BOUND_TOGGLE_IMAGE_SETTERS(ImageRadioButton)
BOUND_TOGGLE_IMAGE_SETTERS(ImageCheckBox)

inline void setMarkerImage(ImageSlider *self, lua_State *l, CGraphic *)
{
	self->setMarkerImage(BoundWidgetImage(l, "setMarkerImage", true));
}
inline void setBackgroundImage(ImageSlider *self, lua_State *l, CGraphic *)
{
	self->setBackgroundImage(BoundWidgetImage(l, "setBackgroundImage", false));
}

// No script is given a graphics object, so only nil can come: refused.
inline void draw(MultiLineLabel *self, lua_State *l, gcn::Graphics *graphics)
{
	if (!graphics) {
		BoundRefuseNil(l, 2, "gcn::Graphics", "draw");
	}
	self->draw(graphics);
}

// The picture widget is made from an image: nil is refused.
template <bool Owned>
int BoundNewImageWidget(lua_State *l)
{
	tolua_Error err;
	if (!tolua_isusertable(l, 1, "ImageWidget", 0, &err) || !tolua_isusertype(l, 2, "CGraphic", 0, &err) ||
	    !tolua_isnoobj(l, 3, &err)) {
		tolua_error(l, "#ferror in function 'new'.", &err);
	}
	ImageWidget *widget = new ImageWidget(BoundWidgetImage(l, "new", true));
	if (Owned) {
		tolua_pushusertype_and_takeownership(l, widget, "ImageWidget");
	} else {
		tolua_pushusertype(l, widget, "ImageWidget");
	}
	return 1;
}
#define TOLUA_DISABLE_tolua_kestrovan_ImageWidget_new00
#define TOLUA_DISABLE_tolua_kestrovan_ImageWidget_new00_local
static int tolua_kestrovan_ImageWidget_new00(lua_State *l)
{
	return BoundNewImageWidget<false>(l);
}
static int tolua_kestrovan_ImageWidget_new00_local(lua_State *l)
{
	return BoundNewImageWidget<true>(l);
}

// The colour getters give the widget's own colour, so that changing it
// changes the widget. The colour's value keeps the widget's value in its
// peer table: a colour kept by a script never outlives the widget it lives
// in.
inline int BoundWidgetColour(lua_State *l, const gcn::Color &(gcn::Widget::*get)() const, const char *function)
{
	tolua_Error err;
	if (!tolua_isusertype(l, 1, "const Widget", 0, &err) || !tolua_isnoobj(l, 2, &err)) {
		const std::string message = std::string("#ferror in function '") + function + "'.";
		tolua_error(l, message.c_str(), &err);
		return 0;
	}
	const gcn::Widget *self = static_cast<const gcn::Widget *>(tolua_tousertype(l, 1, nullptr));
	if (!self) {
		const std::string message = std::string("invalid 'self' in function '") + function + "'";
		tolua_error(l, message.c_str(), nullptr);
		return 0;
	}
	tolua_pushusertype(l, const_cast<gcn::Color *>(&(self->*get)()), "const Color");
	lua_pushvalue(l, 1);
	lua_setfield(l, -2, "_widget");
	return 1;
}
#define TOLUA_DISABLE_tolua_kestrovan_Widget_getBaseColor00
#define TOLUA_DISABLE_tolua_kestrovan_Widget_getForegroundColor00
#define TOLUA_DISABLE_tolua_kestrovan_Widget_getBackgroundColor00
static int tolua_kestrovan_Widget_getBaseColor00(lua_State *l)
{
	return BoundWidgetColour(l, &gcn::Widget::getBaseColor, "getBaseColor");
}
static int tolua_kestrovan_Widget_getForegroundColor00(lua_State *l)
{
	return BoundWidgetColour(l, &gcn::Widget::getForegroundColor, "getForegroundColor");
}
static int tolua_kestrovan_Widget_getBackgroundColor00(lua_State *l)
{
	return BoundWidgetColour(l, &gcn::Widget::getBackgroundColor, "getBackgroundColor");
}
