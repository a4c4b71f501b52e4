// The benchmarks' searches and game.
#include "workloads.h"

#include "world.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/actions.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "unit/unit.h"

namespace {

// A random field of the map without any of the flags.
void RandomField(int size, int flags, int *x, int *y)
{
	// Draws again until a field fits, so at least one field must be without the flags.
	do {
		*x = int(BenchRandom() % size);
		*y = int(BenchRandom() % size);
	} while (Map.Field(*x, *y)->Flags & flags);
}

} // namespace

// Leaves the world in place for the searches; the caller frees it. A pair may have no path between
// its ends, or the same field twice.
std::vector<BenchPair> MakePathBenchMap(int size, int paths)
{
	MakeBenchWorld(size, size, 20, 1234);
	std::vector<BenchPair> pairs(paths);
	for (BenchPair &p : pairs) {
		RandomField(size, FieldRock, &p.Sx, &p.Sy);
		RandomField(size, FieldRock, &p.Gx, &p.Gy);
	}
	return pairs;
}

void MakeBenchGame(int units)
{
	MakeBenchWorld(GameMapSize, GameMapSize, 10, 99);
	// Hash and random numbers start afresh, so an earlier game in the same process does not carry
	// over into this one's.
	SyncHash = 0;
	InitSyncRandom();
	for (int i = 0; i < units; ++i) {
		int x, y, gx, gy;
		RandomField(GameMapSize, FieldRock | FieldLandUnit, &x, &y);
		CUnit *unit = MakeUnitAndPlace(x, y, BenchWalkerType(), &Players[i % 2]);
		RandomField(GameMapSize, FieldRock | FieldLandUnit, &gx, &gy);
		// Odd units belong to player 1 and patrol, even ones to player 0 and walk.
		if (i % 2) {
			CommandPatrol(*unit, gx, gy, 1);
		} else {
			CommandMove(*unit, gx, gy, 1);
		}
	}
}

void RunBenchGame(int cycles)
{
	for (int c = 0; c < cycles; ++c) {
		for (int i = 0; i < NumUnits; ++i) {
			CUnit &unit = *Units[i];
			// Only a unit standing still with no further order queued gets a new goal.
			if (unit.CurrentAction() == UnitActionStill && unit.OrderCount == 1) {
				int gx, gy;
				RandomField(GameMapSize, FieldRock | FieldLandUnit, &gx, &gy);
				CommandMove(unit, gx, gy, 0);
			}
		}
		HandleUnitActions();
		++GameCycle;
	}
}

uint32_t BenchGamePositions()
{
	uint32_t h = 2166136261u; // FNV-1a
	for (int i = 0; i < NumUnits; ++i) {
		for (int v : {Units[i]->X, Units[i]->Y}) {
			// Low byte first, then the rest: 300 goes in as 44, then 1. The digest also depends on
			// the order of Units.
			h = (h ^ uint32_t(v & 0xff)) * 16777619u;
			h = (h ^ uint32_t(v >> 8)) * 16777619u;
		}
	}
	return h;
}
