// The path finder on 128 x 128 and 256 x 256 maps with one field in five
// rock: paths per second, nodes expanded per path, and instructions per
// path beside the handheld's budget per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "world.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "pathfinder/pathfinder.h"
#include "unit/unit.h"

namespace {

struct Figures
{
	int Paths = 0, Found = 0;
	long long Expanded = 0;
};

void RandomFreeField(int size, int *x, int *y)
{
	do {
		*x = int(BenchRandom() % size);
		*y = int(BenchRandom() % size);
	} while (Map.Field(*x, *y)->Flags & FieldRock);
}

// Searches paths between random free fields; the same seed gives the same
// searches in the timed and the counted run.
Figures RunSearches(int size, int paths, bool count)
{
	MakeBenchWorld(size, size, 20, 1234);
	CUnit &unit = *MakeUnit(BenchWalkerType(), &Players[0]);
	Figures f;
	char path[MaxPathLength];
	if (count) {
		CountStart();
	}
	for (int i = 0; i < paths; ++i) {
		int gx, gy;
		RandomFreeField(size, &unit.X, &unit.Y);
		RandomFreeField(size, &gx, &gy);
		const int r = AStarSearch(unit, gx, gy, 0, 0, 0, 0, path);
		f.Found += r > 0;
		f.Expanded += AStarLastExpanded;
		++f.Paths;
	}
	if (count) {
		CountStop();
	}
	FreeBenchWorld();
	return f;
}

} // namespace

int main(int argc, char **argv)
{
	if (CountRequested(argc, argv)) {
		RunSearches(atoi(argv[2]), atoi(argv[3]), true);
		return 0;
	}
	printf("Path finder: random point goals, one field in five rock\n");
	printf("Budget: 200 MHz ARM, %.1f million instructions per 33 ms frame\n",
	       BudgetInstructionsPerFrame / 1e6);
	for (int size : {128, 256}) {
		const int paths = size == 128 ? 2000 : 500;
		const auto start = std::chrono::steady_clock::now();
		const Figures f = RunSearches(size, paths, false);
		const double seconds =
			std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		printf("%dx%d: %d paths (%d found), %.0f paths/s on this machine, %.0f nodes expanded per path\n",
		       size, size, f.Paths, f.Found, f.Paths / seconds, double(f.Expanded) / f.Paths);
		const int counted = paths / 10;
		const long long ins = CountInstructions(argv[0], std::to_string(size) + " " +
		                                                     std::to_string(counted));
		if (ins > 0) {
			const double per_path = double(ins) / counted;
			printf("%dx%d: %.0f instructions per path = %.1f%% of one frame's budget, "
			       "%.1f paths per frame at most\n",
			       size, size, per_path, 100.0 * per_path / BudgetInstructionsPerFrame,
			       BudgetInstructionsPerFrame / per_path);
		} else {
			printf("%dx%d: instructions not counted (valgrind missing or failed)\n", size, size);
		}
	}
	return 0;
}
