// Control groups: storing, adding, recalling and losing units; and the
// saved-game sections of the groups and the selection, written, read back
// into an empty state and written again to the same bytes, with what their
// loaders make of damaged calls.
#include "kestrovan/groups.h"

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "kestrovan/selection_world.h"
#include "orders/actions.h"
#include "orders/commands.h"
#include "unit/unit_damage.h"
#include "unit/unit_place.h"
#include "support/test_support.h"

namespace {

class GroupsTest : public SelectionWorld
{
};

TEST_F(GroupsTest, StoringAddingAndRecalling)
{
	CUnit *enemy = b;
	struct Step {
		const char *What;
		std::vector<CUnit *> Units;
		bool Set; // SetUnitGroup, else AddToUnitGroup
		int N;
		const char *Holds;
	};
	const Step steps[] = {
	    {"a building alone", {hall}, true, 0, "hall"},
	    {"no company for a lone building", {s[0]}, false, 0, "hall"},
	    {"soldiers, not the building", {s[0], hall, s[1]}, true, 1, "s0 s1"},
	    {"no unit twice", {s[1], s[2], s[1]}, false, 1, "s0 s1 s2"},
	    {"a team-mate's units, not an enemy's", {enemy, mate}, false, 1, "s0 s1 s2 mate"},
	    {"an enemy alone", {enemy}, true, 2, ""},
	    {"up to the limit", {s.begin(), s.end()}, false, 1, "s0 s1 s2 mate s3 s4 s5 s6 s7"},
	    {"a full group takes none", {f0}, false, 1, "s0 s1 s2 mate s3 s4 s5 s6 s7"},
	    {"replaced", {f0, f1}, true, 1, "f0 f1"},
	    {"no such group", {f0}, true, 10, ""},
	};
	for (const Step &step : steps) {
		std::vector<CUnit *> units = step.Units;
		(step.Set ? SetUnitGroup : AddToUnitGroup)(units.data(), int(units.size()), step.N);
		EXPECT_EQ(step.Holds, Group(step.N)) << step.What;
		ExpectListsAndFlagsAgree();
	}

	EXPECT_EQ(2, SelectUnitGroup(1));
	EXPECT_EQ("f0 f1", SelectedNames());
	EXPECT_EQ(0, SelectUnitGroup(2));
	EXPECT_EQ("f0 f1", SelectedNames());
	ClearUnitGroup(1);
	EXPECT_EQ(0, f0->GroupId);
	ExpectListsAndFlagsAgree();
}

TEST_F(GroupsTest, AUnitThatDiesOrChangesOwnerLeavesEveryGroup)
{
	CUnit *first[] = {s[0], s[1], s[2]};
	CUnit *second[] = {s[3], s[1], s[4]};
	SetUnitGroup(first, 3, 1);
	SetUnitGroup(second, 3, 4);
	CommandDismiss(*s[1]);
	EXPECT_EQ("s0 s2", Group(1)); // the last moved into its place
	EXPECT_EQ("s3 s4", Group(4));
	EXPECT_EQ(0, s[1]->GroupId);
	ChangeUnitOwner(*s[0], Players[1]);
	EXPECT_EQ("s2", Group(1));
	ExpectListsAndFlagsAgree();
}

// A unit aboard a transporter stays in its groups, is not recalled from
// there, and leaves them when it dies with the transporter.
TEST_F(GroupsTest, AUnitAboardStaysInItsGroupsUntilItDies)
{
	CUnit *pair[] = {s[0], s[1]};
	SetUnitGroup(pair, 2, 1);
	ReplaceSelection(pair, 2);
	RemoveUnit(*s[1], hall);
	EXPECT_EQ("s0", SelectedNames());
	EXPECT_EQ(1, SelectUnitGroup(1));
	EXPECT_EQ("s0 s1", Group(1));
	BeginUnitDeath(*hall);
	EXPECT_EQ("s0", Group(1));
	ExpectListsAndFlagsAgree();
}

// A unit that dies leaving a corpse is off its owner's books but on the map,
// where the selection may still take it: a group it joined then would keep
// it past its release.
TEST_F(GroupsTest, AGroupTakesNoDyingUnit)
{
	soldier_->CorpseType = &MakeType({});
	CommandDismiss(*s[1]);
	ASSERT_FALSE(s[1]->Removed);
	CUnit *three[] = {s[0], s[1], s[2]};
	ReplaceSelection(three, 3);
	EXPECT_EQ("s0 s1 s2", SelectedNames());
	SetUnitGroup(Selected, NumSelected, 2);
	EXPECT_EQ("s0 s2", Group(2));
	SelectSingleUnit(*s[1]);
	SetUnitGroup(Selected, NumSelected, 3);
	EXPECT_EQ("", Group(3));
	EXPECT_EQ(0, s[1]->GroupId);
	ExpectListsAndFlagsAgree();
	for (int i = 0; i < 3 && !s[1]->Destroyed; ++i) {
		HandleActionDie(*s[1]); // the corpse, then its release
	}
	ASSERT_TRUE(s[1]->Destroyed);
	EXPECT_EQ(0, SelectUnitGroup(3));
}

// A recalled group of one unit that explodes when clicked often enough: the
// group loses it while the selection is being replaced.
TEST_F(GroupsTest, RecallingAGroupWhoseOnlyUnitIsDismissed)
{
	CUnitType &fragile = Selectable(MakeType({}));
	fragile.ClicksToExplode = 2;
	CUnit *barrel = Put(fragile, 8, 12, 0);
	SetUnitGroup(&barrel, 1, 3);
	EXPECT_EQ(1, SelectUnitGroup(3));
	EXPECT_EQ(0, SelectUnitGroup(3));
	EXPECT_TRUE(IsDeadOrDying(*barrel));
	EXPECT_EQ("", Group(3));
	EXPECT_EQ(0, NumSelected);
}

class SectionTest : public SelectionWorld
{
protected:
	void SetUp() override
	{
		SelectionWorld::SetUp();
		L = EnsureScriptHost();
	}
	void TearDown() override
	{
		SaveGameLoading = 0;
		SelectionWorld::TearDown();
	}
	static std::string Save()
	{
		return WrittenText([](CFileStream &file) {
			SaveSelectionState(file);
			SaveUnitGroups(file);
		});
	}
	// The state a load starts from: the units as their own section leaves
	// them (their group bits, no selection flags), the lists empty.
	void Forget()
	{
		for (int i = 0; i < NumUnits; ++i) {
			Units[i]->Selected = 0;
		}
		CleanSelectionLists();
		CleanUnitGroups();
	}
	std::string Load(const std::string &text)
	{
		SaveGameLoading = 1;
		const std::string err = RunScriptProtected(L, text);
		SaveGameLoading = 0;
		return err;
	}
	// A unit's reference as the sections write it.
	static std::string Ref(const CUnit *unit)
	{
		char ref[6];
		return UnitReference(*unit, ref);
	}

	lua_State *L = nullptr;
};

TEST_F(SectionTest, AGameWithoutSelectionOrGroupsWritesEmptyLists)
{
	const std::string text = Save();
	EXPECT_NE(std::string::npos, text.find("--- MODULE: selection "));
	EXPECT_NE(std::string::npos, text.find("\nSetGroupId(0)\nSelection(0, {})\n"));
	EXPECT_NE(std::string::npos, text.find("--- MODULE: groups "));
	std::string groups;
	for (int n = 0; n < 10; ++n) {
		groups += "Group(" + std::to_string(n) + ", 0, {})\n";
	}
	EXPECT_NE(std::string::npos, text.find("\n\n" + groups)) << text;
}

TEST_F(SectionTest, TheSectionsReadBackToTheSameBytes)
{
	CUnit *three[] = {s[2], mate, s[7]};
	ReplaceSelection(three, 3);
	CUnit *first[] = {s[0], s[1], f0};
	CUnit *last[] = {s[1], s[11]};
	SetUnitGroup(first, 3, 0);
	SetUnitGroup(last, 2, 9);
	SetUnitGroup(&hall, 1, 5);
	const int id = SelectionGroupId;
	const std::string text = Save();
	EXPECT_NE(std::string::npos,
	          text.find("Selection(3, {\"" + Ref(s[2]) + "\", \"" + Ref(mate) + "\", \"" +
	                    Ref(s[7]) + "\", })\n"))
	    << text;
	EXPECT_NE(std::string::npos, text.find("Group(5, 1, {\"" + Ref(hall) + "\", })\n"));

	Forget();
	ASSERT_EQ("", Load(text));
	EXPECT_EQ(id, SelectionGroupId);
	EXPECT_EQ("s2 mate s7", SelectedNames());
	EXPECT_EQ("s0 s1 f0", Group(0));
	EXPECT_EQ("s1 s11", Group(9));
	ExpectListsAndFlagsAgree();
	EXPECT_EQ(text, Save());
}

TEST_F(SectionTest, TheLoadedGroupIdIsWrittenBack)
{
	ASSERT_EQ("", Load("assert(SetGroupId(7) == 0)"));
	EXPECT_NE(std::string::npos, Save().find("\nSetGroupId(7)\n"));
}

TEST_F(SectionTest, DamagedCallsKeepTheListsWithinTheirUnitsAndTheirRoom)
{
	const std::string s0 = Ref(s[0]), s1 = Ref(s[1]), s2 = Ref(s[2]);
	s[4]->GroupId = 1 << 6; // a bit the group's list does not back
	struct Case {
		const char *What;
		std::string Call;
		const char *Selection;
		const char *Group6;
	};
	std::string many;
	for (CUnit *unit : s) {
		many += "\"" + Ref(unit) + "\", ";
	}
	const Case cases[] = {
	    {"more counted than listed", "Selection(5, {\"" + s0 + "\"}) Group(6, 7, {\"" + s1 + "\"})",
	     "s0", "s1"},
	    {"fewer counted than listed", "Selection(1, {\"" + s0 + "\", \"" + s1 + "\"})", "s0", ""},
	    {"more than the room", "Selection(12, {" + many + "}) Group(6, 12, {" + many + "})",
	     "s0 s1 s2 s3 s4 s5 s6 s7 s8", "s0 s1 s2 s3 s4 s5 s6 s7 s8"},
	    {"empty and unknown slots, no numbers, twice the same",
	     "Selection(6, {\"U7FFF\", \"Uzz\", \"U\", \"\", \"" + s2 + "\", \"" + s2 +
	         "\"}) Group(6, 3, {\"UFFFF\", \"" + s2 + "\", \"" + s2 + "\"})",
	     "s2", "s2"},
	    {"a negative count", "Selection(-1, {\"" + s0 + "\"}) Group(6, -3, {\"" + s0 + "\"})", "", ""},
	};
	for (const Case &c : cases) {
		SCOPED_TRACE(c.What);
		ClearUnitGroup(6);
		Forget();
		EXPECT_EQ("", Load(c.Call)) << c.What;
		EXPECT_EQ(c.Selection, SelectedNames()) << c.What;
		EXPECT_EQ(c.Group6, Group(6)) << c.What;
		ExpectListsAndFlagsAgree();
	}

	const std::pair<const char *, const char *> refused[] = {
	    {"Group(10, 0, {})", "group number"},
	    {"Group(-1, 0, {})", "group number"},
	    {"Group(1, 0)", "incorrect argument"},
	    {"Group(1, 1, \"U0001\")", "incorrect argument"},
	    {"Selection(1, {1})", "no unit reference"},
	    {"Group(2, 1, {{}})", "no unit reference"},
	    {"Selection(1)", "incorrect argument"},
	    {"SetGroupId()", "incorrect argument"},
	};
	for (const auto &r : refused) {
		const std::string err = Load(r.first);
		EXPECT_FALSE(err.empty()) << r.first;
		EXPECT_NE(std::string::npos, err.find(r.second)) << r.first << ": " << err;
	}
}

// A dying unit has left its owner's books, and with them every group:
// nothing would take it out of a group again before it is released.
TEST_F(SectionTest, ASavedGroupTakesNoDyingUnit)
{
	CommandDismiss(*s[3]);
	ASSERT_TRUE(IsDeadOrDying(*s[3]));
	ASSERT_EQ("", Load("Group(6, 1, {\"" + Ref(s[3]) + "\"}) Group(7, 2, {\"" + Ref(s[3]) +
	                       "\", \"" + Ref(s[0]) + "\"})"));
	EXPECT_EQ("", Group(6));
	EXPECT_EQ("s0", Group(7));
	EXPECT_EQ(0, s[3]->GroupId);
	HandleActionDie(*s[3]); // released
	EXPECT_EQ(0, SelectUnitGroup(6));
	AddToUnitGroup(s.data(), 2, 6);
	EXPECT_EQ("s0 s1", Group(6));
}

} // namespace
