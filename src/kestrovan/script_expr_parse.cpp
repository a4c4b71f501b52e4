// Turning expression tables into trees. Every malformed table is a script
// error; the parsers pop the value they read.
#include <climits>
#include <cstring>

#include "kestrovan/script.h"
#include "kestrovan/script_expr.h"
#include "unit/unit_variables.h"

// Raises a formatted script error (only %s and %d, as the script library
// formats them); the text lives on the script stack, so names of any length
// come through whole.
#define ExprError(l, ...)                                                     \
	do {                                                                      \
		lua_pushfstring((l), __VA_ARGS__);                                    \
		LuaError((l), lua_tostring((l), -1));                                 \
	} while (0)

// The key of the lua_next pair on top (key at -2) as a text, without
// converting the key itself, which lua_next still needs. Pushes one value.
static const char *PushKeyText(lua_State *l)
{
	lua_pushvalue(l, -2);
	const char *key = lua_tostring(l, -1);
	return key ? key : luaL_typename(l, -1);
}

// Stores the function on top of the stack (popped) at the next free index,
// counting from 0, of the global table `table`, created when first needed.
static int StoreScriptFunction(lua_State *l, const char *table)
{
	lua_getglobal(l, table);
	if (!lua_istable(l, -1)) {
		lua_pop(l, 1);
		lua_newtable(l);
		lua_pushvalue(l, -1);
		lua_setglobal(l, table);
	}
	int index = 0;
	for (;; ++index) {
		lua_rawgeti(l, -1, index);
		const bool used = !lua_isnil(l, -1);
		lua_pop(l, 1);
		if (!used) {
			break;
		}
	}
	lua_pushvalue(l, -2);
	lua_rawseti(l, -2, index);
	lua_pop(l, 2);
	return index;
}

static CFont *ParseFontName(lua_State *l, int index)
{
	const char *name = ScriptToString(l, index);
	CFont *font = ExprServices.FindFont ? ExprServices.FindFont(name) : nullptr;
	if (!font) {
		ExprError(l, "Bad Font name :'%s'", name);
	}
	return font;
}

UnitRef ParseUnit(lua_State *l)
{
	static CUnit **const slots[] = {&ExprAttacker, &ExprDefender, &ExprActiveUnit};
	static const char *const words[] = {"Attacker", "Defender", "Active"};
	if (!lua_isstring(l, -1) || lua_isnumber(l, -1)) {
		LuaError(l, "Parse Error in ParseUnit\n");
	}
	const char *word = lua_tostring(l, -1);
	for (int i = 0; i < 3; ++i) {
		if (!strcmp(word, words[i])) {
			lua_pop(l, 1);
			UnitRef ref;
			ref.Slot = slots[i];
			return ref;
		}
	}
	ExprError(l, "Invalid unit reference '%s'\n", word);
}

// One named kind of a {name, operand} table: the node's kind and the parser
// of its operand.
template <class Expr, class KindCode>
struct ExprKind
{
	const char *Name;
	KindCode Kind;
	void (*Parse)(lua_State *l, Expr &expr);
};

// The {name, operand} table on top of the stack (popped): a node of the kind
// named, with its operand parsed.
template <class Expr, class KindCode, size_t N>
static Expr *ParseExpressionTable(lua_State *l, const ExprKind<Expr, KindCode> (&kinds)[N],
                                  const char *countMessage)
{
	if (lua_objlen(l, -1) != 2) {
		LuaError(l, countMessage);
	}
	lua_rawgeti(l, -1, 1);
	const char *name = lua_tostring(l, -1);
	for (const auto &kind : kinds) {
		if (name && !strcmp(name, kind.Name)) {
			lua_pop(l, 1);
			Expr *expr = new Expr;
			expr->Kind = kind.Kind;
			lua_rawgeti(l, -1, 2);
			kind.Parse(l, *expr);
			lua_pop(l, 1); // the table
			return expr;
		}
	}
	ExprError(l, "unknow condition '%s'", name ? name : luaL_typename(l, -1));
}

// Every level of nesting keeps a few values on the script stack, which does
// not grow by itself: room is made for them, and a tree too deep for the
// script stack is a script error ("stack overflow (...)").
static void ReserveParseStack(lua_State *l)
{
	luaL_checkstack(l, 8, "expression nested too deeply");
}

// Element i of the operand table on top, parsed into a child.
static void ReadNumberAt(lua_State *l, int i, std::unique_ptr<NumberExpr> &child)
{
	lua_rawgeti(l, -1, i);
	child.reset(ParseNumber(l));
}

static void ReadStringAt(lua_State *l, int i, std::unique_ptr<StringExpr> &child)
{
	lua_rawgeti(l, -1, i);
	child.reset(ParseString(l));
}

/*----------------------------------------------------------------------------
--  Numbers
----------------------------------------------------------------------------*/

// Each operand parser reads the operand value on top of the stack (popped)
// into the node already made for its kind.
// {a, b}: both parsed as numbers, left first.
static void ParseNumberPair(lua_State *l, NumberExpr &expr)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "Parse Error in ParseNumber");
	}
	ReadNumberAt(l, 1, expr.Left);
	ReadNumberAt(l, 2, expr.Right);
	lua_pop(l, 1);
}

static void ParseRandBound(lua_State *l, NumberExpr &expr)
{
	expr.Left.reset(ParseNumber(l));
}

// {Text = text, Font = font name}.
static void ParseVideoTextLength(lua_State *l, NumberExpr &expr)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "Parse Error in ParseNumber");
	}
	const int table = lua_gettop(l);
	lua_pushnil(l);
	while (lua_next(l, table)) {
		const char *key = PushKeyText(l);
		if (!strcmp(key, "Text")) {
			lua_pushvalue(l, -2);
			expr.Text.reset(ParseString(l));
		} else if (!strcmp(key, "Font")) {
			expr.Font = ParseFontName(l, -2);
		} else {
			ExprError(l, "Bad param %s for VideoTextLength", key);
		}
		lua_pop(l, 2);
	}
	lua_pop(l, 1);
}

// {text, character}: the character is the first byte of the second text.
static void ParseStringFind(lua_State *l, NumberExpr &expr)
{
	if (!lua_istable(l, -1) || lua_objlen(l, -1) != 2) {
		LuaError(l, "Bad param for StringFind");
	}
	ReadStringAt(l, 1, expr.Text);
	lua_rawgeti(l, -1, 2);
	expr.Value = static_cast<unsigned char>(ScriptToString(l, -1)[0]);
	lua_pop(l, 2);
}

// {Unit = ..., Variable = ..., Component = ..., Loc = ...}.
static void ParseUnitVar(lua_State *l, NumberExpr &expr)
{
	if (!lua_istable(l, -1)) {
		LuaError(l, "Parse Error in ParseNumber");
	}
	const int table = lua_gettop(l);
	lua_pushnil(l);
	while (lua_next(l, table)) {
		const char *key = PushKeyText(l);
		if (!strcmp(key, "Unit")) {
			lua_pushvalue(l, -2);
			expr.Unit = ParseUnit(l);
		} else if (!strcmp(key, "Variable")) {
			const char *name = ScriptToString(l, -2);
			expr.Index = GetVariableIndex(name);
			if (expr.Index == -1) {
				ExprError(l, "Bad variable name :'%s'", name);
			}
		} else if (!strcmp(key, "Component")) {
			expr.Component = ParseVariableComponent(l, ScriptToString(l, -2));
		} else if (!strcmp(key, "Loc")) {
			expr.Loc = ScriptToNumber(l, -2);
			if (expr.Loc < 0 || expr.Loc > 2) {
				ExprError(l, "Bad Loc number :'%d'", expr.Loc);
			}
		} else {
			ExprError(l, "Bad param %s for Unit", key);
		}
		lua_pop(l, 2);
	}
	lua_pop(l, 1);
}

static const ExprKind<NumberExpr, NumberExprKind> NumberKinds[] = {
	{"Add", ENumAdd, ParseNumberPair},
	{"Sub", ENumSub, ParseNumberPair},
	{"Mul", ENumMul, ParseNumberPair},
	{"Div", ENumDiv, ParseNumberPair},
	{"Min", ENumMin, ParseNumberPair},
	{"Max", ENumMax, ParseNumberPair},
	{"Rand", ENumRand, ParseRandBound},
	{"GreaterThan", ENumGreaterThan, ParseNumberPair},
	{"GreaterThanOrEq", ENumGreaterThanOrEq, ParseNumberPair},
	{"LessThan", ENumLessThan, ParseNumberPair},
	{"LessThanOrEq", ENumLessThanOrEq, ParseNumberPair},
	{"Equal", ENumEqual, ParseNumberPair},
	{"NotEqual", ENumNotEqual, ParseNumberPair},
	{"VideoTextLength", ENumVideoTextLength, ParseVideoTextLength},
	{"StringFind", ENumStringFind, ParseStringFind},
	{"UnitVar", ENumUnitVar, ParseUnitVar},
};

NumberExpr *ParseNumber(lua_State *l)
{
	ReserveParseStack(l);
	switch (lua_type(l, -1)) {
		case LUA_TNUMBER: {
			NumberExpr *expr = new NumberExpr;
			expr->Kind = ENumConstant;
			expr->Value = ScriptToNumber(l, -1);
			lua_pop(l, 1);
			return expr;
		}
		case LUA_TFUNCTION: {
			NumberExpr *expr = new NumberExpr;
			expr->Kind = ENumFunction;
			expr->Value = StoreScriptFunction(l, "_numberfunction_");
			return expr;
		}
		case LUA_TTABLE: break;
		default: LuaError(l, "Parse Error in ParseNumber");
	}
	return ParseExpressionTable(l, NumberKinds, "Bad number of args in parse Number table\n");
}

/*----------------------------------------------------------------------------
--  Strings
----------------------------------------------------------------------------*/

// The length of the operand table on top, which must hold minArgs to
// maxArgs elements; message otherwise.
static int CheckOperandCount(lua_State *l, int minArgs, int maxArgs, const char *message)
{
	const int count = lua_istable(l, -1) ? static_cast<int>(lua_objlen(l, -1)) : -1;
	if (count < minArgs || count > maxArgs) {
		LuaError(l, message);
	}
	return count;
}

// {s1, s2, ...}; a single part that is not a table stands for itself.
static void ParseConcat(lua_State *l, StringExpr &expr)
{
	if (!lua_istable(l, -1)) {
		expr.Parts.emplace_back(ParseString(l));
		return;
	}
	const int count = CheckOperandCount(l, 1, INT_MAX, "Bad number of args in Concat\n");
	for (int i = 1; i <= count; ++i) {
		lua_rawgeti(l, -1, i);
		expr.Parts.emplace_back(ParseString(l));
	}
	lua_pop(l, 1);
}

static void ParseStringOfNumber(lua_State *l, StringExpr &expr)
{
	expr.Number.reset(ParseNumber(l));
}

static void ParseInverseVideo(lua_State *l, StringExpr &expr)
{
	expr.Text.reset(ParseString(l));
}

static void ParseUnitName(lua_State *l, StringExpr &expr)
{
	expr.Unit = ParseUnit(l);
}

// One operand of a list form: the child of the node it fills, a number or a
// string.
struct OperandSlot
{
	std::unique_ptr<NumberExpr> StringExpr::*Number;
	std::unique_ptr<StringExpr> StringExpr::*Text;
};

// Reads the operand table on top (popped), which must hold minArgs to
// maxArgs elements (message otherwise), into the slots by position; returns
// the number of elements.
template <size_t N>
static int ReadOperands(lua_State *l, StringExpr &expr, const OperandSlot (&slots)[N],
                        int minArgs, const char *message)
{
	const int count = CheckOperandCount(l, minArgs, N, message);
	for (int i = 0; i < count && i < static_cast<int>(N); ++i) {
		if (slots[i].Number) {
			ReadNumberAt(l, i + 1, expr.*slots[i].Number);
		} else if (slots[i].Text) {
			ReadStringAt(l, i + 1, expr.*slots[i].Text);
		}
	}
	return count;
}

// {condition, then [, else]}.
static void ParseIf(lua_State *l, StringExpr &expr)
{
	static const OperandSlot slots[] = {
		{&StringExpr::Number, nullptr}, {nullptr, &StringExpr::Text}, {nullptr, &StringExpr::Else}};
	ReadOperands(l, expr, slots, 2, "Bad number of args in If\n");
	lua_pop(l, 1);
}

// {text, begin [, length]}.
static void ParseSubString(lua_State *l, StringExpr &expr)
{
	static const OperandSlot slots[] = {
		{nullptr, &StringExpr::Text}, {&StringExpr::Number, nullptr}, {&StringExpr::Number2, nullptr}};
	ReadOperands(l, expr, slots, 2, "Bad number of args in SubString\n");
	lua_pop(l, 1);
}

// {line, text [, width [, font name]]}; the font is not an expression.
static void ParseLine(lua_State *l, StringExpr &expr)
{
	static const OperandSlot slots[] = {
		{&StringExpr::Number, nullptr}, {nullptr, &StringExpr::Text},
		{&StringExpr::Number2, nullptr}, {nullptr, nullptr}};
	if (ReadOperands(l, expr, slots, 2, "Bad number of args in Line\n") == 4) {
		lua_rawgeti(l, -1, 4);
		expr.Font = ParseFontName(l, -1);
		lua_pop(l, 1);
	}
	lua_pop(l, 1);
}

static const ExprKind<StringExpr, StringExprKind> StringKinds[] = {
	{"Concat", EStringConcat, ParseConcat},
	{"String", EStringString, ParseStringOfNumber},
	{"InverseVideo", EStringInverseVideo, ParseInverseVideo},
	{"UnitName", EStringUnitName, ParseUnitName},
	{"If", EStringIf, ParseIf},
	{"SubString", EStringSubString, ParseSubString},
	{"Line", EStringLine, ParseLine},
};

StringExpr *ParseString(lua_State *l)
{
	ReserveParseStack(l);
	switch (lua_type(l, -1)) {
		case LUA_TSTRING: {
			StringExpr *expr = new StringExpr;
			expr->Kind = EStringConstant;
			size_t length;
			const char *text = lua_tolstring(l, -1, &length);
			expr->Constant.assign(text, length);
			lua_pop(l, 1);
			return expr;
		}
		case LUA_TFUNCTION: {
			StringExpr *expr = new StringExpr;
			expr->Kind = EStringFunction;
			expr->FunctionIndex = StoreScriptFunction(l, "_stringfunction_");
			return expr;
		}
		case LUA_TTABLE: break;
		default: LuaError(l, "Parse Error in ParseString");
	}
	return ParseExpressionTable(l, StringKinds, "Bad number of args in parse String table\n");
}
