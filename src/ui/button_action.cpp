// The command-button definitions and the script function that makes them.
#include "ui/button_action.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "kestrovan/script.h"
#include "ui/ui_script_functions.h"
#include "kestrovan/spells.h"
#include "ui/interface.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

std::vector<ButtonAction *> ButtonDefinitions;
ButtonAction *CurrentButtons = nullptr;
int CurrentButtonCount = 0;
int CurrentButtonLevel = 0;

namespace {

const char *const ButtonCmdNames[ButtonCmdCount] = {
	"move",  "attack", "repair",       "harvest",      "build",         "patrol",
	"attack-ground", "cast-spell", "unload", "stop", "button", "train-unit",
	"stand-ground", "return-goods", "research", "upgrade-to", "cancel",
	"cancel-upgrade", "cancel-train-unit", "cancel-build",
};

int ButtonCmdByName(const char *word)
{
	for (int i = 0; i < ButtonCmdCount; ++i) {
		if (!strcmp(word, ButtonCmdNames[i])) {
			return i;
		}
	}
	return -1;
}

// A decimal integer from the start of text: an optional sign and the
// leading digits; no digits give 0, values beyond an int its end.
int LeadingInteger(const std::string &text)
{
	errno = 0;
	const long long v = strtoll(text.c_str(), nullptr, 10);
	return v < INT_MIN ? INT_MIN : v > INT_MAX ? INT_MAX : static_cast<int>(v);
}

// Reads a table of strings at the top of the stack into out, each entry
// followed by separator, and the whole led by lead.
std::string JoinStrings(lua_State *l, const char *lead, const char *separator, bool trailing)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	std::string text = lead;
	const int n = static_cast<int>(lua_objlen(l, -1));
	for (int i = 1; i <= n; ++i) {
		lua_rawgeti(l, -1, i);
		text += ScriptToString(l, -1);
		lua_pop(l, 1);
		if (trailing || i < n) {
			text += separator;
		}
	}
	return text;
}

// The ValueStr of a "Value": a number (or a text that reads as one)
// truncated to an integer, any other text as it is.
std::string ReadButtonValue(lua_State *l)
{
	if (lua_type(l, -1) != LUA_TNUMBER && lua_type(l, -1) != LUA_TSTRING) {
		LuaError(l, "incorrect argument");
	}
	if (lua_type(l, -1) == LUA_TSTRING && !lua_isnumber(l, -1)) {
		return lua_tostring(l, -1);
	}
	char buf[32];
	snprintf(buf, sizeof(buf), "%lld", ScriptNumberTo<long long>(lua_tonumber(l, -1)));
	return buf;
}
} // namespace

// DefineButton({Pos = n, Level = n, Icon = name, Action = word, Value = v,
// Allowed = check, AllowArg = {...}, Key = "k", Hint = text,
// ForUnit = {ident, ...}}): one command-button definition. Nothing is
// stored unless the whole table reads without error.
int VsfDefineButton(lua_State *l)
{
	LuaCheckArgs(l, 1);
	if (!lua_istable(l, 1)) {
		LuaError(l, "incorrect argument");
	}
	int pos = 0, level = 0, action = ButtonMove, key = 0;
	ButtonCheckFunc allowed = nullptr;
	std::string icon, value, allowArg, hint, mask;
	for (lua_pushnil(l); lua_next(l, 1); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Pos")) {
			pos = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "Level")) {
			level = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "Icon")) {
			icon = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "Action")) {
			const char *word = ScriptToString(l, -1);
			action = ButtonCmdByName(word);
			if (action < 0) {
				LuaErrorFormat(l, "Unsupported button action: %s", word);
			}
		} else if (TableKeyIs(l, "Value")) {
			value = ReadButtonValue(l);
		} else if (TableKeyIs(l, "Allowed")) {
			const char *name = ScriptToString(l, -1);
			allowed = ButtonCheckByName(name);
			if (!allowed) {
				LuaErrorFormat(l, "Unsupported action: %s", name);
			}
		} else if (TableKeyIs(l, "AllowArg")) {
			allowArg = JoinStrings(l, "", ",", false);
		} else if (TableKeyIs(l, "Key")) {
			key = static_cast<unsigned char>(*ScriptToString(l, -1));
		} else if (TableKeyIs(l, "Hint")) {
			hint = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "ForUnit")) {
			mask = JoinStrings(l, ",", ",", true);
			if (!strncmp(mask.c_str(), ",*,", 3)) {
				mask = "*";
			}
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
	// The panel's set has one entry per slot: a slot it lacks is refused
	// here, not written past the set later.
	const int slots = static_cast<int>(UI.ButtonPanel.Buttons.size());
	if (pos < 1 || pos > slots) {
		LuaErrorFormat(l, "Button position %d is outside the button panel's %d slots", pos, slots);
	}
	if (action == ButtonSpellCast && !value.empty() && !SpellTypeByName(value)) {
		LuaErrorFormat(l, "Unknown spell: %s", value.c_str());
	}
	AddButton(pos, level, icon, action, value, allowed, allowArg, key, hint, mask);
	return 0;
}

const char *ButtonCmdName(int action)
{
	return action >= 0 && action < ButtonCmdCount ? ButtonCmdNames[action] : nullptr;
}

int AddButton(int pos, int level, const std::string &icon, int action,
              const std::string &value, ButtonCheckFunc allowed, const std::string &allowArg,
              int key, const std::string &hint, const std::string &unitMask)
{
	auto *ba = new ButtonAction;
	ba->Pos = pos;
	ba->Level = level;
	ba->Action = action;
	ba->ValueStr = value;
	if (value.empty()) {
		ba->Value = 0;
	} else if (action == ButtonBuild || action == ButtonTrain || action == ButtonUpgradeTo) {
		ba->Value = UnitTypeIdByIdent(value);
	} else if (action == ButtonSpellCast) {
		const SpellType *spell = SpellTypeByName(value);
		ba->Value = spell ? spell->Slot : -1;
	} else if (action == ButtonResearch) {
		ba->Value = UpgradeIdByIdent(value);
	} else {
		ba->Value = LeadingInteger(value);
	}
	ba->Allowed = allowed;
	ba->AllowArg = allowArg;
	ba->UnitMask = unitMask == "*" ? unitMask : "," + unitMask + ",";
	ba->Icon.Name = icon;
	ba->Key = key;
	ba->Hint = hint;
	ButtonDefinitions.push_back(ba);
	return 1;
}

bool ButtonMaskMatches(const std::string &mask, const std::string &ident)
{
	return mask == "*" || mask.find("," + ident + ",") != std::string::npos;
}

void InitButtons()
{
	for (ButtonAction *ba : ButtonDefinitions) {
		ba->Icon.Load();
	}
	// The set is rebuilt for the new game's selection.
	delete[] CurrentButtons;
	CurrentButtons = nullptr;
	CurrentButtonCount = 0;
}

void CleanButtons()
{
	for (ButtonAction *ba : ButtonDefinitions) {
		delete ba;
	}
	ButtonDefinitions.clear();
	CurrentButtonLevel = 0;
	delete[] CurrentButtons;
	CurrentButtons = nullptr;
	CurrentButtonCount = 0;
}
