// The benchmarks' ARM instruction count: the benchmark's twin from the ARM
// cross-build runs under qemu-user with the instruction counter of
// bench/arm_count, which counts between CountStart and CountStop as
// callgrind does on this machine.
#pragma once

#include <string>

// Marks the start (or the end) of the instructions to count on ARM.
void ArmCountMark(bool start);

// Runs the ARM build's bench/<bench> with "--count" and args under the
// counter; the instructions counted, or -1 without an ARM build
// (KESTROVAN_ARM_BUILD names its folder; bash tools/kv.sh bench sets it).
long long CountArmInstructions(const std::string &bench, const std::string &args);

// Prints "ARM instructions per <what>: N = P% of one frame" for the count of
// runs of what, or why there is none.
void PrintArmCount(const char *what, long long instructions, int runs);
