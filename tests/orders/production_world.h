// The battlefield of the combat tests with production: a worker, a hall
// built from inside with three construction frames, a barracks that trains
// the fighter, all filed in the unit-type tables (so that scripts and
// upgrade modifiers find them by identifier and slot), and the local
// player 0 with resources and allowances. Notices shown to the player are
// collected.
#pragma once

#include <string>
#include <vector>

#include "kestrovan/construct.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "orders/combat_world.h"
#include "orders/commands.h"
#include "support/test_support.h"
#include "unit/upgrade.h"

class ProductionWorld : public CombatWorld
{
protected:
	void BuildWorld(const std::vector<std::string> &rows)
	{
		Build(rows);
		ASSERT_TRUE(UnitTypes.empty()) << "types left by another test";
		SoldierShape person;
		worker_ = &File(Soldier(person), "unit-worker", 40, {0, 50, 0});
		worker_->RepairRange = 1;
		worker_->Harvester = true;
		fighter_ = &File(Soldier(person), "unit-fighter", 30, {0, 100, 20});
		SoldierShape house;
		house.Moves = house.Attacks = false;
		house.Building = true;
		house.HitPoints = 300;
		hall_ = &File(Soldier(house), "unit-hall", 10, {0, 400, 200});
		barracks_ = &File(Soldier(house), "unit-barracks", 20, {0, 300, 100});
		for (CUnitType *t : {hall_, barracks_}) {
			t->TileWidth = t->TileHeight = 2;
			t->CanAttack = false;
			t->Animations = nullptr;
			t->NumDirections = 1;
		}
		hall_->Construction = &construction_;
		// Frames by progress: the site at 0 %, the walls at 25 %, the roof
		// at 50 % (drawn from the hall's own image).
		const int steps[][3] = {{0, ConstructionFileConstruction, 0},
		                        {25, ConstructionFileConstruction, 1},
		                        {50, ConstructionFileMain, 1}};
		CConstructionFrame **tail = &construction_.Frames;
		for (const auto &s : steps) {
			*tail = new CConstructionFrame{s[0], s[1], s[2], nullptr};
			tail = &(*tail)->Next;
		}
		CPlayer &me = Players[0];
		me.Resources[1] = 5000;
		me.Resources[2] = 5000;
		for (CUnitType *t : UnitTypes) {
			AllowUnitId(me, t->Slot, UnitMax);
		}
		PlayerNoticeSink = [](int, int, const char *text) { Notices().push_back(text); };
		Notices().clear();
		L = EnsureScriptHost();
	}
	void TearDown() override
	{
		PlayerNoticeSink = saved_sink_;
		CleanUpgrades();
		UnitTypes.clear();
		UnitTypeMap.clear();
		SpeedBuild = SpeedTrain = SpeedResearch = SpeedUpgrade = 1;
		UnitTypeHumanWall = UnitTypeOrcWall = nullptr;
		CombatWorld::TearDown();
	}

	// Names a hand-made type, gives it its costs (time first) and files it.
	CUnitType &File(CUnitType &type, const std::string &ident, int time,
	                std::vector<int> costs)
	{
		type.Ident = ident;
		type.Name = ident.substr(5);
		costs[0] = time;
		for (CUnitStats &stats : type.Stats) {
			for (size_t i = 0; i < costs.size(); ++i) {
				stats.Costs[i] = costs[i];
			}
		}
		type.Slot = int(UnitTypes.size());
		UnitTypes.push_back(&type);
		UnitTypeMap[ident] = &type;
		return type;
	}

	// A 2x2 gold mine (resource 1) that stands still, filed as "unit-mine".
	CUnitType &MineType()
	{
		SoldierShape site;
		site.Moves = site.Attacks = false;
		site.Building = true;
		CUnitType &mine = File(Soldier(site), "unit-mine", 10, {0});
		mine.TileWidth = mine.TileHeight = 2;
		mine.CanAttack = false;
		mine.Animations = nullptr;
		mine.NumDirections = 1;
		mine.CanHarvest = true;
		mine.GivesResource = 1;
		return mine;
	}

	// The player's first unit of the type, or null.
	static CUnit *FirstOf(const CUnitType &type, int player = 0)
	{
		const CPlayer &p = Players[player];
		for (int i = 0; i < p.TotalNumUnits; ++i) {
			if (p.Units[i]->Type == &type) {
				return p.Units[i];
			}
		}
		return nullptr;
	}

	static int Gold() { return Players[0].Resources[1]; }
	static int Wood() { return Players[0].Resources[2]; }

	// A hall whose construction began this cycle, its worker inside.
	CUnit &StartHall(int x, int y)
	{
		CUnit &worker = Place(*worker_, x, y, 0);
		CommandBuild(worker, x, y, *hall_, 1);
		EXPECT_TRUE(RunUntil([&] { return FirstOf(*hall_) != nullptr; }, 5));
		return *FirstOf(*hall_);
	}
	static bool Complete(const CUnit &building)
	{
		return building.CurrentAction() == UnitActionStill && !building.Constructed;
	}

	static std::vector<std::string> &Notices()
	{
		static std::vector<std::string> notices;
		return notices;
	}
	static bool Noticed(const std::string &text)
	{
		for (const std::string &n : Notices()) {
			if (n == text) {
				return true;
			}
		}
		return false;
	}

	// Runs a script chunk that must succeed.
	void Script(const std::string &chunk)
	{
		ASSERT_EQ("", RunScriptProtected(L, chunk)) << chunk;
	}

	CConstruction construction_;
	CUnitType *worker_ = nullptr, *fighter_ = nullptr, *hall_ = nullptr, *barracks_ = nullptr;
	lua_State *L = nullptr;
	void (*saved_sink_)(int, int, const char *) = PlayerNoticeSink;
};
