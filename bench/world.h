// The hand-built world of the benchmarks: a land map with rock obstacles,
// players, a walking unit type, and the instruction counter that runs a
// benchmark again under valgrind's callgrind.
#pragma once

#include <string>

class CUnitType;

// The target: a 200 MHz ARM core, one game cycle per 33 ms frame.
constexpr double BudgetInstructionsPerFrame = 6.6e6;

// A w x h map of land fields costing 1, explored by every player, with
// about percent per cent of the fields rock (fixed seed); players 0-1 in use.
void MakeBenchWorld(int w, int h, int percent, unsigned seed);
void FreeBenchWorld();
// A 1 x 1 land walker whose Move animation goes 2 pixels a cycle.
CUnitType &BenchWalkerType();
// The next number of the benchmarks' own generator.
unsigned BenchRandom();

// Peak resident memory of the process in kilobytes.
long PeakMemoryKb();

// Instruction counting: the benchmark runs itself with "--count" under
// callgrind, collecting only between CountStart and CountStop; returns the
// instructions counted, or -1 without valgrind.
long long CountInstructions(const std::string &self, const std::string &args);
void CountStart();
void CountStop();
bool CountRequested(int argc, char **argv);
