// What the benchmarks run, shared with the test that compares the path
// finder and the game with the stored record: the path searches between
// random free fields and the game of moving and patrolling units.
#pragma once

#include <cstdint>
#include <vector>

// One search of the path benchmark: the unit at (Sx, Sy) to the field
// (Gx, Gy).
struct BenchPair
{
	int Sx, Sy, Gx, Gy;
};

// The path benchmark's maps and the number of searches on each.
struct PathBenchMap
{
	int Size, Paths;
};
constexpr PathBenchMap PathBenchMaps[] = {{64, 2000}, {128, 2000}, {256, 500}};

// Builds the size x size path benchmark map (one field in five rock, a
// fixed seed) and returns its first `paths` pairs of free fields; the same
// size always gives the same map and pairs.
std::vector<BenchPair> MakePathBenchMap(int size, int paths);

// The game: `units` walkers of two players on a 128 x 128 map with one
// field in ten rock; half walk to random fields, half patrol. Starts from
// a clean sync hash and random seed.
constexpr int GameMapSize = 128;
void MakeBenchGame(int units);
// Runs game cycles: idle walkers get a new goal through the command
// functions, then every unit acts.
void RunBenchGame(int cycles);
// A digest of where every unit stands, in pool order.
uint32_t BenchGamePositions();
