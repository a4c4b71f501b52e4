// The A* search over the map fields. Game logic: every host must expand the
// same nodes in the same order, so ties in the open set are broken by the
// fixed insertion rule of AddNode, never by addresses.
#include "pathfinder/pathfinder.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "kestrovan/player.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unittype.h"

const int HeadingX[8] = {0, 1, 1, 1, 0, -1, -1, -1};
const int HeadingY[8] = {-1, -1, 0, 1, 1, 1, 0, -1};

AStarSettings AStarOptions;
int AStarLastExpanded = 0;

int HeadingFromStep(int dx, int dy)
{
	static const int code[9] = {7, 6, 5, 0, 0, 4, 1, 2, 3};
	return code[(dx + 1) * 3 + (dy + 1)];
}

namespace {

constexpr int StartDirection = 8;
// The occupancy bits: a field with only these may hold a moving unit.
constexpr int UnitFieldBits = FieldLandUnit | FieldAirUnit | FieldSeaUnit;
// The open set never has fewer entries than this, so small maps search.
constexpr int MinOpenSetSize = 256;

struct Node
{
	unsigned char Direction; // code of the step that reached the field
	unsigned char InGoal;    // 1: a goal position
	int CostFromStart;       // 0: not reached in this search
};

struct OpenEntry
{
	int X, Y, Index, Priority;
};

// Tables of the current map; derived state, cleared by every search.
Node *Nodes = nullptr;
int *Touched = nullptr;
int TouchedCount = 0;
int TouchedMax = 0;
OpenEntry *OpenSet = nullptr;
int OpenSetSize = 0;
int OpenSetMax = 0;
int TableWidth = 0, TableHeight = 0;

void Touch(int index)
{
	if (TouchedCount < TouchedMax) {
		Touched[TouchedCount++] = index;
	} else {
		TouchedCount = TouchedMax; // full: the whole matrix is wiped
	}
}

void CleanUp()
{
	if (TouchedCount >= TouchedMax) {
		std::memset(Nodes, 0, sizeof(Node) * TableWidth * TableHeight);
	} else {
		for (int i = 0; i < TouchedCount; ++i) {
			Nodes[Touched[i]].CostFromStart = 0;
			Nodes[Touched[i]].InGoal = 0;
		}
	}
	TouchedCount = 0;
}

// Inserts into the open set, kept in decreasing priority so the cheapest
// entry is last. An entry of equal priority goes before the one found, so
// it is taken after it.
int AddNode(int x, int y, int index, int priority)
{
	if (OpenSetSize + 1 >= OpenSetMax) {
		fprintf(stderr, "A* internal error: raise Open Set Max Size (current value %d)\n",
		        OpenSetMax);
		return PathFinderOverflow;
	}
	int lo = 0, hi = OpenSetSize;
	while (lo < hi) {
		const int mid = (lo + hi) / 2;
		if (priority > OpenSet[mid].Priority) {
			hi = mid;
		} else if (priority == OpenSet[mid].Priority) {
			lo = mid;
			break;
		} else if (mid == lo) {
			lo = mid + 1;
		} else {
			lo = mid;
		}
	}
	std::memmove(&OpenSet[lo + 1], &OpenSet[lo], sizeof(OpenEntry) * (OpenSetSize - lo));
	OpenSet[lo] = OpenEntry{x, y, index, priority};
	++OpenSetSize;
	return 0;
}

void RemoveOpenEntry(int pos)
{
	std::memmove(&OpenSet[pos], &OpenSet[pos + 1], sizeof(OpenEntry) * (OpenSetSize - pos - 1));
	--OpenSetSize;
}

int FindOpenEntry(int index)
{
	for (int i = 0; i < OpenSetSize; ++i) {
		if (OpenSet[i].Index == index) {
			return i;
		}
	}
	return -1;
}

bool FootprintOnMap(const CUnitType &type, int x, int y)
{
	return x >= 0 && y >= 0 && x + type.TileWidth - 1 < Map.Info.MapWidth &&
	       y + type.TileHeight - 1 < Map.Info.MapHeight;
}

// Marks (x, y) as a goal when the footprint fits there and may stand there.
// Returns 1 when marked.
int MarkGoal(const CUnit &unit, int x, int y)
{
	if (!FootprintOnMap(*unit.Type, x, y) || CostMoveTo(unit, x, y) < 0) {
		return 0;
	}
	const int index = x + y * Map.Info.MapWidth;
	Nodes[index].InGoal = 1;
	Touch(index);
	return 1;
}

// Marks every position whose distance from the rectangle lies within
// [minrange, maxrange]; returns the number marked.
int MarkGoalBand(const CUnit &unit, int x, int y, int w, int h, int minrange, int maxrange)
{
	const CUnitType &type = *unit.Type;
	const int mw = Map.Info.MapWidth, mh = Map.Info.MapHeight;
	int found = 0;
	if (minrange == 0) {
		const int xe = std::min(x + w, mw - type.TileWidth);
		const int ye = std::min(y + h, mh - type.TileHeight);
		for (int cx = std::max(x, 0); cx < xe; ++cx) {
			for (int cy = std::max(y, 0); cy < ye; ++cy) {
				found += MarkGoal(unit, cx, cy);
				Touch(cx + cy * mw);
			}
		}
	}
	// From here w and h are the offsets of the last column and row.
	if (w) {
		--w;
	}
	if (h) {
		--h;
	}
	const int x0 = std::max(x, 0), x1 = std::min(mw - type.TileWidth, x + w);
	const int y0 = std::max(y, 0), y1 = std::min(mh - type.TileHeight, y + h);
	for (int k = minrange; k <= maxrange; ++k) {
		for (int cx = x0; cx <= x1; ++cx) {
			found += MarkGoal(unit, cx, y - k);
			found += MarkGoal(unit, cx, y + h + k);
		}
		for (int cy = y0; cy <= y1; ++cy) {
			found += MarkGoal(unit, x - k, cy);
			found += MarkGoal(unit, x + w + k, cy);
		}
	}
	// The rounded corners, one quarter-circle walk per radius.
	for (int r = std::max(minrange, 1); r <= maxrange; ++r) {
		int urx = x + w, ury = y - r; // upper right
		int ulx = x, uly = y - r;     // upper left
		int llx = x, lly = y + h + r; // lower left
		int lrx = x + w, lry = y + h + r; // lower right
		for (int i = VisionLookup[r] + 1; i < VisionLookup[r + 1]; ++i) {
			const int dx = VisionDX[i], dy = VisionDY[i];
			for (int n = VisionCount[i]; n > 0; --n) {
				if (dx == 1 && dy == 1) {
					found += MarkGoal(unit, urx, ury + 1);
					found += MarkGoal(unit, ulx, uly + 1);
					found += MarkGoal(unit, llx, lly - 1);
					found += MarkGoal(unit, lrx, lry - 1);
				}
				urx += dx, ury += dy;
				ulx -= dx, uly += dy;
				llx -= dx, lly -= dy;
				lrx += dx, lry -= dy;
				found += MarkGoal(unit, urx, ury);
				found += MarkGoal(unit, ulx, uly);
				found += MarkGoal(unit, llx, lly);
				found += MarkGoal(unit, lrx, lry);
			}
		}
	}
	return found;
}

// Walks back from the goal node and stores the first steps of the path,
// the first step at path[n - 1].
int BuildPath(const CUnit &unit, int gx, int gy, char *path)
{
	const int mw = Map.Info.MapWidth;
	int length = 0;
	for (int x = gx, y = gy; x != unit.X || y != unit.Y;) {
		const int d = Nodes[x + y * mw].Direction;
		x -= HeadingX[d];
		y -= HeadingY[d];
		++length;
	}
	if (path) {
		const int stored = std::min(length, MaxPathLength);
		int step = length - 1; // number of the step from the start
		for (int x = gx, y = gy; step >= 0; --step) {
			const int d = Nodes[x + y * mw].Direction;
			if (step < stored) {
				path[stored - 1 - step] = (char)d;
			}
			x -= HeadingX[d];
			y -= HeadingY[d];
		}
	}
	return length;
}

int Finish(int result)
{
	CleanUp();
	return result;
}

} // namespace

void InitAStarTables()
{
	if (Nodes) {
		return;
	}
	TableWidth = Map.Info.MapWidth;
	TableHeight = Map.Info.MapHeight;
	const int area = TableWidth * TableHeight;
	Nodes = new Node[area]();
	TouchedMax = std::max(area / 4, 1);
	Touched = new int[TouchedMax];
	OpenSetMax = std::max(area / 8, MinOpenSetSize);
	OpenSet = new OpenEntry[OpenSetMax];
	TouchedCount = 0;
	OpenSetSize = 0;
}

void FreeAStarTables()
{
	delete[] Nodes;
	delete[] Touched;
	delete[] OpenSet;
	Nodes = nullptr;
	Touched = nullptr;
	OpenSet = nullptr;
	TouchedMax = OpenSetMax = TouchedCount = OpenSetSize = 0;
	TableWidth = TableHeight = 0;
}

int CostMoveTo(const CUnit &unit, int x, int y)
{
	if (x == unit.X && y == unit.Y) {
		return 0;
	}
	const CUnitType &type = *unit.Type;
	const int mask = type.MovementMask;
	int cost = 0;
	for (int i = 0; i < type.TileWidth; ++i) {
		for (int j = 0; j < type.TileHeight; ++j) {
			const int fx = x + i, fy = y + j;
			const CMapField &mf = *Map.Field(fx, fy);
			// The player's own counter answers for most fields; only an
			// unexplored one needs the vision shared with others.
			const bool explored = !unit.Player || mf.Visible[unit.Player->Index] != 0 ||
			                      Map.GetFieldVisibility(*unit.Player, fx, fy) != 0;
			const int f = mf.Flags & mask;
			if (f && (AStarOptions.KnowUnseenTerrain || explored)) {
				if (f & ~UnitFieldBits) {
					return -1;
				}
				const CUnit *other = UnitOnTileOfKind(fx, fy, type.UnitKind);
				if (!other || !other->Moving) {
					return -1;
				}
				cost += AStarOptions.MovingUnitCost;
			}
			if (!AStarOptions.KnowUnseenTerrain && !explored) {
				cost += AStarOptions.UnseenTerrainCost;
			}
			cost += mf.Cost;
		}
	}
	return cost;
}

int AStarSearch(const CUnit &unit, int x, int y, int w, int h, int minrange, int maxrange,
                char *path)
{
	AStarLastExpanded = 0;
	// Ranges index the circle tables, which end at MaxSightRange.
	minrange = std::min(std::max(minrange, 0), MaxSightRange);
	maxrange = std::min(std::max(maxrange, 0), MaxSightRange);
	// A neighbouring field needs no search.
	if (maxrange == 0 && std::abs(x - unit.X) <= 1 && std::abs(y - unit.Y) <= 1) {
		if (x == unit.X && y == unit.Y) {
			return PathFinderSamePosition;
		}
		if (path) {
			path[0] = (char)HeadingFromStep(x - unit.X, y - unit.Y);
		}
		return 1;
	}
	if (!Map.Fields) {
		return PathFinderUnreachable;
	}
	if (TableWidth != Map.Info.MapWidth || TableHeight != Map.Info.MapHeight) {
		// The tables always fit the map searched.
		FreeAStarTables();
	}
	InitAStarTables();
	const CUnitType &type = *unit.Type;
	const int mw = Map.Info.MapWidth, mh = Map.Info.MapHeight;
	OpenSetSize = 0;
	TouchedCount = 0;

	if (w == 0 && h == 0 && minrange == 0 && maxrange == 0) {
		// The footprint must fit on the map at the goal, up to the last
		// column and row.
		if (x < 0 || y < 0 || x + type.TileWidth > mw || y + type.TileHeight > mh ||
		    CostMoveTo(unit, x, y) < 0) {
			return Finish(PathFinderUnreachable);
		}
		MarkGoal(unit, x, y);
	} else if (!MarkGoalBand(unit, x, y, w, h, minrange, maxrange)) {
		return Finish(PathFinderUnreachable);
	}

	const int start = unit.X + unit.Y * mw;
	Nodes[start].Direction = StartDirection;
	Nodes[start].CostFromStart = 1;
	if (AddNode(unit.X, unit.Y, start, std::abs(unit.X - x) + std::abs(unit.Y - y) + 1) < 0) {
		return Finish(PathFinderOverflow);
	}
	Touch(start);
	if (Nodes[start].InGoal) {
		return Finish(PathFinderSamePosition);
	}

	for (int counter = 0;; ++counter) {
		const OpenEntry cur = OpenSet[--OpenSetSize];
		const Node &node = Nodes[cur.Index];
		if (node.InGoal) {
			AStarLastExpanded = counter;
			const int length = BuildPath(unit, cur.X, cur.Y, path);
			return Finish(length);
		}
		if (counter == mw * mh) {
			AStarLastExpanded = counter;
			return Finish(PathFinderOverflow);
		}
		// The field the node was reached from is not looked at again.
		int fromx = -1, fromy = -1;
		if (node.Direction != StartDirection) {
			fromx = cur.X - HeadingX[node.Direction];
			fromy = cur.Y - HeadingY[node.Direction];
		}
		const int basecost = node.CostFromStart;
		for (int d = 0; d < 8; ++d) {
			const int nx = cur.X + HeadingX[d], ny = cur.Y + HeadingY[d];
			if ((nx == fromx && ny == fromy) || !FootprintOnMap(type, nx, ny)) {
				continue;
			}
			const int c = CostMoveTo(unit, nx, ny);
			if (c == -1) {
				continue;
			}
			const int cost = c + std::abs(HeadingX[d]) + std::abs(HeadingY[d]) + 1 + basecost;
			const int index = nx + ny * mw;
			Node &next = Nodes[index];
			const int priority = cost + std::abs(nx - x) + std::abs(ny - y);
			if (next.CostFromStart == 0) {
				next.Direction = (unsigned char)d;
				next.CostFromStart = cost;
				if (AddNode(nx, ny, index, priority) < 0) {
					return Finish(PathFinderOverflow);
				}
				Touch(index);
			} else if (next.CostFromStart > cost) {
				next.Direction = (unsigned char)d;
				next.CostFromStart = cost;
				const int pos = FindOpenEntry(index);
				if (pos >= 0) {
					RemoveOpenEntry(pos);
				}
				if (AddNode(nx, ny, index, priority) < 0) {
					return Finish(PathFinderOverflow);
				}
			}
		}
		if (OpenSetSize == 0) {
			AStarLastExpanded = counter + 1;
			return Finish(PathFinderUnreachable);
		}
	}
}
