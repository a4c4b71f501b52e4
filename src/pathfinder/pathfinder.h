// The path finder: an A* search over the map fields for a unit's whole
// footprint, the per-unit stored path and the reach matrix of flood fills.
#pragma once

class CUnit;

// Direction codes of a step: 0 north, 1 north-east, 2 east ... 7 north-west,
// clockwise. A unit's stored path holds these codes; 8 marks the start node.
inline constexpr int HeadingX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
inline constexpr int HeadingY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};
// The code of the step (dx, dy), both in -1 ... 1, not both 0.
int HeadingFromStep(int dx, int dy);

// Most steps a unit keeps of a path; longer paths are searched again when
// the stored steps run out.
constexpr int MaxPathLength = 28;

// Results of AStarSearch, NewPath, NextPathStep and the move step.
enum {
	PathFinderOk = 0,              // NextPathStep: the next field is blocked
	PathFinderSamePosition = -1,   // the unit stands on a goal position
	PathFinderUnreachable = -2,    // no goal position can be reached
	PathFinderOverflow = -3,       // open set full or node budget spent
};

// Search settings, changed by the script function AStar. Game logic: every
// host must run with the same values.
struct AStarSettings
{
	int FixedUnitCost = 65536;    // accepted and kept, nothing else
	int MovingUnitCost = 5;       // extra cost of a field a moving unit holds
	bool KnowUnseenTerrain = false; // blocking terrain on unexplored fields counts
	int UnseenTerrainCost = 2;    // extra cost of an unexplored field
};
extern AStarSettings AStarOptions;

// Allocates the search tables for the current map size (nothing while they
// exist); FreeAStarTables gives them back. Game start/load and game end.
void InitAStarTables();
void FreeAStarTables();

// The cost for the unit's footprint to stand with its top-left at (x, y),
// or -1 when it may not. The unit's own position costs 0.
int CostMoveTo(const CUnit &unit, int x, int y);

// Searches for the unit towards the goal rectangle of top-left (x, y) and
// size w x h, accepting positions whose distance from it lies within
// [minrange, maxrange]; w = h = minrange = maxrange = 0 is the single field
// (x, y). Returns the path length and writes up to MaxPathLength direction
// codes into path (last step first, so path[n - 1] is the first step), or
// one of the negative results above. path may be null.
int AStarSearch(const CUnit &unit, int x, int y, int w, int h, int minrange, int maxrange,
                char *path);
// Nodes the last search expanded (a figure for the benchmarks).
extern int AStarLastExpanded;

// Searches for the unit's current order and stores the path in the unit;
// an open-set overflow counts as unreachable.
int NewPath(CUnit &unit);
// The step the move handler takes next into (dx, dy): the remaining path
// length (> 0), 0 when the next field is blocked (the step is used up), or
// PathFinderSamePosition / PathFinderUnreachable.
int NextPathStep(CUnit &unit, int *dx, int *dy);

// The path length to the goal area without storing a path; 0 when the unit
// already stands in it or cannot get there.
int PlaceCanBeReached(const CUnit &unit, int x, int y, int w, int h, int minrange,
                      int maxrange);
// The unit can get within range of dest's footprint.
bool UnitCanReach(const CUnit &unit, const CUnit &dest, int range);

// The byte matrix of flood fills: stride MapWidth + 2, field (x, y) at
// (y + 2) * (MapWidth + 2) + x + 2; map fields 0, the border around them
// ReachBorder. The shared one fits the largest map; a new one is the
// caller's to delete[].
constexpr unsigned char ReachBorder = 98;
unsigned char *ResetReachMatrix();
unsigned char *NewReachMatrix();
int ReachMatrixSize(int width, int height);

// Registers the script functions of the path finder.
void RegisterPathfinderScript();
