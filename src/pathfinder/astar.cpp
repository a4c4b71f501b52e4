// The A* search over the map fields. Game logic: every host must expand the
// same nodes in the same order, so ties in the open set are broken by the
// fixed insertion rule of OpenSet::Add, never by addresses.
#include "pathfinder/pathfinder.h"

#include <algorithm>
#include <cstdlib>

#include "kestrovan/player.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "pathfinder/open_set.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unittype.h"

AStarSettings AStarOptions;
int AStarLastExpanded = 0;

int HeadingFromStep(int dx, int dy)
{
	static const int code[9] = {7, 6, 5, 0, 0, 4, 1, 2, 3};
	return code[(dx + 1) * 3 + (dy + 1)];
}

namespace {

constexpr int StartDirection = 8;
// The cost of a step besides the fields' own: 2 straight, 3 diagonal.
constexpr int StepCost[8] = {2, 3, 2, 3, 2, 3, 2, 3};
// The occupancy bits: a field with only these may hold a moving unit.
constexpr int UnitFieldBits = FieldLandUnit | FieldAirUnit | FieldSeaUnit;
// The open set never has fewer entries than this, so small maps search.
constexpr int MinOpenSetSize = 256;

struct Node
{
	unsigned char Direction; // code of the step that reached the field
	unsigned char InGoal;    // 1: a goal position
	// The cost of the unit's footprint here once costed in this search (the
	// fields do not change during one); CostedAgain when too high to keep.
	unsigned short FieldCost;
	// The cost of the best step in found so far (the node's cost from the
	// start less FieldCost) less one, so that a step in of at most this
	// cost lowers the node's cost; Unreached while not reached in this
	// search.
	unsigned Lower = Unreached;
	static constexpr unsigned Unreached = ~0u;
};
constexpr int CostedAgain = 0xffff;

// The start node's cost from the start is 1 without a field cost of its
// own. A field costed in a search and found blocked gets the same Lower:
// nothing can reach it cheaper, so, like the start, it is skipped from then
// on without being costed again, and it never enters the open set.
constexpr unsigned StartLower = 0;

// Tables of the current map; derived state, cleared by every search.
Node *Nodes = nullptr;
// The nodes written in this search. The goal marks take up to TouchedMax
// places (more are dropped, and the whole matrix is cleared); the expansion
// reaches each node once at most and has the other TouchedMax places.
int *Touched = nullptr;
int TouchedCount = 0;
int TouchedMax = 0;
bool TouchedFull = false;
OpenSet Open;
int TableWidth = 0, TableHeight = 0;
// The distance of each column and row from the goal corner's, for the
// priorities of one search: TableWidth and TableHeight entries.
int *DistanceX = nullptr, *DistanceY = nullptr;

void Touch(int index)
{
	if (TouchedCount < TouchedMax) {
		Touched[TouchedCount++] = index;
	} else {
		TouchedFull = true; // the whole matrix is cleared
	}
}

void CleanUp()
{
	if (TouchedFull) {
		std::fill(Nodes, Nodes + TableWidth * TableHeight, Node());
	} else {
		for (int i = 0; i < TouchedCount; ++i) {
			Nodes[Touched[i]] = Node();
		}
	}
	TouchedCount = 0;
	TouchedFull = false;
}

// What costing a field asks of the unit and of the settings, read once.
struct Mover
{
	explicit Mover(const CUnit &unit)
		: Player(unit.Player), PlayerIndex(unit.Player ? unit.Player->Index : 0),
		  Mask(unit.Type->MovementMask), Kind(unit.Type->UnitKind),
		  KnowUnseen(AStarOptions.KnowUnseenTerrain), MovingCost(AStarOptions.MovingUnitCost),
		  UnseenCost(AStarOptions.UnseenTerrainCost)
	{
	}
	const CPlayer *Player; // null: every field counts as explored
	int PlayerIndex;
	int Mask, Kind;
	bool KnowUnseen;
	int MovingCost, UnseenCost;
};

// The cost the field mf at `field` (x in the low 16 bits, y in the high
// ones) adds for the mover, or -1 when it may not stand there.
inline int FieldCost(const Mover &m, const CMapField &mf, uint32_t field)
{
	const int fx = int(field & 0xffff), fy = int(field >> 16);
	// The player's own counter answers for most fields; only an unexplored
	// one needs the vision shared with others.
	const bool explored = !m.Player || mf.Visible[m.PlayerIndex] != 0 ||
	                      Map.GetFieldVisibility(*m.Player, fx, fy) != 0;
	const int f = mf.Flags & m.Mask;
	int cost = mf.Cost;
	if (f && (m.KnowUnseen || explored)) {
		if (f & ~UnitFieldBits) {
			return -1;
		}
		const CUnit *other = UnitOnTileOfKind(fx, fy, m.Kind);
		if (!other || !other->Moving) {
			return -1;
		}
		cost += m.MovingCost;
	}
	if (!m.KnowUnseen && !explored) {
		cost += m.UnseenCost;
	}
	return cost;
}

// The cost of the unit's footprint at (x, y), or -1: CostMoveTo without its
// rule for the unit's own position.
int FootprintCost(const CUnit &unit, const Mover &m, int x, int y)
{
	int cost = 0;
	for (int i = 0; i < unit.Type->TileWidth; ++i) {
		for (int j = 0; j < unit.Type->TileHeight; ++j) {
			const int c = FieldCost(m, *Map.Field(x + i, y + j),
			                        uint32_t(x + i) | uint32_t(y + j) << 16);
			if (c < 0) {
				return -1;
			}
			cost += c;
		}
	}
	return cost;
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

// A neighbour n, whose cost from the start is n.Lower + 1 plus its own, may
// get a lower cost through a step in that costs `entry`. Its own cost is the
// same from any side, so only a cheaper step in lowers its cost: one reached
// before at no more keeps its cost and is passed over, as is a blocked one
// (see StartLower), while an unreached one is always looked at. The field
// the node was reached from, which the search passes over, is among the
// first: its cost is the node's less a step at least.
inline bool MayImprove(const Node &n, int entry)
{
	return n.Lower >= unsigned(entry);
}

// The search loop from the start node on, towards the goal rectangle's
// top-left corner (x, y): take the cheapest open node, stop at a goal or at
// the node budget, look at its neighbours. OneField for units of one field,
// whose cost is the field's.
template <bool OneField>
int Expand(const CUnit &unit, int x, int y, char *path)
{
	const int mw = Map.Info.MapWidth, mh = Map.Info.MapHeight, area = mw * mh;
	// Nodes whose neighbours' footprints all lie on the map: x and y in
	// 1 ... last - 1, last being the last top-left position that fits.
	const unsigned inner_w = unsigned(std::max(mw - unit.Type->TileWidth - 1, 0));
	const unsigned inner_h = unsigned(std::max(mh - unit.Type->TileHeight - 1, 0));
	Node *const nodes = Nodes;
	const CMapField *const fields = Map.Fields;
	const Mover mover(unit);
	// The node index and the packed field of each direction's neighbour,
	// relative to the node.
	int nodeStep[8];
	uint32_t fieldStep[8];
	for (int d = 0; d < 8; ++d) {
		nodeStep[d] = HeadingX[d] + HeadingY[d] * mw;
		fieldStep[d] = uint32_t(HeadingX[d]) + (uint32_t(HeadingY[d]) << 16);
	}
	// The unit's own field, the only one that costs it nothing, is the start
	// node, never costed.
	const auto costOf = [&](uint32_t f, int findex) {
		return OneField ? FieldCost(mover, fields[findex], f)
		                : FootprintCost(unit, mover, int(f & 0xffff), int(f >> 16));
	};
	const auto keptCost = [&](const Node &n, uint32_t f, int findex) {
		return n.FieldCost != CostedAgain ? int(n.FieldCost) : costOf(f, findex);
	};
	int *const distanceX = DistanceX, *const distanceY = DistanceY;
	for (int i = 0; i < mw; ++i) {
		distanceX[i] = std::abs(i - x);
	}
	for (int i = 0; i < mh; ++i) {
		distanceY[i] = std::abs(i - y);
	}
	// The expansion reaches each node once at most, so the touched list has
	// room for all it reaches (see Touched).
	int *reached = Touched + TouchedCount;
	const auto finish = [&](int result) {
		TouchedCount = int(reached - Touched);
		return Finish(result);
	};
	for (int counter = 0;; ++counter) {
		const OpenSet::Entry taken = Open.TakeLast();
		const uint32_t field = taken.Field;
		const int cx = int(field & 0xffff), cy = int(field >> 16);
		const int index = taken.Index;
		Node *const at = nodes + index;
		if (at->InGoal) {
			AStarLastExpanded = counter;
			return finish(BuildPath(unit, cx, cy, path));
		}
		if (counter == area) {
			AStarLastExpanded = counter;
			return finish(PathFinderOverflow);
		}
		const int basecost = int(at->Lower) + 1 + keptCost(*at, field, index);
		// The distances from the goal corner of this node's column and row.
		const int *const dx = distanceX + cx, *const dy = distanceY + cy;
		// The neighbour in direction d, which may get a lower cost: false when
		// the open set is full.
		auto visit = [&](int d) __attribute__((always_inline)) {
			const int nindex = index + nodeStep[d];
			Node &next = nodes[nindex];
			const OpenSet::Entry entry = {field + fieldStep[d], nindex};
			int c;
			if (next.Lower == Node::Unreached) {
				c = costOf(entry.Field, nindex);
				// Touched first, so that a full open set leaves it clean too.
				*reached++ = nindex;
				if (c == -1) {
					next.Lower = StartLower;
					return true;
				}
				next.FieldCost = (unsigned short)std::min(c, CostedAgain);
			} else {
				// A cheaper step in. Still open: its entry goes; expanded: it is
				// opened again.
				c = keptCost(next, entry.Field, nindex);
				Open.Remove(entry, int(next.Lower) + 1 + c + dx[HeadingX[d]] + dy[HeadingY[d]]);
			}
			next.Direction = (unsigned char)d;
			const int cost = basecost + StepCost[d];
			next.Lower = unsigned(cost - 1);
			return Open.Add(entry, cost + c + dx[HeadingX[d]] + dy[HeadingY[d]]);
		};
		bool room = true;
		if (unsigned(cx - 1) < inner_w && unsigned(cy - 1) < inner_h) {
			// The neighbours in the order of d, from the rows above and below.
			const Node *const up = at - mw, *const down = at + mw;
			const Node *const around[8] = {up, up + 1, at + 1, down + 1, down, down - 1, at - 1, up - 1};
#pragma GCC unroll 8
			for (int d = 0; d < 8; ++d) {
				if (MayImprove(*around[d], basecost + StepCost[d])) {
					room = room && visit(d);
				}
			}
		} else {
			// Only the footprints on the map.
			for (int d = 0; d < 8; ++d) {
				if (FootprintOnMap(*unit.Type, cx + HeadingX[d], cy + HeadingY[d]) &&
				    MayImprove(at[nodeStep[d]], basecost + StepCost[d])) {
					room = room && visit(d);
				}
			}
		}
		if (!room) {
			return finish(PathFinderOverflow);
		}
		if (Open.Size() == 0) {
			AStarLastExpanded = counter + 1;
			return finish(PathFinderUnreachable);
		}
	}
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
	// Every field fits in the goal marks' part, so only goal bands that
	// touch fields twice can fill it up.
	TouchedMax = area;
	Touched = new int[2 * TouchedMax];
	DistanceX = new int[TableWidth];
	DistanceY = new int[TableHeight];
	Open.Resize(std::max(area / 8, MinOpenSetSize), area);
	TouchedCount = 0;
}

void FreeAStarTables()
{
	delete[] Nodes;
	delete[] Touched;
	delete[] DistanceX;
	delete[] DistanceY;
	Open.Free();
	Nodes = nullptr;
	Touched = nullptr;
	DistanceX = DistanceY = nullptr;
	TouchedMax = TouchedCount = 0;
	TableWidth = TableHeight = 0;
}

int CostMoveTo(const CUnit &unit, int x, int y)
{
	if (x == unit.X && y == unit.Y) {
		return 0;
	}
	return FootprintCost(unit, Mover(unit), x, y);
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
	Open.Clear();
	TouchedCount = 0;

	// The goal positions.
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

	// The start node.
	const int start = unit.X + unit.Y * mw;
	Nodes[start].Direction = StartDirection;
	Nodes[start].Lower = StartLower;
	if (!Open.Add({OpenSet::Pack(unit.X, unit.Y), start}, std::abs(unit.X - x) + std::abs(unit.Y - y) + 1)) {
		return Finish(PathFinderOverflow);
	}
	Touch(start);
	if (Nodes[start].InGoal) {
		return Finish(PathFinderSamePosition);
	}

	// Nodes are expanded, the cheapest first, until a goal is taken.
	return type.TileWidth == 1 && type.TileHeight == 1 ? Expand<true>(unit, x, y, path)
	                                                   : Expand<false>(unit, x, y, path);
}
