// UpdateUnitVariables: the computed predefined variables of a unit.
#include <climits>

#include <gtest/gtest.h>

#include "kestrovan/player.h"
#include "map/map.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"
#include "unit/unit_variables_update.h"
#include "unit/unittype.h"

namespace {

// A unit of a harvesting transporter type owned by a player, on a 64 x 32
// map, with some stale computed values left from an earlier refresh.
class UpdateUnitVariablesTest : public ::testing::Test
{
protected:
	// Source values differ on purpose, so a wrong source shows up in the result: sight range is 7
	// in the type but 9 in the statistics, and supply is 15 in the type but 10 for the owner.
	void SetUp() override
	{
		services = UnitVarServices;
		CleanDefinedVariables();
		InitDefinedVariables();
		// It lands at index 25, just past the predefined flags, and must be added before the
		// type's flag array is sized from the name list.
		BoolFlagNames.push_back("Organic"); // a script-defined flag
		Map.Info.MapWidth = 64;
		Map.Info.MapHeight = 32;

		type.Variable.resize(VariableNames.size());
		type.Variable[SIGHTRANGE_INDEX].Value = 7;
		type.Variable[ATTACKRANGE_INDEX].Max = 4;
		type.BoolFlag.assign(BoolFlagNames.size(), 0);
		type.BoolFlag[25] = 1;
		type.Supply = 15;
		type.Demand = 2;
		type.MaxOnBoard = 4;
		type.Harvester = true;
		type.ResInfo[1] = new ResourceInfo;
		// Resource 1 is also the unit's CurrentResource, so this capacity becomes the Max of its
		// carried resource.
		type.ResInfo[1]->ResourceCapacity = 100;
		type.Building = true;
		type.Coward = true;

		CUnitStats &stats = type.Stats[0];
		stats.Variables.resize(VariableNames.size());
		stats.Variables[SIGHTRANGE_INDEX].Max = 9;
		stats.Variables[ATTACKRANGE_INDEX].Max = 5;
		stats.Variables[RADAR_INDEX].Value = 6;

		player.Supply = 10;
		player.Demand = 5;

		unit.Type = &type;
		unit.Player = &player;
		unit.Stats = &stats;
		unit.X = 3;
		unit.Y = 4;
		unit.Slot = 3;
		unit.BoardCount = 2;
		unit.ResourcesHeld = 50;
		unit.CurrentResource = 1;
		unit.Variable.resize(VariableNames.size());
		// The braces fill Max, Value, Increase and Enable in that order: 30 of 120 hit points.
		unit.Variable[HP_INDEX] = {120, 30, -1, 1};
		// A leftover from training that no order backs any more; the refresh has to clear it.
		unit.Variable[TRAINING_INDEX] = {5, 3, 0, 1};
	}
	void TearDown() override
	{
		// The services the engine installed at start (the orders' progress)
		// come back: the info panel's bars read them.
		UnitVarServices = services;
		// The map is global, so its size must not leak into other tests.
		Map.Info.MapWidth = Map.Info.MapHeight = 0;
	}

	// Takes value before max, the reverse of the field order in CUnitVariable's braces.
	void Expect(int index, int value, int max, int enable)
	{
		const CUnitVariable &var = unit.Variable[index];
		EXPECT_EQ(value, var.Value) << VariableNames[index];
		EXPECT_EQ(max, var.Max) << VariableNames[index];
		EXPECT_EQ(enable, var.Enable) << VariableNames[index];
	}

	UnitVariableServices services;
	CUnitType type;
	CPlayer player;
	// Declared after the type and the player it points to, so it is destroyed before them.
	CUnit unit;
};

} // namespace

TEST_F(UpdateUnitVariablesTest, ComputedVariablesFollowTheUnitItsTypeAndOwner)
{
	UpdateUnitVariables(unit);
	const struct {
		int index, value, max, enable;
	} cases[] = {
		{HP_INDEX, 30, 120, 1}, // the unit's own
		{TRAINING_INDEX, 0, 0, 0}, // trains nothing
		{BUILD_INDEX, 0, 0, 0},
		{TRANSPORT_INDEX, 2, 4, 1},
		{GIVERESOURCE_INDEX, 0, 0, 0}, // the type gives no resource
		{CARRYRESOURCE_INDEX, 50, 100, 1},
		{SUPPLY_INDEX, 10, 10, 1}, // lowered to the owner's supply
		{DEMAND_INDEX, 2, 5, 1},
		{SIGHTRANGE_INDEX, 7, 9, 1},
		{ATTACKRANGE_INDEX, 4, 5, 1},
		{POSX_INDEX, 3, 64, 1},
		{POSY_INDEX, 4, 32, 1},
		{RADAR_INDEX, 6, 6, 1},
		{RADARJAMMER_INDEX, 0, 0, 0},
		{AUTOREPAIRRANGE_INDEX, 0, 0, 0},
		{SLOT_INDEX, 3, 3, 1},
	};
	// Supply shows the clamping: the type gives 15 but the owner has 10, so both value and max
	// read 10. Radar takes its value and max from the same statistic, 6.
	for (const auto &c : cases) {
		Expect(c.index, c.value, c.max, c.enable);
	}
	EXPECT_EQ(-1, unit.Variable[HP_INDEX].Increase);

	ASSERT_EQ(BoolFlagNames.size(), type.BoolFlag.size());
	for (int i = 0; i < NBARALREADYDEFINED; ++i) {
		// SetUp zeroed these flags, so the ones found here were derived from the type's own
		// Building, Coward and Harvester members.
		const bool on = i == BUILDING_INDEX || i == COWARD_INDEX || i == HARVESTER_INDEX;
		EXPECT_EQ(on ? 1 : 0, type.BoolFlag[i]) << BoolFlagNames[i];
	}
	EXPECT_EQ(1, type.BoolFlag[25]); // script-defined flags are left alone
}

TEST_F(UpdateUnitVariablesTest, OrdersAndThePoolAddWhatTheyKnow)
{
	// Static, so that the lambda below can read it without a capture.
	static int action;
	UnitVarServices.OrderProgress = [](const CUnit &, int *variable, int *progress, int *timeCost) {
		// Row 0 reports building, row 1 training, and row 2 no progress at all, for which the
		// lambda returns false.
		const int table[][3] = {{BUILD_INDEX, 1500, 2}, {TRAINING_INDEX, 5, 60}, {-1, 0, 0}};
		*variable = table[action][0];
		*progress = table[action][1];
		*timeCost = table[action][2];
		return *variable != -1;
	};
	UnitVarServices.NextFreeSlot = [] { return 10; };
	// The type now gives a resource instead of harvesting one, so the 500 held must move from the
	// carried variable to the given one.
	type.Harvester = false;
	type.GivesResource = 1;
	unit.ResourcesHeld = 500;

	action = 0;
	UpdateUnitVariables(unit);
	// A time cost of 2 allows 1200 steps of progress, so the reported 1500 is cut to that.
	Expect(BUILD_INDEX, 1200, 1200, 1); // lowered to the build time
	// With 10 as the next free slot, the highest slot in use is 9.
	Expect(SLOT_INDEX, 3, 9, 1);
	Expect(GIVERESOURCE_INDEX, 500, INT_MAX, 1);
	Expect(CARRYRESOURCE_INDEX, 0, 0, 0);

	action = 1;
	UpdateUnitVariables(unit);
	// The values of the previous refresh are cleared once another order reports progress.
	Expect(BUILD_INDEX, 0, 0, 0);
	Expect(TRAINING_INDEX, 5, 60, 1);

	action = 2;
	UpdateUnitVariables(unit);
	Expect(TRAINING_INDEX, 0, 0, 0);
}

TEST_F(UpdateUnitVariablesTest, ShortArraysAreWidenedFirst)
{
	unit.Variable.clear();
	// Without statistics, sight range keeps the type's value of 7 but has no max and is not
	// enabled, while the position still comes from the unit and the map.
	unit.Stats = nullptr;
	type.BoolFlag.clear();
	UpdateUnitVariables(unit);
	ASSERT_EQ(VariableNames.size(), unit.Variable.size());
	Expect(SIGHTRANGE_INDEX, 7, 0, 0);
	Expect(POSX_INDEX, 3, 64, 1);
	EXPECT_EQ(BoolFlagNames.size(), type.BoolFlag.size());
	EXPECT_EQ(1, type.BoolFlag[BUILDING_INDEX]);
}
