// Unit variables and boolean flags: the predefined table and the script
// functions that extend it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "support/test_support.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "unit/unittype_fixture.h"

namespace {

// Checks the shared tables of variable names, their defaults and the boolean flag names, which
// scripts extend at run time. The fixture puts these tables back to the predefined entries before
// a test, so an index such as 29 for the first added variable can be written as a constant. Tests
// then run Lua chunks against the script host and read the tables directly. Later tests cover what
// must follow a definition: arrays sized from the tables are widened through growth hooks, and
// unit types already defined grow with them.
class UnitVariablesTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		l = EnsureScriptHost();
		VariableScriptRegister(l);
		// Cleaning comes before the refill, so names added by an earlier test's scripts cannot
		// shift the indexes that this test counts on.
		CleanDefinedVariables();
		InitDefinedVariables();
	}
	lua_State *l = nullptr;
};

} // namespace

TEST_F(UnitVariablesTest, PredefinedVariablesAndFlagsHaveTheirIndexes)
{
	// One unnamed struct serves both arrays, the variables and the flags.
	const struct {
		int index;
		const char *name;
	} variables[] = {
		{HP_INDEX, "HitPoints"}, {1, "Build"}, {MANA_INDEX, "Mana"}, {9, "Xp"},
		{13, "Armor"}, {SIGHTRANGE_INDEX, "SightRange"}, {ATTACKRANGE_INDEX, "AttackRange"},
		{18, "PosX"}, {22, "AutoRepairRange"}, {SLOT_INDEX, "Slot"},
	}, flags[] = {
		{COWARD_INDEX, "Coward"}, {BUILDING_INDEX, "Building"},
		{PERMANENTCLOAK_INDEX, "PermanentCloack"}, {GROUNDATTACK_INDEX, "GroundAttack"},
		{HARVESTER_INDEX, "Harvester"}, {TELEPORTER_INDEX, "Teleporter"},
	};
	// These counts also settle where script definitions start: the first new variable gets index
	// 29 and the first new flag index 25.
	ASSERT_EQ(29u, VariableNames.size());
	ASSERT_EQ(29u, DefaultVariables.size());
	ASSERT_EQ(25u, BoolFlagNames.size());
	for (const auto &v : variables) {
		// Both directions are checked, index to name and name to index, since scripts use names
		// while code uses the constants.
		EXPECT_EQ(v.name, VariableNames[v.index]);
		EXPECT_EQ(v.index, GetVariableIndex(v.name));
	}
	for (const auto &f : flags) {
		EXPECT_EQ(f.name, BoolFlagNames[f.index]);
		EXPECT_EQ(f.index, GetBoolFlagIndex(f.name));
	}
	for (const CUnitVariable &var : DefaultVariables) {
		// The bitwise OR is zero only when the four fields are all zero.
		EXPECT_EQ(0, var.Max | var.Value | var.Increase | var.Enable);
	}
	// Lookup is case-sensitive, and an unknown name gives -1 instead of raising an error.
	EXPECT_EQ(-1, GetVariableIndex("hitpoints"));
	EXPECT_EQ(-1, GetBoolFlagIndex("NoSuchFlag"));
}

TEST_F(UnitVariablesTest, ScriptsAddVariablesAndFlags)
{
	// An empty result means the chunk ran without error. A name may stand alone, as 'Rage' does,
	// or be followed by a table for its defaults.
	ASSERT_EQ("", RunScriptProtected(l,
		"DefineBoolFlags('Coward')\n"
		"DefineBoolFlags('Organic', 'Mechanical', 'Organic')\n"
		"DefineVariables('Shield', {Max = 50, Value = 50, Enable = true}, 'Rage')\n"
		"DefineVariables('HitPoints', {Max = 10}, 'Shield', {Increase = 300})\n"
		"DefineVariables('Heat', {Increase = -1})"));
	// Of the four names passed, 'Coward' is predefined and the second 'Organic' repeats the first,
	// so 25 grows by two.
	EXPECT_EQ(27u, BoolFlagNames.size());
	EXPECT_EQ(25, GetBoolFlagIndex("Organic"));
	EXPECT_EQ(26, GetBoolFlagIndex("Mechanical"));

	// Shield, Rage and Heat are new, which makes 29 + 3; naming HitPoints and Shield again reuses
	// their entries.
	ASSERT_EQ(32u, VariableNames.size());
	EXPECT_EQ(29, GetVariableIndex("Shield"));
	EXPECT_EQ(30, GetVariableIndex("Rage"));
	// Shield is defined twice, and the second table holds only Increase. Max, Value and Enable
	// must survive from the first, so a redefinition merges into the old defaults.
	const CUnitVariable &shield = DefaultVariables[29];
	EXPECT_EQ(50, shield.Max);
	EXPECT_EQ(50, shield.Value);
	EXPECT_EQ(1, shield.Enable);
	// The value wraps: 300 - 256 = 44.
	EXPECT_EQ(44, shield.Increase); // 300 kept in 8 bits
	EXPECT_EQ(0, DefaultVariables[30].Max | DefaultVariables[30].Enable);
	EXPECT_EQ(10, DefaultVariables[HP_INDEX].Max);
	// Increase is signed, so a negative step is kept as it is.
	EXPECT_EQ(-1, DefaultVariables[31].Increase);
}

TEST_F(UnitVariablesTest, BadDefinitionsAreScriptErrors)
{
	const struct {
		const char *chunk;
		const char *error;
	} cases[] = {
		{"DefineVariables('Speed', {Speed = 1})", "incorrect field 'Speed' for variable"},
		{"DefineVariables('Speed', {[1] = 1})", "incorrect field '1' for variable"},
		{"DefineVariables('Speed', {Max = 'x'})", "number expected"},
		{"DefineVariables('Speed', {Enable = 1})", "boolean expected"},
		{"DefineVariables(5)", "string expected"},
		{"DefineBoolFlags('Ok', 5)", "string expected"},
	};
	for (const auto &c : cases) {
		const std::string err = RunScriptProtected(l, c.chunk);
		// Only a part of the message is compared, so text around it does not matter; the chunk is
		// printed to tell which case failed.
		EXPECT_NE(std::string::npos, err.find(c.error)) << c.chunk << " -> " << err;
	}
}

namespace {

// Arrays of some owner, sized by the definitions, and the hook that widens
// them.
std::vector<CUnitVariable> OwnedVariables;
std::vector<char> OwnedFlags;
int HookCalls;

// The hook takes no arguments, so the arrays it widens and its call counter have to live at file
// scope.
void WidenOwnedArrays()
{
	++HookCalls;
	ExtendVariableArray(OwnedVariables);
	ExtendFlagArray(OwnedFlags);
}

} // namespace

TEST_F(UnitVariablesTest, DefinitionsMadeLaterWidenEveryRegisteredArray)
{
	OwnedVariables.assign(VariableNames.size(), CUnitVariable());
	// Max 7 here and the flags set to 1 below mark the old entries, so they can be told from those
	// added by widening.
	OwnedVariables[HP_INDEX].Max = 7;
	OwnedFlags.assign(BoolFlagNames.size(), 1);
	AddDefinitionGrowthHook(WidenOwnedArrays);
	AddDefinitionGrowthHook(WidenOwnedArrays); // once is enough
	// Reset after registering, so that only runs caused by the script are counted.
	HookCalls = 0;

	ASSERT_EQ("", RunScriptProtected(l,
		"DefineVariables('Shield', {Max = 50}, 'HitPoints', {Max = 3})\n"
		"DefineBoolFlags('Organic', 'Coward')"));
	EXPECT_EQ(2, HookCalls); // one new variable, one new flag
	ASSERT_EQ(VariableNames.size(), OwnedVariables.size());
	ASSERT_EQ(BoolFlagNames.size(), OwnedFlags.size());
	// The script set the HitPoints default to 3, yet the owner keeps its 7: widening appends
	// entries and leaves existing ones alone.
	EXPECT_EQ(7, OwnedVariables[HP_INDEX].Max);
	EXPECT_EQ(0, OwnedVariables.back().Max); // zero, not the new default
	EXPECT_EQ(1, OwnedFlags[COWARD_INDEX]);
	EXPECT_EQ(0, OwnedFlags.back());

	// Nothing new: the hooks do not run.
	ASSERT_EQ("", RunScriptProtected(l, "DefineVariables('Shield') DefineBoolFlags('Organic')"));
	EXPECT_EQ(2, HookCalls);
}

TEST(VariableComponents, ComponentWordsAndValues)
{
	lua_State *l = EnsureScriptHost();
	CUnitVariable var;
	var.Value = 30;
	var.Max = 120;
	var.Increase = 3;
	const struct {
		const char *word;
		int value;
	} cases[] = {
		{"Value", 30}, {"Max", 120}, {"Increase", 3}, {"Diff", 90}, {"Percent", 25}, {"Name", 0},
	};
	for (const auto &c : cases) {
		// With Value 30 and Max 120, Diff is 120 - 30 = 90 and Percent is 30 * 100 / 120 = 25.
		// Name has no number, so it gives 0.
		EXPECT_EQ(c.value, VariableComponentValue(var, ParseVariableComponent(l, c.word))) << c.word;
	}
	// A percentage of a zero Max must be 0, not a division by zero.
	var.Max = 0;
	EXPECT_EQ(0, VariableComponentValue(var, VariablePercent));
	// 2000000000 * 100 does not fit in a 32-bit int, so the percentage has to be worked out
	// without overflowing.
	var.Value = 2000000000;
	var.Max = 2000000000;
	EXPECT_EQ(100, VariableComponentValue(var, VariablePercent));
}

TEST_F(UnitTypeTest, DefinitionsAfterTheUnitTypesWidenTheirArrays)
{
	Define("DefineUnitType('unit-boat', {CanTransport = {'LandUnit', 'only'}, Armor = 3})\n"
	       "DefineUnitType('unit-rock', {})");
	// This has to run before the new definitions, so that the statistics arrays already exist at
	// the old size and must be widened.
	InitUnitTypes(1); // fills every player's statistics
	Define("DefineVariables('Shield', {Max = 50}) DefineBoolFlags('Organic')");
	const size_t variables = VariableNames.size();
	const size_t flags = BoolFlagNames.size();
	ASSERT_EQ(30u, variables);
	ASSERT_EQ(26u, flags);

	const CUnitType *boat = UnitTypeByIdent("unit-boat");
	const CUnitType *rock = UnitTypeByIdent("unit-rock");
	ASSERT_TRUE(boat && rock);
	for (const CUnitType *type : {boat, rock}) {
		ASSERT_EQ(variables, type->Variable.size()) << type->Ident;
		ASSERT_EQ(flags, type->BoolFlag.size()) << type->Ident;
		ASSERT_EQ(flags, type->CanTargetFlag.size()) << type->Ident;
		for (const CUnitStats &stats : type->Stats) {
			ASSERT_EQ(variables, stats.Variables.size()) << type->Ident;
			EXPECT_EQ(0, stats.Variables.back().Max);
		}
		EXPECT_EQ(0, type->Variable.back().Max); // zero, not the new default
		EXPECT_EQ(0, type->BoolFlag.back());
	}
	// The value given in the type's definition survives the widening.
	EXPECT_EQ(3, boat->Variable[ARMOR_INDEX].Max);
	ASSERT_EQ(flags, boat->CanTransport.size());
	EXPECT_EQ(FlagConditionOn, boat->CanTransport[LANDUNIT_INDEX]);
	EXPECT_EQ(0, boat->CanTransport.back());
	// An empty CanTransport means the type carries nothing, so widening must not fill it with
	// entries.
	EXPECT_TRUE(rock->CanTransport.empty()); // still no transporter
}
