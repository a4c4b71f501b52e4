// The instruction counter of the benchmarks: a benchmark runs itself again
// under valgrind's callgrind and collects only between CountStart and
// CountStop.
#pragma once

#include <string>

// The target: a 200 MHz ARM core, one game cycle per 33 ms frame.
constexpr double BudgetInstructionsPerFrame = 6.6e6;

// Runs self with "--count" and args under callgrind; returns the
// instructions counted, or -1 without valgrind.
long long CountInstructions(const std::string &self, const std::string &args);
void CountStart();
void CountStop();
// The program was started as the counted run.
bool CountRequested(int argc, char **argv);
