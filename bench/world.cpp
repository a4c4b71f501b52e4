// The benchmarks' world.
#include "world.h"

#include <memory>
#include <sys/resource.h>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "pathfinder/pathfinder.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// Generator state shared by the rock layout and later BenchRandom callers, whose numbers continue
// where the map's left off.
unsigned Seed = 1;
std::unique_ptr<CUnitType> Walkers[2]; // 1 x 1 and 2 x 2
CAnimationStep MoveSteps[2], StillSteps[2];
CAnimations WalkerAnimations;

} // namespace

// Steps the seed modulo 2^32 and returns bits 16 to 30, so 0 to 32767; seed 1 gives 16838 first.
unsigned BenchRandom()
{
	Seed = Seed * 1103515245u + 12345u;
	return (Seed >> 16) & 0x7fff;
}

void MakeBenchWorld(int w, int h, int percent, unsigned seed)
{
	Seed = seed;
	CleanPlayers();
	for (int p = 0; p < PlayerMax; ++p) {
		Players[p].Index = p;
		Players[p].Type = p < 2 ? PlayerComputer : PlayerNobody;
		Players[p].Team = p;
	}
	NumPlayers = 2;
	ThisPlayer = &Players[0];
	Map.Info.MapWidth = w;
	Map.Info.MapHeight = h;
	Map.Create();
	for (int i = 0; i < w * h; ++i) {
		CMapField &mf = Map.Fields[i];
		// One draw per field whatever the percentage, so the same seed and size leave the
		// generator in the same state. With percent 10, remainders 0 to 9 become rock.
		mf.Flags = FieldLand | (int(BenchRandom() % 100) < percent ? FieldRock : 0);
		mf.Cost = 1;
		for (int p = 0; p < PlayerMax; ++p) {
			mf.Visible[p] = 1;
		}
	}
	InitVisionTable();
	InitUnits();
	InitAStarTables();
	GameCycle = 1;
}

// The walker types outlive this call, so references from BenchWalkerType stay valid across worlds.
void FreeBenchWorld()
{
	CleanUnits();
	FreeAStarTables();
	FreeVisionTable();
	Map.Clean();
	CleanPlayers();
}

CUnitType &BenchWalkerType(int size)
{
	// Built on first use and then reused; every size other than 2 shares the 1 x 1 slot.
	std::unique_ptr<CUnitType> &walker = Walkers[size == 2];
	if (walker) {
		return *walker;
	}
	MoveSteps[0].Type = AnimationMove;
	MoveSteps[0].Data1 = 2;
	MoveSteps[0].Next = &MoveSteps[1];
	MoveSteps[1].Type = AnimationWait;
	MoveSteps[1].Data1 = 1;
	StillSteps[0].Type = AnimationFrame;
	StillSteps[0].Next = &StillSteps[1];
	StillSteps[1].Type = AnimationWait;
	StillSteps[1].Data1 = 4;
	WalkerAnimations.Move = MoveSteps;
	WalkerAnimations.Still = StillSteps;
	walker = std::make_unique<CUnitType>();
	CUnitType &t = *walker;
	t.Ident = size == 2 ? "unit-bench-walker-2x2" : "unit-bench-walker";
	t.TileWidth = t.TileHeight = size == 2 ? 2 : 1;
	t.NumDirections = 8;
	t.Animations = &WalkerAnimations;
	// The mask includes FieldLandUnit, the flag walkers themselves put on the map, so they block
	// one another.
	t.MovementMask = FieldBlocked | FieldRock | FieldWood | FieldWall | FieldLandUnit |
	                 FieldBuilding | FieldWater;
	t.FieldFlags = FieldLandUnit;
	t.Variable.assign(NVARALREADYDEFINED, CUnitVariable());
	for (CUnitStats &stats : t.Stats) {
		stats.Variables.assign(NVARALREADYDEFINED, CUnitVariable());
	}
	return t;
}

// A high-water mark that never falls, so later readings include earlier peaks; Linux reports it in
// kilobytes.
long PeakMemoryKb()
{
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_maxrss;
}

