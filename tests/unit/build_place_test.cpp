// Where a building may be placed: a table of sites against the map's
// edges, the terrain, the units in the way, the fog and the building rules.
#include "unit/build_place.h"

#include "map/map.h"
#include "pathfinder/path_world.h"
#include "unit/build_restriction.h"

namespace {

class BuildPlaceTest : public PathWorld
{
protected:
	void SetUp() override
	{
		// A 12 x 10 land map with a rock at (9, 1) and water along the last
		// row, its first two fields coast.
		std::vector<std::string> rows(10, std::string(12, '.'));
		rows[1][9] = '#';
		DrawMap(rows);
		for (int x = 0; x < 12; ++x) {
			Map.Field(x, 9)->Flags = x < 2 ? (FieldCoast | FieldWater) : FieldWater;
		}
		TestTypeShape shape;
		worker_ = &MakeType(shape);
		shape.Building = true;
		shape.Width = shape.Height = 2;
		hall_ = &MakeType(shape);
		mine_ = &MakeType(shape);
		farm_ = &MakeType(shape);
	}

	// The farm's rules: one alternative per call, of the rules given.
	void Alternative(std::vector<CBuildRestriction *> rules)
	{
		auto *alternative = new CBuildRestrictionAnd;
		alternative->And = std::move(rules);
		farm_->BuildingRules.push_back(alternative);
	}
	void TearDown() override
	{
		ClearBuildingRules(farm_->BuildingRules);
		PathWorld::TearDown();
	}
	static CBuildRestriction *Distance(int distance, int comparison, CUnitType *type)
	{
		auto *rule = new CBuildRestrictionDistance;
		rule->Distance = distance;
		rule->DistanceType = comparison;
		rule->RestrictType = type;
		return rule;
	}
	static CBuildRestriction *OnTop(CUnitType *parent, int replace = 1)
	{
		auto *rule = new CBuildRestrictionOnTop;
		rule->Parent = parent;
		rule->ReplaceOnBuild = replace;
		return rule;
	}
	static CBuildRestriction *AddOn(int dx, int dy, CUnitType *parent)
	{
		auto *rule = new CBuildRestrictionAddOn;
		rule->OffsetX = dx;
		rule->OffsetY = dy;
		rule->Parent = parent;
		return rule;
	}

	CUnitType *worker_ = nullptr, *hall_ = nullptr, *mine_ = nullptr, *farm_ = nullptr;
};

TEST_F(BuildPlaceTest, EdgesTerrainAndUnitsInTheWay)
{
	CUnit &worker = PlaceWalker(*worker_, 3, 3, 0);
	PlaceWalker(*worker_, 7, 5, 1);
	const struct
	{
		int X, Y;
		bool Expected;
		const char *Why;
	} cases[] = {
		{10, 0, true, "the column before the last"},
		{11, 0, false, "the last column: half off the map"},
		{0, 8, false, "the last row but one: half in the water"},
		{0, 7, true, "dry land"},
		{-1, 0, false, "a negative column"},
		{0, -1, false, "a negative row"},
		{8, 0, false, "the rock"},
		{3, 3, true, "the worker's own field"},
		{6, 4, false, "another unit"},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(c.Expected, bool(CanBuildUnitType(&worker, *hall_, c.X, c.Y, true))) << c.Why;
	}
	// The worker's field flags are back after the check.
	EXPECT_TRUE(Map.Field(3, 3)->Flags & FieldLandUnit);
	// Without a worker its field counts.
	EXPECT_FALSE(CanBuildUnitType(nullptr, *hall_, 3, 3, true));
}

TEST_F(BuildPlaceTest, AShoreBuildingNeedsCoastUnderIt)
{
	hall_->ShoreBuilding = true;
	hall_->MovementMask = FieldBlocked | FieldLandUnit | FieldBuilding;
	EXPECT_TRUE(CanBuildUnitType(nullptr, *hall_, 0, 8, true));
	EXPECT_FALSE(CanBuildUnitType(nullptr, *hall_, 4, 8, true));
	EXPECT_FALSE(CanBuildHere(nullptr, *hall_, 4, 8));
}

TEST_F(BuildPlaceTest, DistanceRulesMeasureToTheNearestUnitOfTheirType)
{
	// A hall at (0, 0); boxes side by side are 1 apart.
	PlaceWalker(*hall_, 0, 0, 0);
	const struct
	{
		int Comparison, Distance, X;
		bool Expected;
	} cases[] = {
		{DistanceLessThan, 3, 3, true},           // 2 away
		{DistanceLessThan, 3, 4, false},          // 3 away
		{DistanceGreaterThanEqual, 3, 4, true},   // 3 away
		{DistanceGreaterThanEqual, 3, 3, false},  // 2 away
		{DistanceLessThanEqual, 3, 4, true},
		{DistanceGreaterThan, 3, 4, false},
		{DistanceGreaterThan, 3, 5, true},
		{DistanceEqual, 2, 3, true},
		{DistanceEqual, 2, 4, false},
		{DistanceNotEqual, 2, 3, false},
		{DistanceNotEqual, 2, 4, true},
	};
	for (const auto &c : cases) {
		ClearBuildingRules(farm_->BuildingRules);
		Alternative({Distance(c.Distance, c.Comparison, hall_)});
		EXPECT_EQ(c.Expected, bool(CanBuildHere(nullptr, *farm_, c.X, 0)))
			<< c.Comparison << " " << c.Distance << " at " << c.X;
	}
	// A rule whose type named nothing never holds.
	ClearBuildingRules(farm_->BuildingRules);
	Alternative({Distance(3, DistanceGreaterThan, nullptr)});
	EXPECT_FALSE(CanBuildHere(nullptr, *farm_, 6, 0));
}

TEST_F(BuildPlaceTest, OnTopAndAddOnRules)
{
	CUnit &mine = PlaceWalker(*mine_, 4, 4, 0);
	CUnit &building = PlaceWalker(*mine_, 8, 4, 0);
	building.CurrentOrder()->Action = UnitActionBuilt;
	PlaceWalker(*hall_, 0, 0, 0);
	Alternative({OnTop(mine_)});
	Alternative({AddOn(2, 0, hall_)});
	// On the mine: its unit, and the fields under it are not looked at.
	BuildSite site = CanBuildUnitType(nullptr, *farm_, 4, 4, true);
	EXPECT_TRUE(site);
	EXPECT_EQ(&mine, site.OnTop);
	EXPECT_FALSE(CanBuildHere(nullptr, *farm_, 5, 4)); // not its corner
	EXPECT_FALSE(CanBuildHere(nullptr, *farm_, 8, 4)); // still being built
	// The second alternative: beside the hall, two fields to its right.
	site = CanBuildUnitType(nullptr, *farm_, 2, 0, true);
	EXPECT_TRUE(site);
	EXPECT_EQ(nullptr, site.OnTop);
	EXPECT_FALSE(CanBuildHere(nullptr, *farm_, 3, 0));
	EXPECT_EQ(nullptr, CanBuildHere(nullptr, *hall_, 0, 5).OnTop);
	// A parent that would stand off the map fails at once.
	EXPECT_FALSE(CanBuildHere(nullptr, *farm_, 1, 0));
}

TEST_F(BuildPlaceTest, TheFirstAlternativeThatHoldsDecides)
{
	CUnit &a = PlaceWalker(*mine_, 4, 4, 0);
	CUnit &b = PlaceWalker(*hall_, 4, 4, 0);
	Alternative({OnTop(hall_)});
	Alternative({OnTop(mine_)});
	EXPECT_EQ(&b, CanBuildHere(nullptr, *farm_, 4, 4).OnTop);
	ClearBuildingRules(farm_->BuildingRules);
	Alternative({OnTop(mine_), Distance(1, DistanceGreaterThan, worker_)});
	Alternative({OnTop(hall_)});
	EXPECT_EQ(&a, CanBuildHere(nullptr, *farm_, 4, 4).OnTop);
	// The details of the building's on-top rule, for any parent or one.
	CUnit &farm = PlaceWalker(*farm_, 0, 0, 0);
	const auto *first = static_cast<const CBuildRestrictionOnTop *>(farm_->BuildingRules[0]->And[0]);
	EXPECT_EQ(first, OnTopDetails(farm, nullptr));
	EXPECT_EQ(first, OnTopDetails(farm, mine_));
	EXPECT_NE(nullptr, OnTopDetails(farm, hall_));
	EXPECT_EQ(nullptr, OnTopDetails(farm, worker_));
}

TEST_F(BuildPlaceTest, ThePreviewIgnoresWhatThePlayerCannotSeeAndNeedsExploredFields)
{
	CUnit &worker = PlaceWalker(*worker_, 1, 1, 0);
	CUnit &enemy = PlaceWalker(*worker_, 6, 6, 1);
	// Player 0 neither sees the enemy nor has explored (10, 6).
	Map.Field(10, 6)->Visible[0] = 0;
	enemy.VisCount[0] = 0;
	ASSERT_FALSE(enemy.IsVisibleAsGoal(Players[0]));
	EXPECT_TRUE(CanBuildUnitType(&worker, *hall_, 5, 5, false));
	EXPECT_FALSE(CanBuildUnitType(&worker, *hall_, 5, 5, true));
	EXPECT_FALSE(CanBuildUnitType(&worker, *hall_, 9, 5, false));
	// A computer player's worker asks no fog.
	CUnit &other = PlaceWalker(*worker_, 1, 3, 1);
	EXPECT_TRUE(CanBuildUnitType(&other, *hall_, 9, 5, true));
}

} // namespace
