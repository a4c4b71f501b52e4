// One redraw's instructions beside a game cycle's.
#include "redraw.h"

#include <cstdio>
#include <string>
#include <unistd.h>

#include "count.h"

double RedrawInstructions(const char *self)
{
	std::string draw = self;
	const size_t slash = draw.rfind('/');
	draw = (slash == std::string::npos ? std::string(".") : draw.substr(0, slash)) + "/bench_draw";
	if (access(draw.c_str(), X_OK) != 0) {
		return -1;
	}
	const long long ins = CountInstructions(draw, "");
	return ins > 0 ? double(ins) / CountedRedraws : -1;
}

void PrintCyclePlusRedraw(const char *self, int units, double per_cycle)
{
	const double redraw = RedrawInstructions(self);
	if (per_cycle <= 0 || redraw <= 0) {
		printf("%d units: cycle plus redraw not counted (valgrind or bench_draw missing)\n", units);
		return;
	}
	const double both = per_cycle + redraw;
	printf("%d units: cycle plus redraw: %.0f instructions = %.1f%% of one frame "
	       "(cycle %.0f, redraw %.0f)\n",
	       units, both, 100.0 * both / BudgetInstructionsPerFrame, per_cycle, redraw);
}
