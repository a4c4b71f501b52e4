// Script functions of the user interface that define its cursors and the
// look of the selection marks, and what the expressions read of it.
#include <algorithm>
#include <cstring>

#include "kestrovan/script.h"
#include "ui/ui_script_functions.h"
#include "kestrovan/script_expr.h"
#include "kestrovan/selection.h"
#include "ui/interface.h"
#include "unit/unit_draw.h"
#include "unit/unittype_script.h"
#include "video/cursor.h"
#include "video/font.h"
#include "video/graphic.h"

// DefineCursor({Name = ..., Race = ..., File = ..., HotSpot = {x, y},
// Size = {w, h}, Rate = ms}): a cursor of that name and race, updated in
// place when it exists. Race "any" is every race.
int VsfDefineCursor(lua_State *l)
{
	LuaCheckArgs(l, 1);
	if (!lua_istable(l, 1)) {
		LuaError(l, "incorrect argument");
	}
	std::string name, race, file;
	int hot[2] = {0, 0}, size[2] = {0, 0}, rate = 0;
	for (lua_pushnil(l); lua_next(l, 1); lua_pop(l, 1)) {
		if (TableKeyIs(l, "Name")) {
			name = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "Race")) {
			race = ScriptToString(l, -1);
			if (race == "any") {
				race.clear();
			}
		} else if (TableKeyIs(l, "File")) {
			file = ScriptToString(l, -1);
		} else if (TableKeyIs(l, "HotSpot")) {
			ReadScriptNumbers(l, 2, hot);
		} else if (TableKeyIs(l, "Size")) {
			ReadScriptNumbers(l, 2, size);
		} else if (TableKeyIs(l, "Rate")) {
			rate = ScriptToNumber(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", TableKeyText(l));
		}
	}
	CCursor *cursor = DefineCursorRecord(name, race);
	CGraphic *old = cursor->G;
	cursor->G = CGraphic::New(file, HalveAwayFromZero(size[0]), HalveAwayFromZero(size[1]));
	CGraphic::Free(old);
	// A hot spot lies within reach of its image; beyond the largest image
	// side it is kept there, so that the drawing position stays an int.
	cursor->HotX = std::clamp(hot[0], -MaxImageSide, MaxImageSide);
	cursor->HotY = std::clamp(hot[1], -MaxImageSide, MaxImageSide);
	cursor->FrameRate = rate;
	return 0;
}

// SetSelectionStyle(style): how selected units are marked.
int VsfSetSelectionStyle(lua_State *l)
{
	LuaCheckArgs(l, 1);
	static const struct {
		const char *word;
		DrawSelectionFunc *draw;
	} styles[] = {
		{"rectangle", DrawSelectionRectangle},
		{"alpha-rectangle", DrawSelectionRectangleWithTrans},
		{"circle", DrawSelectionCircle},
		{"alpha-circle", DrawSelectionCircleWithTrans},
		{"corners", DrawSelectionCorners},
	};
	const char *word = ScriptToString(l, 1);
	for (const auto &style : styles) {
		if (!strcmp(word, style.word)) {
			DrawSelection = style.draw;
			return 0;
		}
	}
	LuaError(l, "Unsupported selection style");
}

namespace {

// The first selected unit, else the unit under the cursor.
CUnit *ActiveUnit()
{
	return NumSelected ? Selected[0] : UnitUnderCursor;
}

} // namespace

void InstallInterfaceServices()
{
	ExprServices.FindFont = CFont::Get;
	ExprServices.TextWidth = [](CFont *font, const std::string &text) { return font->Width(text); };
	ExprServices.LineOfText = [](int line, const std::string &text, int width, CFont *font) {
		return GetLineFont(line, text, width, font);
	};
	ExprServices.ActiveUnit = ActiveUnit;
}
