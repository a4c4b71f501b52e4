// The selection: adding, toggling and removing with their limits and
// selection group ids, the pickers over a placed scene, team selections,
// the click count that dismisses a unit, and the backup.
#include "kestrovan/selection.h"

#include <functional>

#include "kestrovan/selection_world.h"
#include "orders/order.h"

namespace {

class SelectionTest : public SelectionWorld
{
};

TEST_F(SelectionTest, AddRefusesWhatCannotBeSelectedAndStopsWhenFull)
{
	CUnitType &lookout = MakeType({});
	lookout.Revealer = true;
	CUnit *revealer = Put(lookout, 5, 12, 0);
	CUnitType &flag = MakeType({});
	flag.IsNotSelectable = true;
	CUnit *banner = Put(flag, 6, 12, 0);
	CUnit *boarded = Put(*soldier_, 7, 12, 0);
	boarded->Removed = 1;

	EXPECT_EQ(0, AddUnitToSelection(*revealer));
	EXPECT_EQ(0, AddUnitToSelection(*boarded));
	GameRunning = true;
	EXPECT_EQ(0, AddUnitToSelection(*banner));
	GameRunning = false;
	EXPECT_EQ(1, AddUnitToSelection(*banner)); // outside a game, e.g. in the editor
	EXPECT_EQ(0, AddUnitToSelection(*banner)); // already selected
	for (int i = 0; i < 12; ++i) {
		EXPECT_EQ(i < 8 ? 1 : 0, AddUnitToSelection(*s[i])) << i;
	}
	EXPECT_EQ(9, NumSelected);
	boarded->Removed = 0;
	ExpectListsAndFlagsAgree();
}

TEST_F(SelectionTest, RemovingGivesTheRestAFreshCommonGroupIdOnlyWhileSeveralStay)
{
	CUnit *three[] = {s[0], s[1], s[2]};
	ReplaceSelection(three, 3);
	const int together = s[0]->LastGroup;
	EXPECT_EQ(together, SelectionGroupId);
	EXPECT_EQ(0, ToggleUnitSelection(*s[0])); // removed
	EXPECT_EQ("s2 s1", SelectedNames());      // the last moved into its place
	EXPECT_NE(together, s[1]->LastGroup);
	EXPECT_EQ(s[1]->LastGroup, s[2]->LastGroup);
	const int pair = s[1]->LastGroup;
	RemoveUnitFromSelection(s[2]);
	EXPECT_EQ("s1", SelectedNames());
	EXPECT_EQ(pair, s[1]->LastGroup);
	EXPECT_EQ(nullptr, Selected[1]);
	EXPECT_EQ(1, ToggleUnitSelection(*s[5]));
	EXPECT_EQ("s1 s5", SelectedNames());
	ExpectListsAndFlagsAgree();
}

TEST_F(SelectionTest, ClearingSkipsGroupIdZero)
{
	SelectionGroupId = -1;
	ClearSelection();
	EXPECT_EQ(1, SelectionGroupId);
	ClearSelection();
	EXPECT_EQ(2, SelectionGroupId);
	SelectionGroupId = 0x7fffffff;
	ClearSelection(); // wraps round instead of overflowing
	EXPECT_EQ(int(0x80000000u), SelectionGroupId);
}

// Each step runs on the selection the step before left.
TEST_F(SelectionTest, PickersOverThePlacedScene)
{
	ASSERT_FALSE(a->IsVisible(Players[0]));
	ASSERT_TRUE(b->IsVisible(Players[0]));
	ASSERT_TRUE(c->IsVisible(Players[0]));
	ASSERT_TRUE(mine->IsVisibleOnMap(Players[0]));
	const Rect row1 = Fields(1, 1, 12, 1), row3 = Fields(1, 3, 4, 3);
	const Rect flyers = Fields(1, 3, 2, 3), hallFields = Fields(1, 6, 2, 7);
	const Rect enemies = Fields(10, 8, 18, 8), resource = Fields(17, 4, 18, 6);
	struct Step {
		const char *What;
		std::function<int()> Run;
		int Result;
		const char *Selection;
	};
	const auto rect = [](int (*pick)(int, int, int, int), Rect r) {
		return [=] { return pick(r.X0, r.Y0, r.X1, r.Y1); };
	};
	const Step steps[] = {
	    {"twelve soldiers, nine taken", rect(SelectUnitsInRectangle, row1), 9,
	     "s0 s1 s2 s3 s4 s5 s6 s7 s8"},
	    {"flyers and a team-mate's soldier", rect(SelectUnitsInRectangle, row3), 3, "f0 f1 mate"},
	    {"flyers only", rect(SelectAirUnitsInRectangle, row3), 2, "f0 f1"},
	    {"ground units added up to the limit", rect(AddGroundUnitsInRectangle, row1), 9,
	     "f0 f1 s0 s1 s2 s3 s4 s5 s6"},
	    {"no ground unit: nothing changes", rect(SelectGroundUnitsInRectangle, flyers), 0,
	     "f0 f1 s0 s1 s2 s3 s4 s5 s6"},
	    {"an own building alone", rect(SelectUnitsInRectangle, hallFields), 1, "hall"},
	    {"a lone building takes no company", rect(AddUnitsInRectangle, row1), 1, "hall"},
	    {"enemies: the first one in sight, alone", rect(SelectUnitsInRectangle, enemies), 1, "b"},
	    {"a resource before an enemy", rect(SelectUnitsInRectangle, resource), 1, "mine"},
	    {"an empty rectangle", rect(SelectUnitsInRectangle, Fields(6, 12, 8, 13)), 0, "mine"},
	    {"toggle on", [&] { return ToggleUnitSelection(*s[0]); }, 1, "mine s0"},
	    {"toggle off", [&] { return ToggleUnitSelection(*s[0]); }, 0, "mine"},
	    {"by type on screen", [&] { return SelectSameTypeOnScreen(*s[3]); }, 9,
	     "s3 s0 s1 s2 s4 s5 s6 s7 s8"},
	    {"by type added when full", [&] { return AddSameTypeOnScreen(*f0); }, 0,
	     "s3 s0 s1 s2 s4 s5 s6 s7 s8"},
	    {"an enemy by type: alone", [&] { return SelectSameTypeOnScreen(*b); }, 1, "b"},
	    {"an enemy cannot be added by type", [&] { return AddSameTypeOnScreen(*a); }, 0, "b"},
	    {"air units added to an enemy", rect(AddAirUnitsInRectangle, row3), 1, "b"},
	    {"single", [&] { SelectSingleUnit(*f1); return NumSelected; }, 1, "f1"},
	    {"flyers added by type", [&] { return AddSameTypeOnScreen(*f1); }, 0, "f1"},
	    {"the other flyer", [&] { return AddSameTypeOnScreen(*f0); }, 2, "f1 f0"},
	};
	for (const Step &step : steps) {
		EXPECT_EQ(step.Result, step.Run()) << step.What;
		EXPECT_EQ(step.Selection, SelectedNames()) << step.What;
		ExpectListsAndFlagsAgree();
	}
}

// A rectangle that ends on the first pixel column or row of a unit's box
// takes the unit; one pixel short of it, it does not.
TEST_F(SelectionTest, ARectangleEndingOnTheFirstPixelOfABoxTakesTheUnit)
{
	// f0's box begins at map pixel (16, 48); s0's ends at row 32.
	const struct {
		int X0, Y0, X1, Y1;
		const char *Selection;
	} cases[] = {
		{0, 48, 15, 63, ""},   // short of the first column
		{0, 48, 16, 63, "f0"}, // on it
		{16, 33, 31, 47, ""},  // short of the first row
		{16, 33, 31, 48, "f0"},
	};
	for (const auto &c : cases) {
		ClearSelection();
		SelectUnitsInRectangle(c.X0, c.Y0, c.X1, c.Y1);
		EXPECT_EQ(c.Selection, SelectedNames()) << c.X0 << "," << c.Y0 << " - " << c.X1 << "," << c.Y1;
	}
}

TEST_F(SelectionTest, SelectionGroupIdsSelectWhatWasSelectedTogether)
{
	CUnit *three[] = {s[0], s[1], s[2]};
	ReplaceSelection(three, 3);
	SelectSingleUnit(*s[5]);
	EXPECT_EQ(4, SelectUnitsWithGroupId(*s[1])) << "the three join s5";
	EXPECT_EQ("s5 s0 s1 s2", SelectedNames());
	CUnit *two[] = {s[7], s[8]};
	ReplaceSelection(two, 2);
	// The four now share an id: they come back alone, in the unit table's order.
	EXPECT_EQ(4, SelectGroupOfUnit(*s[0]));
	EXPECT_EQ("s0 s1 s2 s5", SelectedNames());
	EXPECT_EQ(0, s[10]->LastGroup);
	EXPECT_EQ(4, SelectGroupOfUnit(*s[10])); // no id: nothing changes
	EXPECT_EQ(4, SelectUnitsWithGroupId(*s[10]));
	ExpectListsAndFlagsAgree();
}

TEST_F(SelectionTest, TeamSelectionsSkipWhatTheyHoldOrCannotHoldAndStopAtTheLimit)
{
	CUnit *boarded = Put(*soldier_, 7, 12, 0);
	boarded->Removed = 1;
	CUnit *reported[] = {s[0], s[0], nullptr, boarded, s[1], s[0]};
	ChangeTeamSelection(1, reported, 2, 6);
	EXPECT_EQ("s0 s1", Names(TeamSelected[1], TeamNumSelected[1]));
	EXPECT_EQ(0, boarded->TeamSelectedMask);
	boarded->Removed = 0;

	CUnit *all[12];
	std::copy(s.begin(), s.end(), all);
	ChangeTeamSelection(1, all, 2, 12);
	EXPECT_EQ(9, TeamNumSelected[1]);
	ChangeTeamSelection(1, all + 1, 1, 1); // s1 out, the last in its place
	EXPECT_EQ("s0 s8 s2 s3 s4 s5 s6 s7", Names(TeamSelected[1], TeamNumSelected[1]));
	ChangeTeamSelection(2, all + 4, 0, 2);
	ChangeTeamSelection(1, all + 11, 0, 1); // replaced
	EXPECT_EQ("s11", Names(TeamSelected[1], TeamNumSelected[1]));
	EXPECT_EQ(1 << 2, s[4]->TeamSelectedMask);
	for (int player : {-1, 16}) {
		ChangeTeamSelection(player, all, 2, 12); // no such player: nothing
	}
	ChangeTeamSelection(2, all, 3, 12); // no such mode: nothing
	ExpectListsAndFlagsAgree();

	// What a team-mate has selected cannot be picked here.
	CUnit *pair[] = {s[4], s[6]};
	ReplaceSelection(pair, 2);
	EXPECT_EQ("s6", SelectedNames());
	EXPECT_EQ(0, SelectSameTypeOnScreen(*s[5]));
	EXPECT_EQ("s6", SelectedNames());
	const Rect row1 = Fields(1, 1, 12, 1);
	EXPECT_EQ(9, SelectUnitsInRectangle(row1.X0, row1.Y0, row1.X1, row1.Y1));
	EXPECT_EQ("s0 s1 s2 s3 s6 s7 s8 s9 s10", SelectedNames());
	ChangeTeamSelection(2, nullptr, 0, 0); // the player quit
	EXPECT_EQ(0, TeamNumSelected[2]);
	ExpectListsAndFlagsAgree();
}

TEST_F(SelectionTest, ReplacedSelectionsStopAtTheLimitAndHoldEachUnitOnce)
{
	CUnit *given[14];
	std::copy(s.begin(), s.end(), given);
	given[12] = given[0];
	given[13] = nullptr;
	std::rotate(given, given + 12, given + 14); // the copy of s0 and the null first
	ReplaceSelection(given, 14);
	EXPECT_EQ("s0 s1 s2 s3 s4 s5 s6 s7 s8", SelectedNames());
	// The selection itself as the units to select.
	ReplaceSelection(Selected, 3);
	EXPECT_EQ("s0 s1 s2", SelectedNames());
	ExpectListsAndFlagsAgree();
}

TEST_F(SelectionTest, ClickingTheOnlySelectedUnitOftenEnoughDismissesIt)
{
	CUnitType &fragile = Selectable(MakeType({}));
	fragile.ClicksToExplode = 3;
	CUnit *barrel = Put(fragile, 8, 12, 0);
	SelectSingleUnit(*barrel);
	SelectSingleUnit(*barrel);
	SelectSingleUnit(*s[0]); // another unit in between starts again
	SelectSingleUnit(*barrel);
	SelectSingleUnit(*barrel);
	EXPECT_FALSE(IsDeadOrDying(*barrel));
	GameObserve = true; // an observer's clicks do not count
	SelectSingleUnit(*barrel);
	GameObserve = false;
	EXPECT_FALSE(IsDeadOrDying(*barrel));
	EXPECT_EQ(2, ExplodeClickCount);
	SelectSingleUnit(*barrel);
	EXPECT_TRUE(IsDeadOrDying(*barrel));
	EXPECT_EQ(0, ExplodeClickCount);
	EXPECT_EQ(0, NumSelected); // the dying unit left the selection
	ExpectListsAndFlagsAgree();
}

TEST_F(SelectionTest, BackupAndRestoreBringBackTheSelectionAndTheTeamSelections)
{
	CUnit *two[] = {s[0], s[1]};
	ReplaceSelection(two, 2);
	CUnit *reported[] = {s[5], mate};
	ChangeTeamSelection(3, reported, 2, 2);
	BackupSelection();
	ClearSelection();
	ChangeTeamSelection(3, s.data() + 7, 0, 1);
	AddUnitToSelection(*s[9]);
	RestoreBackupSelection();
	EXPECT_EQ("s0 s1", SelectedNames());
	EXPECT_EQ("s5 mate", Names(TeamSelected[3], TeamNumSelected[3]));
	EXPECT_EQ(0, s[7]->TeamSelectedMask);
	ExpectListsAndFlagsAgree();
}

} // namespace
