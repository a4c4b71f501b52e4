// Number and string expressions: built by scripts, parsed and evaluated here.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "kestrovan/script_expr.h"
#include "kestrovan/util.h"
#include "support/test_support.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// EvalNumber(x) / EvalString(x): parse the script value and evaluate it.
int VsfTestEvalNumber(lua_State *l)
{
	// Cuts the stack to exactly one value: extra arguments are dropped and a missing one becomes
	// nil.
	lua_settop(l, 1);
	std::unique_ptr<NumberExpr> expr(ParseNumber(l));
	lua_pushinteger(l, EvalNumberExpr(*expr));
	return 1;
}

int VsfTestEvalString(lua_State *l)
{
	lua_settop(l, 1);
	std::unique_ptr<StringExpr> expr(ParseString(l));
	const std::optional<std::string> text = EvalStringExpr(*expr);
	if (text) {
		lua_pushlstring(l, text->data(), text->size());
	} else {
		lua_pushstring(l, "<none>");
	}
	return 1;
}

struct ExprCase {
	const char *expression;
	const char *expected; // the value as text, or a part of the error
};

// Runs script text through the parser and the evaluator. The services and the three unit pointers
// are globals, so they are reset both before and after a test to keep one test's setup out of the
// next.
class ExpressionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		l = EnsureScriptHost();
		lua_register(l, "EvalNumber", VsfTestEvalNumber);
		lua_register(l, "EvalString", VsfTestEvalString);
		InitDefinedVariables();
		ExprServices = ExpressionServices();
		ExprAttacker = ExprDefender = ExprActiveUnit = nullptr;
	}
	void TearDown() override
	{
		// Tests put addresses of local units into these globals, and the locals are gone once the
		// test body ends, so the pointers must not stay.
		ExprServices = ExpressionServices();
		ExprAttacker = ExprDefender = ExprActiveUnit = nullptr;
	}

	// The result of evaluating the expression, or the error raised.
	std::string Run(const char *eval, const std::string &expression)
	{
		// Builds a chunk such as "result = tostring(EvalNumber(Add(1, 2)))". Lua runs the builder
		// Add first, so EvalNumber receives its finished value, and an error in either step comes
		// back as text.
		const std::string err = RunScriptProtected(
			l, std::string("result = tostring(") + eval + "(" + expression + "))");
		// Must come before result is read: after a failure the global may still hold the value of
		// an earlier run.
		if (!err.empty()) {
			return "error: " + err;
		}
		lua_getglobal(l, "result");
		std::string value = lua_tostring(l, -1);
		lua_pop(l, 1);
		return value;
	}

	void Check(const char *eval, const ExprCase *cases, size_t count)
	{
		for (size_t i = 0; i < count; ++i) {
			const std::string got = Run(eval, cases[i].expression);
			const std::string expected = cases[i].expected;
			// An error is matched by part, because the raised message can carry more text than the
			// case lists. A malformed expression that evaluates after all lands in the other
			// branch and fails, as its value is not the message.
			if (got.compare(0, 7, "error: ") == 0) {
				EXPECT_NE(std::string::npos, got.find(expected))
					<< cases[i].expression << " -> " << got;
			} else {
				EXPECT_EQ(expected, got) << cases[i].expression;
			}
		}
	}

	lua_State *l = nullptr;
};

} // namespace

// Fractions are cut towards zero, for literals (-3.9 gives -3) and for quotients (-7 / 2 gives
// -3), and division by zero gives 0. StringFind counts from 0, so '-' in 'a-b' is at 1; it answers
// -1 for a missing or empty pattern, but 0 when there is no text to search.
TEST_F(ExpressionTest, NumbersEvaluate)
{
	// Overflow keeps the low 32 bits: 65536 * 65536 is 2^32, which leaves 0, and 2147483647 * 2 is
	// 4294967294, which reads as -2 when signed.
	const ExprCase cases[] = {
		{"7", "7"},
		{"3.9", "3"},
		{"-3.9", "-3"},
		{"Add(1, 2)", "3"},
		{"Sub(2, 5)", "-3"},
		{"Mul(6, 7)", "42"},
		{"Div(7, 2)", "3"},
		{"Div(-7, 2)", "-3"},
		{"Div(5, 0)", "0"},
		// 32-bit wrap-around, including the one quotient that overflows.
		{"Add(2147483647, 1)", "-2147483648"},
		{"Sub(-2147483648, 1)", "2147483647"},
		{"Mul(65536, 65536)", "0"},
		{"Mul(2147483647, 2)", "-2"},
		{"Div(-2147483648, -1)", "-2147483648"},
		{"Min(3, 3)", "3"},
		{"Max(3, 3)", "3"},
		{"Min(2, 5)", "2"},
		{"Max(2, 5)", "5"},
		{"GreaterThan(2, 1)", "1"},
		{"GreaterThan(1, 1)", "0"},
		{"GreaterThanOrEq(1, 1)", "1"},
		{"LessThan(1, 2)", "1"},
		{"LessThanOrEq(2, 1)", "0"},
		{"Equal(4, 4)", "1"},
		{"NotEqual(4, 4)", "0"},
		{"Add(Mul(2, 3), Div(9, Sub(4, 1)))", "9"},
		{"StringFind('a-b', '-')", "1"},
		{"StringFind('ab', '-')", "-1"},
		{"StringFind('ab', '')", "-1"},
		{"StringFind(UnitName('Active'), '-')", "0"},
		{"function() return 5.5 end", "5"},
		{"Add(function() return 2 end, 3)", "5"},
		// Nothing to read: no unit, no font.
		{"AttackerVar('HitPoints')", "0"},
		{"{'VideoTextLength', {Text = 'abc'}}", "0"},
		{"{'VideoTextLength', {}}", "0"},
	};
	Check("EvalNumber", cases, sizeof(cases) / sizeof(*cases));
}

TEST_F(ExpressionTest, MalformedNumbersAreScriptErrors)
{
	// Rows written as tables go past the builders and reach the parser's own checks: {'Add', {1}}
	// is refused by ParseNumber, while Add(1) already fails in the builder with "incorrect
	// argument". The odd spellings are part of the matched messages.
	const ExprCase cases[] = {
		{"{'Add', {1}}", "Parse Error in ParseNumber"},
		{"{'Add', 5}", "Parse Error in ParseNumber"},
		{"'text'", "Parse Error in ParseNumber"},
		{"{'Add', {1, 2}, 3}", "Bad number of args in parse Number table"},
		{"GameInfo('x')", "unknow condition 'GameInfo'"},
		{"{'StringFind', {'a'}}", "Bad param for StringFind"},
		{"{'VideoTextLength', {Size = 1}}", "Bad param Size for VideoTextLength"},
		{"VideoTextLength('nofont', 'abc')", "Bad Font name :'nofont'"},
		{"AttackerVar('Nope')", "Bad variable name :'Nope'"},
		{"{'UnitVar', {Loc = 3}}", "Bad Loc number :'3'"},
		{"{'UnitVar', {Zip = 1}}", "Bad param Zip for Unit"},
		{"{'UnitVar', {Unit = 'Someone'}}", "Invalid unit reference 'Someone'"},
		{"{'UnitVar', {Unit = 5}}", "Parse Error in ParseUnit"},
		{"AttackerVar('Mana', 'Bogus')", "'Bogus' is a invalid variable component"},
		{"function() end", "Function must return one value."},
		{"function() return 1, 2 end", "Function must return one value."},
		{"function() return 'x' end", "number expected"},
		{"Add(1)", "incorrect argument"},
		{"Rand()", "incorrect argument"},
		{"StringFind('a', 'b', 'c')", "incorrect argument"},
	};
	Check("EvalNumber", cases, sizeof(cases) / sizeof(*cases));
}

TEST_F(ExpressionTest, StringsEvaluate)
{
	// SubString counts from 0: start 2 and length 3 of 'abcdef' give 'cde'. A start at or past the
	// end gives an empty text, a negative start counts as 0 and a negative length takes the rest.
	// Missing text adds nothing inside Concat or InverseVideo, but UnitName alone reports it as
	// absent.
	const ExprCase cases[] = {
		{"'plain'", "plain"},
		{"Concat('a', UnitName('Active'), 'b')", "ab"},
		{"Concat('solo')", "solo"},
		{"Concat(String(5))", "5"},
		{"{'Concat', 'x'}", "x"},
		{"If(0, 'x')", ""},
		{"If(1, 'x', 'y')", "x"},
		{"If(0, 'x', 'y')", "y"},
		{"SubString('abcdef', 2, 3)", "cde"},
		{"SubString('abc', 5)", ""},
		{"SubString('abc', 3)", ""},
		{"SubString('abc', -2)", "abc"},
		{"SubString('abcdef', 1, -1)", "bcdef"},
		{"SubString('abc', 0, 0)", ""},
		{"String(-42)", "-42"},
		{"InverseVideo('x')", "~<x~>"},
		{"InverseVideo(UnitName('Attacker'))", "~<~>"},
		{"UnitName('Defender')", "<none>"},
		{"function() return 'hi' end", "hi"},
		{"Line(0, 'abc')", ""},
		{"Concat(String(Add(1, 2)), '-', If(GreaterThan(2, 1), 'yes'))", "3-yes"},
	};
	Check("EvalString", cases, sizeof(cases) / sizeof(*cases));
}

TEST_F(ExpressionTest, MalformedStringsAreScriptErrors)
{
	const ExprCase cases[] = {
		{"5", "Parse Error in ParseString"},
		{"{'String', 1, 2}", "Bad number of args in parse String table"},
		{"GameInfo('x')", "unknow condition 'GameInfo'"},
		{"{'Bogus', 1}", "unknow condition 'Bogus'"},
		{"{'Concat', {}}", "Bad number of args in Concat"},
		{"{'If', {1}}", "Bad number of args in If"},
		{"{'SubString', {'a'}}", "Bad number of args in SubString"},
		{"{'Line', {1}}", "Bad number of args in Line"},
		{"Line(1, 'a', 0, 'nofont')", "Bad Font name :'nofont'"},
		{"UnitName('Nobody')", "Invalid unit reference 'Nobody'"},
		{"Concat()", "Bad number of arg for Concat()"},
		{"If(1)", "Bad number of arg for If()"},
		{"SubString('a')", "Bad number of arg for SubString()"},
		{"Line(1)", "Bad number of arg for Line()"},
		{"String(1, 2)", "incorrect argument"},
		{"function() return 1 end", "string expected"},
	};
	Check("EvalString", cases, sizeof(cases) / sizeof(*cases));
}

TEST_F(ExpressionTest, BuildersMakeTheDocumentedTables)
{
	// Lua's == compares tables by identity, so same walks both: the first loop compares the values
	// under a's keys, the second finds keys that only b has. In the UnitVar tables Loc is 0 for
	// 'Unit', 1 for 'Initial' and 2 for 'Type'; a lone variable name defaults to Component 'Value'
	// and Loc 0.
	EXPECT_EQ("", RunScriptProtected(l, R"(
		local function same(a, b)
			if type(a) ~= 'table' or type(b) ~= 'table' then return a == b end
			for k, v in pairs(a) do if not same(v, b[k]) then return false end end
			for k in pairs(b) do if a[k] == nil then return false end end
			return true
		end
		local cases = {
			{Add(1, 2), {'Add', {1, 2}}},
			{Rand(6), {'Rand', 6}},
			{GameInfo('x'), {'GameInfo', 'x'}},
			{Concat('a'), {'Concat', {'a'}}},
			{If(1, 'a', 'b'), {'If', {1, 'a', 'b'}}},
			{VideoTextLength('f', 't'), {'VideoTextLength', {Font = 'f', Text = 't'}}},
			{AttackerVar('HitPoints'), {'UnitVar', {Unit = 'Attacker', Variable = 'HitPoints', Component = 'Value', Loc = 0}}},
			{DefenderVar('Mana', 'Max', 'Initial'), {'UnitVar', {Unit = 'Defender', Variable = 'Mana', Component = 'Max', Loc = 1}}},
			{ActiveUnitVar('Mana', 'Max', 'Type'), {'UnitVar', {Unit = 'Active', Variable = 'Mana', Component = 'Max', Loc = 2}}},
			{ActiveUnitVar('Mana', 'Max', 'Unit'), {'UnitVar', {Unit = 'Active', Variable = 'Mana', Component = 'Max', Loc = 0}}},
		}
		for i, c in ipairs(cases) do assert(same(c[1], c[2]), 'case ' .. i) end
	)"));
	const ExprCase errors[] = {
		{"AttackerVar('Mana', 'Max', 'Bogus')", "Bad loc :'Bogus'"},
		{"AttackerVar()", "Bad number of arg for AttackerVar()"},
		{"DefenderVar(1, 2, 3, 4)", "Bad number of arg for DefenderVar()"},
		{"ActiveUnitVar()", "Bad number of arg for ActiveUnitVar()"},
	};
	// Lua's own type takes the place of an evaluator: the builders raise these errors while the
	// argument is being computed, before a parser is involved.
	Check("type", errors, sizeof(errors) / sizeof(*errors));
}

TEST_F(ExpressionTest, DeeplyNestedExpressionsParse)
{
	// Each level of nesting holds a few values on the script stack.
	ASSERT_EQ("", RunScriptProtected(l,
		"local e = 1 for i = 1, 2000 do e = Add(e, 1) end deep = e\n"
		"local s = 'x' for i = 1, 2000 do s = Concat(s, 'y') end deeptext = s"));
	// Starting from 1, 2000 additions of 1 make 2001, and 'x' with 2000 times 'y' is 2001
	// characters long. deep and deeptext are globals because Run executes a separate chunk, where
	// locals of the first would be out of reach.
	EXPECT_EQ("2001", Run("EvalNumber", "deep"));
	EXPECT_EQ(2001u, Run("EvalString", "deeptext").size());
	ASSERT_EQ("", RunScriptProtected(l, "local e = 1 for i = 1, 50000 do e = Add(e, 1) end deep = e"));
	EXPECT_NE(std::string::npos, Run("EvalNumber", "deep").find("expression nested too deeply"));
}

TEST_F(ExpressionTest, RandDrawsFromTheSynchronisedGenerator)
{
	// The generator's first numbers are 34661, 19015, 31877, 62867, 1453.
	InitSyncRandom();
	// The results match the remainder of the drawn number: 34661 = 6 * 5776 + 5 gives 5, and 19015
	// = 6 * 3169 + 1 gives 1. The order of the calls matters, because a draw moves the generator
	// on.
	EXPECT_EQ("5", Run("EvalNumber", "Rand(6)"));
	EXPECT_EQ("1", Run("EvalNumber", "Rand(6)"));
	// A bound of 0 gives 0 and still uses up one number.
	EXPECT_EQ("0", Run("EvalNumber", "Rand(0)"));
	EXPECT_EQ("62867", Run("EvalNumber", "Rand(100000)"));
	EXPECT_EQ("1453", Run("EvalNumber", "Rand(-100000)"));
}

TEST_F(ExpressionTest, ScriptFunctionsAreKeptInTheirTables)
{
	ASSERT_EQ("5", Run("EvalNumber", "function() return 5 end"));
	ASSERT_EQ("6", Run("EvalNumber", "function() return 6 end"));
	ASSERT_EQ("s", Run("EvalString", "function() return 's' end"));
	// Earlier runs may have stored functions too, so the script looks for the first free index n
	// and checks the two just before it, where the functions giving 5 and 6 were stored in order.
	EXPECT_EQ("", RunScriptProtected(l,
		"local n = 0 while _numberfunction_[n] do n = n + 1 end\n"
		"assert(n >= 2 and _numberfunction_[n - 1]() == 6 and _numberfunction_[n - 2]() == 5)\n"
		"assert(type(_stringfunction_[0]) == 'function')"));
}

TEST_F(ExpressionTest, UnitVariablesAndNamesReadTheReferencedUnit)
{
	CUnitType type;
	type.Name = "Footman";
	type.Variable.resize(VariableNames.size());
	// The type's own maximum (200) and the one in its statistics (250) differ, so a result shows
	// which place was read: 'Initial' reads the first, 'Type' the second.
	type.Variable[MANA_INDEX].Max = 200;
	type.Variable[MANA_INDEX].Value = 40;
	type.Stats[0].Variables.resize(VariableNames.size());
	type.Stats[0].Variables[MANA_INDEX].Max = 250;

	CUnit unit;
	unit.Type = &type;
	unit.Stats = &type.Stats[0];
	unit.Variable.resize(VariableNames.size());
	unit.Variable[HP_INDEX].Value = 30;
	unit.Variable[HP_INDEX].Max = 120;
	unit.Variable[HP_INDEX].Increase = -2;

	ExprAttacker = &unit;
	static CUnit *active;
	// Assigned apart from the declaration, because a static's initialiser runs once and would keep
	// the address of an old unit if the test were repeated in one process.
	active = &unit;
	ExprServices.ActiveUnit = [] { return active; };
	// Diff is Max minus Value, 120 - 30 = 90, and Percent is 30 * 100 / 120 = 25. ExprDefender
	// stays null, so DefenderVar reads 0.
	const ExprCase cases[] = {
		{"AttackerVar('HitPoints')", "30"},
		{"AttackerVar('HitPoints', 'Max')", "120"},
		{"AttackerVar('HitPoints', 'Increase')", "-2"},
		{"AttackerVar('HitPoints', 'Diff')", "90"},
		{"AttackerVar('HitPoints', 'Percent')", "25"},
		{"AttackerVar('HitPoints', 'Name')", "0"},
		{"AttackerVar('Mana', 'Percent')", "0"}, // no maximum: no division
		{"AttackerVar('Mana', 'Max', 'Initial')", "200"},
		{"AttackerVar('Mana', 'Value', 'Initial')", "40"},
		{"AttackerVar('Mana', 'Max', 'Type')", "250"},
		{"ActiveUnitVar('HitPoints')", "30"},
		{"DefenderVar('HitPoints')", "0"},
	};
	Check("EvalNumber", cases, sizeof(cases) / sizeof(*cases));
	EXPECT_EQ("Footman", Run("EvalString", "UnitName('Attacker')"));
	EXPECT_EQ("a-Footman", Run("EvalString", "Concat('a-', UnitName('Active'))"));

	// A unit whose statistics hold no variables yet reads 0.
	unit.Stats = &type.Stats[1];
	EXPECT_EQ("0", Run("EvalNumber", "AttackerVar('Mana', 'Max', 'Type')"));
}

TEST_F(ExpressionTest, FontsAndLinesGoThroughTheFontServices)
{
	static int fontObject;
	static std::string lineArgs;
	ExprServices.FindFont = [](const std::string &ident) {
		return ident == "game" ? reinterpret_cast<CFont *>(&fontObject) : nullptr;
	};
	ExprServices.TextWidth = [](CFont *, const std::string &text) {
		return static_cast<int>(3 * text.size());
	};
	ExprServices.LineOfText = [](int line, const std::string &text, int width,
	                             CFont *font) -> std::optional<std::string> {
		lineArgs = std::to_string(line) + "|" + text + "|" + std::to_string(width) +
		           (font ? "|font" : "|none");
		if (line > 2) {
			return std::nullopt;
		}
		return "line" + std::to_string(line);
	};
	EXPECT_EQ("12", Run("EvalNumber", "VideoTextLength('game', 'abcd')"));
	// The negative width reaches the service as 0, which the recorded arguments show.
	EXPECT_EQ("line2", Run("EvalString", "Line(2, 'one two', -5, 'game')"));
	EXPECT_EQ("2|one two|0|font", lineArgs);
	EXPECT_EQ("line1", Run("EvalString", "Line(1, 'abc', 40)"));
	EXPECT_EQ("1|abc|40|none", lineArgs);
	EXPECT_EQ("", Run("EvalString", "Line(3, 'abc')"));
}

TEST_F(ExpressionTest, SetDamageFormulaReplacesTheFormulaOnlyWhenItParses)
{
	ASSERT_EQ("", RunScriptProtected(l, "SetDamageFormula(Add(1, 2))"));
	ASSERT_TRUE(DamageFormula);
	EXPECT_EQ(3, EvalNumberExpr(*DamageFormula));
	// Parsing fails here, and the formula set before must survive: it still evaluates to 1 + 2 =
	// 3.
	EXPECT_NE("", RunScriptProtected(l, "SetDamageFormula({'Add', {1}})"));
	ASSERT_TRUE(DamageFormula);
	EXPECT_EQ(3, EvalNumberExpr(*DamageFormula));
	EXPECT_NE(std::string::npos,
	          RunScriptProtected(l, "SetDamageFormula()").find("incorrect argument"));
	DamageFormula.reset();
}
