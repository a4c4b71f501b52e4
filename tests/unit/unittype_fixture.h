// A script host with no unit types, the built-in variables and flags, and
// the resource names "time", "gold", "wood", "oil" in slots 0-3.
#pragma once

#include <string>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "kestrovan/spells.h"
#include "support/test_support.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "kestrovan/script_core.h"

class UnitTypeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		L = EnsureScriptHost();
		CleanUnitTypes();
		InitDefinedVariables();
		static const char *const names[MaxCosts] = {"time", "gold", "wood", "oil", "", "", ""};
		for (int i = 0; i < MaxCosts; ++i) {
			SavedNames[i] = DefaultResourceNames[i];
			SavedIncomes[i] = DefaultIncomes[i];
			DefaultResourceNames[i] = names[i];
			DefaultIncomes[i] = 100;
		}
	}

	void TearDown() override
	{
		CleanSpellTypes();
		CleanUnitTypes();
		InitDefinedVariables();
		for (int i = 0; i < MaxCosts; ++i) {
			DefaultResourceNames[i] = SavedNames[i];
			DefaultIncomes[i] = SavedIncomes[i];
		}
	}

	// Runs a chunk; returns the script error, empty on success.
	std::string Run(const std::string &chunk) { return RunScriptProtected(L, chunk); }

	// Runs a chunk that must succeed.
	void Define(const std::string &chunk)
	{
		const std::string err = Run(chunk);
		ASSERT_EQ("", err) << chunk;
	}

	// Runs a chunk that must fail with a message containing error.
	void ExpectError(const std::string &chunk, const std::string &error)
	{
		const std::string err = Run(chunk);
		EXPECT_NE(std::string::npos, err.find(error)) << chunk << " gave: " << err;
	}

	// Evaluates a script expression: its value as text must be expected,
	// or, when it fails, its message must contain expected.
	void ExpectValueOrError(const std::string &expression, const std::string &expected)
	{
		const std::string err = Run("result = tostring(" + expression + ")");
		if (!err.empty()) {
			EXPECT_NE(std::string::npos, err.find(expected)) << expression << ": " << err;
			return;
		}
		lua_getglobal(L, "result");
		EXPECT_EQ(expected, lua_tostring(L, -1)) << expression;
		lua_pop(L, 1);
	}

	// A spell with that identifier in the next slot.
	SpellType *AddSpell(const std::string &ident, bool autocast)
	{
		auto *spell = new SpellType(static_cast<int>(SpellTypes.size()), ident);
		spell->AutoCast = autocast ? new AutoCastInfo : nullptr;
		SpellTypes.push_back(spell);
		ResizeUnitTypeSpellArrays(static_cast<int>(SpellTypes.size()));
		return spell;
	}

	lua_State *L = nullptr;
	std::string SavedNames[MaxCosts];
	int SavedIncomes[MaxCosts] = {};
};
