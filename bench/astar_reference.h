// A plain textbook A* that the path benchmark runs beside the path finder:
// a binary heap of open fields, a visited array and the best cost of every
// field, with the path finder's step costs (the field's cost plus 2 for a
// straight step, 3 for a diagonal one) and heuristic (the distance in rows
// plus columns to the goal). For a one-field unit on explored fields
// without other units, as in the benchmark.
#pragma once

#include <vector>

class TextbookAStar
{
public:
	// The cost of the cheapest path from (sx, sy) to (gx, gy) over fields
	// with none of mask's flags, or -1 when there is none.
	int Search(int sx, int sy, int gx, int gy, int mask);
	// Fields taken from the heap and expanded by the last search.
	int Expanded() const { return Expanded_; }

private:
	std::vector<int> Best_;
	std::vector<unsigned char> Visited_;
	int Expanded_ = 0;
};
