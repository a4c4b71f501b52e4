// The path finder on 64 x 64, 128 x 128 and 256 x 256 maps with one field in
// five rock: paths per second, nodes expanded per path, and instructions per
// path beside the handheld's budget per frame. With --record it prints the
// path record instead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "count.h"
#include "record.h"
#include "workloads.h"
#include "world.h"
#include "kestrovan/player.h"
#include "pathfinder/pathfinder.h"
#include "unit/unit.h"

namespace {

struct Figures
{
	int Paths = 0, Found = 0;
	long long Expanded = 0;
};

// Searches the map's pairs; only the searches are counted.
Figures RunSearches(int size, int paths, bool count)
{
	const std::vector<BenchPair> pairs = MakePathBenchMap(size, paths);
	CUnit &unit = *MakeUnit(BenchWalkerType(), &Players[0]);
	Figures f;
	char path[MaxPathLength];
	if (count) {
		CountStart();
	}
	for (const BenchPair &p : pairs) {
		unit.X = p.Sx;
		unit.Y = p.Sy;
		const int r = AStarSearch(unit, p.Gx, p.Gy, 0, 0, 0, 0, path);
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
	if (argc > 1 && !strcmp(argv[1], "--record")) {
		fputs(PathRecord().c_str(), stdout);
		return 0;
	}
	if (CountRequested(argc, argv)) {
		RunSearches(atoi(argv[2]), atoi(argv[3]), true);
		return 0;
	}
	printf("Path finder: random point goals, one field in five rock\n");
	printf("Budget: 200 MHz ARM, %.1f million instructions per 33 ms frame\n",
	       BudgetInstructionsPerFrame / 1e6);
	for (const PathBenchMap &m : PathBenchMaps) {
		const int size = m.Size;
		const auto start = std::chrono::steady_clock::now();
		const Figures f = RunSearches(size, m.Paths, false);
		const double seconds =
			std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		printf("%dx%d: %d paths (%d found), %.0f paths/s on this machine, %.0f nodes expanded per path\n",
		       size, size, f.Paths, f.Found, f.Paths / seconds, double(f.Expanded) / f.Paths);
		const int counted = m.Paths / 10;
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
