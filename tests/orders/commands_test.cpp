// The command functions on a table of units (movable, building, removed,
// dying): the slot each fills, the action it writes, and the queue with and
// without flush; then the commands with rules of their own.
#include "orders/commands.h"

#include <functional>

#include "kestrovan/player.h"
#include "kestrovan/spells.h"
#include "map/map.h"
#include "orders/actions.h"
#include "orders/order.h"
#include "pathfinder/path_world.h"
#include "unit/animation.h"

namespace {

// Checks what each command function writes into a unit or player at the moment of the call; no
// game cycles are run. A command can land in three places, which Slot names: the order queue, the
// unit's NewOrder, or nowhere. MakeKind prepares a unit with one current and two queued orders
// plus a saved order, so additions, flushes and clearing all show as changed counts or actions. A
// large table runs the common commands over four kinds of unit, and the later tests cover
// training, upgrades, dismissal, diplomacy, shared vision and quitting.
enum Slot { Queue, Standing, Nothing };

class CommandsTest : public PathWorld
{
protected:
	void SetUp() override
	{
		DrawMap(std::vector<std::string>(12, std::string(12, '.')));
		step_.Type = AnimationWait;
		step_.Data1 = 1;
		// One waiting step serves both animations, as nothing here plays them. The building type
		// gets no animations at all.
		anims_.Move = anims_.Still = &step_;
		TestTypeShape shape;
		walker_ = &MakeType(shape);
		walker_->Animations = &anims_;
		walker_->CanAttack = true;
		walker_->Harvester = true;
		walker_->RepairRange = 2;
		walker_->MinAttackRange = 1;
		shape.Building = true;
		shape.Width = shape.Height = 2;
		building_ = &MakeType(shape);
		// The stats exist once per player, so each copy needs the range and the price that later
		// tests read back.
		for (CUnitStats &stats : walker_->Stats) {
			stats.Variables[ATTACKRANGE_INDEX].Max = 4;
			stats.Costs[1] = 100;
		}
		Players[1].Resources[1] = 1000;
		// Besides the money, the player needs permission for this type before it can be trained.
		Players[1].Allow.Units[walker_->Slot] = UnitMax;
		Players[1].Team = 1; // its notices are not shown on this host
		// Placed after the type is complete. It belongs to player 2 and serves as the goal whose
		// reference count the table test watches.
		target_ = &PlaceWalker(*walker_, 8, 8, 2);
	}

	// A unit of the kind with its current order and two queued moves.
	CUnit &MakeKind(const std::string &kind)
	{
		CUnit &unit = kind == "building" ? PlaceWalker(*building_, 2, 2)
		                                 : PlaceWalker(*walker_, 4, 4);
		for (int i = 0; i < 2; ++i) {
			// Appended without flush, so the unit ends with three orders: the current one and two
			// moves.
			COrder *o = GetNextOrder(unit, 0);
			o->Action = UnitActionMove;
		}
		// A marker: a command that goes through resets it to Still, and one that returns early
		// leaves it.
		unit.SavedOrder.Action = UnitActionAttack;
		if (kind == "removed") {
			RemoveUnit(unit, nullptr);
		} else if (kind == "dying") {
			// Only the action is changed, so the unit still stands on the map with its queue
			// intact.
			unit.CurrentOrder()->Action = UnitActionDie;
		}
		return unit;
	}

	CAnimationStep step_;
	CAnimations anims_;
	CUnitType *walker_ = nullptr, *building_ = nullptr;
	CUnit *target_ = nullptr;
};

TEST_F(CommandsTest, EveryOrderCommandOnEveryKindOfUnit)
{
	using Give = std::function<void(CUnit &, CUnit &target, int flush)>;
	SpellType spell(0, "spell-test");
	struct Case
	{
		const char *Name;
		int Action;
		Give Command;
		// Where the order is expected for each kind of unit. Unload and spell casting queue even
		// on a building, and stand-ground queues even on a removed unit; a dying unit takes
		// nothing.
		Slot Movable, Building, Removed, Dying;
	} cases[] = {
		{"move", UnitActionMove, [](CUnit &u, CUnit &, int f) { CommandMove(u, 6, 7, f); },
		 Queue, Standing, Nothing, Nothing},
		{"follow", UnitActionFollow, [](CUnit &u, CUnit &t, int f) { CommandFollow(u, t, f); },
		 Queue, Standing, Nothing, Nothing},
		{"patrol", UnitActionPatrol, [](CUnit &u, CUnit &, int f) { CommandPatrol(u, 6, 7, f); },
		 Queue, Standing, Nothing, Nothing},
		{"attack", UnitActionAttack,
		 [](CUnit &u, CUnit &t, int f) { CommandAttack(u, 0, 0, &t, f); }, Queue, Standing,
		 Nothing, Nothing},
		{"attack-ground", UnitActionAttackGround,
		 [](CUnit &u, CUnit &, int f) { CommandAttackGround(u, 6, 7, f); }, Queue, Standing,
		 Nothing, Nothing},
		{"repair", UnitActionRepair,
		 [](CUnit &u, CUnit &t, int f) { CommandRepair(u, 0, 0, &t, f); }, Queue, Standing,
		 Nothing, Nothing},
		{"board", UnitActionBoard, [](CUnit &u, CUnit &t, int f) { CommandBoard(u, t, f); },
		 Queue, Standing, Nothing, Nothing},
		{"unload", UnitActionUnload,
		 [](CUnit &u, CUnit &, int f) { CommandUnload(u, 6, 7, nullptr, f); }, Queue, Queue,
		 Nothing, Nothing},
		{"build", UnitActionBuild,
		 [this](CUnit &u, CUnit &, int f) { CommandBuild(u, 6, 7, *building_, f); }, Queue,
		 Standing, Nothing, Nothing},
		{"resource", UnitActionResource,
		 [](CUnit &u, CUnit &t, int f) { CommandResource(u, t, f); }, Queue, Standing, Nothing,
		 Nothing},
		{"return", UnitActionReturnGoods,
		 [](CUnit &u, CUnit &t, int f) { CommandReturn(u, &t, f); }, Queue, Standing, Nothing,
		 Nothing},
		{"stand-ground", UnitActionStandGround,
		 [](CUnit &u, CUnit &, int f) { CommandStandGround(u, f); }, Queue, Standing, Queue,
		 Nothing},
		{"spell-cast", UnitActionSpellCast,
		 [&spell](CUnit &u, CUnit &t, int f) { CommandSpellCast(u, 0, 0, &t, spell, f); }, Queue,
		 Queue, Nothing, Nothing},
	};
	for (const Case &c : cases) {
		for (const char *kind : {"movable", "building", "removed", "dying"}) {
			const std::string k = kind;
			const Slot slot = k == "movable" ? c.Movable
			                  : k == "building" ? c.Building
			                  : k == "removed"  ? c.Removed
			                                    : c.Dying;
			for (int flush : {0, 1}) {
				CUnit &unit = MakeKind(k);
				// Read anew for every case, so the check below measures just the reference added
				// by this one command.
				const unsigned refs = target_->Refs;
				const int current = unit.CurrentAction();
				c.Command(unit, *target_, flush);
				const std::string what = std::string(c.Name) + " on " + kind +
				                         (flush ? " with flush" : "");
				// Even a flush leaves the current order in place; it is only asked to give way
				// through OrderFlush.
				EXPECT_EQ(unit.CurrentAction(), current) << what;
				if (slot == Queue) {
					// Without flush the new order joins the three present, making 4; with flush
					// the two moves are dropped, leaving the current order and the new one.
					EXPECT_EQ(unit.OrderCount, flush ? 2 : 4) << what;
					EXPECT_EQ(unit.OrderFlush, flush) << what;
					EXPECT_EQ(unit.Orders.back()->Action, c.Action) << what;
				} else {
					EXPECT_EQ(unit.OrderCount, 3) << what;
					EXPECT_EQ(unit.Orders.back()->Action, UnitActionMove) << what;
				}
				// NewOrder must carry the action when the slot is Standing and must not in the
				// other cases.
				EXPECT_EQ(unit.NewOrder.Action == c.Action, slot == Standing) << what;
				// Every order command ends by clearing the saved order.
				EXPECT_EQ(unit.SavedOrder.Action, UnitActionStill) << what;
				const COrder &written = slot == Standing ? unit.NewOrder : *unit.Orders.back();
				// An order that names the target as its goal must own exactly one reference;
				// commands aimed at a tile, and ignored ones, must add none.
				const bool holds = slot != Nothing && written.Goal == target_;
				EXPECT_EQ(target_->Refs, refs + (holds ? 1 : 0)) << what;
				// Gives back the goal's reference and frees the tile, since the next case places
				// its unit on the same spot.
				UnitClearOrders(unit);
				FinishUnitDeath(unit);
			}
		}
	}
}

TEST_F(CommandsTest, OrderFieldsOfTheTargetCommands)
{
	CUnit &unit = MakeKind("movable");
	CommandAttack(unit, 0, 0, target_, 1);
	// Each command below flushes, so its order is always found at index 1. The attack range comes
	// from the player's stats, the minimum range and the repair range from the type.
	EXPECT_EQ(unit.Orders[1]->Range, 4);
	EXPECT_EQ(unit.Orders[1]->MinRange, 1);
	CommandRepair(unit, 0, 0, target_, 1);
	EXPECT_EQ(unit.Orders[1]->Range, 2);
	CommandPatrol(unit, 9, 3, 1);
	// A patrol keeps the tile it started from, here (4, 4), as the other end of its route.
	EXPECT_EQ(unit.Orders[1]->Arg1.Int, 4);
	EXPECT_EQ(unit.Orders[1]->Arg2, 4);
	CommandBuild(unit, 6, 7, *building_, 1);
	EXPECT_EQ(unit.Orders[1]->Width, 2);
	EXPECT_EQ(unit.Orders[1]->Type, building_);
	// A dead target: its centre tile, no goal, no range.
	CUnit &big = PlaceWalker(*building_, 6, 2, 2);
	big.IncreaseRefs(); // the caller's hold keeps the dead object
	FinishUnitDeath(big);
	CommandAttack(unit, 0, 0, &big, 1);
	EXPECT_EQ(unit.Orders[1]->Goal, nullptr);
	// The 2 by 2 building stood at (6, 2), so its centre tile is (6 + 1, 2 + 1) = (7, 3).
	EXPECT_EQ(unit.Orders[1]->X, 7);
	EXPECT_EQ(unit.Orders[1]->Y, 3);
	EXPECT_EQ(unit.Orders[1]->Range, 0);
	// Boarding a dead transporter does nothing at all.
	unit.SavedOrder.Action = UnitActionAttack;
	CommandBoard(unit, big, 1);
	// The attack written before is still there and the saved order is not cleared, which shows
	// that boarding returned before touching either.
	EXPECT_EQ(unit.Orders[1]->Action, UnitActionAttack);
	EXPECT_EQ(unit.SavedOrder.Action, UnitActionAttack);
	// Gives up the hold taken above; the dead building must not be used after this.
	big.DecreaseRefs();
}

TEST_F(CommandsTest, StopLeavesTheCurrentOrderAndOneStillOrder)
{
	CUnit &unit = MakeKind("movable");
	// Filled beforehand so that the check can tell a cleared NewOrder from one that was never set.
	unit.NewOrder.Action = UnitActionAttack;
	CommandStop(unit);
	// The two moves are gone: what remains is the current order and the Still order that follows
	// it.
	EXPECT_EQ(unit.OrderCount, 2);
	EXPECT_EQ(unit.Orders[1]->Action, UnitActionStill);
	EXPECT_EQ(unit.NewOrder.Action, UnitActionStill);
	EXPECT_EQ(unit.SavedOrder.Action, UnitActionStill);
}

TEST_F(CommandsTest, AFullQueueIgnoresTheCommand)
{
	CUnit &unit = MakeKind("movable");
	// Adds orders until no slot is handed out, which happens at MaxOrders.
	while (GetNextOrder(unit, 0)) {
	}
	unit.SavedOrder.Action = UnitActionAttack;
	CommandMove(unit, 1, 1, 0);
	EXPECT_EQ(unit.OrderCount, MaxOrders);
	// With no slot free the command returns before it clears the saved order. With flush the queue
	// is emptied first, so the same command then succeeds.
	EXPECT_EQ(unit.SavedOrder.Action, UnitActionAttack);
	CommandMove(unit, 1, 1, 1);
	EXPECT_EQ(unit.OrderCount, 2);
}

TEST_F(CommandsTest, DyingAndDeadUnitsIgnoreEvenTheUnguardedCommands)
{
	for (const char *kind : {"dying", "dead"}) {
		CUnit &unit = MakeKind("dying");
		if (std::string(kind) == "dead") {
			// Undoes the dying action, so the dead case is recognised by the death itself and not
			// by the current order.
			unit.CurrentOrder()->Action = UnitActionStill;
			unit.IncreaseRefs(); // keeps the object while it is dead
			FinishUnitDeath(unit);
		}
		// Counted after the death, which may change the queue; the commands are then measured
		// against this number.
		const int count = unit.OrderCount;
		CommandStop(unit);
		CommandStandGround(unit, 1);
		CommandTransformInto(unit, *walker_);
		CommandDismiss(unit);
		EXPECT_EQ(unit.OrderCount, count) << kind;
		// CriticalOrder lies outside the queue, so the count alone would not reveal an order
		// written there.
		EXPECT_EQ(unit.CriticalOrder.Action, UnitActionStill) << kind;
	}
}

TEST_F(CommandsTest, DismissCancelsAConstructionAndKillsOthers)
{
	CUnit &site = MakeKind("building");
	site.CurrentOrder()->Action = UnitActionBuilt;
	CommandDismiss(site);
	// A construction is only marked for cancelling; the site stays until its own action deals with
	// the mark.
	EXPECT_EQ(site.OrderData.Built.Cancel, 1);
	EXPECT_FALSE(site.Destroyed);
	CUnit &unit = MakeKind("movable");
	// The extra reference keeps the object readable after the death, for the check of Destroyed.
	unit.IncreaseRefs();
	CommandDismiss(unit);
	EXPECT_EQ(unit.CurrentAction(), UnitActionDie);
	HandleActionDie(unit); // no death to play: gone at once
	EXPECT_TRUE(unit.Destroyed);
	unit.DecreaseRefs();
}

TEST_F(CommandsTest, TrainingCostsAndItsCancelling)
{
	CUnit &hall = PlaceWalker(*building_, 2, 2);
	CPlayer &player = Players[1];
	CommandTrain(hall, *walker_, 0);
	ASSERT_EQ(hall.OrderCount, 2);
	// The price of 100 is taken when the order is given, not when the training starts.
	EXPECT_EQ(player.Resources[1], 900);
	// Drops the Still order at index 0 so the training moves up to be the current one.
	RemoveOrder(hall, 0); // the order becomes current
	// Without the training queue a training building takes no more.
	CommandTrain(hall, *walker_, 0);
	EXPECT_EQ(hall.OrderCount, 1);
	EXPECT_EQ(player.Resources[1], 900);
	EnableTrainingQueue = true;
	CommandTrain(hall, *walker_, 0);
	CommandTrain(hall, *walker_, 0);
	EXPECT_EQ(hall.OrderCount, 3);
	// Two more at 100 each: 900 - 200 = 700, with one training current and two queued.
	EXPECT_EQ(player.Resources[1], 700);
	// Slots out of range, of another type or not training are ignored.
	for (int slot : {3, 200, -2, -100}) {
		CommandCancelTrain(hall, slot, nullptr);
	}
	// Slot 1 exists but trains a walker, so naming the building type must not cancel it.
	CommandCancelTrain(hall, 1, building_);
	EXPECT_EQ(hall.OrderCount, 3);
	CommandCancelTrain(hall, 2, walker_);
	EXPECT_EQ(hall.OrderCount, 2);
	// One cancelled training returns its full price: 700 + 100 = 800.
	EXPECT_EQ(player.Resources[1], 800);
	CommandTrain(hall, *walker_, 0);
	// Slot -1 cancels every training. After the purchase above 700 is left, and three refunds
	// bring it back to 1000, with one Still order remaining.
	CommandCancelTrain(hall, -1, nullptr);
	EXPECT_EQ(hall.OrderCount, 1);
	EXPECT_EQ(hall.CurrentAction(), UnitActionStill);
	EXPECT_EQ(player.Resources[1], 1000);
	// A global setting, so it is put back for the tests that follow.
	EnableTrainingQueue = false;
}

TEST_F(CommandsTest, UpgradeToAndItsCancelling)
{
	CUnit &hall = PlaceWalker(*building_, 2, 2);
	Players[1].Resources[1] = 50;
	CommandUpgradeTo(hall, *walker_, 0);
	// A price of 100 against 50: no order is added.
	EXPECT_EQ(hall.OrderCount, 1); // cannot pay
	Players[1].Resources[1] = 150;
	CommandUpgradeTo(hall, *walker_, 0);
	ASSERT_EQ(hall.OrderCount, 2);
	EXPECT_EQ(Players[1].Resources[1], 50);
	// Cancelling an upgrade works on the current order, so the queued one has to move up first.
	RemoveOrder(hall, 0); // the order becomes current
	CommandCancelUpgradeTo(hall);
	EXPECT_EQ(hall.CurrentAction(), UnitActionStill);
	// The whole price comes back: 50 + 100 = 150.
	EXPECT_EQ(Players[1].Resources[1], 150);
}

TEST_F(CommandsTest, AutoCastAndAutoRepairSwitches)
{
	CUnit &unit = MakeKind("movable");
	SpellType spell(0, "spell-test");
	SpellTypes.push_back(&spell);
	// One entry, so 0 is the only valid spell id and 1 is already past the end.
	unit.AutoCastSpell.assign(1, 0);
	for (int id : {-1, 1, 99}) {
		CommandAutoSpellCast(unit, id, 1); // out of range: ignored
	}
	CommandAutoSpellCast(unit, 0, 1);
	EXPECT_EQ(unit.AutoCastSpell[0], 1);
	// The global list holds a pointer to a local object and must drop it before the test returns.
	SpellTypes.pop_back();
	CommandAutoRepair(unit, 3);
	// The switch is given as 3 but reads back as 1.
	EXPECT_EQ(unit.AutoRepair, 1u);
}

TEST_F(CommandsTest, DiplomacyStates)
{
	struct Case
	{
		int State;
		bool Allied, Enemy;
	} cases[] = {{0, true, false}, {1, false, false}, {2, false, true}, {3, true, true}};
	for (const Case &c : cases) {
		CommandDiplomacy(1, c.State, 2);
		EXPECT_EQ(Players[1].IsAllied(Players[2]), c.Allied) << c.State;
		EXPECT_EQ(Players[1].IsEnemy(Players[2]), c.Enemy) << c.State;
		// Diplomacy is one-sided: player 2's own view of player 1 stays neutral.
		EXPECT_FALSE(Players[2].IsAllied(Players[1]) || Players[2].IsEnemy(Players[1]));
	}
	// Bad states and player numbers change nothing.
	for (int bad : {-1, 4}) {
		CommandDiplomacy(1, bad, 2);
	}
	for (int bad : {-1, 16, 1000}) {
		CommandDiplomacy(bad, 0, 2);
		CommandDiplomacy(1, 0, bad);
		CommandSharedVision(bad, true, 2);
		CommandSharedVision(1, true, bad);
		CommandQuit(bad);
	}
	// The table ended with state 3, so both relations must still hold; any bad call that got
	// through would have changed them.
	EXPECT_TRUE(Players[1].IsAllied(Players[2]) && Players[1].IsEnemy(Players[2]));
}

TEST_F(CommandsTest, EndingSharedVisionKeepsWhatWasExplored)
{
	// Clears both players' view of the map, so that only the two fields set below are known.
	for (int i = 0; i < 12 * 12; ++i) {
		Map.Fields[i].Visible[1] = Map.Fields[i].Visible[2] = 0;
	}
	Map.Field(3, 3)->Visible[1] = 1;
	Map.Field(5, 5)->Visible[2] = 2;
	CommandSharedVision(1, true, 2);
	CommandSharedVision(2, true, 1);
	// Sharing counts as mutual only once both players have granted it.
	EXPECT_TRUE(Players[1].IsBothSharedVision(Players[2]));
	CommandSharedVision(1, false, 2);
	// Each player keeps, as explored, the field that only the other one knew. A field neither had
	// seen stays unknown, so the exchange does not uncover the whole map.
	EXPECT_EQ(Map.Field(3, 3)->Visible[2], 1);
	EXPECT_GE(Map.Field(5, 5)->Visible[1], 1);
	EXPECT_EQ(Map.Field(7, 3)->Visible[1], 0);
}

TEST_F(CommandsTest, QuitMakesThePlayerNeutralAndDropsTheOthersRelations)
{
	NumPlayers = 4;
	for (int p = 0; p < 4; ++p) {
		Players[p].Team = p;
	}
	// One relation in each direction, so the test can show that quitting drops both the others'
	// view of the player and the player's own.
	CommandDiplomacy(2, 2, 1);
	CommandDiplomacy(1, 0, 2);
	// This unit decides the wording: a player who still has units has left the game, while player
	// 3, without one, has been killed.
	PlaceWalker(*walker_, 1, 1); // player 1 still has a unit
	Players[1].SetName("Blue");
	Players[3].SetName("Red");
	// The notices go to standard output, so they are captured around the two calls.
	testing::internal::CaptureStdout();
	CommandQuit(1);
	CommandQuit(3); // has no units
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_EQ(Players[1].Type, PlayerNeutral);
	EXPECT_FALSE(Players[2].IsEnemy(Players[1]));
	EXPECT_FALSE(Players[1].IsAllied(Players[2]));
	EXPECT_NE(out.find("Player \"Blue\" has left the game"), std::string::npos) << out;
	EXPECT_NE(out.find("Player \"Red\" has been killed"), std::string::npos) << out;
}

} // namespace
