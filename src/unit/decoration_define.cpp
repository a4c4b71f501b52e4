// DefineDecorations: the reader of decoration definitions.
#include <cstring>

#include "kestrovan/script.h"
#include "unit/decoration.h"
#include "unit/unit_variables.h"
#include "unit/unittype_script.h"
#include "video/font.h"

std::vector<CDecoVar *> DecoVarList;

void DeleteDecorations()
{
	for (CDecoVar *decoration : DecoVarList) {
		delete decoration;
	}
	DecoVarList.clear();
}

// The boolean keys of every decoration.
static const struct
{
	const char *key;
	bool CDecoVarFields::*field;
} DecorationFlags[] = {
	{"CenterX", &CDecoVarFields::CenterX},
	{"CenterY", &CDecoVarFields::CenterY},
	{"ShowIfNotEnable", &CDecoVarFields::ShowIfNotEnable},
	{"ShowWhenNull", &CDecoVarFields::ShowWhenNull},
	{"HideHalf", &CDecoVarFields::HideHalf},
	{"ShowWhenMax", &CDecoVarFields::ShowWhenMax},
	{"ShowOnlySelected", &CDecoVarFields::ShowOnlySelected},
	{"HideNeutral", &CDecoVarFields::HideNeutral},
	{"HideAllied", &CDecoVarFields::HideAllied},
	{"ShowOpponent", &CDecoVarFields::ShowOpponent},
};

// The arguments of "bar", the table at the top of the stack.
static void ReadBar(lua_State *l, CDecoVarBar &bar)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Height")) {
			bar.Height = HalveAwayFromZero(ScriptToNumber(l, -1));
		} else if (TableKeyIs(l, "Width")) {
			bar.Width = HalveAwayFromZero(ScriptToNumber(l, -1));
		} else if (TableKeyIs(l, "Orientation")) {
			const char *word = ScriptToString(l, -1);
			if (!strcmp(word, "horizontal")) {
				bar.IsVertical = false;
			} else if (!strcmp(word, "vertical")) {
				bar.IsVertical = true;
			} else {
				LuaErrorFormat(l, "invalid Orientation '%s' for bar in DefineDecorations", word);
			}
		} else if (TableKeyIs(l, "SEToNW")) {
			bar.SEToNW = ScriptToBoolean(l, -1);
		} else if (TableKeyIs(l, "BorderSize")) {
			bar.BorderSize = static_cast<unsigned char>(ScriptToNumber(l, -1));
		} else if (TableKeyIs(l, "ShowFullBackground")) {
			bar.ShowFullBackground = ScriptToBoolean(l, -1);
		} else {
			LuaErrorFormat(l, "'%s' invalid for Method bar", TableKeyText(l));
		}
	}
}

// Argument i of a method's argument table at the top of the stack.
static const char *MethodText(lua_State *l, int i)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	lua_rawgeti(l, -1, i);
	const char *text = ScriptToString(l, -1);
	lua_pop(l, 1); // the table keeps the string alive
	return text;
}

// The decoration being read; kept here rather than on the C stack so that a
// script error raised halfway does not lose it (the next read frees it).
static CDecoVar *PendingDecoration = nullptr;

// "Method" = {name, arguments}, the table at the top of the stack: makes
// the decoration of that kind.
static CDecoVar *ReadMethod(lua_State *l)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	lua_rawgeti(l, -1, 1);
	const char *method = ScriptToString(l, -1);
	lua_rawgeti(l, -2, 2);
	delete PendingDecoration;
	PendingDecoration = nullptr;
	if (!strcmp(method, "bar")) {
		auto *bar = new CDecoVarBar;
		PendingDecoration = bar;
		ReadBar(l, *bar);
	} else if (!strcmp(method, "text")) {
		auto *text = new CDecoVarText;
		PendingDecoration = text;
		const char *font = MethodText(l, 1);
		text->Font = CFont::Get(font);
	} else if (!strcmp(method, "sprite")) {
		auto *sprite = new CDecoVarSpriteBar;
		PendingDecoration = sprite;
		const char *name = MethodText(l, 1);
		sprite->NSprite = GetSpriteIndex(name);
		if (sprite->NSprite == -1) {
			LuaErrorFormat(l, "invalid sprite-name '%s' for Method in DefineDecorations", name);
		}
	} else if (!strcmp(method, "static-sprite")) {
		auto *sprite = new CDecoVarStaticSprite;
		PendingDecoration = sprite;
		sprite->NSprite = GetSpriteIndex(MethodText(l, 1));
		lua_rawgeti(l, -1, 2);
		sprite->FrameNumber = ScriptToNumber(l, -1);
		lua_pop(l, 1);
	} else {
		LuaErrorFormat(l, "invalid method '%s' for Method in DefineDecorations", method);
	}
	lua_pop(l, 2);
	return PendingDecoration;
}

// One key of a decoration table: the key at -2, its value at -1.
static void ReadDecorationKey(lua_State *l, CDecoVarFields &fields)
{
	if (TableKeyIs(l, "Index")) {
		fields.Index = GetVariableIndex(ScriptToString(l, -1));
	} else if (TableKeyIs(l, "Offset")) {
		int offset[2];
		ReadScriptNumbers(l, 2, offset);
		fields.OffsetX = HalveAwayFromZero(offset[0]);
		fields.OffsetY = HalveAwayFromZero(offset[1]);
	} else if (TableKeyIs(l, "OffsetPercent")) {
		int percent[2];
		ReadScriptNumbers(l, 2, percent);
		fields.OffsetXPercent = percent[0];
		fields.OffsetYPercent = percent[1];
	} else if (TableKeyIs(l, "Method")) {
		ReadMethod(l);
	} else {
		for (const auto &flag : DecorationFlags) {
			if (TableKeyIs(l, flag.key)) {
				fields.*flag.field = ScriptToBoolean(l, -1);
				return;
			}
		}
		LuaErrorFormat(l, "invalid key '%s' for DefineDecorations", TableKeyText(l));
	}
}

int VsfDefineDecorations(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		if (!lua_istable(l, i)) {
			LuaError(l, "incorrect argument");
		}
		// The common fields may come before or after "Method"; they are
		// gathered apart and copied into the decoration it made.
		CDecoVarFields fields;
		delete PendingDecoration;
		PendingDecoration = nullptr;
		for (lua_pushnil(l); lua_next(l, i); lua_pop(l, 1)) {
			ReadDecorationKey(l, fields);
		}
		CDecoVar *decoration = PendingDecoration;
		PendingDecoration = nullptr;
		if (!decoration) {
			LuaError(l, "Method missing in DefineDecorations");
		}
		static_cast<CDecoVarFields &>(*decoration) = fields;
		DecoVarList.push_back(decoration);
	}
	return 0;
}
