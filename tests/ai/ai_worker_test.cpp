// The AI's workers in small scenes: shares of the resources, a loaded idle
// worker sent home, one damaged building repaired when it is safe and
// affordable, an idle unit moved out of a stuck unit's way, and forces
// called to a unit under attack.
#include <gtest/gtest.h>

#include "ai/ai_world.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "unit/unit.h"

namespace {

class AiWorkers : public AiWorld
{
protected:
	void SetUp() override
	{
		std::vector<std::string> rows(12, std::string(16, '.'));
		StartAi(rows);
		// Wood along the east edge.
		for (int y = 0; y < 12; ++y) {
			Map.Field(15, y)->Flags = FieldLand | FieldWood | FieldBlocked;
		}
		Players[PlayerNumNeutral].Type = PlayerNeutral;
		hall_->CanStore[1] = hall_->CanStore[2] = 1;
		for (int res : {1, 2}) {
			ResourceInfo *info = new ResourceInfo;
			info->ResourceId = info->FinalResource = res;
			info->ResourceCapacity = 100;
			info->WaitAtResource = 24;
			info->WaitAtDepot = 30;
			info->TerrainHarvester = res == 2;
			worker_->ResInfo[res] = info;
		}
		mine_ = &MineType();
		AiClearEquivalences();
		Place(*hall_, 1, 1, 0);
		CUnit &mine = Place(*mine_, 6, 1, PlayerNumNeutral);
		mine.ResourcesHeld = 10000;
	}
	static const COrder &LastOrder(const CUnit &unit) { return *unit.Orders[unit.OrderCount - 1]; }
	// A worker that gathers resource res now.
	CUnit &Gatherer(int x, int y, int res)
	{
		CUnit &w = Place(*worker_, x, y, 0);
		w.Orders[0]->Action = UnitActionResource;
		w.CurrentResource = static_cast<unsigned char>(res);
		return w;
	}
	void Assign()
	{
		AiPass pass(ai_);
		AiAssignWorkers();
	}
	CUnitType *mine_ = nullptr;
};

TEST_F(AiWorkers, AResourceWithoutShareLosesAllItsGatherers)
{
	std::vector<CUnit *> miners;
	for (int i = 0; i < 4; ++i) {
		miners.push_back(&Gatherer(4 + i, 6, 1));
	}
	ai_->Collect[1] = 0;
	ai_->Collect[2] = 100;
	Assign();
	for (const CUnit *w : miners) {
		EXPECT_EQ(UnitActionResource, LastOrder(*w).Action);
		EXPECT_EQ(15, LastOrder(*w).X) << "sent to the wood";
	}
}

TEST_F(AiWorkers, EqualWantsMoveAWorkerOnlyFromTwoMoreGatherers)
{
	// Shares 50/50 of five workers: each resource wants 1 + 50 * 5 / 100 = 3.
	std::vector<CUnit *> miners;
	for (int i = 0; i < 4; ++i) {
		miners.push_back(&Gatherer(4 + i, 6, 1));
	}
	CUnit &cutter = Gatherer(4, 8, 2);
	const size_t before = cutter.Orders.size();
	Assign();
	int moved = 0;
	for (const CUnit *w : miners) {
		moved += LastOrder(*w).X == 15;
	}
	EXPECT_EQ(1, moved); // 4 and 1 become 3 and 2; 3 and 2 stay
	EXPECT_EQ(before, cutter.Orders.size());
}

TEST_F(AiWorkers, AnIdleWorkerWithALoadGoesHomeAndIsNotReassigned)
{
	CUnit &carrier = Place(*worker_, 4, 6, 0);
	carrier.CurrentResource = 1;
	carrier.ResourcesHeld = 50;
	CUnit &idle = Place(*worker_, 5, 6, 0);
	Assign();
	EXPECT_EQ(UnitActionReturnGoods, LastOrder(carrier).Action);
	EXPECT_EQ(UnitActionResource, LastOrder(idle).Action);
	// Without any way to a resource the worker asks for exploration.
	ai_->Exploration.clear();
	for (int y = 0; y < 12; ++y) {
		Map.Field(15, y)->Flags = FieldLand;
	}
	CUnit &lost = Place(*worker_, 10, 10, 0);
	ai_->Collect[1] = 0;
	ai_->Collect[2] = 100;
	Assign();
	ASSERT_FALSE(ai_->Exploration.empty());
	EXPECT_EQ(0x1000, ai_->Exploration.front().Mask);
	EXPECT_EQ(lost.X, ai_->Exploration.front().X);
}

TEST_F(AiWorkers, ADamagedBuildingIsRepairedWhenSafeAndAffordable)
{
	hall_->RepairHP = 4;
	Buttons({{ButtonRepair, "", ",,unit-worker,,"}});
	ASSERT_EQ(worker_, AiHelperList(AiHelpers.Repair, hall_->Slot).at(0));
	CUnit &hall = *FirstOf(*hall_);
	hall.Variable[HP_INDEX].Value = 100;
	CUnit &worker = Place(*worker_, 4, 4, 0);
	GameCycle = 1000;
	hall.Attacked = 900; // too recent
	{
		AiPass pass(ai_);
		AiRepairDamaged();
	}
	EXPECT_EQ(UnitActionStill, LastOrder(worker).Action);
	EXPECT_EQ(0, ai_->RepairBuilding);

	hall.Attacked = 800;
	Players[0].Resources[2] = 98; // the hall costs wood too
	{
		AiPass pass(ai_);
		ai_->NeedMask = 6;
		AiRepairDamaged();
	}
	EXPECT_EQ(UnitActionStill, LastOrder(worker).Action);
	EXPECT_EQ(hall.Slot, ai_->RepairBuilding);
	EXPECT_EQ(0, ai_->NeedMask);

	Players[0].Resources[2] = 99;
	ai_->RepairBuilding = 0;
	{
		AiPass pass(ai_);
		AiRepairDamaged();
	}
	// The hall has slot 0: 0 means "from the first unit", which is it.
	EXPECT_EQ(0, hall.Slot);
	EXPECT_EQ(UnitActionRepair, LastOrder(worker).Action);
	EXPECT_EQ(&hall, LastOrder(worker).Goal);
}

TEST_F(AiWorkers, AnIdleUnitTouchingAStuckOneMovesAsideOncePerCycle)
{
	CUnit &stuck = Place(*fighter_, 5, 5, 0);
	CUnit &corner = Place(*fighter_, 6, 6, 0); // corner contact only
	CUnit &side = Place(*fighter_, 6, 5, 0);
	GameCycle = 77;
	AiMoveBlockerAside(stuck);
	EXPECT_EQ(UnitActionMove, LastOrder(side).Action);
	EXPECT_EQ(UnitActionStill, LastOrder(corner).Action);
	EXPECT_EQ(77u, ai_->LastCanNotMoveCycle);
	const uint32_t seed = SyncRandSeed;
	AiMoveBlockerAside(stuck);
	EXPECT_EQ(seed, SyncRandSeed); // nothing more this cycle
}

TEST_F(AiWorkers, AUnitUnderAttackCallsForcesZeroAndOne)
{
	CUnit &guard = Place(*fighter_, 3, 8, 0);
	ai_->Force[0].Types.push_back({1, fighter_});
	ai_->Force[0].Units.push_back(&guard);
	guard.IncreaseRefs();
	CUnit &worker = Place(*worker_, 5, 8, 0);
	CUnit &enemy = Place(*fighter_, 9, 9, 2);
	AiHelpMe(&enemy, &worker);
	EXPECT_TRUE(ai_->Force[0].Defending);
	EXPECT_TRUE(ai_->Force[0].Attacking);
	EXPECT_TRUE(ai_->Force[1].Defending); // empty, but called
	EXPECT_EQ(UnitActionAttack, LastOrder(guard).Action);
	EXPECT_EQ(9, LastOrder(guard).X);
	// While force 0 attacks nobody else is sent.
	CUnit &other = Place(*fighter_, 2, 10, 0);
	ai_->Force[1].Types.push_back({1, fighter_});
	ai_->Force[1].Units.push_back(&other);
	other.IncreaseRefs();
	AiHelpMe(&enemy, &worker);
	EXPECT_EQ(UnitActionStill, LastOrder(other).Action);
}

} // namespace
