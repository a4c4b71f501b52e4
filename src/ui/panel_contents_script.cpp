// DefinePanelContents: the content panels of the info panel as the start
// script describes them, each read whole before it enters the interface.
#include <cctype>
#include <cstring>
#include <memory>

#include "kestrovan/script.h"
#include "kestrovan/spells.h"
#include "ui/interface.h"
#include "ui/panel_contents.h"
#include "ui/ui_script_functions.h"
#include "unit/unit_variables.h"
#include "unit/unittype_script.h"
#include "video/font.h"

namespace {

// Reads {x, y} at the top of the stack.
void ReadPosition(lua_State *l, int *x, int *y)
{
	if (!lua_istable(l, -1) || lua_objlen(l, -1) != 2) {
		LuaError(l, "incorrect argument");
	}
	int v[2];
	ReadScriptNumbers(l, 2, v);
	*x = v[0];
	*y = v[1];
}

// Reads the variable's name at the top of the stack and leaves it there for the caller's loop to
// pop. An unknown name is a script error, so an index from here is never negative.
int ReadVariable(lua_State *l)
{
	const char *name = ScriptToString(l, -1);
	const int index = GetVariableIndex(name);
	if (index < 0) {
		LuaErrorFormat(l, "unknown variable '%s'", name);
	}
	return index;
}

CFont *ReadFont(lua_State *l)
{
	return CFont::Get(ScriptToString(l, -1));
}

// Skips the digits of a width or precision at i; false when they ask for
// more than the drawn text has room for (formatting a huge field takes
// seconds, every frame).
bool SkipFieldSize(const std::string &format, size_t &i)
{
	// The limit is tested after each digit, so a long run of digits stops at the first one that
	// reaches FormattedTextBytes and cannot overflow size. With no digit at i nothing is skipped
	// and the result is true, which lets "%d" and "%.d" pass.
	size_t size = 0;
	while (i < format.size() && isdigit(static_cast<unsigned char>(format[i]))) {
		size = size * 10 + (format[i] - '0');
		if (size >= FormattedTextBytes) {
			return false;
		}
		++i;
	}
	return true;
}

// The conversions of a printf format, 'd' for an integer (d, i) and 's' for
// a text; false for anything else: another conversion, a length modifier,
// a '*', a width or precision beyond the text's room, or a lone '%' at the
// end.
bool FormatConversions(const std::string &format, std::string *kinds)
{
	// Each '%' is followed through flags, width and precision up to its conversion letter.
	// "%-5d/%s" skips '-' and 5, adds 'd', passes over the '/', then adds 's', so kinds ends as
	// "ds".
	for (size_t i = 0; i < format.size(); ++i) {
		if (format[i] != '%') {
			continue;
		}
		++i;
		// "%%" prints a percent sign and takes no value, so it adds no kind. i rests on the second
		// '%', and the loop's step moves past it.
		if (i < format.size() && format[i] == '%') {
			continue;
		}
		while (i < format.size() && strchr("-+ #0", format[i])) {
			++i;
		}
		if (!SkipFieldSize(format, i)) {
			return false;
		}
		if (i < format.size() && format[i] == '.') {
			++i;
			if (!SkipFieldSize(format, i)) {
				return false;
			}
		}
		// The text can end after flags or sizes as well, as in "%5", so the end is tested once
		// more before the letter is read.
		if (i >= format.size()) {
			return false;
		}
		const char c = format[i];
		if (c == 'd' || c == 'i') {
			*kinds += 'd';
		} else if (c == 's') {
			*kinds += 's';
		} else {
			// The '*' and the length modifiers are not skipped above, so they arrive here as the
			// letter: "%ld" fails at its 'l'.
			return false;
		}
	}
	return true;
}

// A format is kept only when it asks for exactly the values its content
// gives, in order: a text for the Name component, an integer for others.
void CheckFormat(lua_State *l, const std::string &format, std::initializer_list<int> components,
                 const char *method)
{
	if (format.empty()) {
		return; // no format draws nothing
	}
	// Both strings use one letter for each value. Components Name and then a number give "sd", so
	// "%s: %d" is accepted, while "%d: %s" and "%s" are script errors. printf trusts its format,
	// and a mismatch would make it read an argument as the wrong type.
	std::string want, kinds;
	for (int component : components) {
		want += component == VariableName ? 's' : 'd';
	}
	if (!FormatConversions(format, &kinds) || kinds != want) {
		LuaErrorFormat(l, "invalid format '%s' for method '%s' in DefinePanels", format.c_str(), method);
	}
}

// The argument is either a plain string, kept as a constant text, or a table of options.
void ParseTextMethod(lua_State *l, CContentTypeText &content)
{
	// Lua's test for strings accepts numbers and its test for numbers accepts numeric strings.
	// Both 12 and "12" therefore go on to the table test and are refused there.
	if (lua_isstring(l, -1) && !lua_isnumber(l, -1)) {
		content.Text.reset(new StringExpr);
		content.Text->Constant = lua_tostring(l, -1);
		return;
	}
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	// lua_next keeps the key below the value. Each branch has to leave the stack as it found it,
	// because the loop's pop removes the value and the next lua_next continues from the key.
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Text")) {
			// ParseString gets a copy to use up, since the loop's own pop still has to remove the
			// value.
			lua_pushvalue(l, -1);
			content.Text.reset(ParseString(l));
		} else if (TableKeyIs(l, "Font")) {
			content.Font = ReadFont(l);
		} else if (TableKeyIs(l, "Centered")) {
			content.Centered = ScriptToBoolean(l, -1);
		} else if (TableKeyIs(l, "Variable")) {
			content.Index = ReadVariable(l);
		} else if (TableKeyIs(l, "Component")) {
			content.Component = ParseVariableComponent(l, ScriptToString(l, -1));
		} else if (TableKeyIs(l, "Stat")) {
			content.Stat = ScriptToBoolean(l, -1);
		} else if (TableKeyIs(l, "ShowName")) {
			content.ShowName = ScriptToBoolean(l, -1);
		} else {
			LuaErrorFormat(l, "'%s' invalid for method 'Text' in DefinePanels", TableKeyText(l));
		}
	}
}

void ParseFormattedText(lua_State *l, CContentTypeFormattedText &content)
{
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Format")) {
			content.Format = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "Font")) {
			content.Font = ReadFont(l);
		} else if (TableKeyIs(l, "Variable")) {
			content.Index = ReadVariable(l);
		} else if (TableKeyIs(l, "Component")) {
			content.Component = ParseVariableComponent(l, ScriptToString(l, -1));
		} else if (TableKeyIs(l, "Centered")) {
			content.Centered = ScriptToBoolean(l, -1);
		} else {
			LuaErrorFormat(l, "'%s' invalid for method 'FormattedText' in DefinePanels", TableKeyText(l));
		}
	}
	// Lua visits a table's keys in no fixed order, so Component may be read after Format. The
	// check has to wait until the loop has seen both.
	CheckFormat(l, content.Format, {content.Component}, "FormattedText");
}

void ParseFormattedText2(lua_State *l, CContentTypeFormattedText2 &content)
{
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Format")) {
			content.Format = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "Font")) {
			content.Font = ReadFont(l);
		} else if (TableKeyIs(l, "Variable")) {
			// One name for both values lets "%d/%d" show two components of a single variable,
			// chosen by Component1 and Component2.
			content.Index1 = content.Index2 = ReadVariable(l);
		} else if (TableKeyIs(l, "Component")) {
			content.Component1 = content.Component2 = ParseVariableComponent(l, ScriptToString(l, -1));
		} else if (TableKeyIs(l, "Variable1")) {
			content.Index1 = ReadVariable(l);
		} else if (TableKeyIs(l, "Component1")) {
			content.Component1 = ParseVariableComponent(l, ScriptToString(l, -1));
		} else if (TableKeyIs(l, "Variable2")) {
			content.Index2 = ReadVariable(l);
		} else if (TableKeyIs(l, "Component2")) {
			content.Component2 = ParseVariableComponent(l, ScriptToString(l, -1));
		} else if (TableKeyIs(l, "Centered")) {
			content.Centered = ScriptToBoolean(l, -1);
		} else {
			LuaErrorFormat(l, "'%s' invalid for method 'FormattedText2' in DefinePanels", TableKeyText(l));
		}
	}
	// The order of the list is the order of the values in the format: Component1 belongs to the
	// first conversion, Component2 to the second.
	CheckFormat(l, content.Format, {content.Component1, content.Component2}, "FormattedText2");
}

// Unit is the one key allowed here. An empty table is accepted too and leaves UnitRef as the
// content was created.
void ParseIcon(lua_State *l, CContentTypeIcon &content)
{
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Unit")) {
			content.UnitRef = ParseUnitReference(l, ScriptToString(l, -1));
		} else {
			LuaErrorFormat(l, "'%s' invalid for method 'Icon' in DefinePanels", TableKeyText(l));
		}
	}
}

// LifeBar and CompleteBar: a variable, a size that defaults to 50 x 5,
// and for the completion bar a border.
template <class Bar>
void ParseBar(lua_State *l, Bar &content, const char *method, bool *border)
{
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Variable")) {
			content.Index = ReadVariable(l);
		} else if (TableKeyIs(l, "Height")) {
			content.Height = ScriptToNumber(l, -1);
		} else if (TableKeyIs(l, "Width")) {
			content.Width = ScriptToNumber(l, -1);
		} else if (border && TableKeyIs(l, "Border")) {
			*border = ScriptToBoolean(l, -1);
		} else {
			// A Border key ends here for LifeBar, because its caller passes a null border pointer.
			LuaErrorFormat(l, "'%s' invalid for method '%s' in DefinePanels", TableKeyText(l), method);
		}
	}
	// Zero and negative sizes written in the script are replaced as well: Height = -2 gives a bar
	// 5 high.
	if (content.Height <= 0) {
		content.Height = 5;
	}
	if (content.Width <= 0) {
		content.Width = 50;
	}
	// ReadVariable never returns a negative index, so -1 here means that the table had no Variable
	// key.
	if (content.Index == -1) {
		LuaErrorFormat(l, "variable undefined for %s", method);
	}
}

// {method word, arguments} at the top of the stack: the content it makes.
std::unique_ptr<CContentType> ParseMore(lua_State *l)
{
	if (!lua_istable(l, -1) || lua_objlen(l, -1) < 1) {
		LuaError(l, "incorrect argument");
	}
	lua_rawgeti(l, -1, 1);
	// The word is copied before the pop, since Lua guarantees the characters only while the value
	// is still in reach.
	const std::string method = ScriptToString(l, -1);
	lua_pop(l, 1);
	// When the second entry is missing this pushes nil, which the argument tests then refuse.
	lua_rawgeti(l, -1, 2);
	// Text is let through because its argument may be a plain string; ParseTextMethod does its own
	// test.
	if (method != "Text" && !lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	std::unique_ptr<CContentType> content;
	if (method == "Text") {
		// The smart pointer knows only the base type, so the typed pointer is kept beside it for
		// the parser. Ownership is handed over before parsing starts, and the same pattern holds
		// for each method below.
		auto *text = new CContentTypeText;
		content.reset(text);
		ParseTextMethod(l, *text);
	} else if (method == "FormattedText") {
		auto *text = new CContentTypeFormattedText;
		content.reset(text);
		ParseFormattedText(l, *text);
	} else if (method == "FormattedText2") {
		auto *text = new CContentTypeFormattedText2;
		content.reset(text);
		ParseFormattedText2(l, *text);
	} else if (method == "Icon") {
		auto *icon = new CContentTypeIcon;
		content.reset(icon);
		ParseIcon(l, *icon);
	} else if (method == "LifeBar") {
		auto *bar = new CContentTypeLifeBar;
		content.reset(bar);
		ParseBar(l, *bar, "LifeBar", nullptr);
	} else if (method == "CompleteBar") {
		auto *bar = new CContentTypeCompleteBar;
		content.reset(bar);
		ParseBar(l, *bar, "CompleteBar", &bar->Border);
	} else {
		LuaErrorFormat(l, "Invalid drawing method '%s' in DefinePanels", method.c_str());
	}
	// Drops the argument, so that the method table is on top again as ParseContent's loop expects.
	lua_pop(l, 1);
	return content;
}

// Each key is tried as a switch, then as a unit flag, then as a variable. The first match wins: a
// flag that shares its name with a switch cannot be reached from here.
std::unique_ptr<ContentCondition> ParseContentCondition(lua_State *l)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	auto condition = std::make_unique<ContentCondition>();
	static const struct {
		const char *key;
		unsigned char ContentCondition::*field;
	} switches[] = {
		{"ShowOnlySelected", &ContentCondition::ShowOnlySelected},
		{"HideNeutral", &ContentCondition::HideNeutral},
		{"HideAllied", &ContentCondition::HideAllied},
		{"ShowOpponent", &ContentCondition::ShowOpponent},
	};
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		const char *key = ScriptToString(l, -2);
		bool done = false;
		for (const auto &s : switches) {
			if (!strcmp(key, s.key)) {
				(*condition).*s.field = ScriptToBoolean(l, -1) ? 1 : 0;
				done = true;
			}
		}
		// continue still runs the loop's pop, so the stack stays balanced.
		if (done) {
			continue;
		}
		// The arrays are as long as the flags and variables defined now.
		if (const int flag = GetBoolFlagIndex(key); flag >= 0) {
			// Resizing again for a later key keeps the entries already set. With 6 flags defined
			// and a key for flag 4, the array gets 6 entries and [4] is written. If no key names a
			// flag, the array is never resized, so its length must be checked before indexing.
			condition->BoolFlags.resize(BoolFlagNames.size());
			condition->BoolFlags[flag] =
			    static_cast<unsigned char>(ParseSpellConditionFlag(l, ScriptToString(l, -1)));
		} else if (const int var = GetVariableIndex(key); var >= 0) {
			condition->Variables.resize(VariableNames.size());
			condition->Variables[var] =
			    static_cast<unsigned char>(ParseSpellConditionFlag(l, ScriptToString(l, -1)));
		} else {
			LuaErrorFormat(l, "'%s' invalid for Condition in DefinePanels", key);
		}
	}
	return condition;
}

// One content table at the top of the stack.
std::unique_ptr<CContentType> ParseContent(lua_State *l)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "incorrect argument");
	}
	// Pos and Condition may be read before More has made the content, so they wait in locals until
	// the loop is done. Without a Pos the content sits at 0, 0 of its panel.
	int x = 0, y = 0;
	std::unique_ptr<ContentCondition> condition;
	std::unique_ptr<CContentType> content;
	for (lua_pushnil(l); lua_next(l, -2); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Pos")) {
			ReadPosition(l, &x, &y);
		} else if (TableKeyIs(l, "Condition")) {
			condition = ParseContentCondition(l);
		} else if (TableKeyIs(l, "More")) {
			content = ParseMore(l);
		} else {
			LuaErrorFormat(l, "'%s' invalid for Contents in DefinePanels", TableKeyText(l));
		}
	}
	// ParseMore raises an error for an unknown method, so a null content means the More key was
	// absent.
	if (!content) {
		LuaError(l, "a content without \"More\" in DefinePanels");
	}
	content->PosX = x;
	content->PosY = y;
	// Stays null when the table had no Condition.
	content->Condition = std::move(condition);
	return content;
}

// One panel table at stack index arg.
std::unique_ptr<InfoPanelContent> ParsePanel(lua_State *l, int arg)
{
	if (!lua_istable(l, arg)) {
		LuaError(l, "incorrect argument");
	}
	auto panel = std::make_unique<InfoPanelContent>();
	// arg counts from the bottom of the stack, so it still names the panel table while keys and
	// values are pushed above it. An index counted from the top would shift with each push.
	for (lua_pushnil(l); lua_next(l, arg); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Ident")) {
			panel->Ident = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "Pos")) {
			ReadPosition(l, &panel->PosX, &panel->PosY);
		} else if (TableKeyIs(l, "DefaultFont")) {
			panel->DefaultFont = ReadFont(l);
		} else if (TableKeyIs(l, "Condition")) {
			panel->Condition = ParseContentCondition(l);
		} else if (TableKeyIs(l, "Contents")) {
			if (!lua_istable(l, -1)) {
				LuaError(l, "incorrect argument");
			}
			const int n = static_cast<int>(lua_objlen(l, -1));
			for (int i = 1; i <= n; ++i) {
				lua_rawgeti(l, -1, i);
				// ParseContent leaves the content table on the stack, and the pop below uncovers
				// the Contents list for the next lua_rawgeti. The list order is kept.
				panel->Contents.push_back(ParseContent(l));
				lua_pop(l, 1);
			}
		} else {
			LuaErrorFormat(l, "'%s' invalid for DefinePanels", TableKeyText(l));
		}
	}
	// The panel's place moves its contents, whatever the key order.
	for (auto &content : panel->Contents) {
		// Until here a content's position is relative to its panel: content {5, 20} in a panel at
		// {10, 160} ends at {15, 180}.
		content->PosX += panel->PosX;
		content->PosY += panel->PosY;
	}
	return panel;
}

} // namespace

// The result is the word's place in the list, so "ItSelf" gives 0 and "Container" 2. Reordering
// the words changes what existing scripts mean, and a new word also needs the loop's 5 raised.
// Case matters.
int ParseUnitReference(lua_State *l, const char *word)
{
	static const char *const words[] = {"ItSelf", "Inside", "Container", "Worker", "Goal"};
	for (int i = 0; i < 5; ++i) {
		if (!strcmp(word, words[i])) {
			return i;
		}
	}
	LuaErrorFormat(l, "'%s' is a invalid Unit reference", word);
	return 0;
}

// Takes any number of panel tables and returns nothing to the script. Panels enter the interface
// one at a time, so an error in the third argument comes after the first two are already in place.
int VsfDefinePanelContents(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int arg = 1; arg <= args; ++arg) {
		std::unique_ptr<InfoPanelContent> panel = ParsePanel(l, arg);
		// A panel of the same name is replaced in its place.
		bool replaced = false;
		// The loop variable is a reference to the list's own pointer, so assigning it swaps the
		// panel without changing the order of the list.
		for (InfoPanelContent *&old : UI.InfoPanelContents) {
			if (old->Ident == panel->Ident) {
				// The list owns its panels through raw pointers. Any pointer to the old panel held
				// elsewhere is invalid from here on, and release() passes the new one to the list.
				delete old;
				old = panel.release();
				replaced = true;
				break;
			}
		}
		if (!replaced) {
			UI.InfoPanelContents.push_back(panel.release());
		}
	}
	return 0;
}
