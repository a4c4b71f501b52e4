// The textbook A* of the path benchmark.
#include "astar_reference.h"

#include <climits>
#include <cstdlib>
#include <functional>
#include <queue>
#include <utility>

#include "map/map.h"
#include "pathfinder/pathfinder.h"

// Takes open fields by cost so far plus the rows and columns left to the goal, trying eight
// neighbours of each. A cheaper way to a field pushes a second heap entry, leaving the old one in
// place. Start and goal must lie on the map; the start's own flags are not tested.
int TextbookAStar::Search(int sx, int sy, int gx, int gy, int mask)
{
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	Best_.assign(w * h, INT_MAX);
	Visited_.assign(w * h, 0);
	Expanded_ = 0;
	// (estimated total cost, field index), cheapest on top.
	using Open = std::pair<int, int>;
	std::priority_queue<Open, std::vector<Open>, std::greater<Open>> open;
	const int start = sx + sy * w, goal = gx + gy * w;
	Best_[start] = 0;
	open.push({std::abs(gx - sx) + std::abs(gy - sy), start});
	while (!open.empty()) {
		const int i = open.top().second;
		open.pop();
		// This field was already expanded through a cheaper entry.
		if (Visited_[i]) {
			continue;
		}
		Visited_[i] = 1;
		if (i == goal) {
			return Best_[i];
		}
		++Expanded_;
		const int x = i % w, y = i / w;
		for (int d = 0; d < 8; ++d) {
			const int nx = x + HeadingX[d], ny = y + HeadingY[d];
			if (nx < 0 || ny < 0 || nx >= w || ny >= h) {
				continue;
			}
			const int j = nx + ny * w;
			const CMapField &field = Map.Fields[j];
			if (Visited_[j] || (field.Flags & mask)) {
				continue;
			}
			// On a field of cost 0 a straight step costs 1 + 1 = 2, a diagonal one 1 + 2 = 3.
			const int cost = Best_[i] + field.Cost + 1 + std::abs(HeadingX[d]) + std::abs(HeadingY[d]);
			if (cost < Best_[j]) {
				Best_[j] = cost;
				open.push({cost + std::abs(gx - nx) + std::abs(gy - ny), j});
			}
		}
	}
	return -1;
}
