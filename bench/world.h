// The hand-built game world of the benchmarks and of the test that compares
// them with their record: a land map with rock obstacles, players and the
// walking unit types.
#pragma once

class CUnitType;

// A w x h map of land fields costing 1, explored by every player, with
// about percent per cent of the fields rock (fixed seed); players 0-1 in use.
void MakeBenchWorld(int w, int h, int percent, unsigned seed);
void FreeBenchWorld();
// A size x size land walker (size 1 or 2) whose Move animation goes 2
// pixels a cycle.
CUnitType &BenchWalkerType(int size = 1);
// The next number of the benchmarks' own generator, seeded by MakeBenchWorld.
unsigned BenchRandom();

// Peak resident memory of the process in kilobytes.
long PeakMemoryKb();
