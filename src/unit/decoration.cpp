// Decoration sprites and the script functions of decorations: DefineSprites,
// the shortcuts that define the usual bars, dots and sprites, and the
// switches that change every decoration at once.
#include "unit/decoration.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "kestrovan/kestrovan.h"
#include "kestrovan/script.h"
#include "kestrovan/script_literal.h"
#include "unit/unittype_script.h"
#include "video/graphic.h"

std::vector<DecorationSprite> DecorationSprites;

int GetSpriteIndex(const char *name)
{
	for (size_t i = 0; i < DecorationSprites.size(); ++i) {
		if (DecorationSprites[i].Name == name) {
			return static_cast<int>(i);
		}
	}
	return -1;
}

void LoadDecorations()
{
	for (DecorationSprite &sprite : DecorationSprites) {
		ShowLoadingText("Decorations `%s'", sprite.File.c_str());
		if (!sprite.Sprite) {
			sprite.Sprite = CGraphic::New(sprite.File, sprite.Width, sprite.Height);
		}
		sprite.Sprite->Load();
	}
}

void CleanDecorations()
{
	for (DecorationSprite &sprite : DecorationSprites) {
		CGraphic::Free(sprite.Sprite);
	}
	DecorationSprites.clear();
}

namespace {

// A pixel size halved, an odd one rounded away from zero (7 gives 4).
int HalvedSize(int n)
{
	return HalveAwayFromZero(n);
}

// DefineSprites({Name = ..., File = ..., Offset = {x, y}, Size = {w, h}}, ...)
int VsfDefineSprites(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		if (!lua_istable(l, i)) {
			LuaError(l, "incorrect argument");
		}
		DecorationSprite sprite;
		bool named = false;
		for (lua_pushnil(l); lua_next(l, i); lua_pop(l, 1)) {
			if (TableKeyIs(l, "Name")) {
				sprite.Name = ScriptToString(l, -1);
				named = true;
			} else if (TableKeyIs(l, "File")) {
				sprite.File = ScriptToString(l, -1);
			} else if (TableKeyIs(l, "Offset")) {
				int offset[2];
				ReadScriptNumbers(l, 2, offset);
				sprite.HotX = offset[0];
				sprite.HotY = offset[1];
			} else if (TableKeyIs(l, "Size")) {
				int size[2];
				ReadScriptNumbers(l, 2, size);
				sprite.Width = HalvedSize(size[0]);
				sprite.Height = HalvedSize(size[1]);
			} else {
				LuaErrorFormat(l, "incorrect field '%s' for the DefineSprite.", TableKeyText(l));
			}
		}
		if (!named) {
			LuaError(l, "VsfDefineSprites requires the Name flag for sprite.");
		}
		// A refused sprite is not kept: its image could never be loaded.
		if (sprite.File.empty()) {
			LuaError(l, "VsfDefineSprites requires the File flag for sprite.");
		}
		// A name defined before keeps its place; its image is made anew.
		const int index = GetSpriteIndex(sprite.Name.c_str());
		if (index >= 0) {
			CGraphic::Free(DecorationSprites[index].Sprite);
			DecorationSprites[index] = sprite;
		} else {
			DecorationSprites.push_back(sprite);
		}
	}
	return 0;
}

// ManaSprite and HealthSprite(file, x, y, w, h): the sprite of that name.
// The file name is handed to DefineSprites as a script string literal, so
// no name can end the text early.
int DefineNamedSprite(lua_State *l, const char *name)
{
	LuaCheckArgs(l, 5);
	const std::string file = ScriptToString(l, 1);
	int n[4];
	for (int i = 0; i < 4; ++i) {
		n[i] = HalvedSize(ScriptToNumber(l, i + 2));
	}
	char numbers[128];
	snprintf(numbers, sizeof(numbers), ", Offset = {%d, %d}, Size = {%d, %d}})", n[0], n[1], n[2],
	         n[3]);
	ScriptRunString("DefineSprites({Name = \"" + std::string(name) + "\", File = " +
	                ScriptStringLiteral(file) + numbers);
	return 0;
}

int VsfManaSprite(lua_State *l)
{
	return DefineNamedSprite(l, "sprite-mana");
}

int VsfHealthSprite(lua_State *l)
{
	return DefineNamedSprite(l, "sprite-health");
}

// The variables the mana shortcuts show, and whether each hides for the
// neutral player.
const struct {
	const char *variable;
	bool hideNeutral;
} ManaVariables[] = {
	{"Mana", true},          {"Transport", true},     {"Research", true},
	{"Training", true},      {"UpgradeTo", true},     {"GiveResource", false},
	{"CarryResource", false},
};

// One DefineDecorations call per mana variable, with the given keys.
std::string ManaDecorations(const char *keys)
{
	std::string text;
	for (const auto &v : ManaVariables) {
		text += std::string("DefineDecorations({Index = \"") + v.variable +
		        "\", HideNeutral = " + (v.hideNeutral ? "true" : "false") + ", " + keys + "})\n";
	}
	return text;
}

const char *const HealthDot =
	"DefineDecorations({Index = \"HitPoints\", HideNeutral = true, CenterX = true,"
	"OffsetPercent = {50, 100}, Method = {\"sprite\", {\"sprite-health\"}}})";
const char *const HealthHorizontal =
	"DefineDecorations({Index = \"HitPoints\", HideNeutral = true, CenterX = true,"
	"OffsetPercent = {50, 100}, Offset = {0, -7},Method = {\"bar\", {Width = 3, BorderSize = 1}}})";
const char *const HealthVertical =
	"DefineDecorations({Index = \"HitPoints\", HideNeutral = true,Offset = {-7, 0},"
	"Method = {\"bar\", {Width = 3, BorderSize = 1, Orientation = \"vertical\"}}})";
const char *const ManaDot =
	"CenterX = true, OffsetPercent = {50, 100}, Method = {\"sprite\", {\"sprite-mana\"}}";
const char *const ManaHorizontal =
	"CenterX = true, OffsetPercent = {50, 100}, Method = {\"bar\", {Width = 3, BorderSize = 1}}";
const char *const ManaVertical =
	"Method = {\"bar\", {Width = 3, BorderSize = 1, Orientation = \"vertical\"}}";

// A shortcut that takes no argument and runs its definitions.
template <const char *const *Text>
int RunHealthShortcut(lua_State *l)
{
	LuaCheckArgs(l, 0);
	ScriptRunString(*Text);
	return 0;
}

template <const char *const *Keys>
int RunManaShortcut(lua_State *l)
{
	LuaCheckArgs(l, 0);
	ScriptRunString(ManaDecorations(*Keys));
	return 0;
}

// A switch over every decoration defined so far.
template <bool CDecoVarFields::*Field, bool Value>
int SetEveryDecoration(lua_State *l)
{
	LuaCheckArgs(l, 0);
	for (CDecoVar *deco : DecoVarList) {
		deco->*Field = Value;
	}
	return 0;
}

int VsfDecorationOnTop(lua_State *l)
{
	LuaCheckArgs(l, 0);
	return 0;
}

} // namespace

void DecorationScriptRegister()
{
	CleanDecorations();
	static const luaL_Reg functions[] = {
		{"DefineSprites", VsfDefineSprites},
		{"ManaSprite", VsfManaSprite},
		{"HealthSprite", VsfHealthSprite},
		{"ShowHealthBar", RunHealthShortcut<&HealthVertical>},
		{"ShowHealthDot", RunHealthShortcut<&HealthDot>},
		{"ShowHealthVertical", RunHealthShortcut<&HealthVertical>},
		{"ShowHealthHorizontal", RunHealthShortcut<&HealthHorizontal>},
		{"ShowManaVertical", RunManaShortcut<&ManaVertical>},
		{"ShowManaHorizontal", RunManaShortcut<&ManaHorizontal>},
		{"ShowManaBar", RunManaShortcut<&ManaVertical>},
		{"ShowManaDot", RunManaShortcut<&ManaDot>},
		{"ShowEnergySelectedOnly", SetEveryDecoration<&CDecoVarFields::ShowOnlySelected, true>},
		{"ShowFull", SetEveryDecoration<&CDecoVarFields::ShowWhenMax, true>},
		{"ShowNoFull", SetEveryDecoration<&CDecoVarFields::ShowWhenMax, false>},
		{"DecorationOnTop", VsfDecorationOnTop},
	};
	for (const luaL_Reg &f : functions) {
		lua_register(Lua, f.name, f.func);
	}
}
