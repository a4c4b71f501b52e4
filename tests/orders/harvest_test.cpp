// Harvesting, returning goods and repair, given through the command
// functions and run through the per-cycle loop: gold gathered inside a
// mine, wood cut from the trees, loads delivered through the incomes,
// exhausted mines, and repairs paid for or helping a construction.
#include "orders/commands.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "map/map.h"
#include "orders/harvest.h"
#include "orders/order.h"
#include "orders/production_world.h"
#include "support/unit_reload.h"
#include "unit/unit_damage.h"
#include "unit/unit_save.h"

namespace {

class HarvestTest : public ProductionWorld
{
protected:
	void SetUp() override
	{
		BuildWorld(std::vector<std::string>(16, std::string(16, '.')));
		saved_names_[1] = DefaultResourceNames[1];
		saved_names_[2] = DefaultResourceNames[2];
		DefaultResourceNames[1] = "gold";
		DefaultResourceNames[2] = "wood";
		for (int i = 0; i < MaxCosts; ++i) {
			SpeedResourcesHarvest[i] = SpeedResourcesReturn[i] = 1;
			Players[0].Incomes[i] = 100;
		}
		// The mines belong to the neutral player, which is in play.
		Players[PlayerNumNeutral].Type = PlayerNeutral;
		hall_->CanStore[1] = hall_->CanStore[2] = 1;
		gold_ = &Gather(1, 100, 0, 150, 30);
		wood_ = &Gather(2, 100, 100, 24, 30);
		wood_->TerrainHarvester = 1;
		wood_->LoseResources = 1;
		mine_ = &MineType();
	}
	void TearDown() override
	{
		DefaultResourceNames[1] = saved_names_[1];
		DefaultResourceNames[2] = saved_names_[2];
		for (int i = 0; i < MaxCosts; ++i) {
			SpeedResourcesHarvest[i] = SpeedResourcesReturn[i] = 1;
		}
		ProductionWorld::TearDown();
	}
	// A wood cutter at its one tree with no wait between portions: the
	// portion count is held below zero, and its bytes read as a path would be
	// 255 steps long. Null when it never started gathering.
	CUnit *WoodcutterWithNoWait()
	{
		wood_->WaitAtResource = 0;
		wood_->ResourceStep = 1;
		Trees({{10, 10}});
		Place(*hall_, 2, 2, 0);
		CUnit &worker = Place(*worker_, 5, 5, 0);
		CommandResourceLoc(worker, 10, 10, 1);
		if (!RunUntil([&] { return worker.SubAction == HarvestGathering; }, 200)) {
			return nullptr;
		}
		Run(5);
		return &worker;
	}

	// The worker's way of gathering resource res; the type owns it.
	ResourceInfo &Gather(int res, int capacity, int step, int wait, int depot)
	{
		ResourceInfo *info = new ResourceInfo;
		info->ResourceId = info->FinalResource = res;
		info->ResourceCapacity = capacity;
		info->ResourceStep = step;
		info->WaitAtResource = wait;
		info->WaitAtDepot = depot;
		worker_->ResInfo[res] = info;
		return *info;
	}
	CUnit &Mine(int x, int y, int holds)
	{
		CUnit &mine = Place(*mine_, x, y, PlayerNumNeutral);
		mine.ResourcesHeld = holds;
		return mine;
	}
	// A mine that lets one worker in at a time, a hall, and two workers.
	struct OneAtATime
	{
		CUnit &Mine, &A, &B;
	};
	OneAtATime OneAtATimeMine()
	{
		mine_->MaxOnBoard = 1;
		Place(*hall_, 2, 2, 0);
		return {Mine(6, 2, 1000), Place(*worker_, 5, 5, 0), Place(*worker_, 9, 5, 0)};
	}
	static void Trees(std::initializer_list<std::pair<int, int>> fields)
	{
		for (const auto &f : fields) {
			Map.Field(f.first, f.second)->Flags = FieldLand | FieldWood | FieldBlocked;
		}
	}
	ResourceInfo *gold_ = nullptr, *wood_ = nullptr;
	CUnitType *mine_ = nullptr;
	std::string saved_names_[3];
};

TEST_F(HarvestTest, AWorkerGathersInsideAMineForItsWaitAndDeliversThroughTheIncomes)
{
	// The wait over the harvest speed, one cycle more for the one it went
	// in; a factor below 1 counts as 1.
	const struct {
		int speed, inside;
	} cases[] = {{1, 151}, {2, 76}, {0, 151}, {-3, 151}};
	for (const auto &c : cases) {
		SpeedResourcesHarvest[1] = c.speed;
		Players[0].Incomes[1] = 110;
		Players[0].Resources[1] = 5000;
		Players[0].TotalResources[1] = 0;
		CUnit &hall = Place(*hall_, 2, 2, 0);
		CUnit &mine = Mine(8, 2, 1000);
		CUnit &worker = Place(*worker_, 5, 2, 0);
		CommandResource(worker, mine, 1);
		ASSERT_TRUE(RunUntil([&] { return worker.Container == &mine; }, 100)) << c.speed;
		EXPECT_EQ(1, mine.OrderData.Resource.Active);
		int inside = 1; // the cycle it went in
		while (worker.Container == &mine && inside < 1000) {
			Cycle();
			++inside;
		}
		EXPECT_EQ(c.inside, inside) << c.speed;
		EXPECT_EQ(100, worker.ResourcesHeld);
		EXPECT_EQ(900, mine.ResourcesHeld);
		EXPECT_EQ(0, mine.OrderData.Resource.Active);
		EXPECT_EQ(&hall, worker.CurrentOrder()->Goal);
		// It remembers the mine's tile to come back to.
		EXPECT_EQ(PackMineTile(8, 2), worker.CurrentOrder()->Arg1.Int);

		ASSERT_TRUE(RunUntil([&] { return worker.Container == &hall; }, 100));
		EXPECT_EQ(5110, Gold()); // 100 at 110 %
		EXPECT_EQ(110, Players[0].TotalResources[1]);
		EXPECT_EQ(0, worker.ResourcesHeld);
		// It rests 30 - 1 cycles in the depot, then heads back to the mine.
		int rest = 0;
		while (worker.Container == &hall && rest < 100) {
			Cycle();
			++rest;
		}
		EXPECT_EQ(30, rest);
		EXPECT_EQ(UnitActionResource, worker.CurrentAction());
		EXPECT_EQ(&mine, worker.CurrentOrder()->Goal);
		for (CUnit *u : {&worker, &hall, &mine}) {
			FinishUnitDeath(*u);
		}
		Run(2);
	}
}

TEST_F(HarvestTest, AnExhaustedMineDiesAndSendsEveryWorkerOn)
{
	gold_->ResourceStep = 10;
	gold_->WaitAtResource = 5;
	CUnit &hall = Place(*hall_, 2, 2, 0);
	CUnit &first = Mine(6, 2, 25);
	CUnit &next = Mine(10, 2, 500);
	CUnit &a = Place(*worker_, 5, 5, 0);
	CUnit &b = Place(*worker_, 6, 5, 0);
	first.IncreaseRefs(); // keeps the object to look at
	CommandResource(a, first, 1);
	CommandResource(b, first, 1);
	ASSERT_TRUE(RunUntil([&] { return a.Container == &first && b.Container == &first; }, 100));
	// 10, 10 and the last 5 between them, then both take their loads home.
	ASSERT_TRUE(RunUntil([&] { return first.Destroyed || IsDeadOrDying(first); }, 100));
	EXPECT_EQ(0, first.ResourcesHeld);
	EXPECT_EQ(25, a.ResourcesHeld + b.ResourcesHeld);
	for (CUnit *w : {&a, &b}) {
		EXPECT_EQ(nullptr, w->Container);
		EXPECT_EQ(&hall, w->CurrentOrder()->Goal);
		EXPECT_EQ(HarvestToDepot, w->SubAction);
	}
	ASSERT_TRUE(RunUntil([&] { return a.Container == &next && b.Container == &next; }, 400));
	EXPECT_EQ(5025, Gold());
	first.DecreaseRefs();
}

TEST_F(HarvestTest, LoadsAndCountsOfAnySizeAreGatheredOnWithoutOverflow)
{
	// As a script or a saved game may leave them, inside the mine.
	const int low = std::numeric_limits<int>::min();
	const struct {
		int held, timeToHarvest, mineHolds, heldAfter;
	} cases[] = {
		{low, 0, 1000, low + 100},  // the whole load is taken
		{0, low, 1000, 100},        // at once
		{0, 0, -5, 0},              // empty: nothing, and the mine is used up
	};
	for (const auto &c : cases) {
		Place(*hall_, 2, 2, 0);
		CUnit &mine = Mine(8, 2, 1000);
		mine.IncreaseRefs();
		CUnit &worker = Place(*worker_, 5, 2, 0);
		CommandResource(worker, mine, 1);
		ASSERT_TRUE(RunUntil([&] { return worker.Container == &mine; }, 100));
		worker.ResourcesHeld = c.held;
		worker.OrderData.ResWorker.TimeToHarvest = c.timeToHarvest;
		mine.ResourcesHeld = c.mineHolds;
		Run(2);
		EXPECT_EQ(c.heldAfter, worker.ResourcesHeld) << c.held;
		EXPECT_EQ(c.mineHolds < 0, IsDeadOrDying(mine) || mine.Destroyed) << c.held;
		for (CUnit *u : {&worker, &mine}) {
			FinishUnitDeath(*u);
		}
		mine.DecreaseRefs();
		Run(2);
	}
}

TEST_F(HarvestTest, AFullMineKeepsTheNextWorkerAtTheDoor)
{
	const OneAtATime site = OneAtATimeMine();
	CUnit &mine = site.Mine, &a = site.A, &b = site.B;
	CommandResource(a, mine, 1);
	CommandResource(b, mine, 1);
	ASSERT_TRUE(RunUntil([&] { return a.Container == &mine || b.Container == &mine; }, 100));
	CUnit &in = a.Container ? a : b, &out = a.Container ? b : a;
	ASSERT_TRUE(RunUntil([&] { return out.SubAction == HarvestArrived; }, 100));
	// It tries every 10 cycles while the other is inside.
	Run(100);
	EXPECT_EQ(nullptr, out.Container);
	EXPECT_EQ(HarvestArrived, out.SubAction);
	EXPECT_EQ(1, mine.OrderData.Resource.Active);
	ASSERT_TRUE(RunUntil([&] { return in.Container != &mine; }, 100));
	ASSERT_TRUE(RunUntil([&] { return out.Container == &mine; }, 20));
}

TEST_F(HarvestTest, AWorkerKilledWhileGatheringOutsideLeavesTheSiteOpen)
{
	gold_->HarvestFromOutside = 1;
	const OneAtATime site = OneAtATimeMine();
	CUnit &mine = site.Mine, &a = site.A, &b = site.B;
	CommandResource(a, mine, 1);
	ASSERT_TRUE(RunUntil([&] { return a.SubAction == HarvestGathering; }, 100));
	EXPECT_EQ(1, mine.OrderData.Resource.Active);
	BeginUnitDeath(a);
	EXPECT_EQ(0, mine.OrderData.Resource.Active);
	CommandResource(b, mine, 1);
	ASSERT_TRUE(RunUntil([&] { return b.SubAction == HarvestGathering; }, 100));
	EXPECT_EQ(1, mine.OrderData.Resource.Active);
}

TEST_F(HarvestTest, AWoodcutterKilledWhileGatheringSavesNoPath)
{
	CUnit *cutter = WoodcutterWithNoWait();
	ASSERT_NE(nullptr, cutter);
	CUnit &worker = *cutter;
	ASSERT_EQ(HarvestGathering, worker.SubAction);
	ASSERT_LT(worker.OrderData.ResWorker.TimeToHarvest, 0);
	BeginUnitDeath(worker);
	const std::string saved = WrittenText(SaveUnits);
	EXPECT_EQ(std::string::npos, saved.find("\"path\"")) << saved;
}

TEST_F(HarvestTest, AWoodcutterWhoseTreeIsCutWalksOnWithAnEmptyPath)
{
	CUnit *cutter = WoodcutterWithNoWait();
	ASSERT_NE(nullptr, cutter);
	CUnit &worker = *cutter;
	ASSERT_EQ(HarvestGathering, worker.SubAction);
	ASSERT_LT(worker.OrderData.ResWorker.TimeToHarvest, 0);
	// Another cuts the tree; no wood is left near to walk to.
	Map.ClearWoodOrRock(FieldWood, 10, 10);
	ASSERT_TRUE(RunUntil([&] { return worker.SubAction != HarvestGathering; }, 50));
	ASSERT_GE(worker.SubAction, HarvestToResource);
	ASSERT_LE(worker.SubAction, HarvestToResourceLast);
	EXPECT_EQ(0, int(worker.OrderData.Move.Length));
	// The game saved now loads again.
	const std::string saved = WrittenText(SaveUnits);
	EXPECT_EQ("", ReloadUnitsSection(L, saved)) << saved;
}

TEST_F(HarvestTest, AWorkerRestingInTheDepotSavesWhatItsLastWalkLeft)
{
	Place(*hall_, 2, 2, 0);
	CUnit &mine = Mine(12, 12, 1000);
	CUnit &worker = Place(*worker_, 10, 10, 0);
	CommandResource(worker, mine, 1);
	ASSERT_TRUE(RunUntil([&] { return worker.SubAction == HarvestInDepot; }, 600));
	// The walk home left a step where the gathering data keeps its flag.
	ASSERT_GT(worker.OrderData.Move.Path[2], 1);
	const std::string saved = WrittenText(SaveUnits);
	EXPECT_NE(std::string::npos, saved.find("\"data-res-worker\"")) << saved;
}

TEST_F(HarvestTest, ADepotTakenOverOnTheWayTakesNoDelivery)
{
	CUnit &hall = Place(*hall_, 2, 2, 0);
	CUnit &mine = Mine(6, 2, 1000);
	CUnit &worker = Place(*worker_, 5, 5, 0);
	CommandResource(worker, mine, 1);
	ASSERT_TRUE(RunUntil([&] { return worker.SubAction == HarvestToDepot; }, 400));
	ASSERT_TRUE(hall.IsVisibleAsGoal(Players[0]));
	ChangeUnitOwner(hall, Players[1]);
	Run(100);
	EXPECT_EQ(nullptr, worker.Container);
	EXPECT_EQ(UnitActionStill, worker.CurrentAction());
	EXPECT_EQ(100, worker.ResourcesHeld);
	EXPECT_EQ(5000, Gold());
	EXPECT_EQ(1u, hall.Refs);
}

TEST_F(HarvestTest, AWorkerWithNoOtherMineInReachStopsAfterItsDelivery)
{
	gold_->ResourceStep = 10;
	gold_->WaitAtResource = 5;
	CUnit &hall = Place(*hall_, 2, 2, 0);
	CUnit &mine = Mine(6, 2, 10);
	CUnit &worker = Place(*worker_, 5, 5, 0);
	CommandResource(worker, mine, 1);
	ASSERT_TRUE(RunUntil([&] { return worker.Container == &hall; }, 300));
	ASSERT_TRUE(RunUntil([&] { return worker.CurrentAction() == UnitActionStill; }, 100));
	EXPECT_FALSE(worker.Removed);
	EXPECT_EQ(5010, Gold());
	EXPECT_EQ(0, worker.OrderData.Move.Length); // its data is no path
}

TEST_F(HarvestTest, AWoodcutterFellsATreeWithEveryLoadAndGoesBackToTheNext)
{
	Trees({{10, 10}, {11, 10}});
	CUnit &hall = Place(*hall_, 2, 2, 0);
	CUnit &worker = Place(*worker_, 5, 5, 0);
	CommandResourceLoc(worker, 10, 10, 1);
	ASSERT_TRUE(RunUntil([&] { return worker.SubAction == HarvestGathering; }, 200));
	EXPECT_EQ(1, std::max(std::abs(worker.X - 10), std::abs(worker.Y - 10)));
	// One portion of the whole load after 24 cycles: the tree falls.
	int cycles = 0;
	while (Map.IsWoodField(10, 10) && cycles < 100) {
		Cycle();
		++cycles;
	}
	EXPECT_EQ(24, cycles);
	EXPECT_EQ(100, worker.ResourcesHeld);
	EXPECT_TRUE(Map.IsWoodField(11, 10));
	EXPECT_EQ(FieldLand, Map.Field(10, 10)->Flags);
	ASSERT_TRUE(RunUntil([&] { return worker.Container == &hall; }, 300));
	EXPECT_EQ(5100, Wood());
	ASSERT_TRUE(RunUntil([&] { return !worker.Removed; }, 100));
	EXPECT_EQ(11, worker.CurrentOrder()->X);
	EXPECT_EQ(10, worker.CurrentOrder()->Y);
	ASSERT_TRUE(RunUntil([&] { return !Map.IsWoodField(11, 10); }, 400));
	// No wood left near where it cut: after this load it stops at home.
	ASSERT_TRUE(RunUntil([&] { return worker.CurrentAction() == UnitActionStill; }, 400));
	EXPECT_EQ(5200, Wood());
}

TEST_F(HarvestTest, ReturningGoodsNeedsALoadWorthCarrying)
{
	Trees({{10, 10}});
	CUnit &hall = Place(*hall_, 2, 2, 0);
	CUnit &worker = Place(*worker_, 6, 6, 0);
	// Nothing held; then half a load of wood, which this worker loses.
	for (int held : {0, 50}) {
		worker.CurrentResource = 2;
		worker.ResourcesHeld = held;
		Notices().clear();
		CommandReturn(worker, nullptr, 1);
		Run(2);
		EXPECT_TRUE(Noticed("No Resources to Return.")) << held;
		EXPECT_EQ(UnitActionStill, worker.CurrentAction());
		EXPECT_EQ(nullptr, worker.CurrentOrder()->Goal);
	}
	// A full load goes to the nearest depot, then to the trees near it.
	worker.ResourcesHeld = 100;
	CommandReturn(worker, nullptr, 1);
	Run(2);
	EXPECT_EQ(UnitActionResource, worker.CurrentAction());
	EXPECT_EQ(&hall, worker.CurrentOrder()->Goal);
	EXPECT_EQ(-1, worker.CurrentOrder()->Arg1.Int);
	ASSERT_TRUE(RunUntil([&] { return worker.Container == &hall; }, 200));
	EXPECT_EQ(5100, Wood());
	EXPECT_EQ(0, worker.ResourcesHeld);
}

TEST_F(HarvestTest, AWorkerThatGivesUpLosesAPartialLoadOfWhatItLoses)
{
	CUnit &worker = Place(*worker_, 6, 6, 0);
	// Trees nobody can reach: walled in.
	Trees({{12, 12}});
	for (int x = 11; x <= 13; ++x) {
		for (int y = 11; y <= 13; ++y) {
			if (x != 12 || y != 12) {
				Map.Field(x, y)->Flags = FieldLand | FieldBlocked;
			}
		}
	}
	worker.CurrentResource = 2;
	worker.ResourcesHeld = 40;
	CommandResourceLoc(worker, 12, 12, 1);
	Cycle();
	ASSERT_TRUE(RunUntil([&] { return worker.CurrentAction() == UnitActionStill; }, 2000));
	EXPECT_EQ(0, worker.ResourcesHeld);
	EXPECT_EQ(0, worker.CurrentResource);
}

class RepairTest : public HarvestTest
{
protected:
	void SetUp() override
	{
		HarvestTest::SetUp();
		hall_->RepairHP = 4;
		hall_->RepairCosts[1] = 1;
		hall_->RepairCosts[2] = 2;
	}
	// The worker is told to repair the goal and walks up to it.
	void StartRepair(CUnit &worker, CUnit &goal)
	{
		CommandRepair(worker, -1, -1, &goal, 1);
		ASSERT_TRUE(RunUntil([&] { return worker.SubAction == RepairWorking; }, 100));
	}
};

TEST_F(RepairTest, RepairPaysItsCostsForEveryStepUntilTheBuildingIsWhole)
{
	CUnit &hall = Place(*hall_, 8, 8, 0);
	hall.Variable[HP_INDEX].Value = 290;
	CUnit &worker = Place(*worker_, 3, 3, 0);
	StartRepair(worker, hall);
	// Each cycle without an animation is a step: 4 hit points for 1 gold
	// and 2 wood; the last step stops at the most.
	Cycle();
	EXPECT_EQ(294, HP(hall));
	EXPECT_EQ(4999, Gold());
	EXPECT_EQ(4998, Wood());
	Run(2);
	EXPECT_EQ(300, HP(hall));
	EXPECT_EQ(4997, Gold());
	EXPECT_EQ(4994, Wood());
	EXPECT_EQ(UnitActionStill, worker.CurrentAction());
	EXPECT_EQ(nullptr, worker.CurrentOrder()->Goal);
	EXPECT_EQ(1u, hall.Refs);
}

TEST_F(RepairTest, ATypeThatRepairDoesNotMendCostsNothing)
{
	hall_->RepairHP = 0;
	CUnit &hall = Place(*hall_, 8, 8, 0);
	hall.Variable[HP_INDEX].Value = 100;
	CUnit &worker = Place(*worker_, 7, 7, 0);
	StartRepair(worker, hall);
	Run(3);
	EXPECT_EQ(UnitActionStill, worker.CurrentAction());
	EXPECT_EQ(5000, Gold());
	EXPECT_EQ(100, HP(hall));
}

TEST_F(RepairTest, APersonsWorkerWithoutTheWoodKeepsAskingForIt)
{
	CUnit &hall = Place(*hall_, 8, 8, 0);
	hall.Variable[HP_INDEX].Value = 100;
	CUnit &worker = Place(*worker_, 7, 7, 0);
	Players[0].Resources[2] = 1;
	StartRepair(worker, hall);
	Notices().clear();
	Run(5);
	EXPECT_TRUE(Noticed("We need more wood for repair!"));
	EXPECT_FALSE(Noticed("We need more gold for repair!"));
	EXPECT_EQ(100, HP(hall));
	EXPECT_EQ(5000, Gold());
	EXPECT_EQ(UnitActionRepair, worker.CurrentAction());
	// A computer player's worker stops instead.
	Players[0].AiEnabled = 1;
	Cycle();
	EXPECT_EQ(UnitActionStill, worker.CurrentAction());
	Players[0].AiEnabled = 0;
}

TEST_F(RepairTest, AGoalThatAnEnemyTakesOverIsNoLongerMended)
{
	// Player 1's worker and hall; player 2 is its enemy.
	Players[1].Resources[1] = Players[1].Resources[2] = 5000;
	CUnit &hall = Place(*hall_, 8, 8, 1);
	hall.Variable[HP_INDEX].Value = 100;
	CUnit &worker = Place(*worker_, 7, 7, 1);
	StartRepair(worker, hall);
	Cycle();
	ASSERT_EQ(104, HP(hall));
	ChangeUnitOwner(hall, Players[2]);
	Run(5);
	// It stops, and may well go for the enemy's hall instead.
	EXPECT_NE(UnitActionRepair, worker.CurrentAction());
	EXPECT_GE(104, HP(hall));
	EXPECT_EQ(4999, Players[1].Resources[1]);
}

TEST_F(RepairTest, RepairingAConstructionAddsItsCyclesToTheProgress)
{
	CUnit &hall = StartHall(4, 4);
	CUnit &helper = Place(*worker_, 7, 4, 0);
	StartRepair(helper, hall);
	const int before = hall.OrderData.Built.Progress;
	Cycle();
	// Its own 100 a cycle at build speed 1, and 100 for the helper's cycle.
	EXPECT_EQ(before + 200, hall.OrderData.Built.Progress);
	EXPECT_EQ(5000 - 400, Gold()); // the hall's price, nothing for the help
	ASSERT_TRUE(RunUntil([&] { return Complete(hall); }, 100));
	Run(2);
	EXPECT_EQ(UnitActionStill, helper.CurrentAction());
}

TEST_F(RepairTest, ASavedCountOfRepairCyclesOfAnySizeHelpsAConstruction)
{
	// The helper acts before the hall in each cycle.
	CUnit &helper = Place(*worker_, 7, 4, 0);
	CUnit &hall = StartHall(4, 4);
	StartRepair(helper, hall);
	helper.OrderData.Repair.Cycles = std::numeric_limits<int>::max();
	SpeedBuild = std::numeric_limits<int>::max();
	Cycle();
	EXPECT_TRUE(Complete(hall));
}

} // namespace
