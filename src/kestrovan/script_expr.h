// Number and string expressions: scripts build them as tables with the
// builder functions (Add, Concat, AttackerVar ...); the engine parses a table
// once into a tree and evaluates the tree against the current game state.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct lua_State;
class CFont;
class CUnit;
class StringExpr;

// The kinds of number nodes; the numbers are fixed.
enum NumberExprKind {
	ENumFunction = 0,  // a script function, by index in _numberfunction_
	ENumConstant = 1,
	ENumAdd = 2,
	ENumSub = 3,
	ENumMul = 4,
	ENumDiv = 5,
	ENumMin = 6,
	ENumMax = 7,
	ENumRand = 8,
	ENumGreaterThan = 9,
	ENumGreaterThanOrEq = 10,
	ENumLessThan = 11,
	ENumLessThanOrEq = 12,
	ENumEqual = 13,
	ENumNotEqual = 14,
	ENumVideoTextLength = 15,
	ENumStringFind = 16,
	ENumUnitVar = 17,
};

// The kinds of string nodes.
enum StringExprKind {
	EStringFunction = 0, // a script function, by index in _stringfunction_
	EStringConstant = 1,
	EStringConcat = 2,
	EStringString = 3,
	EStringInverseVideo = 4,
	EStringIf = 5,
	EStringUnitName = 6,
	EStringSubString = 7,
	EStringLine = 8,
};

// A unit reference: one of the global unit slots below; the slot's unit is
// read at evaluation time and may be none.
struct UnitRef
{
	CUnit **Slot = nullptr;
};

// The unit slots expressions refer to. The damage computation sets the
// attacker and the defender around each evaluation of the damage formula;
// the active unit is refreshed whenever a reference is resolved.
extern CUnit *ExprAttacker;
extern CUnit *ExprDefender;
extern CUnit *ExprActiveUnit;

// One node of a number expression; a node owns its children.
class NumberExpr
{
public:
	NumberExpr();
	~NumberExpr();
	NumberExpr(const NumberExpr &) = delete;
	NumberExpr &operator=(const NumberExpr &) = delete;

	NumberExprKind Kind = ENumConstant;
	// Constant: the value; function: the index in its table; StringFind: the
	// character looked for.
	int Value = 0;
	std::unique_ptr<NumberExpr> Left;  // two-operand kinds; Rand: the bound
	std::unique_ptr<NumberExpr> Right; // two-operand kinds
	std::unique_ptr<StringExpr> Text;  // VideoTextLength, StringFind
	CFont *Font = nullptr;             // VideoTextLength; null: none given
	// UnitVar: the unit, the variable index (-1: none given), the component
	// code and the location (0 the unit's own value, 1 its type's default,
	// 2 its type's statistics for the owner).
	UnitRef Unit;
	int Index = -1;
	int Component = 0;
	int Loc = 0;
};

// One node of a string expression; a node owns its children.
class StringExpr
{
public:
	StringExpr();
	~StringExpr();
	StringExpr(const StringExpr &) = delete;
	StringExpr &operator=(const StringExpr &) = delete;

	StringExprKind Kind = EStringConstant;
	int FunctionIndex = 0;                     // function: index in its table
	std::string Constant;                      // constant
	std::vector<std::unique_ptr<StringExpr>> Parts; // Concat, at least one
	// String: the number; If: the condition; SubString: the begin; Line: the
	// line number.
	std::unique_ptr<NumberExpr> Number;
	// SubString: the length; Line: the width; null when not given.
	std::unique_ptr<NumberExpr> Number2;
	// InverseVideo, SubString, Line: the text; If: the then-text.
	std::unique_ptr<StringExpr> Text;
	std::unique_ptr<StringExpr> Else; // If: the else-text, null when none
	UnitRef Unit;                     // UnitName
	CFont *Font = nullptr;            // Line; null: none given
};

// Parse the script value on top of the stack (popped) into a new tree; any
// malformed value is a script error.
NumberExpr *ParseNumber(lua_State *l);
StringExpr *ParseString(lua_State *l);
UnitRef ParseUnit(lua_State *l);

// Evaluate a tree; script functions in it run in the global script state.
int EvalNumberExpr(const NumberExpr &expr);
// A new text, or none (a unit name without a unit).
std::optional<std::string> EvalStringExpr(const StringExpr &expr);

// Free a node's children and everything below them; the caller deletes the
// node itself (deleting a node frees its children as well).
void FreeNumberExpr(NumberExpr *expr);
void FreeStringExpr(StringExpr *expr);

// The damage formula; none at start, replaced by SetDamageFormula.
extern std::unique_ptr<NumberExpr> DamageFormula;

// What the expressions read from the font module and the user interface.
// The owning modules install these when they start; until then fonts are
// unknown (a font name is a parse error), texts measure 0 and lines are
// empty, and the active unit is none.
struct ExpressionServices
{
	CFont *(*FindFont)(const std::string &ident) = nullptr;           // CFont::Get
	int (*TextWidth)(CFont *font, const std::string &text) = nullptr; // CFont::Width
	// Line `line` (from 1) of the text broken to maxWidth pixels (GetLineFont);
	// none when the text has fewer lines.
	std::optional<std::string> (*LineOfText)(int line, const std::string &text,
	                                         int maxWidth, CFont *font) = nullptr;
	// The first selected unit, else the unit under the cursor, else none.
	CUnit *(*ActiveUnit)() = nullptr;
};
extern ExpressionServices ExprServices;

int VsfSetDamageFormula(lua_State *l);
