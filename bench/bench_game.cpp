// A game of 512 units on a 128 x 128 map for 3000 cycles with the display
// off: half walk to random fields (a new one whenever they arrive), half
// patrol. Cycles per second, peak memory and instructions per cycle beside
// the handheld's budget per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "world.h"
#include "kestrovan/limits.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "orders/actions.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "unit/unit.h"

namespace {

constexpr int MapSize = 128;
constexpr int GameUnits = UnitMax;

void RandomFreeField(int *x, int *y)
{
	do {
		*x = int(BenchRandom() % MapSize);
		*y = int(BenchRandom() % MapSize);
	} while (Map.Field(*x, *y)->Flags & (FieldRock | FieldLandUnit));
}

void MakeGame()
{
	MakeBenchWorld(MapSize, MapSize, 10, 99);
	for (int i = 0; i < GameUnits; ++i) {
		int x, y, gx, gy;
		RandomFreeField(&x, &y);
		CUnit *unit = MakeUnitAndPlace(x, y, BenchWalkerType(), &Players[i % 2]);
		RandomFreeField(&gx, &gy);
		if (i % 2) {
			CommandPatrol(*unit, gx, gy, 1);
		} else {
			CommandMove(*unit, gx, gy, 1);
		}
	}
}

// One game cycle: idle walkers get a new goal through the command
// functions, then every unit acts.
void RunCycles(int cycles, bool count)
{
	if (count) {
		CountStart();
	}
	for (int c = 0; c < cycles; ++c) {
		for (int i = 0; i < NumUnits; ++i) {
			CUnit &unit = *Units[i];
			if (unit.CurrentAction() == UnitActionStill && unit.OrderCount == 1) {
				int gx, gy;
				RandomFreeField(&gx, &gy);
				CommandMove(unit, gx, gy, 0);
			}
		}
		HandleUnitActions();
		++GameCycle;
	}
	if (count) {
		CountStop();
	}
}

} // namespace

int main(int argc, char **argv)
{
	if (CountRequested(argc, argv)) {
		MakeGame();
		RunCycles(atoi(argv[2]), true);
		FreeBenchWorld();
		return 0;
	}
	constexpr int Cycles = 3000;
	printf("Game: %d units moving and patrolling on a %dx%d map, %d cycles, no display\n",
	       GameUnits, MapSize, MapSize, Cycles);
	printf("Budget: 200 MHz ARM, %.1f million instructions per 33 ms frame (30 cycles/s)\n",
	       BudgetInstructionsPerFrame / 1e6);
	MakeGame();
	const auto start = std::chrono::steady_clock::now();
	RunCycles(Cycles, false);
	const double seconds =
		std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	printf("%.0f cycles/s on this machine (%.3f ms per cycle), sync hash %08x\n", Cycles / seconds,
	       1000.0 * seconds / Cycles, SyncHash);
	printf("peak memory %ld KB\n", PeakMemoryKb());
	FreeBenchWorld();
	const int counted = 300;
	const long long ins = CountInstructions(argv[0], std::to_string(counted));
	if (ins > 0) {
		const double per_cycle = double(ins) / counted;
		printf("%.0f instructions per cycle (first %d cycles) = %.1f%% of one frame's budget\n",
		       per_cycle, counted, 100.0 * per_cycle / BudgetInstructionsPerFrame);
	} else {
		printf("instructions not counted (valgrind missing or failed)\n");
	}
	return 0;
}
