// The expression builders: script functions that return the plain tables
// which ParseNumber and ParseString turn into trees.
#include "kestrovan/script_expr.h"

#include <climits>
#include <cstring>

#include "kestrovan/script.h"

std::unique_ptr<NumberExpr> DamageFormula;
ExpressionServices ExprServices;

NumberExpr::NumberExpr() = default;
NumberExpr::~NumberExpr() = default;
StringExpr::StringExpr() = default;
StringExpr::~StringExpr() = default;

void FreeNumberExpr(NumberExpr *expr)
{
	if (!expr) {
		return;
	}
	expr->Left.reset();
	expr->Right.reset();
	expr->Text.reset();
}

void FreeStringExpr(StringExpr *expr)
{
	if (!expr) {
		return;
	}
	expr->Parts.clear();
	expr->Number.reset();
	expr->Number2.reset();
	expr->Text.reset();
	expr->Else.reset();
}

/*----------------------------------------------------------------------------
--  Builders
----------------------------------------------------------------------------*/

// Sets t[key] = value for the table just below the value on the stack.
static void SetField(lua_State *l, const char *key)
{
	lua_setfield(l, -2, key);
}

// Builds {name, arg} for one argument and {name, {arg1, arg2, ...}} for
// more, after checking the count. countMessage is the builder's own words
// for a wrong count; null means the usual "incorrect argument".
// Concat always gets the table of its parts, so that a single part that is
// itself a table is not taken for the list of parts.
static int BuildExpression(lua_State *l, const char *name, int minArgs, int maxArgs,
                           const char *countMessage, bool alwaysList = false)
{
	const int args = lua_gettop(l);
	if (args < minArgs || args > maxArgs) {
		LuaError(l, countMessage ? countMessage : "incorrect argument");
	}
	lua_createtable(l, 2, 0);
	lua_pushstring(l, name);
	lua_rawseti(l, -2, 1);
	if (args == 1 && !alwaysList) {
		lua_pushvalue(l, 1);
	} else {
		lua_createtable(l, args, 0);
		for (int i = 1; i <= args; ++i) {
			lua_pushvalue(l, i);
			lua_rawseti(l, -2, i);
		}
	}
	lua_rawseti(l, -2, 2);
	return 1;
}

// AttackerVar, DefenderVar, ActiveUnitVar (variable [, component [, loc]]):
// {"UnitVar", {Unit = unit, Variable = variable, Component = component or
// "Value", Loc = 0 / 1 / 2}}.
static int BuildUnitVar(lua_State *l, const char *unit, const char *countMessage)
{
	const int args = lua_gettop(l);
	if (args < 1 || args > 3) {
		LuaError(l, countMessage);
	}
	int loc = 0;
	if (args == 3) {
		static const char *const locWords[] = {"Unit", "Initial", "Type"};
		const char *word = ScriptToString(l, 3);
		loc = -1;
		for (int i = 0; i < 3; ++i) {
			if (!strcmp(word, locWords[i])) {
				loc = i;
			}
		}
		if (loc == -1) {
			lua_pushfstring(l, "Bad loc :'%s'", word);
			LuaError(l, lua_tostring(l, -1));
		}
	}
	lua_createtable(l, 2, 0);
	lua_pushstring(l, "UnitVar");
	lua_rawseti(l, -2, 1);
	lua_createtable(l, 0, 4);
	lua_pushstring(l, unit);
	SetField(l, "Unit");
	lua_pushvalue(l, 1);
	SetField(l, "Variable");
	if (args >= 2) {
		lua_pushvalue(l, 2);
	} else {
		lua_pushstring(l, "Value");
	}
	SetField(l, "Component");
	lua_pushinteger(l, loc);
	SetField(l, "Loc");
	lua_rawseti(l, -2, 2);
	return 1;
}

// VideoTextLength(font, text): {"VideoTextLength", {Font = font, Text = text}}.
static int VsfVideoTextLength(lua_State *l)
{
	LuaCheckArgs(l, 2);
	lua_createtable(l, 2, 0);
	lua_pushstring(l, "VideoTextLength");
	lua_rawseti(l, -2, 1);
	lua_createtable(l, 0, 2);
	lua_pushvalue(l, 1);
	SetField(l, "Font");
	lua_pushvalue(l, 2);
	SetField(l, "Text");
	lua_rawseti(l, -2, 2);
	return 1;
}

static int VsfAdd(lua_State *l) { return BuildExpression(l, "Add", 2, 2, nullptr); }
static int VsfSub(lua_State *l) { return BuildExpression(l, "Sub", 2, 2, nullptr); }
static int VsfMul(lua_State *l) { return BuildExpression(l, "Mul", 2, 2, nullptr); }
static int VsfDiv(lua_State *l) { return BuildExpression(l, "Div", 2, 2, nullptr); }
static int VsfMin(lua_State *l) { return BuildExpression(l, "Min", 2, 2, nullptr); }
static int VsfMax(lua_State *l) { return BuildExpression(l, "Max", 2, 2, nullptr); }
static int VsfRand(lua_State *l) { return BuildExpression(l, "Rand", 1, 1, nullptr); }
static int VsfGreaterThan(lua_State *l) { return BuildExpression(l, "GreaterThan", 2, 2, nullptr); }
static int VsfLessThan(lua_State *l) { return BuildExpression(l, "LessThan", 2, 2, nullptr); }
static int VsfEqual(lua_State *l) { return BuildExpression(l, "Equal", 2, 2, nullptr); }
static int VsfGreaterThanOrEq(lua_State *l) { return BuildExpression(l, "GreaterThanOrEq", 2, 2, nullptr); }
static int VsfLessThanOrEq(lua_State *l) { return BuildExpression(l, "LessThanOrEq", 2, 2, nullptr); }
static int VsfNotEqual(lua_State *l) { return BuildExpression(l, "NotEqual", 2, 2, nullptr); }
static int VsfStringFind(lua_State *l) { return BuildExpression(l, "StringFind", 2, 2, nullptr); }
static int VsfAttackerVar(lua_State *l) { return BuildUnitVar(l, "Attacker", "Bad number of arg for AttackerVar()\n"); }
static int VsfDefenderVar(lua_State *l) { return BuildUnitVar(l, "Defender", "Bad number of arg for DefenderVar()\n"); }
static int VsfActiveUnitVar(lua_State *l) { return BuildUnitVar(l, "Active", "Bad number of arg for ActiveUnitVar()\n"); }
static int VsfConcat(lua_State *l) { return BuildExpression(l, "Concat", 1, INT_MAX, "Bad number of arg for Concat()\n", true); }
static int VsfString(lua_State *l) { return BuildExpression(l, "String", 1, 1, nullptr); }
static int VsfInverseVideo(lua_State *l) { return BuildExpression(l, "InverseVideo", 1, 1, nullptr); }
static int VsfUnitName(lua_State *l) { return BuildExpression(l, "UnitName", 1, 1, nullptr); }
static int VsfSubString(lua_State *l) { return BuildExpression(l, "SubString", 2, 3, "Bad number of arg for SubString()\n"); }
static int VsfLine(lua_State *l) { return BuildExpression(l, "Line", 2, 4, "Bad number of arg for Line()\n"); }
static int VsfGameInfo(lua_State *l) { return BuildExpression(l, "GameInfo", 1, 1, nullptr); }
static int VsfIf(lua_State *l) { return BuildExpression(l, "If", 2, 3, "Bad number of arg for If()\n"); }

// SetDamageFormula(expr): the new formula replaces the old one once it has
// parsed, so a malformed formula leaves the previous one in place.
int VsfSetDamageFormula(lua_State *l)
{
	LuaCheckArgs(l, 1);
	NumberExpr *formula = ParseNumber(l);
	DamageFormula.reset(formula);
	return 0;
}

void RegisterExpressionScriptFunctions(lua_State *l)
{
	// The builders in their fixed order.
	static const luaL_Reg builders[] = {
		{"Add", VsfAdd},
		{"Sub", VsfSub},
		{"Mul", VsfMul},
		{"Div", VsfDiv},
		{"Min", VsfMin},
		{"Max", VsfMax},
		{"Rand", VsfRand},
		{"GreaterThan", VsfGreaterThan},
		{"LessThan", VsfLessThan},
		{"Equal", VsfEqual},
		{"GreaterThanOrEq", VsfGreaterThanOrEq},
		{"LessThanOrEq", VsfLessThanOrEq},
		{"NotEqual", VsfNotEqual},
		{"VideoTextLength", VsfVideoTextLength},
		{"StringFind", VsfStringFind},
		{"AttackerVar", VsfAttackerVar},
		{"DefenderVar", VsfDefenderVar},
		{"ActiveUnitVar", VsfActiveUnitVar},
		{"Concat", VsfConcat},
		{"String", VsfString},
		{"InverseVideo", VsfInverseVideo},
		{"UnitName", VsfUnitName},
		{"SubString", VsfSubString},
		{"Line", VsfLine},
		{"GameInfo", VsfGameInfo},
		{"If", VsfIf},
	};
	for (const luaL_Reg &builder : builders) {
		lua_register(l, builder.name, builder.func);
	}
	// The damage formula's setter belongs with the core's script functions,
	// which register just before the builders.
	lua_register(l, "SetDamageFormula", VsfSetDamageFormula);
}
