// DefineButtonStyle: the named looks of drawn buttons, made or changed in
// place by the start script.
#include <cstring>

#include "kestrovan/script.h"
#include "ui/ui_script_functions.h"
#include "ui/button_style.h"
#include "unit/unittype_script.h"
#include "video/font.h"
#include "video/graphic.h"

namespace {

// Script sizes are halved, an odd value rounded up: 45 gives 23.
int HalvedSize(int v)
{
	return static_cast<int>(v * 0.5 + (v % 2));
}

// Reads {a, b} at the top of the stack.
void ReadPair(lua_State *l, int *a, int *b)
{
	if (!lua_istable(l, -1) || lua_objlen(l, -1) != 2) {
		LuaError(l, "incorrect argument");
	}
	int v[2];
	for (int i = 0; i < 2; ++i) {
		lua_rawgeti(l, -1, i + 1);
		v[i] = ScriptToNumber(l, -1);
		lua_pop(l, 1);
	}
	*a = v[0];
	*b = v[1];
}

int ReadTextAlign(lua_State *l)
{
	static const char *const words[] = {"Center", "Left", "Right"};
	const char *word = ScriptToString(l, -1);
	for (int i = 0; i < 3; ++i) {
		if (!strcmp(word, words[i])) {
			return ButtonTextAlignCenter + i;
		}
	}
	LuaErrorFormat(l, "Invalid text alignment: %s", word);
	return 0;
}

// {Color = {r, g, b}, Size = n} at the top of the stack.
void ParseBorder(lua_State *l, ButtonStyleProperties &state)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Color")) {
			if (!lua_istable(l, -1) || lua_objlen(l, -1) != 3) {
				LuaError(l, "incorrect argument");
			}
			for (int i = 0; i < 3; ++i) {
				lua_rawgeti(l, -1, i + 1);
				state.BorderColorRGB[i] = static_cast<unsigned char>(ScriptToNumber(l, -1));
				lua_pop(l, 1);
			}
			// The pixel of an earlier colour is mapped again when drawn.
			state.BorderColor = 0;
		} else if (TableKeyIs(l, "Size")) {
			state.BorderSize = ScriptToNumber(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
}

// One state's table at the top of the stack.
void ParseButtonStyleProperties(lua_State *l, ButtonStyleProperties &state)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	std::string file;
	int w = 0, h = 0;
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "File")) {
			file = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "Size")) {
			ReadPair(l, &w, &h);
			w = HalvedSize(w);
			h = HalvedSize(h);
		} else if (TableKeyIs(l, "Frame")) {
			state.Frame = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "Border")) {
			ParseBorder(l, state);
		} else if (TableKeyIs(l, "TextPos")) {
			ReadPair(l, &state.TextX, &state.TextY);
		} else if (TableKeyIs(l, "TextAlign")) {
			state.TextAlign = ReadTextAlign(l);
		} else if (TableKeyIs(l, "TextNormalColor")) {
			state.TextNormalColor = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "TextReverseColor")) {
			state.TextReverseColor = ScriptToString(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
	// The image is loaded with the interface's other images.
	if (!file.empty()) {
		CGraphic *old = state.Sprite;
		state.Sprite = CGraphic::New(file, w, h);
		CGraphic::Free(old);
	}
}
} // namespace

// DefineButtonStyle(name, {Size = {w, h}, Font = name, TextNormalColor =
// name, TextReverseColor = name, TextPos = {x, y}, TextAlign = word,
// Default = state, Hover = state, Clicked = state}): makes the style, or
// changes the one of that name in place (keys not given keep their values).
int VsfDefineButtonStyle(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (!lua_istable(l, 2)) {
		LuaError(l, "incorrect argument");
	}
	ButtonStyle *style = DefineButtonStyleRecord(ScriptToString(l, 1));
	for (lua_pushnil(l); lua_next(l, 2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Size")) {
			ReadPair(l, &style->Width, &style->Height);
			style->Width = HalvedSize(style->Width);
			style->Height = HalvedSize(style->Height);
		} else if (TableKeyIs(l, "Font")) {
			style->Font = CFont::Get(ScriptToString(l, -1));
		} else if (TableKeyIs(l, "TextNormalColor")) {
			style->TextNormalColor = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "TextReverseColor")) {
			style->TextReverseColor = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "TextPos")) {
			ReadPair(l, &style->TextX, &style->TextY);
		} else if (TableKeyIs(l, "TextAlign")) {
			style->TextAlign = ReadTextAlign(l);
		} else if (TableKeyIs(l, "Default")) {
			ParseButtonStyleProperties(l, style->Default);
		} else if (TableKeyIs(l, "Hover")) {
			ParseButtonStyleProperties(l, style->Hover);
		} else if (TableKeyIs(l, "Clicked")) {
			ParseButtonStyleProperties(l, style->Clicked);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
	// A state without its own text place or alignment takes the style's.
	for (ButtonStyleProperties *state : {&style->Default, &style->Hover, &style->Clicked}) {
		if (state->TextX == 0xFFFFFF) {
			state->TextX = style->TextX;
			state->TextY = style->TextY;
		}
		if (state->TextAlign == ButtonTextAlignNone) {
			state->TextAlign = style->TextAlign;
		}
	}
	return 0;
}
