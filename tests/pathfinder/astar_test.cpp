// The A* search against an independent Dijkstra search on hand-made and
// random maps, goal bands, footprints, map edges and the search settings.
#include "pathfinder/pathfinder.h"

#include <cstdlib>
#include <random>

#include "kestrovan/script.h"
#include "orders/order.h"
#include "pathfinder/path_world.h"
#include "support/test_support.h"

namespace {

class AStarTest : public PathWorld
{
protected:
	CUnitType &Walker(int w = 1, int h = 1)
	{
		TestTypeShape shape;
		shape.Width = w;
		shape.Height = h;
		return MakeType(shape);
	}
	// Searches with the unit's own flags off the map, as the move step does.
	int Search(CUnit &unit, int x, int y, int w, int h, int minr, int maxr, char *path)
	{
		UnmarkUnitFieldFlags(unit);
		const int r = AStarSearch(unit, x, y, w, h, minr, maxr, path);
		MarkUnitFieldFlags(unit);
		return r;
	}
	// The cost of the stored steps of a path of at most MaxPathLength.
	int PathCost(const CUnit &unit, const char *path, int length, int *ex, int *ey)
	{
		int x = unit.X, y = unit.Y, cost = 0;
		for (int i = length - 1; i >= 0; --i) {
			const int dx = HeadingX[int(path[i])], dy = HeadingY[int(path[i])];
			x += dx;
			y += dy;
			for (int a = 0; a < unit.Type->TileWidth; ++a) {
				for (int b = 0; b < unit.Type->TileHeight; ++b) {
					cost += Map.Field(x + a, y + b)->Cost;
				}
			}
			cost += 1 + std::abs(dx) + std::abs(dy);
		}
		*ex = x;
		*ey = y;
		return cost;
	}
};

TEST_F(AStarTest, HeadingTablesMatchTheStepCodes)
{
	for (int d = 0; d < 8; ++d) {
		EXPECT_EQ(HeadingFromStep(HeadingX[d], HeadingY[d]), d);
	}
	EXPECT_EQ(HeadingX[2], 1);
	EXPECT_EQ(HeadingY[0], -1);
}

// Maps whose cheapest path is unique: the length and the first step must
// be the reference search's.
TEST_F(AStarTest, UniquePathsEqualTheReferenceSearch)
{
	struct Case
	{
		const char *What;
		std::vector<std::string> Rows;
		int Size;
	} cases[] = {
		{"straight corridor", {"#######", "#S...G#", "#######"}, 1},
		{"winding corridor",
		 {"#########", "#S#.....#", "#.#.###.#", "#.#.#G#.#", "#...#.#.#", "#####...#", "#########"},
		 1},
		{"around a wall to the last column and row",
		 {"S.......", "######.#", "......#.", ".#####..", ".......G"},
		 1},
		{"two-field unit through a wide corridor",
		 {"##########", "#S.......#", "#........#", "#######..#", "#G.......#", "#........#",
		  "##########"},
		 2},
	};
	for (const Case &c : cases) {
		DrawMap(c.Rows);
		int sx, sy, gx, gy;
		Find(c.Rows, 'S', &sx, &sy);
		Find(c.Rows, 'G', &gx, &gy);
		CUnit &unit = PlaceWalker(Walker(c.Size, c.Size), sx, sy);
		const Reference ref = Dijkstra(sx, sy, c.Size, c.Size,
		                               [gx, gy](int x, int y) { return x == gx && y == gy; });
		ASSERT_EQ(ref.Paths, 1) << c.What << ": the fixture must have one cheapest path";
		char path[MaxPathLength] = {};
		const int length = Search(unit, gx, gy, 0, 0, 0, 0, path);
		EXPECT_EQ(length, ref.Steps) << c.What;
		const int stored = std::min(length, MaxPathLength);
		ASSERT_GT(stored, 0) << c.What;
		EXPECT_EQ(HeadingX[int(path[stored - 1])], ref.FirstDx) << c.What;
		EXPECT_EQ(HeadingY[int(path[stored - 1])], ref.FirstDy) << c.What;
		TearDown();
	}
}

// Random obstacle maps: reachability agrees, and a path short enough to be
// stored whole costs what the reference's cheapest path costs.
TEST_F(AStarTest, RandomMapsAgreeWithTheReferenceSearch)
{
	std::mt19937 gen(7);
	for (int round = 0; round < 40; ++round) {
		const int size = round % 2 ? 2 : 1;
		std::vector<std::string> rows(20, std::string(20, '.'));
		for (std::string &row : rows) {
			for (char &c : row) {
				c = gen() % 100 < 22 ? '#' : '.';
			}
		}
		const int sx = int(gen() % 19), sy = int(gen() % 19);
		const int gx = int(gen() % (21 - size)), gy = int(gen() % (21 - size));
		for (int a = 0; a < size; ++a) {
			for (int b = 0; b < size; ++b) {
				rows[sy + b][sx + a] = '.';
			}
		}
		DrawMap(rows);
		CUnit &unit = PlaceWalker(Walker(size, size), sx, sy);
		const Reference ref = Dijkstra(sx, sy, size, size,
		                               [gx, gy](int x, int y) { return x == gx && y == gy; });
		char path[MaxPathLength] = {};
		const int length = Search(unit, gx, gy, 0, 0, 0, 0, path);
		if (sx == gx && sy == gy) {
			EXPECT_EQ(length, PathFinderSamePosition);
		} else if (std::abs(gx - sx) <= 1 && std::abs(gy - sy) <= 1) {
			EXPECT_EQ(length, 1); // a neighbour is taken without looking at it
		} else if (ref.Cost == INT_MAX) {
			EXPECT_EQ(length, PathFinderUnreachable) << "round " << round;
		} else {
			ASSERT_GT(length, 0) << "round " << round;
			if (length <= MaxPathLength) {
				int ex, ey;
				EXPECT_EQ(PathCost(unit, path, length, &ex, &ey), ref.Cost) << "round " << round;
				EXPECT_EQ(ex, gx);
				EXPECT_EQ(ey, gy);
			}
		}
		TearDown();
	}
}

// Open maps with several equally cheap paths: which one is stored follows
// from the order in which open entries of equal priority are taken. A new
// entry goes before the entry of equal priority the binary search meets
// first, so it is taken after that one; taking equal entries first come
// first served, or last come first served, would store other paths.
TEST_F(AStarTest, EqualPrioritiesAreTakenInTheInsertionRuleOrder)
{
	struct Case
	{
		std::vector<std::string> Rows;
		std::string Path; // stored codes, last step first
		int Expanded;
	} cases[] = {
		// North-west, then west: first come first served would step west
		// three times first, last come first served north-west third.
		{{".G....", ".....S"}, "6667", 8},
		{{".....", "....G", "S...."}, "2212", 13},
		{{"S.....", "......", ".....G"}, "22233", 16},
		{{"#####", "....S", "G....", "...#."}, "6656", 12},
	};
	for (const Case &c : cases) {
		DrawMap(c.Rows);
		int sx, sy, gx, gy;
		Find(c.Rows, 'S', &sx, &sy);
		Find(c.Rows, 'G', &gx, &gy);
		CUnit &unit = PlaceWalker(Walker(), sx, sy);
		char path[MaxPathLength] = {};
		const int length = Search(unit, gx, gy, 0, 0, 0, 0, path);
		ASSERT_EQ(length, int(c.Path.size())) << c.Rows[0];
		std::string stored;
		for (int i = 0; i < length; ++i) {
			stored += char('0' + path[i]);
		}
		EXPECT_EQ(stored, c.Path) << c.Rows[0];
		EXPECT_EQ(AStarLastExpanded, c.Expanded) << c.Rows[0];
		TearDown();
	}
}

// The band around a 2 x 2 goal from range 1 to 3: positions at exactly the
// largest range, on a side and on the rounded corners, are goals; one field
// further is not, and neither is the rectangle itself.
TEST_F(AStarTest, GoalBandsIncludeTheirLargestRange)
{
	struct Case
	{
		int X, Y;
		bool InBand;
	} cases[] = {
		{6, 3, true},  {7, 3, true},  {6, 2, false},  // above
		{10, 7, true}, {11, 7, false},                // right
		{3, 6, true},  {2, 6, false},                 // left
		{7, 10, true}, {7, 11, false},                // below
		{9, 3, true},  {10, 4, true}, {10, 3, false}, // upper-right corner, radius 3
		{3, 9, true},  {4, 10, true}, {3, 10, false}, // lower-left corner
		{6, 6, false}, {6, 5, true},                  // inside, and at range 1
	};
	for (const Case &c : cases) {
		DrawMap(std::vector<std::string>(16, std::string(16, '.')));
		CUnit &unit = PlaceWalker(Walker(), c.X, c.Y);
		const int r = Search(unit, 6, 6, 2, 2, 1, 3, nullptr);
		if (c.InBand) {
			EXPECT_EQ(r, PathFinderSamePosition) << c.X << "," << c.Y;
		} else {
			EXPECT_GT(r, 0) << c.X << "," << c.Y;
		}
		TearDown();
	}
}

TEST_F(AStarTest, PointGoalsAtTheMapEdges)
{
	struct Case
	{
		int Size, X, Y, Expect; // Expect: 1 reachable, else the result
	} cases[] = {
		{1, 9, 4, 1},  {1, 4, 9, 1},  {1, 9, 9, 1},
		{2, 8, 8, 1},  {2, 9, 4, PathFinderUnreachable}, {2, 4, 9, PathFinderUnreachable},
		{1, 10, 4, PathFinderUnreachable}, {1, -1, 4, PathFinderUnreachable},
	};
	for (const Case &c : cases) {
		DrawMap(std::vector<std::string>(10, std::string(10, '.')));
		CUnit &unit = PlaceWalker(Walker(c.Size, c.Size), 1, 1);
		const int r = Search(unit, c.X, c.Y, 0, 0, 0, 0, nullptr);
		if (c.Expect == 1) {
			EXPECT_GT(r, 0) << c.Size << " at " << c.X << "," << c.Y;
		} else {
			EXPECT_EQ(r, c.Expect) << c.Size << " at " << c.X << "," << c.Y;
		}
		TearDown();
	}
}

TEST_F(AStarTest, ShortcutsAndGoalBands)
{
	DrawMap({"..........", "..........", "....#.....", "...#G#....", "....#.....",
	         "..........", ".........."});
	CUnit &unit = PlaceWalker(Walker(), 1, 1);
	char path[MaxPathLength] = {};
	EXPECT_EQ(Search(unit, 1, 1, 0, 0, 0, 0, path), PathFinderSamePosition);
	EXPECT_EQ(Search(unit, 2, 2, 0, 0, 0, 0, path), 1);
	EXPECT_EQ(path[0], 3); // south-east, given without a search
	// The goal field is walled in on four sides; range 1 reaches a corner.
	const Reference near = Dijkstra(1, 1, 1, 1, [](int x, int y) {
		return std::abs(x - 4) <= 1 && std::abs(y - 3) <= 1 && !(x == 4 && y == 3);
	});
	EXPECT_EQ(Search(unit, 4, 3, 1, 1, 0, 1, path), near.Steps);
	// Already inside the band.
	EXPECT_EQ(Search(unit, 3, 3, 1, 1, 0, 3, path), PathFinderSamePosition);
	EXPECT_EQ(PlaceCanBeReached(unit, 3, 3, 1, 1, 0, 3), 0);
	// A range band with a minimum keeps the unit away from the goal.
	const int r = Search(unit, 1, 1, 1, 1, 3, 3, path);
	EXPECT_GT(r, 0);
	// Ranges far above the circle tables are taken as the largest.
	EXPECT_EQ(Search(unit, 8, 5, 1, 1, 0, 1000, path), PathFinderSamePosition);
}

TEST_F(AStarTest, AGoalUnitWalledInIsUnreachable)
{
	DrawMap({"........", "..###...", "..#.#...", "..###...", "........"});
	CUnit &unit = PlaceWalker(Walker(), 0, 0);
	CUnit &goal = PlaceWalker(Walker(), 3, 2, 2);
	EXPECT_EQ(Search(unit, goal.X, goal.Y, 1, 1, 0, 0, nullptr), PathFinderUnreachable);
	EXPECT_FALSE(UnitCanReach(unit, goal, 0));
	EXPECT_TRUE(UnitCanReach(unit, goal, 2));
	// Last column with a range: the neighbouring column is reached.
	EXPECT_GT(Search(unit, 7, 4, 1, 1, 0, 1, nullptr), 0);
}

TEST_F(AStarTest, LongPathsAreStoredInPieces)
{
	DrawMap({std::string(42, '.')});
	CUnit &unit = PlaceWalker(Walker(), 0, 0);
	char path[MaxPathLength] = {};
	EXPECT_EQ(Search(unit, 40, 0, 0, 0, 0, 0, path), 40);
	for (char code : path) {
		EXPECT_EQ(code, 2); // east
	}
}

TEST_F(AStarTest, UnitsOnTheWayStandOrMove)
{
	DrawMap({"#######", "#.....#", "#######"});
	CUnit &unit = PlaceWalker(Walker(), 1, 1);
	CUnit &other = PlaceWalker(Walker(), 3, 1, 2);
	EXPECT_EQ(Search(unit, 5, 1, 0, 0, 0, 0, nullptr), PathFinderUnreachable);
	EXPECT_EQ(CostMoveTo(unit, 3, 1), -1);
	other.Moving = 1;
	EXPECT_EQ(Search(unit, 5, 1, 0, 0, 0, 0, nullptr), 4);
	EXPECT_EQ(CostMoveTo(unit, 3, 1), 1 + 5);
	AStarOptions.MovingUnitCost = 9;
	EXPECT_EQ(CostMoveTo(unit, 3, 1), 1 + 9);
}

TEST_F(AStarTest, UnexploredTerrainCountsAsPassable)
{
	DrawMap({".....", ".###.", "....."});
	CUnit &unit = PlaceWalker(Walker(), 0, 1);
	for (int x = 0; x < 5; ++x) {
		Map.Field(x, 1)->Visible[1] = 0;
	}
	EXPECT_EQ(CostMoveTo(unit, 2, 1), 1 + 2);
	EXPECT_EQ(Search(unit, 4, 1, 0, 0, 0, 0, nullptr), 4);
	AStarOptions.KnowUnseenTerrain = true;
	EXPECT_EQ(CostMoveTo(unit, 2, 1), -1);
	EXPECT_EQ(Search(unit, 4, 1, 0, 0, 0, 0, nullptr), 4); // around, diagonals
}

TEST_F(AStarTest, TinyMapsSearch)
{
	DrawMap({"..#", "#..", "..."});
	CUnit &unit = PlaceWalker(Walker(), 0, 0);
	EXPECT_EQ(Search(unit, 2, 2, 0, 0, 0, 0, nullptr), 2);
	EXPECT_EQ(Search(unit, 2, 0, 0, 0, 0, 0, nullptr), PathFinderUnreachable);
}

// Dear fields beside cheap ones keep many nodes open: a search that fills
// the open set ends with -3 and leaves no node behind as reached, so the
// searches after it find what they find on fresh tables.
TEST_F(AStarTest, AFullOpenSetLeavesTheTablesClean)
{
	auto draw = [this] {
		DrawMap(std::vector<std::string>(64, std::string(64, '.')));
		std::mt19937 random(4);
		for (int i = 0; i < 64 * 64; ++i) {
			Map.Fields[i].Cost = random() % 100 < 12 ? 128 : 1;
		}
	};
	struct Result
	{
		int Length, Expanded;
		std::string Path;
	};
	auto search = [this](CUnit &unit, int gx, int gy) {
		char path[MaxPathLength] = {};
		const int length = Search(unit, gx, gy, 0, 0, 0, 0, path);
		return Result{length, AStarLastExpanded, std::string(path, MaxPathLength)};
	};
	const int goals[][2] = {{12, 9}, {20, 4}, {6, 22}, {17, 17}, {30, 2}, {3, 31}, {25, 12}};
	std::vector<Result> fresh;
	draw();
	CUnit &unit = PlaceWalker(Walker(), 0, 0);
	for (const auto &g : goals) {
		FreeAStarTables();
		InitAStarTables();
		fresh.push_back(search(unit, g[0], g[1]));
		ASSERT_GT(fresh.back().Length, 0);
	}
	testing::internal::CaptureStderr();
	EXPECT_EQ(Search(unit, 63, 63, 0, 0, 0, 0, nullptr), PathFinderOverflow);
	EXPECT_EQ(testing::internal::GetCapturedStderr(),
	          "A* internal error: raise Open Set Max Size (current value 512)\n");
	for (size_t i = 0; i < fresh.size(); ++i) {
		const Result after = search(unit, goals[i][0], goals[i][1]);
		EXPECT_EQ(after.Length, fresh[i].Length) << i;
		EXPECT_EQ(after.Expanded, fresh[i].Expanded) << i;
		EXPECT_EQ(after.Path, fresh[i].Path) << i;
	}
}

// A goal rectangle over most of the map writes each of its fields twice
// into the touched list, more than the map has fields: the search still
// finds the way round the wall, and the searches after it find what they
// find on fresh tables.
TEST_F(AStarTest, GoalMarksBeyondTheTouchedListLeaveTheTablesClean)
{
	DrawMap({"..........", "..........", "..........", "..........", "#########.",
	         ".........."});
	CUnit &unit = PlaceWalker(Walker(), 0, 5);
	const Reference band = Dijkstra(0, 5, 1, 1, [](int, int y) { return y <= 3; });
	const int goals[][2] = {{5, 0}, {0, 3}, {8, 5}};
	std::vector<int> fresh, expanded;
	for (const auto &g : goals) {
		FreeAStarTables();
		InitAStarTables();
		fresh.push_back(Search(unit, g[0], g[1], 0, 0, 0, 0, nullptr));
		expanded.push_back(AStarLastExpanded);
	}
	EXPECT_EQ(Search(unit, 0, 0, 10, 4, 0, 0, nullptr), band.Steps);
	for (size_t i = 0; i < fresh.size(); ++i) {
		EXPECT_EQ(Search(unit, goals[i][0], goals[i][1], 0, 0, 0, 0, nullptr), fresh[i]) << i;
		EXPECT_EQ(AStarLastExpanded, expanded[i]) << i;
	}
}

TEST_F(AStarTest, ReachMatrixBorders)
{
	DrawMap({"...", "..."});
	const unsigned char *m = ResetReachMatrix();
	const int stride = 3 + 2;
	EXPECT_EQ(ReachMatrixSize(3, 2), stride * 5 + 2);
	for (int i = 0; i < ReachMatrixSize(3, 2); ++i) {
		const int row = i / stride - 2, col = i % stride - 2;
		const bool field = row >= 0 && row < 2 && col >= 0 && col < 3;
		EXPECT_EQ(m[i], field ? 0 : ReachBorder) << i;
	}
	unsigned char *own = NewReachMatrix();
	EXPECT_EQ(own[2 * stride + 2], 0);
	EXPECT_EQ(own[0], ReachBorder);
	delete[] own;
}

TEST(AStarScriptTest, SettingsAndRefusedValues)
{
	lua_State *l = EnsureScriptHost();
	const AStarSettings saved = AStarOptions;
	EXPECT_EQ(RunScriptProtected(l, "AStar('moving-unit-cost', 7, 'unseen-terrain-cost', 0,"
	                                " 'know-unseen-terrain', 'fixed-unit-cost', 1000)"),
	          "");
	EXPECT_EQ(AStarOptions.MovingUnitCost, 7);
	EXPECT_EQ(AStarOptions.UnseenTerrainCost, 0);
	EXPECT_EQ(AStarOptions.FixedUnitCost, 1000);
	EXPECT_TRUE(AStarOptions.KnowUnseenTerrain);
	testing::internal::CaptureStdout();
	EXPECT_EQ(RunScriptProtected(l, "AStar('moving-unit-cost', 3, 'fixed-unit-cost', 2,"
	                                " 'unseen-terrain-cost', -1, 'dont-know-unseen-terrain')"),
	          "");
	const std::string out = testing::internal::GetCapturedStdout();
	EXPECT_NE(out.find("Moving unit crossing cost must be strictly > 3\n"), std::string::npos);
	EXPECT_NE(out.find("Fixed unit crossing cost must be strictly > 3\n"), std::string::npos);
	EXPECT_NE(out.find("Unseen Terrain Cost must be non-negative\n"), std::string::npos);
	EXPECT_EQ(AStarOptions.MovingUnitCost, 7);
	EXPECT_EQ(AStarOptions.FixedUnitCost, 1000);
	EXPECT_FALSE(AStarOptions.KnowUnseenTerrain);
	EXPECT_NE(RunScriptProtected(l, "AStar('fast-path')").find("Unsupported tag: fast-path"),
	          std::string::npos);
	AStarOptions = saved;
}

} // namespace

namespace {

class NewPathTest : public AStarTest
{
};

// A failed search leaves no steps behind: the stored length is never a
// negative result read as a count.
TEST_F(NewPathTest, FailuresStoreNoSteps)
{
	DrawMap({"..#..", "..#..", "..#.."});
	CUnit &unit = PlaceWalker(Walker(), 0, 1);
	COrder *order = GetNextOrder(unit, 1);
	order->Action = UnitActionMove;
	order->X = 4;
	order->Y = 1;
	RemoveOrder(unit, 0);
	int dx, dy;
	UnmarkUnitFieldFlags(unit);
	EXPECT_EQ(NextPathStep(unit, &dx, &dy), PathFinderUnreachable);
	EXPECT_EQ(unit.OrderData.Move.Length, 0);
	EXPECT_EQ(NewPath(unit), PathFinderUnreachable);
	EXPECT_EQ(unit.OrderData.Move.Length, 0);
	// A target beyond the map is pulled back so the footprint fits.
	Map.Field(2, 1)->Flags = FieldLand;
	unit.CurrentOrder()->X = 30;
	EXPECT_EQ(NewPath(unit), 4);
	EXPECT_EQ(unit.CurrentOrder()->X, 4);
	EXPECT_EQ(unit.OrderData.Move.Length, 4);
	EXPECT_EQ(NextPathStep(unit, &dx, &dy), 4);
	EXPECT_EQ(unit.OrderData.Move.Length, 3);
	MarkUnitFieldFlags(unit);
}

// A unit of two by two fields ordered past the right edge is pulled back
// until its whole footprint fits, and walks there.
TEST_F(NewPathTest, AWideUnitOrderedPastTheRightEdgeIsPulledBackAndGivenAPath)
{
	DrawMap(std::vector<std::string>(6, std::string(8, '.')));
	CUnit &unit = PlaceWalker(Walker(2, 2), 1, 2);
	COrder *order = GetNextOrder(unit, 1);
	order->Action = UnitActionMove;
	order->X = 20;
	order->Y = 2;
	RemoveOrder(unit, 0);
	UnmarkUnitFieldFlags(unit);
	EXPECT_EQ(NewPath(unit), 5);
	EXPECT_EQ(unit.CurrentOrder()->X, 6);
	EXPECT_EQ(unit.CurrentOrder()->Y, 2);
	EXPECT_EQ(unit.OrderData.Move.Length, 5);
	MarkUnitFieldFlags(unit);
}

// A goal unit that moved only up or down since the path was searched is
// searched for again, as one that moved sideways is.
TEST_F(NewPathTest, AGoalThatMovedOnlyVerticallyIsSearchedAgain)
{
	DrawMap(std::vector<std::string>(8, std::string(8, '.')));
	CUnit &unit = PlaceWalker(Walker(), 0, 0);
	CUnit &goal = PlaceWalker(Walker(), 6, 0);
	COrder *order = GetNextOrder(unit, 1);
	order->Action = UnitActionMove;
	order->Range = 1;
	order->Goal = &goal;
	goal.IncreaseRefs();
	RemoveOrder(unit, 0);
	UnmarkUnitFieldFlags(unit);
	int dx, dy;
	ASSERT_GT(NextPathStep(unit, &dx, &dy), 0);
	EXPECT_EQ(dx, 1);
	EXPECT_EQ(dy, 0);
	goal.MoveToXY(6, 6);
	ASSERT_GT(NextPathStep(unit, &dx, &dy), 0);
	EXPECT_EQ(unit.CurrentOrder()->Y, 6);
	EXPECT_EQ(dx, 1);
	EXPECT_EQ(dy, 1);
	MarkUnitFieldFlags(unit);
}

} // namespace

