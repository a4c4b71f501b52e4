// One redraw's instructions beside a game cycle's.
#include "redraw.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "count.h"
#include "count_arm.h"

// Adds the cost of a redraw to that of a game cycle and prints the sum as a share of one frame's
// budget. The redraw figure comes from running bench_draw as a separate counted program, and a
// missing figure on either side yields a message instead of a sum.
double RedrawInstructions(const char *self)
{
	std::string draw = self;
	const size_t slash = draw.rfind('/');
	// "build/bench_game" becomes "build/bench_draw"; a name without a slash becomes
	// "./bench_draw".
	draw = (slash == std::string::npos ? std::string(".") : draw.substr(0, slash)) + "/bench_draw";
	if (access(draw.c_str(), X_OK) != 0) {
		return -1;
	}
	const long long ins = CountInstructions(draw, "");
	return ins > 0 ? double(ins) / CountedRedraws : -1;
}

namespace {

void PrintSum(const char *what, int units, double per_cycle, double redraw)
{
	// A cycle of 2,000,000 and a redraw of 1,300,000 make 3,300,000, or 50.0% of the frame.
	const double both = per_cycle + redraw;
	printf("%d units: %s: %.0f instructions = %.1f%% of one frame (cycle %.0f, redraw %.0f)\n",
	       units, what, both, 100.0 * both / BudgetInstructionsPerFrame, per_cycle, redraw);
}

} // namespace

void PrintCyclePlusRedraw(const char *self, int units, double per_cycle)
{
	const double redraw = RedrawInstructions(self);
	if (per_cycle <= 0 || redraw <= 0) {
		printf("%d units: cycle plus redraw not counted (valgrind or bench_draw missing)\n", units);
		return;
	}
	PrintSum("cycle plus redraw", units, per_cycle, redraw);
}

void PrintArmCyclePlusRedraw(int units, double per_cycle)
{
	// Without a cycle figure there is nothing to add to, so the ARM run is skipped.
	const long long redraw = per_cycle > 0 ? CountArmInstructions("bench_draw", "") : -1;
	if (redraw <= 0) {
		printf("%d units: ARM cycle plus redraw not counted (no ARM build: KESTROVAN_ARM_BUILD)\n",
		       units);
		return;
	}
	PrintSum("ARM cycle plus redraw", units, per_cycle, double(redraw) / CountedRedraws);
}
