// A scene for the selection and control-group tests: own soldiers in a row,
// flyers, a team-mate's soldier, a hall, enemies in and out of sight and a
// neutral gold mine, with a viewport over the whole map.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "kestrovan/groups.h"
#include "kestrovan/selection.h"
#include "network/commands.h"
#include "ui/interface.h"
#include "unit/unit_world.h"

class SelectionWorld : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(24, 16);
		TilePixelWidth = TilePixelHeight = 16;
		// Player 1 is the local player's team-mate, 2 an enemy, 15 neutral.
		for (int p = 0; p < PlayerMax; ++p) {
			Players[p].Team = p;
		}
		Players[1].Team = 0;
		Players[15].Type = PlayerNeutral;

		soldier_ = &Selectable(MakeType({}));
		TestTypeShape scout;
		scout.Sight = 6;
		scoutType_ = &Selectable(MakeType(scout));
		flyer_ = &Selectable(MakeType({}));
		flyer_->UnitKind = UnitTypeFly;
		flyer_->FieldFlags = FieldAirUnit;
		flyer_->MovementMask = FieldAirUnit;
		TestTypeShape building;
		building.Width = building.Height = 2;
		building.Building = true;
		hall_ = &MakeType(building);
		mineType_ = &MakeType(building);
		mineType_->GivesResource = 1;
		for (CUnitType *t : {hall_, mineType_}) {
			t->BoxWidth = t->BoxHeight = 32;
		}

		for (int x = 1; x <= 12; ++x) {
			s.push_back(Put(*soldier_, x, 1, 0));
		}
		f0 = Put(*flyer_, 1, 3, 0);
		f1 = Put(*flyer_, 2, 3, 0);
		mate = Put(*soldier_, 4, 3, 1);
		hall = Put(*hall_, 1, 6, 0);
		// Seen by the scout at (20, 8): b, c and the mine; a is too far.
		scout_ = Put(*scoutType_, 20, 8, 0);
		a = Put(*soldier_, 10, 8, 2);
		b = Put(*soldier_, 18, 8, 2);
		c = Put(*soldier_, 17, 4, 2);
		mine = Put(*mineType_, 17, 5, 15);

		MaxSelectable = 9;
		GameRunning = false;
		GameObserve = false;
		view_.MapX = view_.MapY = 0;
		view_.ViewWidth = 24;
		view_.ViewHeight = 16;
		UI.SelectedViewport = UI.MouseViewport = &view_;
		CleanSelectionLists();
		CleanUnitGroups();
	}
	void TearDown() override
	{
		CleanSelectionLists();
		CleanUnitGroups();
		UI.SelectedViewport = UI.MouseViewport = nullptr;
		MaxSelectable = UnitMax;
		GameRunning = false;
		GameObserve = false;
		UnitWorld::TearDown();
	}

	static CUnitType &Selectable(CUnitType &type)
	{
		type.SelectableByRectangle = true;
		type.BoxWidth = type.BoxHeight = 16;
		return type;
	}
	CUnit *Put(CUnitType &type, int x, int y, int player)
	{
		return MakeUnitAndPlace(x, y, type, &Players[player]);
	}

	// The map-pixel rectangle over the fields (x0, y0) - (x1, y1).
	struct Rect {
		int X0, Y0, X1, Y1;
	};
	static Rect Fields(int x0, int y0, int x1, int y1)
	{
		return {x0 * 16, y0 * 16, x1 * 16 + 15, y1 * 16 + 15};
	}

	// The units of a list by their names in the scene, in list order.
	std::string Names(CUnit *const *units, int count) const
	{
		std::string out;
		for (int i = 0; i < count; ++i) {
			out += (out.empty() ? "" : " ") + Name(units[i]);
		}
		return out;
	}
	std::string Name(const CUnit *unit) const
	{
		const auto i = std::find(s.begin(), s.end(), unit);
		if (i != s.end()) {
			return "s" + std::to_string(i - s.begin());
		}
		const std::pair<const CUnit *, const char *> named[] = {
			{f0, "f0"}, {f1, "f1"}, {mate, "mate"}, {hall, "hall"}, {scout_, "scout"},
			{a, "a"},   {b, "b"},   {c, "c"},       {mine, "mine"},
		};
		for (const auto &n : named) {
			if (n.first == unit) {
				return n.second;
			}
		}
		return unit ? "?" : "null";
	}
	std::string SelectedNames() const { return Names(Selected, NumSelected); }
	std::string Group(int n) const { return Names(UnitGroupUnits(n), UnitGroupCount(n)); }

	// The flags and masks agree with the lists, and units selected together
	// share their selection group id.
	void ExpectListsAndFlagsAgree() const
	{
		int flagged = 0;
		for (int i = 0; i < NumUnits; ++i) {
			const CUnit &u = *Units[i];
			flagged += u.Selected;
			EXPECT_EQ(u.Selected != 0, std::count(Selected, Selected + NumSelected, &u) == 1)
			    << Name(&u);
			for (int p = 0; p < PlayerMax; ++p) {
				const bool listed = std::count(TeamSelected[p], TeamSelected[p] + TeamNumSelected[p], &u) == 1;
				EXPECT_EQ((u.TeamSelectedMask >> p & 1) != 0, listed) << Name(&u) << " player " << p;
			}
			for (int n = 0; n < NumUnitGroups; ++n) {
				CUnit **units = UnitGroupUnits(n);
				const bool listed = std::count(units, units + UnitGroupCount(n), &u) == 1;
				EXPECT_EQ((u.GroupId >> n & 1) != 0, listed) << Name(&u) << " group " << n;
			}
		}
		EXPECT_EQ(flagged, NumSelected);
		for (int i = 1; i < NumSelected; ++i) {
			EXPECT_EQ(Selected[i]->LastGroup, Selected[0]->LastGroup) << Name(Selected[i]);
		}
	}

	CUnitType *soldier_ = nullptr;
	CUnitType *scoutType_ = nullptr;
	CUnitType *flyer_ = nullptr;
	CUnitType *hall_ = nullptr;
	CUnitType *mineType_ = nullptr;
	std::vector<CUnit *> s;
	CUnit *f0 = nullptr, *f1 = nullptr, *mate = nullptr, *hall = nullptr, *scout_ = nullptr;
	CUnit *a = nullptr, *b = nullptr, *c = nullptr, *mine = nullptr;
	CViewport view_;
};
