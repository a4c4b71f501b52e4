// Building, training, researching, upgrading and transforming, given through
// the command functions and run through the per-cycle loop.
#include "orders/commands.h"

#include <functional>

#include "map/map.h"
#include "orders/order.h"
#include "orders/production_world.h"
#include "unit/unit_find.h"
#include "unit/unit_save.h"

namespace {

// Follows production from command to result on an empty 16 by 16 map, checking what is paid,
// noticed, counted and left in the order data. A command function gives the order, and Cycle, Run
// or RunUntil then passes time until the work ends, waits or is given up. In the cost arrays index
// 0 is time and index 1 gold, and player 0 starts with 5000 gold and 5000 wood. Speeds, limits and
// resources are global state, so tests that reuse them in a loop set them again for the next
// round.
class ProductionTest : public ProductionWorld
{
protected:
	void SetUp() override { BuildWorld(std::vector<std::string>(16, std::string(16, '.'))); }
};

TEST_F(ProductionTest, AWorkerBuildsAHallThatTrainsAFighterAndResearchesItsArmour)
{
	SpeedBuild = 2;
	SpeedTrain = 3;
	CUnit &worker = Place(*worker_, 2, 2, 0);
	CommandBuild(worker, 8, 8, *hall_, 1);
	// The hall exists as a unit from the moment work begins, long before it is complete, so
	// finding it marks the start.
	ASSERT_TRUE(RunUntil([&] { return FirstOf(*hall_) != nullptr; }, 100));
	CUnit &hall = *FirstOf(*hall_);
	// Paid when the work began; the worker went inside.
	EXPECT_EQ(4600, Gold());
	EXPECT_EQ(4800, Wood());
	EXPECT_TRUE(worker.Removed);
	EXPECT_EQ(&worker, hall.OrderData.Built.Worker);
	EXPECT_EQ(0, Players[0].UnitTypesCount[hall_->Slot]); // not counted yet
	EXPECT_EQ(1, HP(hall));
	// A construction sees nothing; its sight of 4 comes with completion.
	EXPECT_EQ(0, hall.CurrentSightRange);

	// Progress grows by 100 times the build speed a cycle; the frames come
	// in order, each from its percentage on.
	std::vector<const CConstructionFrame *> frames{hall.OrderData.Built.Frame};
	int last = hall.OrderData.Built.Progress, lastHP = HP(hall);
	while (!Complete(hall)) {
		Cycle();
		// The completing cycle ends the construction, so its progress and frame must not be read
		// any more.
		if (Complete(hall)) {
			break;
		}
		// 100 times the build speed of 2.
		EXPECT_EQ(last + 200, hall.OrderData.Built.Progress);
		EXPECT_GE(HP(hall), lastHP);
		last = hall.OrderData.Built.Progress;
		lastHP = HP(hall);
		// A time of 10 makes 6000 points in all, so 60 points are one percent: 3000 / 60 = 50
		// switches to the third frame.
		const int percent = last / 60;
		const CConstructionFrame *expected = percent >= 50 ? construction_.Frames->Next->Next
		                                     : percent >= 25 ? construction_.Frames->Next
		                                                     : construction_.Frames;
		EXPECT_EQ(expected, hall.OrderData.Built.Frame) << percent;
		EXPECT_EQ(expected->Frame, hall.Frame);
		// Noted on a change alone, so the list ends with one entry for each frame shown, three in
		// all.
		if (frames.back() != hall.OrderData.Built.Frame) {
			frames.push_back(hall.OrderData.Built.Frame);
		}
	}
	EXPECT_EQ(3u, frames.size());
	EXPECT_EQ(300, HP(hall));
	EXPECT_EQ(0, hall.Frame);
	EXPECT_EQ(1, Players[0].UnitTypesCount[hall_->Slot]);
	EXPECT_EQ(4, hall.CurrentSightRange);
	EXPECT_TRUE(Noticed("New hall done"));
	EXPECT_FALSE(worker.Removed); // it came out beside the hall
	EXPECT_EQ(UnitActionStill, worker.CurrentAction());

	CUpgrade &armour = *CUpgrade::New("upgrade-fighter-armour");
	armour.Costs[0] = 12;
	armour.Costs[1] = 250;
	Script("DefineModifier('upgrade-fighter-armour', {'Armor', 3}, {'apply-to', 'unit-fighter'})");
	CommandTrain(hall, *fighter_, 0);
	// Training is paid when the command is given, unlike the hall, which was paid when its work
	// began: 4600 - 100 gold and 4800 - 20 wood.
	EXPECT_EQ(4500, Gold());
	EXPECT_EQ(4780, Wood());
	ASSERT_TRUE(RunUntil([&] { return FirstOf(*fighter_) != nullptr; }, 100));
	CUnit &fighter = *FirstOf(*fighter_);
	EXPECT_FALSE(fighter.Removed);
	EXPECT_TRUE(Noticed("New fighter ready"));
	EXPECT_EQ(UnitActionStill, hall.CurrentAction());
	EXPECT_EQ(0, fighter.Variable[ARMOR_INDEX].Value);

	CommandResearch(hall, armour, 0);
	EXPECT_EQ(4250, Gold());
	ASSERT_TRUE(RunUntil([&] { return UpgradeIdAllowed(Players[0], armour.ID) == 'R'; }, 100));
	EXPECT_TRUE(Noticed("hall: complete"));
	// The timer has reached the full time cost of 12.
	EXPECT_EQ(12, Players[0].UpgradeTimers[armour.ID]);
	// The modifier raises the player's stats for the type, and also the fighter that was already
	// alive.
	EXPECT_EQ(3, fighter_->Stats[0].Variables[ARMOR_INDEX].Value);
	EXPECT_EQ(3, fighter_->Stats[0].Variables[ARMOR_INDEX].Max);
	EXPECT_EQ(3, fighter.Variable[ARMOR_INDEX].Value);
	EXPECT_EQ(0, fighter_->Stats[1].Variables[ARMOR_INDEX].Value); // another player's
	EXPECT_EQ(UnitActionStill, hall.CurrentAction());
}

TEST_F(ProductionTest, ABuildingWithTimeTenIsCompleteInItsFiftyNinthCycle)
{
	CUnit &hall = StartHall(4, 4);
	EXPECT_EQ(100, hall.OrderData.Built.Progress);
	int cycles = 0;
	while (!Complete(hall) && cycles < 100) {
		Cycle();
		++cycles;
	}
	// 100 of the 6000 points are there at the start. The other 5900 take 59 cycles at 100 each.
	EXPECT_EQ(59, cycles);
	// From 1, in step with the progress after the first 100 (which is
	// worth 5): one short of 300 less those 5.
	EXPECT_EQ(296, HP(hall));
}

TEST_F(ProductionTest, ABuildingOfNoTimeIsCompleteAtOnce)
{
	// Without time there is no total to take a share of, so the first cycle has to complete the
	// hall and give it full hit points.
	for (CUnitStats &stats : hall_->Stats) {
		stats.Costs[0] = 0;
	}
	CUnit &hall = StartHall(4, 4);
	Cycle();
	EXPECT_TRUE(Complete(hall));
	EXPECT_EQ(300, HP(hall));
}

TEST_F(ProductionTest, TwoWorkersOutsideAddToTheAutomaticRate)
{
	// The builder stays on the map and holds the hall as its goal, where a worker inside is held
	// by the hall instead.
	hall_->BuilderOutside = true;
	hall_->AutoBuildRate = 50;
	CUnit &first = Place(*worker_, 3, 4, 0);
	CommandBuild(first, 4, 4, *hall_, 1);
	ASSERT_TRUE(RunUntil([&] { return FirstOf(*hall_) != nullptr; }, 5));
	CUnit &hall = *FirstOf(*hall_);
	EXPECT_FALSE(first.Removed);
	EXPECT_EQ(&hall, first.CurrentOrder()->Goal);
	// A second worker joins the work as the first did.
	CUnit &second = Place(*worker_, 6, 4, 0);
	CommandBuild(second, 4, 4, *hall_, 1);
	Cycle();
	COrder &order = *second.CurrentOrder();
	// Puts the second worker by hand into the state of one at work. Its order gives back a
	// reference at the end, so one is taken for it.
	order.Goal = &hall;
	hall.IncreaseRefs();
	second.SubAction = 40;
	second.State = 0;
	const int before = hall.OrderData.Built.Progress;
	Cycle();
	// The automatic 50 and 100 from each of the two workers make 250 a cycle.
	EXPECT_EQ(before + 50 + 2 * 100, hall.OrderData.Built.Progress);
	ASSERT_TRUE(RunUntil([&] { return Complete(hall); }, 100));
	// The workers get two more cycles to find the hall complete and let go of it.
	Run(2);
	for (CUnit *w : {&first, &second}) {
		EXPECT_EQ(UnitActionStill, w->CurrentAction());
		EXPECT_EQ(nullptr, w->CurrentOrder()->Goal);
	}
	// Both workers' references are back, leaving the hall's own.
	EXPECT_EQ(1u, hall.Refs);
}

TEST_F(ProductionTest, ADismissedConstructionReleasesItsWorkerAndRefundsThreeQuarters)
{
	CUnit &hall = StartHall(6, 6);
	// Fetched now, because the construction's data is not to be relied on after the dismissal.
	CUnit &worker = *hall.OrderData.Built.Worker;
	hall.IncreaseRefs(); // keeps the object to look at
	// So near the end that this cycle's progress would complete it.
	hall.OrderData.Built.Progress = 5950;
	CommandDismiss(hall);
	Cycle();
	EXPECT_EQ(UnitActionDie, hall.CurrentAction());
	EXPECT_FALSE(Noticed("New hall done"));
	// A construction is not counted until complete, so its death must not take one off either.
	EXPECT_EQ(0, Players[0].UnitTypesCount[hall_->Slot]);
	EXPECT_FALSE(worker.Removed);
	// Three quarters of the 400 gold and 200 wood paid.
	EXPECT_EQ(4600 + 300, Gold());
	EXPECT_EQ(4800 + 150, Wood());
	hall.DecreaseRefs();
}

TEST_F(ProductionTest, AWorkerThatDiesInsideAConstructionIsNeitherLetOutNorSaved)
{
	// Completed, or dismissed, after its worker died inside it.
	for (const bool dismiss : {false, true}) {
		// The bool counts as 0 or 1, so the sites are at x 4 and x 10.
		CUnit &hall = StartHall(4 + 6 * dismiss, 4);
		CUnit &worker = *hall.OrderData.Built.Worker;
		const int units = Players[0].TotalNumUnits;
		CommandDismiss(worker); // it takes removed units
		EXPECT_TRUE(worker.Destroyed);
		EXPECT_EQ(units - 1, Players[0].TotalNumUnits);
		// The hall drops its pointer when the worker dies, so neither completion nor dismissal can
		// try to put the dead worker on the map.
		EXPECT_EQ(nullptr, hall.OrderData.Built.Worker);
		if (dismiss) {
			CommandDismiss(hall);
		}
		hall.IncreaseRefs(); // keeps the object to look at
		// Enough for the 59 cycles an undisturbed hall needs.
		Run(60);
		EXPECT_EQ(dismiss ? UnitActionDie : UnitActionStill, hall.CurrentAction());
		EXPECT_TRUE(worker.Destroyed);
		EXPECT_TRUE(worker.Removed);
		// The worker is gone in both rounds and the hall in the second as well. A worker taken off
		// twice would show here.
		EXPECT_EQ(units - 1 - dismiss, Players[0].TotalNumUnits);
		FinishUnitDeath(hall); // out of the next round's way
		hall.DecreaseRefs();
	}
}

TEST_F(ProductionTest, AResearchBehindACancelledTrainingSavesItsUpgrade)
{
	CUnit &barracks = Place(*barracks_, 4, 4, 0);
	CUpgrade &armour = *CUpgrade::New("upgrade-fighter-armour");
	// A long time, so that the research is still under way when the units are saved.
	armour.Costs[0] = 50;
	CommandTrain(barracks, *fighter_, 0);
	CommandResearch(barracks, armour, 0);
	Run(3);
	ASSERT_EQ(UnitActionTrain, barracks.CurrentAction());
	CommandCancelTrain(barracks, 0, nullptr);
	Run(3);
	ASSERT_EQ(UnitActionResearch, barracks.CurrentAction());
	// The training ran first and the research took over afterwards, so its pointer must have been
	// set when it became current.
	EXPECT_EQ(&armour, barracks.OrderData.Research);
	// With no training left to cancel, the research's data stays.
	CommandCancelTrain(barracks, -1, nullptr);
	EXPECT_EQ(&armour, barracks.OrderData.Research);
	// The saved text gets the upgrade's name through that pointer, so a lost pointer would show in
	// the file.
	const std::string saved = WrittenText(SaveUnits);
	EXPECT_NE(std::string::npos,
	          saved.find("\"data-research\", {\"ident\", \"upgrade-fighter-armour\",}"))
		<< saved;
}

TEST_F(ProductionTest, PaidOrdersThatAFlushDropsAreGivenBack)
{
	CUpgrade &armour = *CUpgrade::New("upgrade-fighter-armour");
	armour.Costs[0] = 200;
	armour.Costs[1] = 250;
	CUpgrade &swords = *CUpgrade::New("upgrade-fighter-swords");
	swords.Costs[0] = 200;
	swords.Costs[1] = 100;
	// The long times of this type and the two upgrades keep them from completing within a case,
	// which would upset the sum below.
	CUnitType &keep = File(Soldier(SoldierShape()), "unit-keep", 200, {0, 700, 0});
	keep.Animations = nullptr;
	keep.Building = true;
	keep.TileWidth = keep.TileHeight = 2;
	// What the orders still queued have cost.
	const auto owed = [&](const CUnit &unit) {
		int gold = 0;
		for (const COrder *order : unit.Orders) {
			if (order->Action == UnitActionTrain || order->Action == UnitActionUpgradeTo) {
				gold += order->Type->Stats[0].Costs[1];
			} else if (order->Action == UnitActionResearch) {
				// A research order carries its upgrade in Arg1, whereas trainings and type
				// upgrades use Type.
				gold += static_cast<const CUpgrade *>(order->Arg1.Ptr)->Costs[1];
			}
		}
		return gold;
	};
	struct Case
	{
		const char *Name;
		std::function<void(CUnit &)> Give;
	} cases[] = {
		{"stop", [](CUnit &b) { CommandStop(b); }},
		{"research with flush", [&](CUnit &b) { CommandResearch(b, armour, 1); }},
		{"upgrade with flush", [&](CUnit &b) { CommandUpgradeTo(b, keep, 1); }},
		// The flag a cancel leaves lets the next queued order replace the
		// training.
		{"cancelled research, then a training",
		 [this](CUnit &b) {
			 CommandCancelResearch(b);
			 CommandTrain(b, *fighter_, 0);
		 }},
		// A research under way is given back once.
		{"research with flush twice in a cycle",
		 [&](CUnit &b) {
			 // Clears the trainings first, so that the research becomes the current order and is
			 // under way.
			 CommandCancelTrain(b, -1, nullptr);
			 CommandResearch(b, armour, 0);
			 Run(3);
			 CommandResearch(b, swords, 1);
			 // Comes before a cycle has run, so the armour research is still current and already
			 // marked to give way. Its 250 gold must not be returned again.
			 CommandResearch(b, swords, 1);
		 }},
	};
	// Lets several trainings wait behind one another; switched off again at the end because it is
	// global.
	EnableTrainingQueue = true;
	for (const Case &c : cases) {
		Players[0].Resources[1] = 5000;
		CUnit &barracks = Place(*barracks_, 4, 4, 0);
		for (int i = 0; i < 3; ++i) {
			CommandTrain(barracks, *fighter_, 0);
		}
		Run(3); // the first training is under way
		c.Give(barracks);
		Run(3);
		// Gold in hand plus the cost of the orders still queued has to make 5000. After the
		// flushing research that is 4750 + 250, after a stop 5000 + 0. A missed refund falls short
		// and a double one goes over.
		EXPECT_EQ(5000, Gold() + owed(barracks)) << c.Name;
		// A finished training would have left the queue with its cost spent, and the sum would not
		// hold.
		EXPECT_EQ(nullptr, FirstOf(*fighter_)) << c.Name;
		FinishUnitDeath(barracks);
	}
	EnableTrainingQueue = false;
}

TEST_F(ProductionTest, AResearchThatGivesWayToAStopLeavesNoPathToSave)
{
	CUnit &barracks = Place(*barracks_, 4, 4, 0);
	CUpgrade &armour = *CUpgrade::New("upgrade-fighter-armour");
	armour.Costs[0] = 50;
	CommandResearch(barracks, armour, 0);
	Run(3);
	ASSERT_EQ(UnitActionResearch, barracks.CurrentAction());
	CommandStop(barracks);
	Run(2);
	ASSERT_EQ(UnitActionStill, barracks.CurrentAction());
	const std::string saved = WrittenText(SaveUnits);
	// The research used the order data before the unit stood still, and nothing left of it may be
	// written out as a path.
	EXPECT_EQ(std::string::npos, saved.find("\"path\"")) << saved;
}

TEST_F(ProductionTest, ABuildingUnderConstructionIsNotStoppedByAFlush)
{
	CUnit &hall = StartHall(4, 4);
	CUnit &worker = *hall.OrderData.Built.Worker;
	CommandStop(hall);
	Run(2);
	// The stop has asked for a flush, yet the construction remains the current action and runs to
	// its end with the worker still inside.
	EXPECT_EQ(UnitActionBuilt, hall.CurrentAction());
	ASSERT_TRUE(RunUntil([&] { return !hall.Constructed; }, 100));
	EXPECT_EQ(1, Players[0].UnitTypesCount[hall_->Slot]);
	EXPECT_FALSE(worker.Removed);
}

TEST_F(ProductionTest, SitesAndLimitsThatRefuseKeepTheCosts)
{
	struct Case
	{
		const char *Name;
		std::function<void()> Arrange;
		const char *Notice;
		int Cycles;
	} cases[] = {
		{"no gold", [] { Players[0].Resources[1] = 10; }, "Not enough resources to build hall", 5},
		{"building limit", [] { Players[0].BuildingLimit = 0; }, "Can't build more units hall", 5},
		{"allowance", [this] { AllowUnitId(Players[0], hall_->Slot, 0); },
		 "Can't build more units hall", 5},
		{"no unit object", [] { UnitSlotFree = UnitSlotMax; }, "Unable to create building hall", 5},
		// The site is tried 11 times, 10 cycles apart.
		{"site taken", [this] { Place(*fighter_, 8, 8, 0); }, "You cannot build hall here", 120},
	};
	for (const Case &c : cases) {
		// Undoes what the case before arranged, since these values belong to the player and not to
		// the worker.
		Players[0].Resources[1] = 5000;
		Players[0].BuildingLimit = UnitMax;
		AllowUnitId(Players[0], hall_->Slot, UnitMax);
		Notices().clear();
		CUnit &worker = Place(*worker_, 7, 7, 0);
		// The worker already stands at the site, so no cycles go into walking.
		CommandBuild(worker, 7, 7, *hall_, 1);
		const unsigned slots = UnitSlotFree;
		// Arranged after the command, so the refusal comes from the work itself and not from
		// CommandBuild.
		c.Arrange();
		// Read after the arrangement, because the first case lowers the gold to 10.
		const int gold = Gold();
		// For the taken site, 11 tries 10 cycles apart span 100 cycles, which 120 cover.
		Run(c.Cycles);
		// Put back at once, or the next case could not place its worker.
		UnitSlotFree = slots;
		EXPECT_TRUE(Noticed(c.Notice)) << c.Name;
		EXPECT_EQ(gold, Gold()) << c.Name;
		EXPECT_EQ(nullptr, FirstOf(*hall_)) << c.Name;
		EXPECT_EQ(UnitActionStill, worker.CurrentAction()) << c.Name;
		FinishUnitDeath(worker);
	}
}

TEST_F(ProductionTest, TrainingWaitsAtTheLimitsWithItsTimeComplete)
{
	CUnit &barracks = Place(*barracks_, 4, 4, 0);
	Players[0].UnitLimit = 0;
	SpeedTrain = 10;
	CommandTrain(barracks, *fighter_, 0);
	EXPECT_EQ(1, barracks.OrderCount); // refused by the command: nothing paid
	Players[0].UnitLimit = UnitMax;
	CommandTrain(barracks, *fighter_, 0);
	// The limit falls after the command has accepted and been paid, so it is met when the unit
	// should appear.
	Players[0].UnitLimit = 0;
	Run(40);
	EXPECT_EQ(nullptr, FirstOf(*fighter_));
	// At 10 ticks a cycle the time is full after three cycles. It then stays at 30 through the
	// wait instead of growing.
	EXPECT_EQ(30, barracks.OrderData.Train.Ticks);
	Players[0].UnitLimit = UnitMax;
	// The waiting training tries again by itself once there is room, without a new command.
	Run(6);
	EXPECT_NE(nullptr, FirstOf(*fighter_));
}

TEST_F(ProductionTest, ATrainedUnitThatCannotAttackWalksToTheStandingAttack)
{
	CUnit &barracks = Place(*barracks_, 4, 4, 0);
	// A building cannot carry this out, so it is kept in NewOrder for the units trained here.
	CommandAttack(barracks, 12, 12, nullptr, 0); // the standing order
	EXPECT_EQ(UnitActionAttack, barracks.NewOrder.Action);
	worker_->CanAttack = false;
	SpeedTrain = 100;
	CommandTrain(barracks, *worker_, 0);
	ASSERT_TRUE(RunUntil([&] { return FirstOf(*worker_) != nullptr; }, 20));
	const CUnit &worker = *FirstOf(*worker_);
	// The worker cannot attack, so the standing attack becomes a move to the same place, while the
	// fighter below gets it as an attack.
	EXPECT_EQ(UnitActionMove, worker.CurrentAction());
	EXPECT_EQ(12, worker.CurrentOrder()->X);
	CommandTrain(barracks, *fighter_, 0);
	ASSERT_TRUE(RunUntil([&] { return FirstOf(*fighter_) != nullptr; }, 20));
	EXPECT_EQ(UnitActionAttack, FirstOf(*fighter_)->CurrentAction());
}

TEST_F(ProductionTest, UpgradingToALargerTypeShiftsOrCancelsWithARefund)
{
	CUnitType &big = File(Soldier(SoldierShape()), "unit-keep", 5, {0, 100, 0});
	CUnitType &middle = File(Soldier(SoldierShape()), "unit-tower", 5, {0, 100, 0});
	for (CUnitType *t : {&big, &middle}) {
		t->Animations = nullptr;
		t->Building = true;
		t->FieldFlags = FieldBuilding;
	}
	// Both types are larger than the barracks, so the upgrade needs free fields around the old
	// site.
	big.TileWidth = big.TileHeight = 4;
	middle.TileWidth = middle.TileHeight = 3;
	SpeedUpgrade = 10;
	struct Case
	{
		CUnitType *To;
		bool Blocked;
		int X, Y;
		const char *Notice;
		int Gold;
	} cases[] = {
		{&big, false, 5, 5, "Upgrade to keep complete", 4900},
		{&big, true, 6, 6, "Upgrade to keep canceled", 5000},
		{&middle, false, 6, 6, "Upgrade to tower complete", 4900},
	};
	for (const Case &c : cases) {
		Players[0].Resources[1] = 5000;
		Notices().clear();
		CUnit &barracks = Place(*barracks_, 6, 6, 0);
		CUnit *blocker = c.Blocked ? &Place(*fighter_, 8, 8, 0) : nullptr;
		CommandUpgradeTo(barracks, *c.To, 0);
		Run(10);
		EXPECT_TRUE(Noticed(c.Notice)) << c.Notice;
		EXPECT_EQ(c.X, barracks.X) << c.Notice;
		EXPECT_EQ(c.Y, barracks.Y) << c.Notice;
		EXPECT_EQ(c.Gold, Gold()) << c.Notice;
		// A cancelled upgrade leaves the old type and position untouched.
		EXPECT_EQ(c.Blocked ? barracks_ : c.To, barracks.Type) << c.Notice;
		FinishUnitDeath(barracks);
		if (blocker) {
			FinishUnitDeath(*blocker);
		}
	}
}

TEST_F(ProductionTest, ATransformedUnitKeepsItsShareOfHitPoints)
{
	SoldierShape strong;
	strong.HitPoints = 120;
	CUnitType &giant = File(Soldier(strong), "unit-giant", 5, {0});
	giant.Supply = 2;
	CUnit &fighter = Place(*fighter_, 3, 3, 0);
	fighter.Variable[HP_INDEX].Value = 40;
	CommandTransformInto(fighter, giant);
	Cycle();
	EXPECT_EQ(&giant, fighter.Type);
	// 40 of 60 is two thirds, and two thirds of 120 is 80.
	EXPECT_EQ(80, HP(fighter));
	EXPECT_EQ(120, fighter.Variable[HP_INDEX].Max);
	// The unit moves from one type's count to the other's, and the supply follows the new type.
	EXPECT_EQ(0, Players[0].UnitTypesCount[fighter_->Slot]);
	EXPECT_EQ(1, Players[0].UnitTypesCount[giant.Slot]);
	EXPECT_EQ(2, Players[0].Supply);
	// The critical order is cleared once carried out, so it does not run again in the next cycle.
	EXPECT_EQ(UnitActionStill, fighter.CriticalOrder.Action);
}

TEST_F(ProductionTest, AUnitThatDiesBeforeItsTransformationRunsStaysDead)
{
	CUnitType &giant = File(Soldier(SoldierShape()), "unit-giant", 5, {0});
	CUnitType &corpse = File(Soldier(SoldierShape()), "unit-corpse", 5, {0});
	fighter_->CorpseType = &corpse; // it stays on the map while it dies
	CUnit &fighter = Place(*fighter_, 3, 3, 0);
	fighter.IncreaseRefs(); // keeps the object to look at
	CommandTransformInto(fighter, giant); // as an upgrade's conversion gives it
	// Death begins while the transformation still waits in the critical order, and the next cycle
	// must not carry it out.
	BeginUnitDeath(fighter);
	Cycle();
	EXPECT_NE(&giant, fighter.Type);
	// Death has already taken the fighter off the count. A transformation now would shift the
	// counts again and bring the dead unit back as a giant.
	EXPECT_EQ(0, Players[0].UnitTypesCount[fighter_->Slot]);
	EXPECT_EQ(0, Players[0].UnitTypesCount[giant.Slot]);
	EXPECT_EQ(0, Map.Field(3, 3)->Flags & FieldLandUnit);
	fighter.DecreaseRefs();
}

TEST_F(ProductionTest, ACompletedWallBecomesAWallOnTheMap)
{
	CUnitType &wall = File(Soldier(SoldierShape()), "unit-human-wall", 1, {0, 20});
	wall.Animations = nullptr;
	wall.Building = true;
	// Completion compares the type with this pointer to tell a wall from an ordinary building.
	UnitTypeHumanWall = &wall;
	AllowUnitId(Players[0], wall.Slot, UnitMax);
	CUnit &worker = Place(*worker_, 5, 5, 0);
	CommandBuild(worker, 5, 5, wall, 1);
	ASSERT_TRUE(RunUntil([&] { return Map.IsWallField(5, 5); }, 20));
	EXPECT_TRUE(Map.IsHumanWallField(5, 5));
	// The unit gives way to the wall on the map, so neither the unit nor a building count is left.
	EXPECT_EQ(nullptr, FirstOf(wall));
	EXPECT_EQ(0, Players[0].NumBuildings);
	// The worker was inside the unit that vanished, so it has to be let out first.
	EXPECT_FALSE(worker.Removed);
}

} // namespace
