// The record of the path finder's and the game's results.
#include "record.h"

#include <algorithm>
#include <cstdio>

#include "workloads.h"
#include "world.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "orders/actions.h"
#include "pathfinder/pathfinder.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

struct Question
{
	int X, Y;                    // the unit's position
	int Gx, Gy, W, H, Min, Max; // the goal
	bool KnowUnseen;
};

// One line: map size, unit size, the question, then the result, the nodes
// expanded and the stored steps (first step last, "-" for none).
void Ask(std::string &out, CUnit &unit, const Question &q)
{
	const AStarSettings saved = AStarOptions;
	AStarOptions.KnowUnseenTerrain = q.KnowUnseen;
	unit.X = q.X;
	unit.Y = q.Y;
	char path[MaxPathLength];
	const int result = AStarSearch(unit, q.Gx, q.Gy, q.W, q.H, q.Min, q.Max, path);
	AStarOptions = saved;
	std::string steps = result > 0 ? "" : "-";
	for (int i = 0; result > 0 && i < std::min(result, MaxPathLength); ++i) {
		steps += char('0' + path[i]);
	}
	char line[256];
	snprintf(line, sizeof line, "%d %d %d %d %d %d %d %d %d %d %d %d %d %s\n",
	         Map.Info.MapWidth, unit.Type->TileWidth, q.X, q.Y, q.Gx, q.Gy, q.W, q.H, q.Min,
	         q.Max, q.KnowUnseen, result, AStarLastExpanded, steps.c_str());
	out += line;
}

void RandomPosition(const CUnitType &type, int *x, int *y)
{
	do {
		*x = int(BenchRandom() % (Map.Info.MapWidth - type.TileWidth + 1));
		*y = int(BenchRandom() % (Map.Info.MapHeight - type.TileHeight + 1));
	} while (!UnitTypeFitsAt(type, *x, *y));
}

// A 64 x 64 map with patches player 0 has never explored and units of
// player 1 on it, every second one moving; searches of a 1 x 1 and a 2 x 2
// unit to points and goal bands, knowing the unseen terrain or not.
void AskMixedQuestions(std::string &out)
{
	constexpr int Size = 64, Questions = 600;
	MakeBenchWorld(Size, Size, 8, 4321);
	for (int y = 0; y < Size; ++y) {
		for (int x = 0; x < Size; ++x) {
			if ((x / 8 + y / 8) % 3 == 0) {
				Map.Field(x, y)->Visible[0] = 0;
			}
		}
	}
	for (int i = 0; i < 80; ++i) {
		int x, y;
		RandomPosition(BenchWalkerType(), &x, &y);
		MakeUnitAndPlace(x, y, BenchWalkerType(), &Players[1])->Moving = i % 2;
	}
	CUnit *units[2] = {MakeUnit(BenchWalkerType(1), &Players[0]),
	                   MakeUnit(BenchWalkerType(2), &Players[0])};
	for (int i = 0; i < Questions; ++i) {
		const int kind = i % 6;
		CUnit &unit = *units[kind == 1 || kind == 4];
		Question q = {};
		RandomPosition(*unit.Type, &q.X, &q.Y);
		q.Gx = int(BenchRandom() % Size);
		q.Gy = int(BenchRandom() % Size);
		switch (kind) {
		case 0: // points
		case 1:
			break;
		case 2: // a rectangle and a band from its edge
			q.W = 1 + int(BenchRandom() % 3);
			q.H = 1 + int(BenchRandom() % 3);
			q.Max = int(BenchRandom() % 5);
			break;
		case 3: // a band away from the rectangle
			q.W = 1 + int(BenchRandom() % 3);
			q.H = 1 + int(BenchRandom() % 3);
			q.Min = 1 + int(BenchRandom() % 3);
			q.Max = q.Min + int(BenchRandom() % 4);
			break;
		case 4:
			q.W = q.H = 2;
			q.Max = 1 + int(BenchRandom() % 3);
			q.KnowUnseen = true;
			break;
		case 5:
			q.KnowUnseen = true;
			break;
		}
		Ask(out, unit, q);
	}
	FreeBenchWorld();
}

} // namespace

std::string PathRecord()
{
	std::string out =
		"# map unit-size x y goal-x goal-y w h min-range max-range know-unseen:"
		" result expanded steps\n";
	for (const PathBenchMap &m : PathBenchMaps) {
		const std::vector<BenchPair> pairs = MakePathBenchMap(m.Size, m.Paths);
		CUnit &unit = *MakeUnit(BenchWalkerType(), &Players[0]);
		for (const BenchPair &p : pairs) {
			Ask(out, unit, Question{p.Sx, p.Sy, p.Gx, p.Gy, 0, 0, 0, 0, false});
		}
		FreeBenchWorld();
	}
	AskMixedQuestions(out);
	return out;
}

std::string GameRecord()
{
	std::string out = "# units cycles sync-hash positions\n";
	for (int units : {128, 512}) {
		MakeBenchGame(units);
		RunBenchGame(RecordedGameCycles);
		char line[128];
		snprintf(line, sizeof line, "%d %d %08x %08x\n", units, RecordedGameCycles, SyncHash,
		         BenchGamePositions());
		out += line;
		FreeBenchWorld();
	}
	return out;
}
