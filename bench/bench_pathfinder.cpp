// The path finder on 64 x 64, 128 x 128 and 256 x 256 maps with one field in
// five rock, beside a plain textbook A* on the same pairs: paths per second,
// nodes expanded and instructions per path beside the handheld's budget per
// frame, the ratio to the textbook A* and the growth with the map size.
// With --record it prints the path record instead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "astar_reference.h"
#include "count.h"
#include "record.h"
#include "workloads.h"
#include "world.h"
#include "kestrovan/player.h"
#include "pathfinder/pathfinder.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

struct Figures
{
	int Paths = 0, Found = 0;
	long long Expanded = 0;
	double Seconds = 0;
};

// Searches the map's pairs with the path finder, or with the textbook A*;
// only the searches are timed and counted.
Figures RunSearches(int size, int paths, bool reference, bool count)
{
	const std::vector<BenchPair> pairs = MakePathBenchMap(size, paths);
	CUnit &unit = *MakeUnit(BenchWalkerType(), &Players[0]);
	TextbookAStar textbook;
	const int mask = unit.Type->MovementMask;
	Figures f;
	char path[MaxPathLength];
	if (count) {
		CountStart();
	}
	const auto start = std::chrono::steady_clock::now();
	for (const BenchPair &p : pairs) {
		if (reference) {
			f.Found += textbook.Search(p.Sx, p.Sy, p.Gx, p.Gy, mask) >= 0;
			f.Expanded += textbook.Expanded();
		} else {
			unit.X = p.Sx;
			unit.Y = p.Sy;
			f.Found += AStarSearch(unit, p.Gx, p.Gy, 0, 0, 0, 0, path) > 0;
			f.Expanded += AStarLastExpanded;
		}
		++f.Paths;
	}
	f.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	if (count) {
		CountStop();
	}
	FreeBenchWorld();
	return f;
}

// Instructions per path of a tenth of the map's pairs, or -1.
double InstructionsPerPath(const char *self, const PathBenchMap &m, bool reference)
{
	const int counted = m.Paths / 10;
	const long long ins =
		CountInstructions(self, std::string(reference ? "reference " : "finder ") +
		                            std::to_string(m.Size) + " " + std::to_string(counted));
	return ins > 0 ? double(ins) / counted : -1;
}

} // namespace

int main(int argc, char **argv)
{
	if (argc > 1 && !strcmp(argv[1], "--record")) {
		fputs(PathRecord().c_str(), stdout);
		return 0;
	}
	if (CountRequested(argc, argv)) {
		RunSearches(atoi(argv[3]), atoi(argv[4]), !strcmp(argv[2], "reference"), true);
		return 0;
	}
	printf("Path finder: random point goals, one field in five rock, beside a textbook A*\n");
	printf("Budget: 200 MHz ARM, %.1f million instructions per 33 ms frame\n",
	       BudgetInstructionsPerFrame / 1e6);
	double first_per_path = -1, first_expanded = 0, per_path = -1, expanded = 0;
	int first_size = 0, size = 0;
	for (const PathBenchMap &m : PathBenchMaps) {
		size = m.Size;
		const Figures f = RunSearches(size, m.Paths, false, false);
		const Figures r = RunSearches(size, m.Paths, true, false);
		expanded = double(f.Expanded) / f.Paths;
		printf("%dx%d: %d paths (%d found), %.0f paths/s on this machine, %.0f nodes expanded "
		       "per path; textbook A*: %d found, %.0f paths/s, %.0f nodes expanded\n",
		       size, size, f.Paths, f.Found, f.Paths / f.Seconds, expanded, r.Found,
		       r.Paths / r.Seconds, double(r.Expanded) / r.Paths);
		per_path = InstructionsPerPath(argv[0], m, false);
		const double reference = InstructionsPerPath(argv[0], m, true);
		if (per_path > 0 && reference > 0) {
			printf("%dx%d: %.0f instructions per path = %.1f%% of one frame's budget, "
			       "%.1f paths per frame at most; textbook A* %.0f; ratio to the textbook A*: %.2f\n",
			       size, size, per_path, 100.0 * per_path / BudgetInstructionsPerFrame,
			       BudgetInstructionsPerFrame / per_path, reference, per_path / reference);
		} else {
			printf("%dx%d: instructions not counted (valgrind missing or failed)\n", size, size);
		}
		if (!first_size) {
			first_size = size;
			first_per_path = per_path;
			first_expanded = expanded;
		}
	}
	if (first_per_path > 0 && per_path > 0) {
		printf("Growth from %dx%d to %dx%d (%d times the fields): instructions per path x%.1f, "
		       "nodes expanded per path x%.1f\n",
		       first_size, first_size, size, size, (size / first_size) * (size / first_size),
		       per_path / first_per_path, expanded / first_expanded);
	}
	return 0;
}
