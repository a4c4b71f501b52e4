// The A* search against a plain search of the same rules written the
// textbook way (costs in plain arrays, the open set one sorted array): on
// random maps, field costs, unseen-terrain costs, footprints and goals, both
// give the same result, the same stored steps and the same number of nodes
// expanded, search after search on tables that the maps before left, of
// other sizes too.
#include "pathfinder/pathfinder.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "pathfinder/path_world.h"
#include "pathfinder/plain_open_set.h"
#include "unit/unit_place.h"

namespace {

struct Outcome
{
	int Result = 0;
	int Expanded = 0;
	std::string Path; // the stored steps, MaxPathLength codes
};

bool operator==(const Outcome &a, const Outcome &b)
{
	return a.Result == b.Result && a.Expanded == b.Expanded && a.Path == b.Path;
}

void PrintTo(const Outcome &o, std::ostream *out)
{
	*out << "result " << o.Result << ", expanded " << o.Expanded << ", steps";
	for (char c : o.Path) {
		*out << ' ' << int(c);
	}
}

// The search for the goal rectangle of w x h fields at (gx, gy), or the
// field itself for 0 x 0, inside the map short of its last column and row:
// the positions there that the footprint may stand on.
Outcome PlainSearch(const CUnit &unit, int gx, int gy, int gw, int gh)
{
	Outcome out;
	out.Path.assign(MaxPathLength, '\0');
	const int sx = unit.X, sy = unit.Y;
	// A goal corner beside the unit needs no search, whatever the rectangle.
	if (std::abs(gx - sx) <= 1 && std::abs(gy - sy) <= 1) {
		if (gx == sx && gy == sy) {
			out.Result = PathFinderSamePosition;
		} else {
			out.Result = 1;
			out.Path[0] = char(HeadingFromStep(gx - sx, gy - sy));
		}
		return out;
	}
	const int mw = Map.Info.MapWidth, mh = Map.Info.MapHeight, area = mw * mh;
	const int tw = unit.Type->TileWidth, th = unit.Type->TileHeight;
	auto fits = [&](int x, int y) { return x >= 0 && y >= 0 && x + tw <= mw && y + th <= mh; };
	std::vector<char> goal(size_t(area), 0);
	int goals = 0;
	for (int x = gx; x < gx + std::max(gw, 1); ++x) {
		for (int y = gy; y < gy + std::max(gh, 1); ++y) {
			if (fits(x, y) && CostMoveTo(unit, x, y) >= 0) {
				goal[size_t(x + y * mw)] = 1;
				++goals;
			}
		}
	}
	if (goals == 0) {
		out.Result = PathFinderUnreachable;
		return out;
	}
	// reached[i]: the cost of the best step into i so far (its cost from
	// the start less its own), 0 while not reached, 1 for the start and
	// for blocked fields, which nothing improves.
	std::vector<int> reached(size_t(area), 0), own(size_t(area), 0), heading(size_t(area), -1);
	PlainOpenSet open;
	const int limit = std::max(area / 8, 256) - 1;
	auto estimate = [&](int x, int y) { return std::abs(x - gx) + std::abs(y - gy); };
	const int start = sx + sy * mw;
	reached[size_t(start)] = 1;
	open.Add(start, estimate(sx, sy) + 1);
	if (goal[size_t(start)]) {
		out.Result = PathFinderSamePosition;
		return out;
	}
	for (int counter = 0;; ++counter) {
		const int i = open.TakeLast().Index;
		const int x = i % mw, y = i / mw;
		if (goal[size_t(i)]) {
			out.Expanded = counter;
			int length = 0;
			for (int j = i; j != start; j -= HeadingX[heading[size_t(j)]] + HeadingY[heading[size_t(j)]] * mw) {
				++length;
			}
			const int stored = std::min(length, MaxPathLength);
			int step = length - 1;
			for (int j = i; step >= 0; --step) {
				const int d = heading[size_t(j)];
				if (step < stored) {
					out.Path[size_t(stored - 1 - step)] = char(d);
				}
				j -= HeadingX[d] + HeadingY[d] * mw;
			}
			out.Result = length;
			return out;
		}
		if (counter == area) {
			out.Expanded = counter;
			out.Result = PathFinderOverflow;
			return out;
		}
		const int base = reached[size_t(i)] + own[size_t(i)];
		for (int d = 0; d < 8; ++d) {
			const int nx = x + HeadingX[d], ny = y + HeadingY[d], n = nx + ny * mw;
			if (!fits(nx, ny)) {
				continue;
			}
			const int step = base + 1 + std::abs(HeadingX[d]) + std::abs(HeadingY[d]);
			if (reached[size_t(n)] == 0) {
				const int c = CostMoveTo(unit, nx, ny);
				if (c < 0) {
					reached[size_t(n)] = 1;
					continue;
				}
				own[size_t(n)] = c;
			} else if (step < reached[size_t(n)]) {
				open.Remove(n); // when still open; an expanded one opens again
			} else {
				continue;
			}
			reached[size_t(n)] = step;
			heading[size_t(n)] = d;
			if (int(open.Items().size()) >= limit) {
				out.Result = PathFinderOverflow;
				return out;
			}
			open.Add(n, step + own[size_t(n)] + estimate(nx, ny));
		}
		if (open.Items().empty()) {
			out.Expanded = counter + 1;
			out.Result = PathFinderUnreachable;
			return out;
		}
	}
}

class AStarOrderTest : public PathWorld
{
protected:
	Outcome EngineSearch(CUnit &unit, int gx, int gy, int gw, int gh)
	{
		Outcome out;
		out.Path.assign(MaxPathLength, '\0');
		UnmarkUnitFieldFlags(unit);
		testing::internal::CaptureStderr(); // the full open set's message
		out.Result = AStarSearch(unit, gx, gy, gw, gh, 0, 0, out.Path.data());
		testing::internal::GetCapturedStderr();
		out.Expanded = AStarLastExpanded;
		MarkUnitFieldFlags(unit);
		return out;
	}
	Outcome Plain(CUnit &unit, int gx, int gy, int gw, int gh)
	{
		UnmarkUnitFieldFlags(unit);
		const Outcome out = PlainSearch(unit, gx, gy, gw, gh);
		MarkUnitFieldFlags(unit);
		return out;
	}
};

// Maps of every shape from one field wide to the largest, one after the
// other without the tables freed in between, so that each search runs on
// tables sized for the map before or left by the searches before. Unseen
// fields at a high cost spread the priorities of one search far wider
// than the open set's table of nearby priorities.
TEST_F(AStarOrderTest, SearchesEqualThePlainSearch)
{
	const AStarSettings options = AStarOptions;
	struct Case
	{
		int Width, Height;
		int Blocked;    // percent of the fields
		int Unseen;     // percent of the fields the player has not seen
		int UnseenCost; // what such a field costs besides its own
		int Searches;
	} cases[] = {
		{1, 1, 0, 0, 0, 2},          {2, 3, 10, 30, 7, 20},        {1, 40, 5, 20, 3, 20},
		{40, 1, 5, 20, 3, 20},       {17, 9, 25, 40, 0, 40},       {30, 30, 30, 50, 5000, 40},
		{64, 64, 20, 30, 1, 30},     {48, 20, 15, 60, 100000, 30}, {3, 200, 10, 50, 40000, 20},
		{12, 12, 20, 70, 3000000, 30}, {MaxMapWidth, MaxMapHeight, 15, 20, 700, 6},
		{128, 64, 10, 40, 2049, 10},  {9, 7, 0, 0, 0, 20},
	};
	std::mt19937 random(29);
	auto below = [&](int n) { return int(random() % unsigned(n)); };
	int searched = 0;
	// The walkers of one and of two by two fields.
	CUnitType *types[2];
	for (int size = 1; size <= 2; ++size) {
		TestTypeShape shape;
		shape.Width = shape.Height = size;
		types[size - 1] = &MakeType(shape);
	}
	for (const Case &c : cases) {
		SCOPED_TRACE(std::to_string(c.Width) + "x" + std::to_string(c.Height));
		UnitWorld::TearDown(); // the path finder's tables stay as they are
		DrawMap(std::vector<std::string>(size_t(c.Height), std::string(size_t(c.Width), '.')));
		for (int i = 0; i < c.Width * c.Height; ++i) {
			CMapField &mf = Map.Fields[i];
			// Now and then a field of no cost of its own.
			mf.Cost = (unsigned char)(below(12) == 0 ? 0 : 1 << below(8));
			if (below(100) < c.Blocked) {
				mf.Flags |= FieldBlocked;
			}
			if (below(100) < c.Unseen) {
				mf.Visible[1] = 0;
			}
		}
		AStarOptions.UnseenTerrainCost = c.UnseenCost;
		AStarOptions.KnowUnseenTerrain = false;
		for (int s = 0; s < c.Searches; ++s) {
			const int size = 1 + (s % 3 == 2 && c.Width > 2 && c.Height > 2);
			CUnitType &type = *types[size - 1];
			const int sx = below(c.Width - size + 1), sy = below(c.Height - size + 1);
			for (int a = 0; a < size; ++a) {
				for (int b = 0; b < size; ++b) {
					Map.Field(sx + a, sy + b)->Flags &= ~FieldBlocked;
				}
			}
			CUnit &unit = PlaceWalker(type, sx, sy);
			// A field, now and then off the map, or a rectangle inside it.
			int gx = below(c.Width + 2) - 1, gy = below(c.Height + 2) - 1, gw = 0, gh = 0;
			if (s % 4 == 3 && c.Width > 3 && c.Height > 3) {
				gw = 1 + below(3);
				gh = 1 + below(3);
				gx = below(c.Width - gw - 1);
				gy = below(c.Height - gh - 1);
			}
			const Outcome want = Plain(unit, gx, gy, gw, gh);
			const Outcome got = EngineSearch(unit, gx, gy, gw, gh);
			ASSERT_EQ(got, want) << "search " << s << " from " << sx << "," << sy << " to " << gx << ","
			                     << gy << " " << gw << "x" << gh << ", footprint " << size;
			searched += want.Result > 0 && want.Expanded > 0;
			RemoveUnit(unit, nullptr);
		}
	}
	AStarOptions = options;
	// Most searches must have run to a goal, not stopped early.
	EXPECT_GT(searched, 120);
}

} // namespace

// Unseen fields dearer than any way round them are gone round, however
// dear the script makes them, and every cost from a footprint position's
// highest on searches alike: a search's sums must not run past what an int
// holds and turn the dearest fields into the cheapest.
TEST_F(AStarOrderTest, DearUnseenFieldsAreGoneRoundAtAnyCost)
{
	const AStarSettings options = AStarOptions;
	struct Case
	{
		int Width, Height;
		int Footprint;
	} maps[] = {{7, 3, 1}, {40, 6, 1}, {9, 4, 2}, {30, 7, 3}};
	// From the second on, dearer than any position may cost.
	const int costs[] = {1000, 100000, 1 << 24, INT_MAX / 2, INT_MAX - 200, INT_MAX};
	for (const Case &m : maps) {
		// A band of unseen fields below the top rows, but for the first and
		// last column.
		std::vector<std::string> rows(size_t(m.Height), std::string(size_t(m.Width), '.'));
		Outcome dear;
		for (int cost : costs) {
			SCOPED_TRACE(std::to_string(m.Width) + "x" + std::to_string(m.Height) + ", cost " +
			             std::to_string(cost));
			UnitWorld::TearDown();
			DrawMap(rows);
			for (int x = 1; x + 1 < m.Width; ++x) {
				for (int y = m.Footprint; y < m.Height; ++y) {
					Map.Field(x, y)->Visible[1] = 0;
				}
			}
			AStarOptions.UnseenTerrainCost = cost;
			AStarOptions.KnowUnseenTerrain = false;
			TestTypeShape shape;
			shape.Width = shape.Height = m.Footprint;
			CUnit &unit = PlaceWalker(MakeType(shape), 0, m.Height - m.Footprint);
			const Outcome got = EngineSearch(unit, m.Width - m.Footprint, m.Height - m.Footprint, 0, 0);
			ASSERT_GT(got.Result, 0);
			if (m.Footprint == 1) {
				// Up the first column, along the top row, down the last.
				int x = unit.X, y = unit.Y;
				for (int i = std::min(got.Result, MaxPathLength) - 1; i >= 0; --i) {
					x += HeadingX[int(got.Path[size_t(i)])];
					y += HeadingY[int(got.Path[size_t(i)])];
					EXPECT_TRUE(x == 0 || x == m.Width - 1 || y == 0) << x << "," << y;
				}
			}
			if (cost == costs[1]) {
				dear = got;
			} else if (cost > costs[1]) {
				EXPECT_EQ(got, dear);
			}
			RemoveUnit(unit, nullptr);
		}
	}
	AStarOptions = options;
}
