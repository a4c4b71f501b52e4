// Upgrades, DefineModifier, the allow lists and their section of saved
// games, through the script functions.
#include "unit/upgrade.h"

#include <cstring>
#include <fstream>
#include <sstream>

#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "unittype_fixture.h"

namespace {

// Feeds script chunks to the upgrade functions and checks what they leave in the global tables:
// the list of modifiers, each player's allow lists and timers, and the per-player statistics of
// unit types. Every test starts with two unit types, no upgrades and empty allow lists, makes the
// upgrades it needs, runs chunks through Define and reads the results back through the lookup
// functions. Upgrade ids follow the order of creation, so the literal ids 0, 1 and 3 in the tests
// depend on the order of the names given to MakeUpgrades. Because the tables outlive a test, they
// are cleared both before and after it.
class UpgradeTest : public UnitTypeTest
{
protected:
	void SetUp() override
	{
		UnitTypeTest::SetUp();
		for (int p = 0; p < PlayerMax; ++p) {
			Players[p].Index = p;
		}
		// Ids must start again from 0 here, since the tests address upgrades by number.
		CleanUpgrades();
		ResetAllowances();
		Define("DefineUnitType('unit-peasant', {Armor = 5, HitPoints = 40})"
		       "DefineUnitType('unit-knight', {HitPoints = 90})");
		InitUnitTypes(1);
	}
	void TearDown() override
	{
		CleanUpgrades();
		ResetAllowances();
		UnitTypeTest::TearDown();
	}
	static void ResetAllowances()
	{
		for (CPlayer &p : Players) {
			p.Allow = CAllow();
			// The timers lie outside the allow lists, so the fresh CAllow does not reset them.
			std::fill(std::begin(p.UpgradeTimers), std::end(p.UpgradeTimers), 0);
		}
	}
	// Defines the upgrades by identifier, in that order.
	static void MakeUpgrades(std::initializer_list<const char *> idents)
	{
		for (const char *ident : idents) {
			CUpgrade::New(ident);
		}
	}
	// Returns what the chunk wrote to the error stream, which is where warnings go when the script
	// carries on. Only one capture can be active at a time, so don't call this inside another.
	std::string Stderr(const std::string &chunk)
	{
		testing::internal::CaptureStderr();
		Define(chunk);
		return testing::internal::GetCapturedStderr();
	}
	const CUnitStats &Stats(const char *ident, int player)
	{
		return UnitTypeByIdent(ident)->Stats[player];
	}
};

TEST_F(UpgradeTest, NewGivesTheNextIdOnceAndGetFindsOnlyWhatExists)
{
	EXPECT_EQ(nullptr, CUpgrade::Get("upgrade-a"));
	CUpgrade *a = CUpgrade::New("upgrade-a");
	CUpgrade *b = CUpgrade::New("upgrade-b");
	// A repeated name gives back the existing upgrade and uses up no id; otherwise the loop below
	// would run out of room one short of the limit.
	EXPECT_EQ(a, CUpgrade::New("upgrade-a"));
	EXPECT_EQ(0, a->ID);
	EXPECT_EQ(1, b->ID);
	EXPECT_EQ(b, CUpgrade::Get("upgrade-b"));
	EXPECT_EQ(1, UpgradeIdByIdent("upgrade-b"));
	EXPECT_EQ(-1, UpgradeIdByIdent("upgrade-c"));
	// An unknown name reads as '-', which differs from the 0 of a known upgrade whose state was
	// never set.
	EXPECT_EQ('-', UpgradeIdentAllowed(Players[0], "upgrade-c"));
	// The per-player tables hold UpgradeMax upgrades: no more are made.
	for (int i = 2; i < UpgradeMax; ++i) {
		ASSERT_NE(nullptr, CUpgrade::New("upgrade-" + std::to_string(i)));
	}
	testing::internal::CaptureStderr();
	EXPECT_EQ(nullptr, CUpgrade::New("upgrade-one-too-many"));
	EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("no more than 256"));
}

TEST_F(UpgradeTest, ModifierKeysFillTheirTables)
{
	MakeUpgrades({"upgrade-a", "upgrade-b"});
	// States are passed as character codes: 70 is 'F', expected below for upgrade-b, which has id
	// 1.
	Define("DefineModifier('upgrade-a', {'regeneration-rate', 3}, {'allow-unit', 'unit-knight', 4},"
	       " {'allow', 'upgrade-b', 70}, {'apply-to', 'unit-peasant'}, {'convert-to', 'unit-knight'},"
	       " {'cost', 'gold', -50}, {'armor', 2})"
	       "DefineModifier('upgrade-b', {'HitPoints', {Max = 10, Increase = -1}})");
	ASSERT_EQ(2u, UpgradeModifiers.size());
	const CUpgradeModifier &m = *UpgradeModifiers[0];
	EXPECT_EQ(0, m.UpgradeId);
	// The regeneration rate has no table of its own: it becomes the Increase of the hit points.
	EXPECT_EQ(3, m.Modifier.Variables[HP_INDEX].Increase);
	EXPECT_EQ(1, UpgradeModifiers[1]->UpgradeId);
	EXPECT_EQ(-1, UpgradeModifiers[1]->Modifier.Variables[HP_INDEX].Increase);
	EXPECT_EQ(10, UpgradeModifiers[1]->Modifier.Variables[HP_INDEX].Max);
	EXPECT_EQ(4, m.ChangeUnits[UnitTypeIdByIdent("unit-knight")]);
	EXPECT_EQ('F', m.ChangeUpgrades[1]);
	// '?' marks an entry the modifier leaves alone.
	EXPECT_EQ('?', m.ChangeUpgrades[0]);
	EXPECT_EQ('X', m.ApplyTo[UnitTypeIdByIdent("unit-peasant")]);
	EXPECT_EQ('?', m.ApplyTo[UnitTypeIdByIdent("unit-knight")]);
	EXPECT_EQ(UnitTypeByIdent("unit-knight"), m.ConvertTo);
	// Gold is cost 1. Cost 0 is the one that UpgradeAcquire puts into the player's timer.
	EXPECT_EQ(-50, m.Modifier.Costs[1]);
	// A plain number sets Value and Max together and enables the variable, while a table, as for
	// HitPoints above, names its fields one by one.
	EXPECT_EQ(2, m.Modifier.Variables[ARMOR_INDEX].Value);
	EXPECT_EQ(2, m.Modifier.Variables[ARMOR_INDEX].Max);
	EXPECT_EQ(1, m.Modifier.Variables[ARMOR_INDEX].Enable);
}

TEST_F(UpgradeTest, MalformedModifiersRaiseTheirErrors)
{
	MakeUpgrades({"upgrade-a"});
	// An identifier of the wrong kind is an error that stops the script, unlike one of the right
	// kind that is merely unknown, which the next test shows to be a warning.
	const struct
	{
		const char *Chunk, *Error;
	} cases[] = {
		{"DefineModifier('upgrade-a', 5)", "incorrect argument"},
		{"DefineModifier('upgrade-a', {'allow-unit', 'upgrade-a', 1})", "unit expected"},
		{"DefineModifier('upgrade-a', {'allow', 'unit-knight', 1})", "upgrade expected"},
		{"DefineModifier('upgrade-a', {'Armor', 'x'})", "bad argument type for 'Armor'"},
		{"DefineModifier('upgrade-a', {'speed', 1})", "wrong tag: speed"},
		{"DefineModifier('upgrade-a', {'cost', 'mithril', 5})", "Resource not found: mithril"},
		{"DefineModifier('upgrade-a', {'cost', 5})", "incorrect argument"},
		{"DefineModifier('upgrade-a', {'HitPoints', {Colour = 1}})", "incorrect field 'Colour'"},
	};
	for (const auto &c : cases) {
		ExpectError(c.Chunk, c.Error);
	}
}

TEST_F(UpgradeTest, UnknownIdentifiersAreWarnedAboutAndPassedOver)
{
	MakeUpgrades({"upgrade-a"});
	const std::string warnings =
		Stderr("DefineModifier('upgrade-x', {'allow-unit', 'unit-ghost', 3},"
		       " {'allow', 'upgrade-ghost', 65}, {'apply-to', 'unit-ghost'}, {'convert-to', 'unit-ghost'})"
		       "DefineAllow('unit-ghost', 'AAAA', 'upgrade-ghost', 'RRRR')"
		       "DefineUnitAllow('unit-ghost', 5, 5)");
	for (const char *name : {"upgrade-x", "unit-ghost", "upgrade-ghost"}) {
		EXPECT_NE(std::string::npos, warnings.find(name)) << warnings;
	}
	// The modifier is still added to the list although its upgrade is unknown, with -1 as the id.
	const CUpgradeModifier &m = *UpgradeModifiers.back();
	EXPECT_EQ(-1, m.UpgradeId);
	EXPECT_EQ(nullptr, m.ConvertTo);
	// Every entry is checked, because a write through a failed lookup could land anywhere in the
	// tables.
	for (int t = 0; t < UnitTypeMax; ++t) {
		EXPECT_EQ(0, m.ChangeUnits[t]);
		EXPECT_EQ('?', m.ApplyTo[t]);
	}
	// Identifiers without either prefix are passed over without a word.
	EXPECT_EQ("", Stderr("DefineAllow('tower', 'AA') DefineUnitAllow('tower', 1)"));
}

TEST_F(UpgradeTest, ModifiersMadeBeforeAVariableHaveRoomForIt)
{
	MakeUpgrades({"upgrade-a"});
	Define("DefineModifier('upgrade-a', {'Armor', 1})");
	// The variable is defined after the first modifier exists, so that modifier's array has to
	// grow. The new variable comes last, hence back() below.
	Define("DefineVariables('Charm') DefineModifier('upgrade-a', {'Charm', 4})");
	EXPECT_EQ(VariableNames.size(), UpgradeModifiers[0]->Modifier.Variables.size());
	EXPECT_EQ(4, UpgradeModifiers[1]->Modifier.Variables.back().Value);
}

TEST_F(UpgradeTest, AllowStringsSetUnitsAndUpgradesPerPlayer)
{
	MakeUpgrades({"upgrade-a"});
	const int peasant = UnitTypeIdByIdent("unit-peasant");
	// Player 4 lies beyond the four letters of the string below, so this 7 must survive it.
	AllowUnitId(Players[4], peasant, 7);
	Define("DefineAllow('unit-peasant', 'AAFF', 'upgrade-a', 'ARF')");
	// For units the letters become counts: 'A' gives UnitMax and 'F' gives 0.
	const int expected[] = {UnitMax, UnitMax, 0, 0, 7};
	for (int p = 0; p < 5; ++p) {
		EXPECT_EQ(expected[p], UnitIdAllowed(Players[p], peasant)) << p;
	}
	EXPECT_EQ('A', UpgradeIdAllowed(Players[0], 0));
	EXPECT_EQ('R', UpgradeIdentAllowed(Players[1], "upgrade-a"));
	EXPECT_EQ('F', UpgradeIdAllowed(Players[2], 0));
	EXPECT_EQ(0, UpgradeIdAllowed(Players[3], 0));

	// Sixteen R and four F make 20 letters. Player 15 takes the last R, and the surplus letters
	// are dropped with a warning.
	const std::string warning = Stderr("DefineAllow('upgrade-a', 'RRRRRRRRRRRRRRRRFFFF')");
	EXPECT_NE(std::string::npos, warning.find("upgrade-a: Allow string too long 20")) << warning;
	EXPECT_EQ('R', UpgradeIdAllowed(Players[15], 0));

	// This function takes counts, not letters, and players past the last argument keep what they
	// had.
	Define("DefineUnitAllow('unit-knight', 1, 2, 3)");
	EXPECT_EQ(3, UnitIdAllowed(Players[2], UnitTypeIdByIdent("unit-knight")));
	EXPECT_EQ(0, UnitIdAllowed(Players[3], UnitTypeIdByIdent("unit-knight")));
	// Out of the tables: ignored, read as nothing.
	AllowUnitId(Players[0], UnitTypeMax, 5);
	EXPECT_EQ(0, UnitIdAllowed(Players[0], -1));
	EXPECT_EQ(0, UpgradeIdAllowed(Players[0], UpgradeMax));
}

TEST_F(UpgradeTest, AcquiringAnUpgradeChangesThePlayersStatisticsAndLists)
{
	MakeUpgrades({"upgrade-a", "upgrade-b", "upgrade-c", "upgrade-plain"});
	CUpgrade::Get("upgrade-a")->Costs[0] = 90;
	Define("DefineAllow('upgrade-b', 'RRRR', 'upgrade-c', 'AAAA')"
	       "DefineModifier('upgrade-a', {'Armor', 2}, {'HitPoints', {Max = -100, Increase = 3}},"
	       " {'cost', 'gold', 25}, {'apply-to', 'unit-peasant'}, {'allow', 'upgrade-b', 70},"
	       " {'allow', 'upgrade-c', 70}, {'allow-unit', 'unit-knight', 2})"
	       "DefineModifier('upgrade-a', {'allow-unit', 'unit-knight', 3})");
	// Both modifiers of upgrade-a take effect in this one call, so the knight's allowance grows by
	// 2 and then 3, to 5.
	UpgradeAcquire(Players[1], *CUpgrade::Get("upgrade-a"));
	EXPECT_EQ(90, Players[1].UpgradeTimers[0]);
	EXPECT_EQ('R', UpgradeIdAllowed(Players[1], 0));
	EXPECT_EQ('R', UpgradeIdAllowed(Players[1], 1)); // researched stays researched
	EXPECT_EQ('F', UpgradeIdAllowed(Players[1], 2));
	EXPECT_EQ(5, UnitIdAllowed(Players[1], UnitTypeIdByIdent("unit-knight")));
	const CUnitStats &mine = Stats("unit-peasant", 1);
	// The peasant's armor of 5 plus 2.
	EXPECT_EQ(7, mine.Variables[ARMOR_INDEX].Value);
	EXPECT_EQ(7, mine.Variables[ARMOR_INDEX].Max);
	// 40 - 100 would be -60: the maximum stops at 0 and takes the current value down with it.
	EXPECT_EQ(0, mine.Variables[HP_INDEX].Max);
	EXPECT_EQ(0, mine.Variables[HP_INDEX].Value);
	EXPECT_EQ(3, mine.Variables[HP_INDEX].Increase);
	EXPECT_EQ(25, mine.Costs[1]);
	// Another player's peasant and this player's knight, which apply-to does not name, stay as
	// they were.
	EXPECT_EQ(5, Stats("unit-peasant", 0).Variables[ARMOR_INDEX].Value);
	EXPECT_EQ(0, Stats("unit-knight", 1).Variables[ARMOR_INDEX].Value);

	// Without modifiers only the state and the timer change.
	CUpgrade::Get("upgrade-plain")->Costs[0] = 7;
	UpgradeAcquire(Players[2], *CUpgrade::Get("upgrade-plain"));
	EXPECT_EQ('R', UpgradeIdAllowed(Players[2], 3));
	EXPECT_EQ(7, Players[2].UpgradeTimers[3]);
	EXPECT_EQ(5, Stats("unit-peasant", 2).Variables[ARMOR_INDEX].Value);
}

std::string SaveSection(const std::string &name)
{
	CFileStream file;
	// EXPECT rather than ASSERT, since ASSERT can only be used in functions that return void.
	EXPECT_EQ(0, file.Open(name.c_str(), CL_OPEN_WRITE));
	SaveUpgrades(file);
	file.Close();
	// The file is closed first so that everything is written out, and read as binary so that no
	// byte is altered before the search for NUL.
	std::ifstream in(name, std::ios::binary);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

TEST_F(UpgradeTest, TheSavedSectionRestoresEveryPlayersListsAndHoldsNoNulByte)
{
	// The quotes in the second name must be escaped on saving, or the saved text would not run as
	// a script.
	MakeUpgrades({"upgrade-a", "upgrade-\"quoted\""});
	Define("DefineAllow('unit-peasant', 'AFAF', 'upgrade-a', 'ARFA')");
	AllowUnitId(Players[15], UnitTypeIdByIdent("unit-knight"), 3);
	// All players before 14 have no state for this upgrade, so the saved string needs zeros ahead
	// of the R, and they must not cut it short.
	AllowUpgradeId(Players[14], 1, 'R');
	const std::string dir = MakeTempDir();
	const std::string saved = SaveSection(dir + "/first.lua");
	EXPECT_EQ(std::string::npos, saved.find('\0'));
	EXPECT_NE(std::string::npos, saved.find("-- MODULE: upgrades"));
	EXPECT_NE(std::string::npos,
	          saved.find("DefineUnitAllow(\"unit-peasant\", 512, 0, 512, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)\n"));
	// Unset states are written as three-digit escapes, which keeps a NUL byte out of the file and
	// still gives a zero when the script is read.
	EXPECT_NE(std::string::npos, saved.find("DefineAllow(\"upgrade-a\", \"ARFA\\000\\000"));

	// These are copies, as the reset below overwrites the originals.
	const CAllow before[2] = {Players[14].Allow, Players[15].Allow};
	ResetAllowances();
	Define(saved);
	EXPECT_EQ(0, memcmp(&before[0], &Players[14].Allow, sizeof(CAllow)));
	EXPECT_EQ(0, memcmp(&before[1], &Players[15].Allow, sizeof(CAllow)));
	EXPECT_EQ('F', UpgradeIdAllowed(Players[2], 0));
	// Saving again and getting the same text covers the players not compared byte by byte above.
	EXPECT_EQ(saved, SaveSection(dir + "/second.lua"));

	// Older files held the states with raw NUL bytes in the literal.
	ResetAllowances();
	std::string older = "DefineAllow('upgrade-a', 'AR";
	// The NUL bytes need an explicit count, because appending a C string would stop at the first.
	// They fall on players 2 and 3, which leaves the F for player 4.
	older += std::string(2, '\0') + "F')";
	ASSERT_EQ("", RunScriptProtected(L, older));
	EXPECT_EQ('R', UpgradeIdAllowed(Players[1], 0));
	EXPECT_EQ(0, UpgradeIdAllowed(Players[2], 0));
	EXPECT_EQ('F', UpgradeIdAllowed(Players[4], 0));
}

} // namespace
