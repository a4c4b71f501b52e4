// The cost of one full redraw of the game screen as the demo lays it out,
// counted by bench_draw, for the benchmarks that add it to their figures.
#pragma once

// Redraws bench_draw counts.
constexpr int CountedRedraws = 30;

// Instructions of one redraw, counted by running bench_draw from the folder
// of the program `self`; -1 without valgrind or bench_draw.
double RedrawInstructions(const char *self);

// Prints "cycle plus redraw" for a game cycle of per_cycle instructions.
void PrintCyclePlusRedraw(const char *self, int units, double per_cycle);
// The same in ARM instructions, for a game cycle of that many counted on
// ARM, with the redraw of the ARM build's bench_draw.
void PrintArmCyclePlusRedraw(int units, double per_cycle);
