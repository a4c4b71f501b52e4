// The AI's searches in small scenes: building sites on a tiny map, the ring
// test of a corridor, an attack planned across water with a transporter,
// the nearest wall attacked, and production through the helper tables.
#include <gtest/gtest.h>

#include "ai/ai_world.h"
#include "map/map.h"
#include "unit/unit.h"

namespace {

class AiPlan : public AiWorld
{
protected:
	// The last order the unit was given.
	static const COrder &LastOrder(const CUnit &unit) { return *unit.Orders[unit.OrderCount - 1]; }
	// Water where the rows hold '~'.
	void Water(const std::vector<std::string> &rows)
	{
		for (int y = 0; y < int(rows.size()); ++y) {
			for (int x = 0; x < int(rows[y].size()); ++x) {
				if (rows[y][x] == '~') {
					Map.Field(x, y)->Flags = FieldWater;
				}
			}
		}
	}
	// The unit joins force 0, holding a reference as the forces do.
	CUnit &InForce(CUnit &unit)
	{
		ai_->Force[0].Units.push_back(&unit);
		unit.IncreaseRefs();
		return unit;
	}
	// An enemy fighter of player 2 at (x, y).
	void EnemyAt(int x, int y)
	{
		Place(*fighter_, x, y, 2);
		Players[0].Enemy = 1u << 2;
	}
	// A boat: a naval transporter.
	CUnitType &Boat()
	{
		SoldierShape shape;
		shape.Attacks = false;
		CUnitType &boat = File(Soldier(shape), "unit-boat", 10, {0, 10, 0});
		boat.CanAttack = false;
		boat.UnitKind = UnitTypeNaval;
		boat.MaxOnBoard = 2;
		boat.MovementMask = FieldLand | FieldBlocked | FieldBuilding | FieldSeaUnit;
		boat.FieldFlags = FieldSeaUnit;
		AiClearEquivalences();
		return boat;
	}
};

TEST_F(AiPlan, ATinyMapGivesASiteInsideItAndAFullOneNone)
{
	StartAi({"....", "....", "....", "...."});
	CUnit &worker = Place(*worker_, 0, 0, 0);
	int x = -1, y = -1;
	ASSERT_TRUE(AiChooseBuildSite(worker, *barracks_, &x, &y));
	EXPECT_GE(x, 0);
	EXPECT_GE(y, 0);
	EXPECT_LE(x + barracks_->TileWidth, 4);
	EXPECT_LE(y + barracks_->TileHeight, 4);
	// The worker's corner touches the map's edge: the only site whose
	// ring is free all round is the middle.
	EXPECT_EQ(1, x);
	EXPECT_EQ(1, y);

	// With halls on three quarters of the field only the worker's corner
	// is left, enclosed: taken by the lenient test.
	Place(*hall_, 2, 0, 0);
	Place(*hall_, 0, 2, 0);
	Place(*hall_, 2, 2, 0);
	ASSERT_TRUE(AiChooseBuildSite(worker, *barracks_, &x, &y));
	EXPECT_EQ(0, x);
	EXPECT_EQ(0, y);
	EXPECT_FALSE(AiCheckSiteRing(&worker, *barracks_, 0, 0, true));
}

TEST_F(AiPlan, ACorridorSiteIsRefusedUnlessTheBuildingStandsOnTheShore)
{
	StartAi({"#####", ".....", "#####"});
	SoldierShape shape;
	shape.Building = true;
	CUnitType &post = File(Soldier(shape), "unit-post", 10, {0, 10, 0});
	post.TileWidth = post.TileHeight = 1;
	// Two open stretches of its ring: west and east of it.
	EXPECT_FALSE(AiCheckSiteRing(nullptr, post, 2, 1, true));
	EXPECT_FALSE(AiCheckSiteRing(nullptr, post, 2, 1, false));
	post.ShoreBuilding = true;
	EXPECT_TRUE(AiCheckSiteRing(nullptr, post, 2, 1, false));
	EXPECT_FALSE(AiCheckSiteRing(nullptr, post, 2, 1, true));
	// In the open the whole ring is free.
	Map.Field(1, 0)->Flags = Map.Field(2, 0)->Flags = Map.Field(3, 0)->Flags = FieldLand;
	Map.Field(1, 2)->Flags = Map.Field(2, 2)->Flags = Map.Field(3, 2)->Flags = FieldLand;
	EXPECT_TRUE(AiCheckSiteRing(nullptr, post, 2, 1, true));
}

TEST_F(AiPlan, AnEnemyAcrossTheWaterIsPlannedWithABorrowedTransporter)
{
	const std::vector<std::string> rows = {"....~~~~....", "....~~~~....", "....~~~~...."};
	StartAi(rows);
	Water(rows);
	CUnitType &boat = Boat();
	InForce(Place(*fighter_, 0, 1, 0));
	CUnit &ship = Place(boat, 5, 1, 0);
	EnemyAt(10, 1);
	AiPass pass(ai_);
	ASSERT_TRUE(AiPlanForceAttack(0));
	const CAiForce &force = ai_->Force[0];
	EXPECT_TRUE(force.MustTransport);
	EXPECT_EQ(1, force.State);
	EXPECT_EQ(10, force.GoalX);
	ASSERT_EQ(2u, force.Units.size());
	EXPECT_EQ(&ship, force.Units[0]); // taken in front

	// Without a transporter there is no plan.
	ai_->Force[0].Units.erase(ai_->Force[0].Units.begin());
	ship.DecreaseRefs();
	ship.Removed = 1;
	ai_->Force[0].State = 0;
	EXPECT_FALSE(AiPlanForceAttack(0));
	ship.Removed = 0;
}

TEST_F(AiPlan, AnEnemyReachedOnFootNeedsNoTransportThoughWaterLiesNear)
{
	const std::vector<std::string> rows = {"............", "............", "~..........."};
	StartAi(rows);
	Water(rows);
	CUnit &ship = Place(Boat(), 0, 2, 0);
	InForce(Place(*fighter_, 0, 0, 0));
	EnemyAt(10, 0);
	AiPass pass(ai_);
	ASSERT_TRUE(AiPlanForceAttack(0));
	EXPECT_FALSE(ai_->Force[0].MustTransport);
	EXPECT_EQ(10, ai_->Force[0].GoalX);
	EXPECT_EQ(&ship, ai_->Force[0].Units[0]);
}

TEST_F(AiPlan, AForceWithNoEnemyInReachAttacksTheNearestWall)
{
	StartAi({"........", "...#....", "........", "........"});
	// The wall stands at (5, 2); walls block.
	Map.Field(5, 2)->Flags = FieldLand | FieldWall | FieldBlocked;
	const CUnit &a = InForce(Place(*fighter_, 1, 2, 0));
	const CUnit &b = InForce(Place(*fighter_, 1, 3, 0));
	ai_->Force[0].Types.push_back({2, fighter_});
	AiPass pass(ai_);
	AiForceAttack(0);
	// The script force was copied into the first attack force.
	EXPECT_TRUE(ai_->Force[0].Units.empty());
	const CAiForce &attack = ai_->Force[10];
	EXPECT_TRUE(attack.Attacking);
	for (const CUnit *u : {&a, &b}) {
		EXPECT_EQ(UnitActionAttack, LastOrder(*u).Action);
		EXPECT_EQ(5, LastOrder(*u).X);
		EXPECT_EQ(2, LastOrder(*u).Y);
	}
	// Without a wall the force stops attacking.
	Map.Field(5, 2)->Flags = FieldLand;
	AiForceAttack(10);
	EXPECT_FALSE(ai_->Force[10].Attacking);
}

TEST_F(AiPlan, TheQueueIsMadeThroughTheHelperTables)
{
	StartAi({"..........", "..........", "..........", "..........", "..........",
	         "..........", "..........", ".........."});
	Buttons({{ButtonBuild, "unit-barracks", ",,unit-worker,,"},
	         {ButtonTrain, "unit-fighter", ",,unit-barracks,,"},
	         {ButtonTrain, "unit-worker", ",,unit-nonesuch,unit-hall,,"}});
	EXPECT_EQ(1u, AiHelperList(AiHelpers.Build, barracks_->Slot).size());
	EXPECT_EQ(hall_, AiHelperList(AiHelpers.Train, worker_->Slot).at(0));
	CUnit &hall = Place(*hall_, 0, 0, 0);
	CUnit &worker = Place(*worker_, 4, 4, 0);
	AiPass pass(ai_);
	ai_->BuildQueue.push_back({1, 0, barracks_});
	ai_->BuildQueue.push_back({2, 0, worker_});
	AiManageResources();
	EXPECT_EQ(1, ai_->BuildQueue[0].Made);
	EXPECT_EQ(1, ai_->BuildQueue[1].Made);
	EXPECT_EQ(UnitActionBuild, LastOrder(worker).Action);
	EXPECT_EQ(barracks_, LastOrder(worker).Type);
	EXPECT_EQ(UnitActionTrain, LastOrder(hall).Action);
	// The costs of the building walked to count as spent.
	EXPECT_EQ(300, ai_->Used[1]);

	// A worker on its way to build is not picked again; the second worker
	// waits for the hall to be idle.
	AiManageResources();
	EXPECT_EQ(1, ai_->BuildQueue[0].Made);
	// A finished unit closes its entry; a lost order opens it again.
	AiQueueUnitLost(*ai_, *barracks_);
	EXPECT_EQ(0, ai_->BuildQueue[0].Made);
	ai_->BuildQueue[0].Made = 1;
	AiQueueUnitDone(*ai_, *barracks_);
	ASSERT_EQ(1u, ai_->BuildQueue.size());
	EXPECT_EQ(worker_, ai_->BuildQueue[0].Type);
}

TEST_F(AiPlan, AnEquivalentUnitClosesTheQueuedTypesEntry)
{
	StartAi({"....", "...."});
	ASSERT_EQ("", AsAi("DefineAiHelper({'unit-equiv', 'unit-worker', 'unit-fighter'})"));
	ai_->BuildQueue.push_back({2, 1, worker_});
	AiQueueUnitDone(*ai_, *fighter_);
	ASSERT_EQ(1u, ai_->BuildQueue.size());
	EXPECT_EQ(1, ai_->BuildQueue[0].Want);
	EXPECT_EQ(0, ai_->BuildQueue[0].Made);
	// Chained declarations make one class named by the smallest slot.
	ASSERT_EQ("", AsAi("DefineAiHelper({'unit-equiv', 'unit-fighter', 'unit-hall'})"));
	EXPECT_EQ(worker_->Slot, AiClassOf(hall_->Slot));
	EXPECT_EQ(3u, AiFindUnitTypeEquiv(*hall_).size());
	// The set-up after a saved game keeps the classes the start script made.
	InitAiModule();
	EXPECT_EQ(worker_->Slot, AiClassOf(hall_->Slot));
	EXPECT_NE(std::string::npos,
	          AsAi("DefineAiHelper({'unit-equiv', 'unit-none'})").find("unknown unittype: unit-none"));
	EXPECT_NE(std::string::npos, AsAi("DefineAiHelper({'sing'})").find("unknown tag: sing"));
	EXPECT_NE("", AsAi("DefineAiHelper(3)"));
}

} // namespace
