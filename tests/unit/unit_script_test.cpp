// The unit script functions on good and bad calls: slots of no live unit,
// tiles off the map, dying units, inverted areas.
#include <gtest/gtest.h>

#include "game/game.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"
#include "orders/combat_world.h"
#include "orders/order.h"
#include "support/test_support.h"
#include "unit/unit_damage.h"
#include "unit/unit_relations.h"

namespace {

class UnitScriptTest : public CombatWorld
{
protected:
	void SetUp() override { Make(std::vector<std::string>(16, std::string(16, '.'))); }
	void Make(const std::vector<std::string> &rows)
	{
		Build(rows);
		L = EnsureScriptHost();
		if (VariableNames.empty()) {
			InitDefinedVariables();
		}
		soldier_ = &Soldier({});
		soldier_->Ident = "unit-soldier";
		soldier_->Building = false;
		UnitTypeMap[soldier_->Ident] = soldier_;
		SoldierShape hall;
		hall.Building = true;
		hall.Moves = hall.Attacks = false;
		hall_ = &Soldier(hall);
		hall_->Ident = "unit-hall";
		hall_->Building = true;
		UnitTypeMap[hall_->Ident] = hall_;
		Players[5].Type = PlayerNobody;
	}
	void TearDown() override
	{
		UnitTypeMap.erase("unit-soldier");
		UnitTypeMap.erase("unit-hall");
		CombatWorld::TearDown();
	}

	// Runs chunk; its error text, or "" and the global "result" as text.
	std::string Call(const std::string &chunk)
	{
		const std::string err = RunScriptProtected(L, "result = tostring((" + chunk + "))");
		if (!err.empty()) {
			return "error: " + err;
		}
		lua_getglobal(L, "result");
		const std::string value = lua_tostring(L, -1);
		lua_pop(L, 1);
		return value;
	}
	void Expect(const std::string &chunk, const std::string &want)
	{
		const std::string got = Call(chunk);
		if (want.rfind("error: ", 0) == 0) {
			EXPECT_NE(std::string::npos, got.find(want.substr(7))) << chunk << " gave " << got;
		} else {
			EXPECT_EQ(want, got) << chunk;
		}
	}
	std::string Slot(const CUnit &unit) const { return std::to_string(unit.Slot); }

	lua_State *L = nullptr;
	CUnitType *soldier_ = nullptr;
	CUnitType *hall_ = nullptr;
};

TEST_F(UnitScriptTest, CreateUnitPlacesBesideOccupiedTilesAndRefusesTheRest)
{
	const uint32_t seed = SyncRandSeed;
	EXPECT_EQ("0", Call("CreateUnit('unit-soldier', 1, {3, 3})"));
	CUnit &first = *UnitSlots[0];
	EXPECT_EQ(3, first.X);
	EXPECT_EQ(3, first.Y);
	EXPECT_FALSE(first.Removed);
	EXPECT_EQ(1, Players[1].TotalNumUnits);
	// Exactly one synchronised draw for the unit.
	const uint32_t after = SyncRandSeed;
	SyncRandSeed = seed;
	NextSyncRandom();
	EXPECT_EQ(SyncRandSeed, after);
	// An occupied tile: the unit stands beside it, not in a corner of the map.
	EXPECT_EQ("1", Call("CreateUnit('unit-soldier', 2, {3, 3})"));
	const CUnit &beside = *UnitSlots[1];
	EXPECT_EQ(1, MapDistance(beside.X, beside.Y, 3, 3));

	struct Case
	{
		const char *Chunk, *Want;
	} cases[] = {
		{"CreateUnit('unit-soldier', 1, {16, 3})", "error: incorrect argument"},
		{"CreateUnit('unit-soldier', 1, {-1, 3})", "error: incorrect argument"},
		{"CreateUnit('unit-soldier', 1, {3, 3, 3})", "error: incorrect argument !!"},
		{"CreateUnit('unit-soldier', 1, 3)", "error: incorrect argument !!"},
		{"CreateUnit('unit-soldier', 'any', {5, 5})", "error: bad player"},
		{"CreateUnit('unit-soldier', 5, {5, 5})", "error: bad player"},
		{"CreateUnit('unit-soldier', 16, {5, 5})", "error: bad player"},
		{"CreateUnit('unit-soldier', 1e10, {5, 5})", "error: bad player"},
		{"CreateUnit('unit-none', 1, {5, 5})", "error: unit 'unit-none' not defined"},
		{"CreateUnit('unit-soldier', 1)", "error: incorrect argument"},
	};
	const int units = NumUnits;
	for (const Case &c : cases) {
		Expect(c.Chunk, c.Want);
	}
	EXPECT_EQ(units, NumUnits);
}

TEST_F(UnitScriptTest, TheSearchForRoomEndsOnAFullMap)
{
	Make({"..##", "####", "####"});
	EXPECT_EQ("0", Call("CreateUnit('unit-soldier', 1, {0, 0})"));
	EXPECT_EQ("1", Call("CreateUnit('unit-soldier', 1, {0, 0})"));
	const uint32_t seed = SyncRandSeed;
	EXPECT_EQ("nil", Call("CreateUnit('unit-soldier', 1, {1, 0})"));
	EXPECT_NE(seed, SyncRandSeed);
	EXPECT_EQ(2, NumUnits);
	EXPECT_EQ(2, Players[1].TotalNumUnits);
	// A unit moved onto a full spot stays where it was.
	Expect("MoveUnit(0, {1, 0})", "0");
	EXPECT_EQ(0, UnitSlots[0]->X);
}

TEST_F(UnitScriptTest, SlotsMustNameALiveUnit)
{
	CUnit &alive = Place(*soldier_, 2, 2, 1);
	CUnit &dying = Place(*soldier_, 4, 2, 1);
	CUnit &dead = Place(*soldier_, 6, 2, 1);
	BeginUnitDeath(dying);
	FinishUnitDeath(dead);
	const std::string a = Slot(alive), d = Slot(dying), x = Slot(dead);
	struct Case
	{
		std::string Chunk, Want;
	} cases[] = {
		{"MoveUnit(" + a + ", {8, 8})", a},
		{"MoveUnit(" + d + ", {8, 9})", "error: incorrect argument"},
		{"MoveUnit(" + x + ", {8, 9})", "error: incorrect argument"},
		{"MoveUnit(3, {8, 9})", "error: incorrect argument"},      // never handed out
		{"MoveUnit(-1, {8, 9})", "error: incorrect argument"},
		{"MoveUnit(" + a + ", {20, 9})", "error: incorrect argument"},
		{"MoveUnit(" + a + ", {8})", "error: incorrect argument"},
		{"GetUnitVariable(" + a + ", 'HitPoints')", "60"},
		{"GetUnitVariable(" + a + ", 'PosX')", "8"},
		{"GetUnitVariable(" + a + ", 'Slot')", a},
		{"GetUnitVariable(" + a + ", 'Nope')", "error: Bad variable name 'Nope'"},
		{"GetUnitVariable(" + d + ", 'HitPoints')", "60"},  // a dying unit still reads
		{"GetUnitVariable(" + x + ", 'HitPoints')", "error: incorrect argument"},
		{"GetUnitVariable(1000, 'HitPoints')", "error: incorrect argument"},
		{"SetUnitVariable(" + a + ", 'HitPoints', 1000)", "1000"},
		{"GetUnitVariable(" + a + ", 'HitPoints')", "60"},  // at most the maximum
		{"SetUnitVariable(" + a + ", 'HitPoints', -5)", "-5"},
		{"GetUnitVariable(" + a + ", 'HitPoints')", "-5"},  // no lower bound
		{"SetUnitVariable(" + x + ", 'HitPoints', 5)", "error: incorrect argument"},
		{"SetResourcesHeld(nil, 5)", "nil"},
		{"SetResourcesHeld(" + a + ", 77)", "nil"},
		{"SetResourcesHeld(" + x + ", 77)", "error: incorrect argument"},
		{"FollowUnit(" + a + ", " + x + ")", "error: incorrect argument"},
	};
	for (const Case &c : cases) {
		Expect(c.Chunk, c.Want);
	}
	EXPECT_EQ(8, alive.X);
	EXPECT_EQ(77, alive.ResourcesHeld);
}

TEST_F(UnitScriptTest, OrdersGoToEveryMatchingLiveUnitInTheArea)
{
	CUnit &a = Place(*soldier_, 1, 1, 1);
	CUnit &b = Place(*soldier_, 2, 2, 1);
	CUnit &theirs = Place(*soldier_, 3, 3, 2);
	CUnit &hall = Place(*hall_, 5, 1, 1);
	CUnit &outside = Place(*soldier_, 9, 9, 1);
	Expect("OrderUnit(1, 'units', {0, 0, 6, 6}, {10, 10}, 'move')", "nil");
	for (CUnit *u : {&a, &b}) {
		ASSERT_EQ(2, u->OrderCount);
		EXPECT_EQ(UnitActionMove, u->Orders[1]->Action);
		EXPECT_EQ(10, u->Orders[1]->X);
	}
	EXPECT_EQ(1, theirs.OrderCount);
	EXPECT_EQ(1, hall.OrderCount);
	EXPECT_EQ(1, outside.OrderCount);
	// The destination's centre; "any" player; an attack takes the best target there.
	Expect("OrderUnit('any', 'any', {3, 3}, {0, 0, 2, 2}, 'attack')", "nil");
	ASSERT_EQ(2, theirs.OrderCount);
	EXPECT_EQ(UnitActionAttack, theirs.Orders[1]->Action);
	EXPECT_EQ(&a, theirs.Orders[1]->Goal); // the first found on equal priorities
	// Inverted areas hold nobody; bad orders and destinations are refused.
	Expect("OrderUnit(1, 'any', {9, 9, 8, 8}, {1, 1}, 'patrol')", "nil");
	EXPECT_EQ(1, outside.OrderCount);
	Expect("OrderUnit(1, 'any', {9, 9}, {1, 1}, 'dance')", "error: Unsupported order: dance");
	Expect("OrderUnit(1, 'any', {9, 9}, {1, 20}, 'move')", "error: incorrect argument");
	Expect("OrderUnit(1, 'any', {9, 9, 9}, {1, 1}, 'move')", "error: incorrect argument");
	Expect("OrderUnit(1, 'none', {9, 9}, {1, 1}, 'move')", "error: unit 'none' not defined");
	Expect("OrderUnit(1, 'any', {9, 9}, {1, 1}, 'patrol')", "nil");
	EXPECT_EQ(UnitActionPatrol, outside.Orders[1]->Action);
	// Corners far past the map: the whole map. A destination's corners that
	// far read as the largest numbers, and their centre does not overflow.
	Expect("OrderUnit(2, 'any', {-1e10, -1e10, 1e10, 1e10}, {5, 4}, 'move')", "nil");
	ASSERT_EQ(2, theirs.OrderCount);
	EXPECT_EQ(UnitActionMove, theirs.Orders[1]->Action);
	EXPECT_EQ(5, theirs.Orders[1]->X);
	EXPECT_EQ(4, theirs.Orders[1]->Y);
	Expect("OrderUnit(2, 'any', {3, 3}, {-1e10, 4, 1e10, 4}, 'attack')", "nil");
	EXPECT_EQ(UnitActionAttack, theirs.Orders[1]->Action);
	EXPECT_EQ(0, theirs.Orders[1]->X);
	Expect("OrderUnit(2, 'any', {3, 3}, {1e10, 4, 1e10, 4}, 'move')", "error: incorrect argument");
}

TEST_F(UnitScriptTest, KillsAndListsPassOverTheDead)
{
	CUnit &first = Place(*soldier_, 1, 1, 1);
	CUnit &second = Place(*soldier_, 2, 1, 1);
	CUnit &hall = Place(*hall_, 4, 4, 1);
	CUnit &enemy = Place(*soldier_, 3, 1, 2);
	Expect("#GetUnits(1)", "3");
	Expect("#GetUnits('any')", "4");
	Expect("GetUnits(2)[1]", Slot(enemy));
	Expect("KillUnit('units', 1)", "true");
	EXPECT_EQ(UnitActionDie, second.CurrentAction()); // the last listed
	Expect("#GetUnits('any')", "3");
	Expect("KillUnit('all', 1)", "false");
	Expect("KillUnit('unit-hall', 1)", "true");
	EXPECT_EQ(UnitActionDie, hall.CurrentAction());
	Expect("KillUnit('buildings', 1)", "false");
	Expect("KillUnitAt('units', 'any', 5, {0, 0, 9, 9})", "2"); // the dying one passed over
	EXPECT_EQ(UnitActionDie, first.CurrentAction());
	EXPECT_EQ(UnitActionDie, enemy.CurrentAction());
	Expect("KillUnit('any', 'any')", "false");
	Expect("#GetUnits('any')", "0");

	CUnit &left = Place(*soldier_, 10, 10, 2);
	CUnit &right = Place(*soldier_, 11, 10, 2);
	Expect("KillUnitAt('any', 2, 5, {11, 11, 10, 10})", "0"); // inverted
	Expect("KillUnitAt('any', 1, 5, {10, 10, 11, 11})", "0"); // not player 1's
	Expect("KillUnitAt('any', 2, 1, {10, 10, 11, 11})", "1"); // at most the count
	EXPECT_NE(left.CurrentAction() == UnitActionDie, right.CurrentAction() == UnitActionDie);
	Expect("KillUnitAt('any', 2, 1e10, {-1e10, -1e10, 1e10, 1e10})", "1");
	Expect("KillUnitAt('any', 2, 1, {10, 10, 11})", "error: incorrect argument");
	Expect("GetUnits('nobody')", "error: bad player");
}

// After the end-of-game clean-up the players' books of their units are
// empty: nothing a script asks about units between games reads a unit that
// was freed.
TEST_F(UnitScriptTest, BetweenGamesNoPlayerHasUnits)
{
	Place(*soldier_, 1, 1, 1);
	Place(*hall_, 4, 4, 1);
	Place(*soldier_, 3, 1, 2);
	EndGameCleanup();
	Expect("#GetUnits(1)", "0");
	Expect("#GetUnits('any')", "0");
	Expect("KillUnit('any', 1)", "false");
	Expect("KillUnit('units', 'any')", "false");
	Expect("GetPlayerData(1, 'TotalNumUnits')", "0");
	Expect("GetPlayerData(1, 'NumBuildings')", "0");
	Expect("GetPlayerData(1, 'UnitTypesCount', 'unit-soldier')", "0");
}

// No way in gives a unit to a player who takes no part in the game: every
// save the engine writes stays one it can load.
TEST_F(UnitScriptTest, NoUnitGoesToAPlayerWhoTakesNoPart)
{
	CUnit &soldier = Place(*soldier_, 1, 1, 1);
	Expect("CreateUnit('unit-soldier', 5, {6, 6})", "error: bad player");
	Expect("ChangeUnitsOwner({0, 0}, {3, 3}, 1, 5)", "error: bad player");
	EXPECT_EQ(&Players[1], soldier.Player);
	Expect("ChangeUnitsOwner({0, 0}, {3, 3}, 1, 2)", "nil");
	EXPECT_EQ(&Players[2], soldier.Player);

	// The map gives slot 5 a player, the game left it empty (a closed slot):
	// the map's unit for it is left out, with the same synchronised draw as
	// a unit made, so a replay of the game stays in step.
	const int mapType = Map.Info.PlayerType[5];
	Map.Info.PlayerType[5] = PlayerPerson;
	const int units = NumUnits;
	const uint32_t seed = SyncRandSeed;
	Expect("CreateUnit('unit-soldier', 5, {6, 6})", "nil");
	EXPECT_EQ(units, NumUnits);
	EXPECT_EQ(0, Players[5].TotalNumUnits);
	const uint32_t after = SyncRandSeed;
	SyncRandSeed = seed;
	NextSyncRandom();
	EXPECT_EQ(SyncRandSeed, after);
	Map.Info.PlayerType[5] = mapType;
}

TEST_F(UnitScriptTest, TheGameSwitches)
{
	Expect("SetXPDamage(true)", "nil");
	EXPECT_TRUE(XPDamage);
	Expect("SetBuildingCapture(true)", "nil");
	EXPECT_TRUE(EnableBuildingCapture);
	Expect("SetRevealAttacker(true)", "nil");
	EXPECT_TRUE(RevealAttacker);
	Expect("SetTrainingQueue(true)", "nil");
	EXPECT_TRUE(EnableTrainingQueue);
	Expect("SetTrainingQueue(false)", "nil");
	EXPECT_FALSE(EnableTrainingQueue);
	Expect("SetXPDamage(1)", "error: boolean expected");
	Expect("SetRevealAttacker()", "error: incorrect argument");
}

} // namespace
