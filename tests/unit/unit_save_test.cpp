// The units section of saved games: written, read back into an empty pool
// and written again to the same bytes, with the links that only a saved
// game holds (a destroyed goal, units inside a host, a corpse's statistics,
// a path); and what SlotUsage and Unit make of their arguments.
#include "unit/unit_save.h"

#include <regex>
#include <vector>


#include "kestrovan/construct.h"
#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "kestrovan/spells.h"
#include "orders/combat_world.h"
#include "orders/commands.h"
#include "orders/harvest.h"
#include "orders/order.h"
#include "support/test_support.h"
#include "support/unit_reload.h"
#include "unit/unit_damage.h"
#include "unit/unit_place.h"
#include "unit/unit_sight.h"

namespace {

class UnitSaveTest : public CombatWorld
{
protected:
	void SetUp() override
	{
		Build(std::vector<std::string>(10, std::string(10, '.')));
		L = EnsureScriptHost();
		soldier_ = &Named("unit-soldier", Soldier(SoldierShape()));
		TestTypeShape hall;
		hall.Width = hall.Height = 2;
		hall.Building = true;
		hall_ = &Named("unit-hall", MakeType(hall));
		corpse_ = &Named("unit-corpse", MakeType(TestTypeShape()));
	}
	void TearDown() override
	{
		for (const char *ident : {"unit-soldier", "unit-hall", "unit-corpse"}) {
			UnitTypeMap.erase(ident);
		}
		UnitTypes.resize(UnitTypes.size() - 3);
		SaveGameLoading = 0;
		CombatWorld::TearDown();
	}
	CUnitType &Named(const char *ident, CUnitType &type)
	{
		type.Ident = ident;
		UnitTypeMap[ident] = &type;
		UnitTypes.push_back(&type);
		return type;
	}

	std::string Save() { return WrittenText(SaveUnits); }
	std::string Load(const std::string &text) { return ReloadUnitsSection(L, text); }

	lua_State *L = nullptr;
	CUnitType *soldier_ = nullptr, *hall_ = nullptr, *corpse_ = nullptr;
};

TEST_F(UnitSaveTest, TheSectionReadsBackToTheSameBytes)
{
	CUnit &a = Place(*soldier_, 1, 1, 1);
	CUnit &b = Place(*soldier_, 6, 6, 2);
	CUnit &hall = Place(*hall_, 3, 6, 1);
	CUnit &inside = Place(*soldier_, 5, 1, 1);
	CUnit &second = Place(*soldier_, 5, 2, 1);
	CUnit &gone = Place(*soldier_, 8, 1, 2);
	CUnit &corpse = Place(*soldier_, 8, 8, 2);
	// A goal that died and waits for the order that names it.
	CommandAttack(a, gone.X, gone.Y, &gone, 1);
	RemoveUnit(gone, nullptr);
	RemoveUnitFromPlayer(gone);
	UnitClearOrders(gone);
	ReleaseUnit(gone);
	ASSERT_TRUE(gone.Destroyed);
	// Two units inside the hall.
	RemoveUnit(inside, &hall);
	RemoveUnit(second, &hall);
	// A corpse keeps the statistics of the unit it was.
	MapUnmarkUnitSight(corpse);
	corpse.Type = corpse_;
	MapMarkUnitSight(corpse);
	// A path and a queue.
	b.OrderData.Move.Fast = 1;
	b.OrderData.Move.Length = 3;
	b.OrderData.Move.Path[0] = 2;
	b.OrderData.Move.Path[1] = 7;
	b.OrderData.Move.Path[2] = 0;
	COrder *patrol = GetNextOrder(b, 0);
	patrol->Action = UnitActionPatrol;
	patrol->X = 2;
	patrol->Y = 3;
	patrol->Arg1.Int = 4;
	patrol->Arg2 = 5;
	// A blocked unit counts its waits in the same byte.
	a.OrderData.Move.Fast = 9;
	b.SeenState.ByPlayer = 0x5;
	b.Variable[HP_INDEX].Value = 17;
	b.Attacked = 4000000000u;
	// A unit that wastes away in a given cycle.
	b.TTL = 123456;

	// The objects go with the pool when the section loads: their slots stay.
	const int aSlot = a.Slot, bSlot = b.Slot, hallSlot = hall.Slot, insideSlot = inside.Slot;
	const int goneSlot = gone.Slot, corpseSlot = corpse.Slot;
	const int units[] = {Players[1].TotalNumUnits, Players[2].TotalNumUnits};
	const int buildings = Players[1].NumBuildings, demand = Players[1].Demand;
	const int soldiers = Players[1].UnitTypesCount[soldier_->Slot];
	const std::string first = Save();
	EXPECT_NE(std::string::npos, first.find("SlotUsage(7)\n"));
	EXPECT_NE(std::string::npos, first.find("\"goal\", \"U0005\","));
	EXPECT_NE(std::string::npos, first.find("\"destroyed\","));
	EXPECT_NE(std::string::npos, first.find("\"units-contained\", {\"U000"));
	EXPECT_NE(std::string::npos, first.find("\"host-info\", {3, 6, 2, 2},"));
	EXPECT_NE(std::string::npos, first.find("\"stats-type\", \"unit-soldier\", \"stats\", 2,"));
	EXPECT_NE(std::string::npos, first.find("\"data-move\", {\"fast\", \"path\", {2, 7, 0, },}"));
	EXPECT_NE(std::string::npos, first.find("\"data-move\", {\"fast\", 9, }"));
	EXPECT_NE(std::string::npos, first.find(" \"seen-by-player\", \"X_X_____________\",\n "));
	EXPECT_NE(std::string::npos, first.find("\"attacked\", 4000000000,"));
	EXPECT_NE(std::string::npos, first.find("\"patrol\", {4, 5},"));

	ASSERT_EQ("", Load(first));
	EXPECT_EQ(first, Save());
	CUnit &host = *UnitSlots[hallSlot];
	EXPECT_EQ(2, host.InsideCount);
	EXPECT_EQ(&host, UnitSlots[insideSlot]->Container);
	EXPECT_EQ(&soldier_->Stats[2], UnitSlots[corpseSlot]->Stats);
	EXPECT_TRUE(UnitSlots[goneSlot]->Destroyed);
	EXPECT_EQ(UnitSlots[goneSlot], UnitSlots[aSlot]->Orders.back()->Goal);
	EXPECT_EQ(9, UnitSlots[aSlot]->OrderData.Move.Fast);
	// Read back by value: a field left out of the section would leave both
	// texts alike.
	EXPECT_EQ(123456u, UnitSlots[bSlot]->TTL);
	EXPECT_EQ(4000000000u, UnitSlots[bSlot]->Attacked);
	EXPECT_EQ(17, UnitSlots[bSlot]->Variable[HP_INDEX].Value);
	// The owners' books are rebuilt as they were: the units inside the hall
	// count, the destroyed goal does not.
	EXPECT_EQ(units[0], Players[1].TotalNumUnits);
	EXPECT_EQ(units[1], Players[2].TotalNumUnits);
	EXPECT_EQ(buildings, Players[1].NumBuildings);
	EXPECT_EQ(demand, Players[1].Demand);
	EXPECT_EQ(soldiers, Players[1].UnitTypesCount[soldier_->Slot]);
}

// The slots of the player's unit table, in its order.
std::vector<int> TableOf(const CPlayer &player)
{
	std::vector<int> slots;
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		EXPECT_EQ(&player.Units[i], player.Units[i]->PlayerSlot);
		slots.push_back(player.Units[i]->Slot);
	}
	return slots;
}

TEST_F(UnitSaveTest, APlayersUnitTableKeepsItsOrder)
{
	// A unit that changes hands joins the end of its new owner's table,
	// though it came first in the unit table.
	CUnit &taken = Place(*soldier_, 1, 3, 2);
	CUnit &a = Place(*soldier_, 1, 1, 1);
	CUnit &b = Place(*soldier_, 3, 1, 1);
	ChangeUnitOwner(taken, Players[1]);
	const std::vector<int> table = TableOf(Players[1]);
	ASSERT_EQ((std::vector<int>{a.Slot, b.Slot, taken.Slot}), table);
	// Without places the units join in the order the file holds them, the
	// unit table's; so do units whose place another took first.
	const std::vector<int> joined = {taken.Slot, a.Slot, b.Slot};
	const std::string text = Save();
	const std::regex place(" \"player-slot\", \\d+,");
	const struct {
		const char *what;
		std::string text;
		std::vector<int> order;
	} cases[] = {
		{"as written", text, table},
		{"no places", std::regex_replace(text, place, ""), joined},
		{"one place for all", std::regex_replace(text, place, " \"player-slot\", 0,"), joined},
	};
	for (const auto &c : cases) {
		ASSERT_EQ("", Load(c.text)) << c.what;
		EXPECT_EQ(c.order, TableOf(Players[1])) << c.what;
	}
}

TEST_F(UnitSaveTest, RepairAndGatheringAtWorkReadBack)
{
	CUnit &hall = Place(*hall_, 3, 6, 1);
	CUnit &mender = Place(*soldier_, 1, 1, 1);
	CUnit &gatherer = Place(*soldier_, 6, 1, 1);
	COrder &repair = *mender.CurrentOrder();
	repair.Action = UnitActionRepair;
	repair.Goal = &hall;
	hall.IncreaseRefs();
	mender.SubAction = RepairWorking;
	mender.OrderData.Repair.Cycles = 3;
	COrder &gather = *gatherer.CurrentOrder();
	gather.Action = UnitActionResource;
	gather.Arg1.Int = PackMineTile(7, 1);
	gatherer.SubAction = HarvestGathering;
	gatherer.ResourcesHeld = 40;
	gatherer.OrderData.ResWorker.TimeToHarvest = -1;
	gatherer.OrderData.ResWorker.DoneHarvesting = 1;
	const std::string first = Save();
	EXPECT_NE(std::string::npos, first.find("\"data-repair\", {\"cycles\", 3,}")) << first;
	EXPECT_NE(std::string::npos,
	          first.find("\"data-res-worker\", {\"time-to-harvest\", -1, \"done-harvesting\",}"))
		<< first;
	ASSERT_EQ("", Load(first));
	EXPECT_EQ(first, Save());
}

TEST_F(UnitSaveTest, ASpellCastOfAnyRangeReadsBack)
{
	// Unlimited, and twice the range around a target that died.
	SpellTypes.push_back(new SpellType(0, "spell-far"));
	SpellTypes[0]->Range = InfiniteSpellRange;
	SpellTypes[0]->Target = SpellTargetPosition;
	CUnit &a = Place(*soldier_, 1, 1, 1);
	CUnit &b = Place(*soldier_, 4, 4, 1);
	CUnit &gone = Place(*soldier_, 8, 1, 2);
	RemoveUnit(gone, nullptr);
	RemoveUnitFromPlayer(gone);
	UnitClearOrders(gone);
	ReleaseUnit(gone);
	CommandSpellCast(a, 5, 5, nullptr, *SpellTypes[0], 1);
	CommandSpellCast(b, 0, 0, &gone, *SpellTypes[0], 1);
	const std::string first = Save();
	const std::string loaded = Load(first);
	const std::string again = loaded.empty() ? Save() : "";
	CleanUnits();
	CleanSpellTypes();
	ASSERT_EQ("", loaded);
	EXPECT_EQ(first, again);
}

TEST_F(UnitSaveTest, SlotUsageRebuildsThePoolAndItsFreeList)
{
	ASSERT_EQ("", RunScriptProtected(L, "SlotUsage(3, {FreeCycle = 900, Slot = 1})"));
	EXPECT_EQ(3u, UnitSlotFree);
	ASSERT_NE(nullptr, UnitSlots[2]);
	EXPECT_EQ(UnitSlots[1], ReleasedHead);
	EXPECT_EQ(ReleasedHead, ReleasedTail);
	EXPECT_EQ(900u, ReleasedHead->Refs);
	EXPECT_EQ(0, NumUnits);
	std::string links;
	EXPECT_FALSE(CheckLoadedUnits(&links)); // slots 0 and 2 hold no unit
	EXPECT_EQ("slot 0 holds no unit", links);
}

TEST_F(UnitSaveTest, WhatTheLoadersRefuse)
{
	const struct {
		const char *text;
		const char *error;
	} cases[] = {
		{"SlotUsage(1, {Slot = 0, Cycle = 3})", "Wrong key Cycle"},
		{"SlotUsage(2, {FreeCycle = 3})", "incorrect argument"},
		{"SlotUsage(1) SlotUsage(1)", "incorrect argument"},
		{"SlotUsage(1) Unit(0, 'player', 1)", "Unsupported tag: player"},
		{"SlotUsage(1) Unit(0, 'type', 'unit-soldier', 'tile', {1, 1})", "Unsupported tag: tile"},
		{"SlotUsage(1) Unit(0, 'type', 'unit-soldier', 'player', 1) Unit(0, 'type', 'unit-soldier', "
		 "'player', 1)",
		 "incorrect argument"},
		{"SlotUsage(1) Unit(0, 'type', 'unit-soldier', 'player', 1, 'tile', {9, 9}, 'tile', {10, 1})",
		 "incorrect argument"},
		{"SlotUsage(1) Unit(0, 'type', 'unit-hall', 'player', 1, 'tile', {9, 9})", "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'orders', {{'action-still'}}, "
		 "'orders', {{'action-still'}})",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'order-count', 2, "
		 "'orders', {{'action-still'}})",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'order-count', 1, "
		 "'orders', {{'action-still'}}, 'order-count', 2)",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'orders', "
		 "{{'action-attack', 'goal', 'U0002'}})",
		 "Unsupported tag: U0002"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'orders', "
		 "{{'action-flying'}})",
		 "Unsupported tag: action-flying"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'orders', "
		 "{{'action-move', 'tile', {3, 10}}})",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'anim', 0)", "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'curr-anim', 100000)",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'current-resource', 'time')",
		 "Unsupported tag: time"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'auto-cast', 'spell-none')",
		 "Unsupported tag: spell-none"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'data-research', "
		 "{'ident', 'upgrade-none'})",
		 "Unsupported tag: upgrade-none"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'units-contained', {'U0000'})",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'pixel', {0, 200})",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'refs', 0)", "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'data-move', {'fast', 256})",
		 "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'Mana', 5)", "incorrect argument"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'colour', 5)", "Unsupported tag: colour"},
		// Order data of another view than the current action's.
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'orders', {{'action-built'}}, "
		 "'data-move', {'path', {1}})",
		 "Unsupported tag: data-move"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'resource-active', 2)",
		 "Unsupported tag: resource-active"},
		// Action words of another action than the order's.
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'orders', "
		 "{{'action-patrol', 'mine', 5}})",
		 "Unsupported tag: mine"},
		{"SlotUsage(2) Unit(0, 'type', 'unit-soldier', 'player', 1, 'saved-order', "
		 "{'action-move', 'patrol', {1, 1}})",
		 "Unsupported tag: patrol"},
	};
	for (const auto &c : cases) {
		CleanUnits();
		SaveGameLoading = 1;
		const std::string err = RunScriptProtected(L, c.text);
		SaveGameLoading = 0;
		EXPECT_NE(std::string::npos, err.find(c.error)) << c.text << "\n" << err;
	}
	CleanUnits();
}

// Sections every call of which reads well, but whose units no played game
// holds: each would leave the game walking a ring, a unit released while
// others still name it, or counts that do not match the map.
TEST_F(UnitSaveTest, WhatTheLoadedUnitsMayNotBe)
{
	const std::string soldier = "'type', 'unit-soldier', 'player', 1, 'tile', {1, 1}, ";
	const std::string attack = "'orders', {{'action-attack', 'goal', 'U0000'}}";
	const struct {
		std::string text;
		const char *error;
	} cases[] = {
		{"SlotUsage(2) Unit(0, " + soldier + "'removed', 'units-contained', {'U0001'}) Unit(1, " + soldier +
		     "'removed', 'units-contained', {'U0000'})",
		 "unit 0 is inside a ring of hosts"},
		{"SlotUsage(1) Unit(0, " + soldier + "'destroyed')", "unit 0 is destroyed but on the map or in a host"},
		{"SlotUsage(2) Unit(0, " + soldier + "'removed', 'units-contained', {'U0001'}, 'destroyed') Unit(1, " +
		     soldier + "'removed')",
		 "unit 0 is destroyed but on the map or in a host"},
		{"SlotUsage(1) Unit(0, 'type', 'unit-soldier', 'player', 5, 'tile', {1, 1})",
		 "unit 0 belongs to a player who takes no part"},
		{"SlotUsage(2) Unit(0, " + soldier + "'refs', 1) Unit(1, " + soldier + "'order-count', 1, " + attack + ")",
		 "unit 0 has fewer references than holders"},
		{"SlotUsage(2) Unit(0, " + soldier + "'refs', 2) Unit(1, " + soldier + "'order-count', 1, " + attack + ")",
		 ""},
	};
	const int type = Players[5].Type;
	Players[5].Type = PlayerNobody;
	for (const auto &c : cases) {
		const std::string err = Load(c.text);
		if (!*c.error) {
			EXPECT_EQ("", err) << c.text;
		} else {
			EXPECT_NE(std::string::npos, err.find(c.error)) << c.text << "\n" << err;
		}
	}
	Players[5].Type = type;
	CleanUnits();
}

TEST_F(UnitSaveTest, TheConstructionFrameIsSavedByItsPlaceInTheConstruction)
{
	CConstruction construction;
	construction.Frames = new CConstructionFrame{0, ConstructionFileConstruction, 0, nullptr};
	construction.Frames->Next = new CConstructionFrame{50, ConstructionFileMain, 3, nullptr};
	hall_->Construction = &construction;
	CUnit &site = Place(*hall_, 3, 3, 1);
	site.CurrentOrder()->Action = UnitActionBuilt;
	site.Constructed = 1;
	site.OrderData.Built.Progress = 4000;
	site.OrderData.Built.Frame = construction.Frames->Next;
	const std::string saved = Save();
	EXPECT_NE(std::string::npos, saved.find("\"data-built\", {\"progress\", 4000, \"frame\", 1,}"))
		<< saved;
	ASSERT_EQ("", Load(saved));
	EXPECT_EQ(construction.Frames->Next, Units[0]->OrderData.Built.Frame);
	EXPECT_EQ(saved, Save());
	// A step the construction does not have is refused.
	std::string beyond = saved;
	beyond.replace(beyond.find("\"frame\", 1,}"), 12, "\"frame\", 2,}");
	EXPECT_NE(std::string::npos, Load(beyond).find("incorrect argument"));
	CleanUnits();
	hall_->Construction = nullptr;
}

TEST_F(UnitSaveTest, ABuildingSiteNamesOnlyAWorkerInsideIt)
{
	CUnit &site = Place(*hall_, 3, 3, 1);
	site.CurrentOrder()->Action = UnitActionBuilt;
	site.Constructed = 1;
	CUnit &worker = Place(*soldier_, 1, 1, 1);
	RemoveUnit(worker, &site);
	site.OrderData.Built.Worker = &worker;
	const std::string inside = Save();
	ASSERT_EQ("", Load(inside));
	EXPECT_EQ(inside, Save());
	// The worker named stands on the map: it would be placed a second time
	// when the building is complete.
	CUnit &walker = Place(*soldier_, 7, 7, 1);
	std::string outside = Save();
	char ref[6];
	const size_t at = outside.find("\"worker\", \"U");
	ASSERT_NE(std::string::npos, at);
	outside.replace(at + 11, 5, UnitReference(walker, ref));
	EXPECT_NE(std::string::npos, Load(outside).find("not inside it")) << outside;
	CleanUnits();
}

} // namespace
