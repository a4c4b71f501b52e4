// The info panel's contents: the content panels the start script defines
// and the six kinds of content drawn from a unit's variables, with the
// conditions that decide whether each shows. Display-only: nothing here
// takes part in the game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrovan/script_expr.h"

class CFont;
class CUnit;
struct lua_State;

// When a panel or a content shows. The arrays hold one byte per bool flag
// or variable defined when the condition was read: 0 no restriction, 2 the
// flag (a variable's Enable) must be set, anything else clear. Flags and
// variables defined later lie past their ends and are not restricted.
struct ContentCondition {
	unsigned char ShowOnlySelected = 0;
	unsigned char HideNeutral = 0;
	unsigned char HideAllied = 0;
	unsigned char ShowOpponent = 0;
	std::vector<unsigned char> BoolFlags;
	std::vector<unsigned char> Variables;
};

// One content: where it is drawn (absolute screen position) and when.
class CContentType
{
public:
	virtual ~CContentType() = default;
	// Draws the content for the unit; defaultFont is the panel's.
	virtual void Draw(const CUnit &unit, CFont *defaultFont) const = 0;

	int PosX = 0;
	int PosY = 0;
	std::unique_ptr<ContentCondition> Condition; // none: always
};

// A text, the unit type's name, or a variable's component (with Stat the
// type's default against the owner's statistics).
class CContentTypeText : public CContentType
{
public:
	void Draw(const CUnit &unit, CFont *defaultFont) const override;

	std::unique_ptr<StringExpr> Text; // none allowed
	CFont *Font = nullptr;            // none: the panel's
	bool Centered = false;
	int Index = -1;                   // variable; -1 none
	int Component = 0;
	bool ShowName = false;
	bool Stat = false;
};

// Room for every text a checked format makes from one or two values; no
// width or precision of a format may ask for more.
constexpr size_t FormattedTextBytes = 256;

// A variable's component formatted with a format the definition checked.
class CContentTypeFormattedText : public CContentType
{
public:
	void Draw(const CUnit &unit, CFont *defaultFont) const override;

	std::string Format;
	CFont *Font = nullptr;
	bool Centered = false;
	int Index = -1;
	int Component = 0;
};

// Two components formatted together.
class CContentTypeFormattedText2 : public CContentType
{
public:
	void Draw(const CUnit &unit, CFont *defaultFont) const override;

	std::string Format;
	CFont *Font = nullptr;
	bool Centered = false;
	int Index1 = -1;
	int Component1 = 0;
	int Index2 = -1;
	int Component2 = 0;
};

// The icon of the type of the unit itself or of a unit related to it.
class CContentTypeIcon : public CContentType
{
public:
	void Draw(const CUnit &unit, CFont *defaultFont) const override;

	int UnitRef = 0; // UnitRefItSelf ... UnitRefGoal
};

// A bar of a variable's Value against its Max, coloured by the share.
class CContentTypeLifeBar : public CContentType
{
public:
	void Draw(const CUnit &unit, CFont *defaultFont) const override;

	int Index = -1;
	int Width = 50;
	int Height = 5;
};

// A completion bar, with or without its border.
class CContentTypeCompleteBar : public CContentType
{
public:
	void Draw(const CUnit &unit, CFont *defaultFont) const override;

	int Index = -1;
	int Width = 50;
	int Height = 5;
	bool Border = false;
};

// One content panel; its contents' positions include the panel's.
class InfoPanelContent
{
public:
	std::string Ident;
	int PosX = 0;
	int PosY = 0;
	CFont *DefaultFont = nullptr;
	std::vector<std::unique_ptr<CContentType>> Contents;
	std::unique_ptr<ContentCondition> Condition; // none: always
};

// The units a unit reference names, by word: "ItSelf" ... "Goal".
enum { UnitRefItSelf = 0, UnitRefInside, UnitRefContainer, UnitRefWorker, UnitRefGoal };

// Whether the content or panel shows for the unit.
bool CanShowContent(const ContentCondition *condition, const CUnit &unit);

// A component of one of the unit's variables: a number, or for the Name
// component a text. Source 0 the unit's variables, 1 its type's defaults,
// 2 its owner's statistics.
struct ComponentValue {
	bool IsText = false;
	int Number = 0;
	std::string Text;
};
ComponentValue GetComponent(const CUnit &unit, int index, int component, int source);

// The colour of a bar filled to percent: dark green above 75, yellow from
// 51, orange from 26, red below.
unsigned LifeBarColor(int percent);

// The code of a unit-reference word; any other raises "'%s' is a invalid
// Unit reference".
int ParseUnitReference(lua_State *l, const char *word);
