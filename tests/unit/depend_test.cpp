// Dependency rules: DefineDependency read into rules and the answers of
// CheckDependByIdent for what a player owns and has researched.
#include "unit/depend.h"

#include "kestrovan/player.h"
#include "unit/upgrade.h"
#include "unittype_fixture.h"

namespace {

class DependTest : public UnitTypeTest
{
protected:
	void SetUp() override
	{
		// The base fixture comes first, because the definitions below need it, and the rules and
		// upgrades are emptied before new ones are made.
		UnitTypeTest::SetUp();
		CleanDependencies();
		CleanUpgrades();
		Define("DefineUnitType('unit-hall', {}) DefineUnitType('unit-barracks', {})"
		       "DefineUnitType('unit-knight', {}) DefineUnitType('unit-tower', {})");
		for (const char *ident : {"upgrade-sword", "upgrade-great-sword", "upgrade-shield"}) {
			CUpgrade::New(ident);
		}
		player_.Index = 3;
		// Everything is allowed at first, since a type or upgrade that isn't allowed answers 0
		// whatever its rule says. The loops must come after the definitions above, as they go
		// through what exists by then.
		for (const CUnitType *type : UnitTypes) {
			AllowUnitId(player_, type->Slot, UnitMax);
		}
		for (const CUpgrade *upgrade : AllUpgrades) {
			AllowUpgradeId(player_, upgrade->ID, 'A');
		}
	}
	void TearDown() override
	{
		CleanDependencies();
		CleanUpgrades();
		UnitTypeTest::TearDown();
	}
	// Writes the count directly, without making units, so a test can claim 255 halls at no cost.
	void Own(const char *ident, int count)
	{
		player_.UnitTypesCount[UnitTypeIdByIdent(ident)] = count;
	}
	// The letters used here are 'A' for an upgrade that may be researched, 'R' for one that has
	// been and 'F' for one that is refused.
	void Research(const char *ident) { AllowUpgradeId(player_, UpgradeIdByIdent(ident), 'R'); }
	int Check(const char *ident) { return CheckDependByIdent(player_, ident); }

	CPlayer player_;
};

TEST_F(DependTest, RulesAreAlternativesOfRequirements)
{
	// Names inside one pair of braces must all be met, and 'or' starts another alternative. A
	// number after a name is the count it needs; without one, a single unit or the researched
	// upgrade is enough.
	Define("DefineDependency('unit-knight', {'unit-hall', 'unit-barracks', 2})"
	       "DefineDependency('unit-tower', {'unit-hall'}, 'or', {'upgrade-sword'})"
	       "DefineDependency('upgrade-great-sword', {'upgrade-sword', 'unit-barracks', 0})"
	       "DefineDependency('upgrade-shield', {'upgrade-sword', 0})"
	       "DefineDependency('unit-barracks', {'unit-hall', 300})");
	// The pairs of rows sit on either side of a limit: 2 barracks open the knight and 1 doesn't,
	// and the count of 300 is cut to 255, so 255 halls are enough and 254 are not.
	const struct
	{
		const char *Target;
		int Halls, Barracks;
		bool Sword;
		int Expected;
	} cases[] = {
		// Both requirements of one alternative, counts included.
		{"unit-knight", 1, 2, false, 1},
		{"unit-knight", 1, 1, false, 0},
		{"unit-knight", 0, 2, false, 0},
		// Either alternative.
		{"unit-tower", 1, 0, false, 1},
		{"unit-tower", 0, 0, true, 1},
		{"unit-tower", 0, 0, false, 0},
		// A count of 0: none of the type may be owned.
		{"upgrade-great-sword", 0, 0, true, 1},
		{"upgrade-great-sword", 0, 1, true, 0},
		// An upgrade with count 0 must not be researched.
		{"upgrade-shield", 0, 0, false, 1},
		{"upgrade-shield", 0, 0, true, 0},
		// A count above 255 needs 255.
		{"unit-barracks", 255, 0, false, 1},
		{"unit-barracks", 254, 0, false, 0},
		// Without a rule: available while allowed.
		{"unit-hall", 0, 0, false, 1},
		{"upgrade-sword", 0, 0, false, 1},
	};
	for (const auto &c : cases) {
		Own("unit-hall", c.Halls);
		Own("unit-barracks", c.Barracks);
		// All three inputs are set in each case, the sword back to 'A' as well, so nothing is left
		// over from the row before.
		AllowUpgradeId(player_, UpgradeIdByIdent("upgrade-sword"), c.Sword ? 'R' : 'A');
		EXPECT_EQ(c.Expected, Check(c.Target))
			<< c.Target << " " << c.Halls << " " << c.Barracks << " " << c.Sword;
	}
}

TEST_F(DependTest, AllowancesAndResearchedUpgradesComeFirst)
{
	// No rule is defined in this test, so the answers come from the allowances alone.
	EXPECT_EQ(1, Check("unit-hall"));
	AllowUnitId(player_, UnitTypeIdByIdent("unit-hall"), 0);
	EXPECT_EQ(0, Check("unit-hall"));
	Research("upgrade-sword");
	EXPECT_EQ(0, Check("upgrade-sword")); // never available again
	AllowUpgradeId(player_, UpgradeIdByIdent("upgrade-shield"), 'F');
	EXPECT_EQ(0, Check("upgrade-shield"));
	// Identifiers that name nothing are never available.
	for (const char *ident : {"unit-ghost", "upgrade-ghost", "tower", ""}) {
		EXPECT_EQ(0, Check(ident)) << ident;
	}
}

TEST_F(DependTest, ASecondDefinitionJoinsTheFirstAlternative)
{
	// The second call's first alternative is added to the existing one, giving hall and barracks
	// together, or else the sword. The new rule does not replace the old one.
	Define("DefineDependency('unit-knight', {'unit-hall'})"
	       "DefineDependency('unit-knight', {'unit-barracks'}, 'or', {'upgrade-sword'})");
	Own("unit-hall", 1);
	EXPECT_EQ(0, Check("unit-knight")); // the barracks joined the hall
	Own("unit-barracks", 1);
	EXPECT_EQ(1, Check("unit-knight"));
	// With both counts back at 0, only the sword's alternative can make the answer 1.
	Own("unit-hall", 0);
	Own("unit-barracks", 0);
	Research("upgrade-sword");
	EXPECT_EQ(1, Check("unit-knight"));
}

TEST_F(DependTest, MisspelledNamesAreWarnedAboutAndMalformedCallsRefused)
{
	testing::internal::CaptureStderr();
	Define("DefineDependency('unit-ghost', {'unit-hall'})"
	       "DefineDependency('unit-tower', {'unit-hal'})"
	       "DefineDependency('unit-knight', {'castle'})");
	const std::string warnings = testing::internal::GetCapturedStderr();
	EXPECT_NE(std::string::npos, warnings.find("unit-ghost")) << warnings;
	// The closing quote is part of the search: without it, a message about 'unit-hall' would match
	// too.
	EXPECT_NE(std::string::npos, warnings.find("unit-hal\"")) << warnings;
	// A name with neither the unit- nor the upgrade- prefix gets no warning.
	EXPECT_EQ(std::string::npos, warnings.find("castle")) << warnings;
	// Owning the hall rules out the simple reason for a 0: the ghost's only requirement is now
	// met, and the answer must still be 0.
	Own("unit-hall", 1);
	EXPECT_EQ(0, Check("unit-ghost"));
	// The misspelled requirement leaves a rule that nothing satisfies.
	EXPECT_EQ(0, Check("unit-tower"));
	ExpectError("DefineDependency('unit-hall', 'unit-tower')", "incorrect argument");
	ExpectError("DefineDependency('unit-hall', {'unit-tower'}, 'and', {'unit-knight'})",
	            "not or symbol: and");
	// The two old script functions do nothing.
	Define("GetDependency('unit-hall') CheckDependency(0, 'unit-hall')");
}

} // namespace
