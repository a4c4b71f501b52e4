// How each kind of info-panel content draws itself for a unit, and the
// conditions and variable components they read.
#include <cstdio>

#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "orders/order.h"
#include "ui/icons.h"
#include "ui/info_panel.h"
#include "ui/interface.h"
#include "ui/panel_contents.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"
#include "unit/unit_variables_update.h"
#include "unit/unittype.h"
#include "video/font.h"
#include "video/video.h"

namespace {

// The unit being drawn and its variables as shown: the computed ones
// refreshed in a copy.
const CUnit *ShownUnit = nullptr;
// Filled by ShowVariablesOf and read in place of unit.Variable when the unit is ShownUnit. It
// keeps the old values after the shown unit is cleared, so that comparison must come before any
// read.
std::vector<CUnitVariable> ShownVariables;

// Source 0 reads the refreshed copy for the shown unit and the live array for any other, 1 the
// type's defaults, and every other value the owner's statistics. A negative index, or one past the
// end of the chosen array, gives null, which callers must handle.
const CUnitVariable *SourceVariable(const CUnit &unit, int index, int source)
{
	if (index < 0) {
		return nullptr;
	}
	const std::vector<CUnitVariable> *vars = source == 0   ? (&unit == ShownUnit ? &ShownVariables : &unit.Variable)
	                                         : source == 1 ? &unit.Type->Variable
	                                                       : nullptr;
	if (!vars) {
		return UnitStatsVariable(unit, index);
	}
	return static_cast<size_t>(index) < vars->size() ? &(*vars)[index] : nullptr;
}

// A bar's share of its width: the percent of the variable, kept within
// 0-100 so that no value a script sets can overflow the product.
int BarPercent(const CUnitVariable &var)
{
	const int percent = VariableComponentValue(var, VariablePercent);
	return percent < 0 ? 0 : percent > 100 ? 100 : percent;
}

// CContentTypeText::Draw adds the result to x to place what follows the text; the centred call's
// result counts double.
int DrawTextAt(int x, int y, CFont *font, const std::string &text, bool centered)
{
	return centered ? DrawTextCentered(x, y, font, text) * 2 : DrawText(x, y, font, text);
}

// The unit a reference names, or null.
const CUnit *ReferredUnit(const CUnit &unit, int ref)
{
	switch (ref) {
		case UnitRefItSelf:
			return &unit;
		case UnitRefInside:
			return unit.UnitInside;
		case UnitRefContainer:
			return unit.Container;
		case UnitRefWorker:
			// The worker building it, while it goes up.
			if (unit.CurrentAction() == UnitActionBuilt) {
				return unit.CurrentOrder()->Goal;
			}
			return nullptr;
		case UnitRefGoal:
			return unit.Goal;
		default:
			return nullptr;
	}
}

} // namespace

// Call this before testing conditions or drawing, and again when the unit's values change, since
// the copy does not follow them. The pointer is only compared, never dereferenced; null switches
// every unit back to its live variables.
void ShowVariablesOf(const CUnit *unit)
{
	ShownUnit = unit;
	if (unit) {
		DisplayUnitVariables(*unit, ShownVariables);
	}
}

ComponentValue GetComponent(const CUnit &unit, int index, int component, int source)
{
	ComponentValue result;
	if (component == VariableName) {
		result.IsText = true;
		// Two indices name a resource instead of the variable itself: what the type gives and what
		// the unit carries. An index without a name leaves the text empty.
		if (index == GIVERESOURCE_INDEX) {
			result.Text = DefaultResourceNames[unit.Type->GivesResource];
		} else if (index == CARRYRESOURCE_INDEX) {
			result.Text = DefaultResourceNames[unit.CurrentResource];
		} else if (index >= 0 && static_cast<size_t>(index) < VariableNames.size()) {
			result.Text = VariableNames[index];
		}
		return result;
	}
	// A variable that cannot be found leaves Number at 0, so callers draw 0 rather than fail.
	if (const CUnitVariable *var = SourceVariable(unit, index, source)) {
		result.Number = VariableComponentValue(*var, component);
	}
	return result;
}

// Every restriction must pass, and the first that fails hides the content. A missing condition
// always shows.
bool CanShowContent(const ContentCondition *condition, const CUnit &unit)
{
	if (!condition) {
		return true;
	}
	if (condition->ShowOnlySelected && !unit.Selected) {
		return false;
	}
	if (condition->HideNeutral && unit.Player->Type == PlayerNeutral) {
		return false;
	}
	// Without a local player the opponent and ally restrictions are skipped. Enemies are hidden by
	// default, since ShowOpponent starts at 0, while allies are hidden only on request and the
	// player's own units are exempt.
	if (ThisPlayer) {
		if (!condition->ShowOpponent && ThisPlayer->IsEnemy(unit)) {
			return false;
		}
		if (condition->HideAllied && unit.Player != ThisPlayer && ThisPlayer->IsAllied(unit)) {
			return false;
		}
	}
	// Flags and variables defined after the condition was read lie past the
	// arrays' ends: no restriction.
	for (size_t i = 0; i < condition->BoolFlags.size() && i < unit.Type->BoolFlag.size(); ++i) {
		const unsigned char want = condition->BoolFlags[i];
		// Want 0 skips the entry. Otherwise the content is hidden when the wish for a set flag and
		// the flag's state differ.
		if (want && (want == FlagConditionOn) != (unit.Type->BoolFlag[i] != 0)) {
			return false;
		}
	}
	// Uses the same copy as the drawing code, so a condition and the value beside it agree.
	const std::vector<CUnitVariable> &vars = &unit == ShownUnit ? ShownVariables : unit.Variable;
	for (size_t i = 0; i < condition->Variables.size() && i < vars.size(); ++i) {
		const unsigned char want = condition->Variables[i];
		if (want && (want == FlagConditionOn) != (vars[i].Enable != 0)) {
			return false;
		}
	}
	return true;
}

unsigned LifeBarColor(int percent)
{
	return percent > 75 ? ColorDarkGreen : percent > 50 ? ColorYellow : percent > 25 ? ColorOrange : ColorRed;
}

void CContentTypeText::Draw(const CUnit &unit, CFont *defaultFont) const
{
	CFont *font = Font ? Font : defaultFont;
	int x = PosX;
	const int y = PosY;
	if (Text) {
		if (const auto text = EvalStringExpr(*Text)) {
			// Moves x past the text, so a name or value below is drawn after it; a text that
			// evaluates to nothing leaves x at PosX.
			x += DrawTextAt(x, y, font, *text, Centered);
		}
	}
	// The name takes precedence: Index and Stat are not looked at when it is shown.
	if (ShowName) {
		DrawTextCentered(x, y, font, unit.Type->Name);
		return;
	}
	if (Index == -1) {
		return;
	}
	if (Stat) {
		// d is the type's default and s the owner's statistic. Equal values print once; otherwise
		// the difference follows the default, so 10 and 13 give "10~<+3~>" and 10 and 8 give
		// "10~<-2~>". Component is ignored here, as Value is always read.
		const int d = GetComponent(unit, Index, VariableValue, 1).Number;
		const int s = GetComponent(unit, Index, VariableValue, 2).Number;
		char text[64];
		if (d == s) {
			DrawNumber(x, y, font, d);
			return;
		}
		snprintf(text, sizeof(text), d < s ? "%d~<+%d~>" : "%d~<-%d~>", d, d < s ? s - d : d - s);
		DrawText(x, y, font, text);
		return;
	}
	const ComponentValue value = GetComponent(unit, Index, Component, 0);
	if (value.IsText) {
		DrawText(x, y, font, value.Text);
	} else {
		DrawNumber(x, y, font, value.Number);
	}
}

void CContentTypeFormattedText::Draw(const CUnit &unit, CFont *defaultFont) const
{
	const ComponentValue value = GetComponent(unit, Index, Component, 0);
	char text[FormattedTextBytes];
	// The definition accepted the format only with the one conversion the
	// component needs.
	if (value.IsText) {
		snprintf(text, sizeof(text), Format.c_str(), value.Text.c_str());
	} else {
		snprintf(text, sizeof(text), Format.c_str(), value.Number);
	}
	DrawTextAt(PosX, PosY, Font ? Font : defaultFont, text, Centered);
}

void CContentTypeFormattedText2::Draw(const CUnit &unit, CFont *defaultFont) const
{
	const ComponentValue a = GetComponent(unit, Index1, Component1, 0);
	const ComponentValue b = GetComponent(unit, Index2, Component2, 0);
	char text[FormattedTextBytes];
	// Four calls because each argument's type is fixed at the call: passing a number where the
	// format expects a string would be undefined behaviour.
	if (a.IsText && b.IsText) {
		snprintf(text, sizeof(text), Format.c_str(), a.Text.c_str(), b.Text.c_str());
	} else if (a.IsText) {
		snprintf(text, sizeof(text), Format.c_str(), a.Text.c_str(), b.Number);
	} else if (b.IsText) {
		snprintf(text, sizeof(text), Format.c_str(), a.Number, b.Text.c_str());
	} else {
		snprintf(text, sizeof(text), Format.c_str(), a.Number, b.Number);
	}
	DrawTextAt(PosX, PosY, Font ? Font : defaultFont, text, Centered);
}

void CContentTypeIcon::Draw(const CUnit &unit, CFont *) const
{
	const CUnit *shown = ReferredUnit(unit, UnitRef);
	// Nothing is drawn when the reference names no unit or its type has no icon. The owner's index
	// is that of the unit shown, which may differ from the panel's unit.
	if (shown && shown->Type->Icon.Icon) {
		shown->Type->Icon.Icon->DrawIcon(shown->Player->Index, PosX, PosY);
	}
}

void CContentTypeLifeBar::Draw(const CUnit &unit, CFont *) const
{
	const CUnitVariable *var = SourceVariable(unit, Index, 0);
	// Without a positive Max there is no share to show, so not even the black background appears.
	if (!var || var->Max <= 0) {
		return;
	}
	const int percent = BarPercent(*var);
	FillRectangleClip(ColorBlack, PosX - 1, PosY - 1, Width + 2, Height + 2);
	// The background reaches one pixel beyond the bar on each side. Multiplying before dividing
	// keeps the share: 60 percent of a width of 50 fills 30 pixels.
	FillRectangleClip(LifeBarColor(percent), PosX, PosY, percent * Width / 100, Height);
}

void CContentTypeCompleteBar::Draw(const CUnit &unit, CFont *) const
{
	const CUnitVariable *var = SourceVariable(unit, Index, 0);
	if (!var || var->Max <= 0) {
		return;
	}
	const int w = BarPercent(*var) * Width / 100;
	const int x = PosX, y = PosY;
	if (Border) {
		// Two nested outlines, gray then black, take two pixels on each side, so the fill starts
		// at x + 2 and a full bar of Width pixels just meets the inner edge. With the default
		// Height of 5 the fill is one pixel high.
		DrawRectangleClip(ColorGray, x, y, Width + 4, Height);
		DrawRectangleClip(ColorBlack, x + 1, y + 1, Width + 2, Height - 2);
		FillRectangleClip(ColorBlue, x + 2, y + 2, w, Height - 4);
		return;
	}
	FillRectangleClip(UI.CompletedBarColor, x, y, w, Height);
	if (UI.CompletedBarShadow) {
		// The shadow lines lie just outside the filled part, at x + w and y + Height, and move
		// with the progress.
		DrawVLineClip(ColorGray, x + w, y, Height);
		DrawHLineClip(ColorGray, x, y + Height, w);
	}
	// Drawn after the fill, because these lines cover its left and top edges.
	DrawVLineClip(ColorWhite, x, y, Height);
	DrawHLineClip(ColorWhite, x, y, w);
}
