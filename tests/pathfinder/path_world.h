// Maps drawn as text for the path-finder and movement tests, and an
// independent Dijkstra search over the same step costs to check the A*
// results against.
#pragma once

#include <climits>
#include <queue>
#include <string>
#include <vector>

#include "map/map.h"
#include "pathfinder/pathfinder.h"
#include "unit/animation.h"
#include "unit/unit_place.h"
#include "unit/unit_world.h"

class PathWorld : public UnitWorld
{
protected:
	// '#' blocked, anything else open land; every field costs 1 and is
	// explored by every player. Rows are top to bottom.
	void DrawMap(const std::vector<std::string> &rows)
	{
		MakeWorld(int(rows[0].size()), int(rows.size()));
		for (int y = 0; y < Map.Info.MapHeight; ++y) {
			for (int x = 0; x < Map.Info.MapWidth; ++x) {
				CMapField &mf = *Map.Field(x, y);
				mf.Flags = rows[y][x] == '#' ? (FieldLand | FieldBlocked) : FieldLand;
				mf.Cost = 1;
				for (int p = 0; p < PlayerMax; ++p) {
					mf.Visible[p] = 1;
				}
			}
		}
		InitAStarTables();
	}
	// The settings are put back as the test found them, however often it
	// draws a map or changes them in between.
	void SetUp() override
	{
		UnitWorld::SetUp();
		saved_options_ = AStarOptions;
	}
	void TearDown() override
	{
		FreeAStarTables();
		AStarOptions = saved_options_;
		UnitWorld::TearDown();
	}

	// The reference search: the cheapest cost of reaching a goal field from
	// (sx, sy) for a w x h footprint, with the engine's step cost (the
	// footprint's field costs plus 2 straight, 3 diagonal), the number of
	// cheapest paths (capped at 2) and the first step of one of them.
	struct Reference
	{
		int Cost = INT_MAX; // INT_MAX: unreachable
		int Steps = 0;
		int Paths = 0;
		int FirstDx = 0, FirstDy = 0;
	};
	template <typename Goal>
	Reference Dijkstra(int sx, int sy, int w, int h, Goal is_goal) const
	{
		const int mw = Map.Info.MapWidth, mh = Map.Info.MapHeight, n = mw * mh;
		auto fits = [&](int x, int y, int *cost) {
			if (x < 0 || y < 0 || x + w > mw || y + h > mh) {
				return false;
			}
			*cost = 0;
			for (int i = 0; i < w; ++i) {
				for (int j = 0; j < h; ++j) {
					const CMapField &mf = *Map.Field(x + i, y + j);
					if (mf.Flags & FieldBlocked) {
						return false;
					}
					*cost += mf.Cost;
				}
			}
			return true;
		};
		std::vector<int> dist(n, INT_MAX), steps(n, 0), paths(n, 0), first(n, -1);
		using Item = std::pair<int, int>;
		std::priority_queue<Item, std::vector<Item>, std::greater<Item>> open;
		dist[sx + sy * mw] = 0;
		paths[sx + sy * mw] = 1;
		open.push({0, sx + sy * mw});
		Reference best;
		while (!open.empty()) {
			auto [d, i] = open.top();
			open.pop();
			if (d != dist[i]) {
				continue;
			}
			const int x = i % mw, y = i / mw;
			if (is_goal(x, y)) {
				if (d < best.Cost) {
					best = Reference{d, steps[i], paths[i], HeadingX[first[i]], HeadingY[first[i]]};
				} else if (d == best.Cost) {
					best.Paths = 2;
				}
				continue;
			}
			for (int k = 0; k < 8; ++k) {
				int c;
				const int nx = x + HeadingX[k], ny = y + HeadingY[k];
				if (!fits(nx, ny, &c)) {
					continue;
				}
				const int nd = d + c + 1 + (HeadingX[k] != 0) + (HeadingY[k] != 0);
				const int j = nx + ny * mw;
				if (nd < dist[j]) {
					dist[j] = nd;
					steps[j] = steps[i] + 1;
					paths[j] = paths[i];
					first[j] = first[i] < 0 ? k : first[i];
					open.push({nd, j});
				} else if (nd == dist[j]) {
					paths[j] = std::min(2, paths[j] + paths[i]);
				}
			}
		}
		return best;
	}

	// Where a text map has the letter c.
	static void Find(const std::vector<std::string> &rows, char c, int *x, int *y)
	{
		for (int j = 0; j < int(rows.size()); ++j) {
			const size_t i = rows[j].find(c);
			if (i != std::string::npos) {
				*x = int(i);
				*y = j;
				return;
			}
		}
		*x = *y = -1;
	}

	// Animation steps built by hand: one step, and a list linked in order.
	static CAnimationStep Step(int type, int data)
	{
		CAnimationStep s;
		s.Type = type;
		s.Data1 = data;
		return s;
	}
	static void Link(std::vector<CAnimationStep> &steps)
	{
		for (size_t i = 0; i + 1 < steps.size(); ++i) {
			steps[i].Next = &steps[i + 1];
		}
	}

	CUnit &PlaceWalker(CUnitType &type, int x, int y, int player = 1)
	{
		return *MakeUnitAndPlace(x, y, type, &Players[player]);
	}

	AStarSettings saved_options_;
};
