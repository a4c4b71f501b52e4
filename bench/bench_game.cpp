// Games of 128 and 512 units on a 128 x 128 map with the display off: half
// walk to random fields (a new one whenever they arrive), half patrol.
// Cycles per second, peak memory and instructions per cycle beside the
// handheld's budget per frame, and the growth with the number of units.
// With --record it prints the game record instead.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "count.h"
#include "count_arm.h"
#include "redraw.h"
#include "record.h"
#include "workloads.h"
#include "world.h"
#include "orders/actions.h"

int main(int argc, char **argv)
{
	if (argc > 1 && !strcmp(argv[1], "--record")) {
		fputs(GameRecord().c_str(), stdout);
		return 0;
	}
	if (CountRequested(argc, argv)) {
		MakeBenchGame(atoi(argv[2]));
		CountStart();
		RunBenchGame(atoi(argv[3]));
		CountStop();
		FreeBenchWorld();
		return 0;
	}
	constexpr int Cycles = 3000, Counted = 300;
	constexpr int Games[] = {128, 512};
	printf("Budget: 200 MHz ARM, %.1f million instructions per 33 ms frame (30 cycles/s)\n",
	       BudgetInstructionsPerFrame / 1e6);
	double per_cycle[2] = {-1, -1}, arm_per_cycle[2] = {-1, -1};
	for (int g = 0; g < 2; ++g) {
		const int units = Games[g];
		printf("Game: %d units moving and patrolling on a %dx%d map, %d cycles, no display\n",
		       units, GameMapSize, GameMapSize, Cycles);
		MakeBenchGame(units);
		const auto start = std::chrono::steady_clock::now();
		RunBenchGame(Cycles);
		const double seconds =
			std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
		printf("%.0f cycles/s on this machine (%.3f ms per cycle), sync hash %08x\n",
		       Cycles / seconds, 1000.0 * seconds / Cycles, SyncHash);
		printf("peak memory %ld KB\n", PeakMemoryKb());
		FreeBenchWorld();
		const long long ins = CountInstructions(argv[0], std::to_string(units) + " " +
		                                                     std::to_string(Counted));
		if (ins > 0) {
			per_cycle[g] = double(ins) / Counted;
			printf("%.0f x86-64 instructions per cycle (first %d cycles) = %.1f%% of one frame's budget\n",
			       per_cycle[g], Counted, 100.0 * per_cycle[g] / BudgetInstructionsPerFrame);
		} else {
			printf("instructions not counted (valgrind missing or failed)\n");
		}
		const long long arm =
			CountArmInstructions("bench_game", std::to_string(units) + " " + std::to_string(Counted));
		PrintArmCount("cycle", arm, Counted);
		arm_per_cycle[g] = arm > 0 ? double(arm) / Counted : -1;
	}
	PrintCyclePlusRedraw(argv[0], Games[1], per_cycle[1]);
	PrintArmCyclePlusRedraw(Games[1], arm_per_cycle[1]);
	if (per_cycle[0] > 0 && per_cycle[1] > 0) {
		printf("Growth from %d to %d units: instructions per cycle x%.1f\n", Games[0], Games[1],
		       per_cycle[1] / per_cycle[0]);
	}
	return 0;
}
