// Evaluating expression trees against the current game state.
#include <cstdint>

#include "kestrovan/script.h"
#include "kestrovan/script_expr.h"
#include "kestrovan/util.h"
#include "unit/unit.h"
#include "unit/unittype.h"

CUnit *ExprAttacker = nullptr;
CUnit *ExprDefender = nullptr;
CUnit *ExprActiveUnit = nullptr;

// The unit a reference names now; refreshes the active unit first.
static CUnit *ResolveUnit(const UnitRef &ref)
{
	ExprActiveUnit = ExprServices.ActiveUnit ? ExprServices.ActiveUnit() : nullptr;
	return ref.Slot ? *ref.Slot : nullptr;
}

// Calls function `index` of the global table `table` with no arguments and
// leaves its one result on the stack.
static void CallStoredFunction(const char *table, int index)
{
	const int base = lua_gettop(Lua);
	lua_getglobal(Lua, table);
	if (lua_istable(Lua, -1)) {
		lua_rawgeti(Lua, -1, index);
	} else {
		lua_pushnil(Lua);
	}
	lua_remove(Lua, -2);
	ScriptCall(0, false);
	if (lua_gettop(Lua) - base != 1) {
		lua_settop(Lua, base);
		LuaError(Lua, "Function must return one value.");
	}
}

// The 32-bit arithmetic wraps around: the sums are taken unsigned, where
// overflow is defined, and read back as two's complement.
static int WrapAdd(int a, int b) { return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b)); }
static int WrapSub(int a, int b) { return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b)); }
static int WrapMul(int a, int b) { return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b)); }

// Truncating division; 0 for a divisor of 0, and the one quotient that does
// not fit (INT_MIN / -1) wraps to INT_MIN.
static int WrapDiv(int a, int b)
{
	if (b == 0) {
		return 0;
	}
	if (b == -1) {
		return WrapSub(0, a);
	}
	return a / b;
}

static int EvalUnitVar(const NumberExpr &expr)
{
	const CUnit *unit = ResolveUnit(expr.Unit);
	if (!unit || expr.Index < 0) {
		return 0;
	}
	const std::vector<CUnitVariable> *variables = nullptr;
	switch (expr.Loc) {
		case 0: variables = &unit->Variable; break;
		case 1: variables = unit->Type ? &unit->Type->Variable : nullptr; break;
		case 2: variables = unit->Stats ? &unit->Stats->Variables : nullptr; break;
	}
	if (!variables || static_cast<size_t>(expr.Index) >= variables->size()) {
		return 0;
	}
	return VariableComponentValue((*variables)[expr.Index], expr.Component);
}

int EvalNumberExpr(const NumberExpr &expr)
{
	switch (expr.Kind) {
		case ENumFunction: {
			CallStoredFunction("_numberfunction_", expr.Value);
			const int value = ScriptToNumber(Lua, lua_gettop(Lua));
			lua_pop(Lua, 1);
			return value;
		}
		case ENumConstant:
			return expr.Value;
		case ENumRand: {
			const int bound = EvalNumberExpr(*expr.Left);
			// The generator moves on even for a bound of 0, which gives 0.
			const int random = NextSyncRandom();
			return bound ? random % bound : 0;
		}
		case ENumVideoTextLength: {
			if (!expr.Text) {
				return 0; // no text given
			}
			const std::optional<std::string> text = EvalStringExpr(*expr.Text);
			if (!text || !expr.Font || !ExprServices.TextWidth) {
				return 0;
			}
			return ExprServices.TextWidth(expr.Font, *text);
		}
		case ENumStringFind: {
			const std::optional<std::string> text = EvalStringExpr(*expr.Text);
			if (!text) {
				return 0;
			}
			const size_t at = expr.Value ? text->find(static_cast<char>(expr.Value)) : std::string::npos;
			return at == std::string::npos ? -1 : static_cast<int>(at);
		}
		case ENumUnitVar:
			return EvalUnitVar(expr);
		default:
			break;
	}
	if (!expr.Left || !expr.Right) {
		return 0;
	}
	// Two operands: the left one is evaluated first.
	const int a = EvalNumberExpr(*expr.Left);
	const int b = EvalNumberExpr(*expr.Right);
	switch (expr.Kind) {
		case ENumAdd: return WrapAdd(a, b);
		case ENumSub: return WrapSub(a, b);
		case ENumMul: return WrapMul(a, b);
		case ENumDiv: return WrapDiv(a, b);
		case ENumMin: return b < a ? b : a;
		case ENumMax: return a < b ? b : a;
		case ENumGreaterThan: return a > b;
		case ENumGreaterThanOrEq: return a >= b;
		case ENumLessThan: return a < b;
		case ENumLessThanOrEq: return a <= b;
		case ENumEqual: return a == b;
		case ENumNotEqual: return a != b;
		default: return 0;
	}
}

// The text of a child that may give none, as the empty text.
static std::string TextOrEmpty(const StringExpr *expr)
{
	if (!expr) {
		return std::string();
	}
	std::optional<std::string> text = EvalStringExpr(*expr);
	return text ? std::move(*text) : std::string();
}

static std::string EvalSubString(const StringExpr &expr)
{
	std::string text = TextOrEmpty(expr.Text.get());
	int begin = EvalNumberExpr(*expr.Number);
	// A begin before the text starts at its first byte.
	if (begin < 0) {
		begin = 0;
	}
	if (static_cast<size_t>(begin) >= text.size()) {
		return std::string();
	}
	text.erase(0, begin);
	if (expr.Number2) {
		const int length = EvalNumberExpr(*expr.Number2);
		if (length >= 0 && static_cast<size_t>(length) < text.size()) {
			text.resize(length);
		}
	}
	return text;
}

static std::string EvalLine(const StringExpr &expr)
{
	const std::string text = TextOrEmpty(expr.Text.get());
	const int line = EvalNumberExpr(*expr.Number);
	if (line <= 0) {
		return std::string();
	}
	int width = expr.Number2 ? EvalNumberExpr(*expr.Number2) : 0;
	if (width < 0) {
		width = 0;
	}
	if (!ExprServices.LineOfText) {
		return std::string();
	}
	std::optional<std::string> result = ExprServices.LineOfText(line, text, width, expr.Font);
	return result ? std::move(*result) : std::string();
}

std::optional<std::string> EvalStringExpr(const StringExpr &expr)
{
	switch (expr.Kind) {
		case EStringFunction: {
			CallStoredFunction("_stringfunction_", expr.FunctionIndex);
			ScriptToString(Lua, lua_gettop(Lua));
			size_t length;
			const char *text = lua_tolstring(Lua, -1, &length);
			std::string result(text, length);
			lua_pop(Lua, 1);
			return result;
		}
		case EStringConstant:
			return expr.Constant;
		case EStringConcat: {
			std::string result;
			for (const std::unique_ptr<StringExpr> &part : expr.Parts) {
				if (std::optional<std::string> text = EvalStringExpr(*part)) {
					result += *text;
				}
			}
			return result;
		}
		case EStringString:
			return std::to_string(EvalNumberExpr(*expr.Number));
		case EStringInverseVideo:
			return "~<" + TextOrEmpty(expr.Text.get()) + "~>";
		case EStringIf:
			if (EvalNumberExpr(*expr.Number) != 0) {
				return EvalStringExpr(*expr.Text);
			}
			return TextOrEmpty(expr.Else.get());
		case EStringUnitName: {
			const CUnit *unit = ResolveUnit(expr.Unit);
			if (!unit || !unit->Type) {
				return std::nullopt;
			}
			return unit->Type->Name;
		}
		case EStringSubString:
			return EvalSubString(expr);
		case EStringLine:
			return EvalLine(expr);
	}
	return std::nullopt;
}
