// Unit relations, distances and the breadth-first searches for depots,
// resource sites and terrain.
#include "unit/unit_relations.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/action_services.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unittype.h"

// This and the relation tests below ask only this unit's owner how it regards the other's owner.
// Swapping the two units asks the other player instead, so the order of the operands matters.
bool CUnit::IsEnemy(const CUnit &other) const
{
	return Player->IsEnemy(*other.Player);
}

bool CUnit::IsAllied(const CUnit &other) const
{
	return Player->IsAllied(*other.Player);
}

bool CUnit::IsSharedVision(const CUnit &other) const
{
	return Player->IsSharedVision(*other.Player);
}

bool CUnit::IsTeamed(const CUnit &other) const
{
	return Player->IsTeamed(*other.Player);
}

bool CUnit::IsTeamed(const CPlayer &player) const
{
	return Player->IsTeamed(player);
}

void CUnit::GetNearestTile(int x, int y, int *nx, int *ny) const
{
	*nx = std::clamp(x, X, X + std::max(Type->TileWidth, 1) - 1);
	*ny = std::clamp(y, Y, Y + std::max(Type->TileHeight, 1) - 1);
}

namespace {

// Every per-flag condition (0 any, 1 flag off, 2 flag on) holds for flags;
// flags beyond the end of the list count as off.
bool FlagConditionsHold(const std::vector<char> &conditions, const std::vector<char> &flags)
{
	// An empty condition list accepts every unit type. With conditions {0, 2} and a flag list of
	// one entry, index 1 lies past the end, counts as off and fails the "on" condition.
	for (size_t i = 0; i < conditions.size(); ++i) {
		const bool set = i < flags.size() && flags[i];
		if ((conditions[i] == FlagConditionOn && !set) ||
		    (conditions[i] == FlagConditionOff && set)) {
			return false;
		}
	}
	return true;
}

bool AlliedBothWays(const CPlayer &a, const CPlayer &b)
{
	return a.IsAllied(b) && b.IsAllied(a);
}

} // namespace

bool CanTarget(const CUnitType &attacker, const CUnitType &target)
{
	if (!FlagConditionsHold(attacker.CanTargetFlag, target.BoolFlag)) {
		return false;
	}
	switch (target.UnitKind) {
	case UnitTypeLand:
		// The result is true when the two masks share at least one bit, so a shore building can be
		// hit by an attacker that targets only land or only sea.
		return attacker.CanTarget &
		       (target.ShoreBuilding ? (CanTargetLand | CanTargetSea) : CanTargetLand);
	case UnitTypeFly:
		return attacker.CanTarget & CanTargetAir;
	case UnitTypeNaval:
		return attacker.CanTarget & CanTargetSea;
	default:
		return false;
	}
}

bool CanTransport(const CUnit &transporter, const CUnit &unit)
{
	const CUnitType &type = *transporter.Type;
	// The empty list has to be refused here, because FlagConditionsHold would accept every
	// passenger for it. A carrier still under construction takes nobody, and one with BoardCount
	// at MaxOnBoard is full.
	if (type.CanTransport.empty() || transporter.CurrentAction() == UnitActionBuilt ||
	    &transporter == &unit || transporter.BoardCount >= type.MaxOnBoard) {
		return false;
	}
	if (unit.Type->UnitKind != UnitTypeLand || !transporter.IsTeamed(unit)) {
		return false;
	}
	return FlagConditionsHold(type.CanTransport, unit.Type->BoolFlag);
}

int MapDistance(int x1, int y1, int x2, int y2)
{
	const int dx = x1 - x2, dy = y1 - y2;
	return IntSqrt(dx * dx + dy * dy);
}

int MapDistanceToType(int x, int y, const CUnitType &type, int tx, int ty)
{
	// When the type starts left of x, the distance runs to its rightmost column, and 0 means x
	// lies within it. For x = 10 and width 4, tx = 5 ends at column 8 and gives 2, while tx = 8
	// ends at column 11 and gives 0.
	const int dx = tx < x ? std::max(x - (tx + type.TileWidth - 1), 0) : tx - x;
	const int dy = ty < y ? std::max(y - (ty + type.TileHeight - 1), 0) : ty - y;
	return IntSqrt(dx * dx + dy * dy);
}

int MapDistanceToUnit(int x, int y, const CUnit &unit)
{
	return MapDistanceToType(x, y, *unit.Type, unit.X, unit.Y);
}

namespace {

// The gap between two intervals along one axis, plus one; 0 when they overlap.
int AxisGap(int p1, int size1, int p2, int size2)
{
	// Size 2 at 2 and size 2 at 6 leave fields 4 and 5 between them and give 6 - 2 - 2 + 1 = 3;
	// moved to 4 the two touch and give 1. An overlap always takes the first branch, where the
	// result is zero or negative and is raised to 0 below.
	const int gap = p2 < p1 + size1 ? p1 - p2 - size2 + 1 : p2 - p1 - size1 + 1;
	return std::max(gap, 0);
}

} // namespace

int MapDistanceBetweenTypes(const CUnitType &type1, int x1, int y1, const CUnitType &type2,
                            int x2, int y2)
{
	const int dx = AxisGap(x1, type1.TileWidth, x2, type2.TileWidth);
	const int dy = AxisGap(y1, type1.TileHeight, y2, type2.TileHeight);
	return IntSqrt(dx * dx + dy * dy);
}

int MapDistanceBetweenUnits(const CUnit &unit1, const CUnit &unit2)
{
	return MapDistanceBetweenTypes(*unit1.Type, unit1.X, unit1.Y, *unit2.Type, unit2.X, unit2.Y);
}

int ViewPointDistance(int x, int y)
{
	int cx = 0, cy = 0;
	SelectedViewportCenter(&cx, &cy);
	// A point far off the map (a missile a damaged saved game sent there)
	// is heard from just beyond the largest map: the squares of the
	// distance stay in range.
	x = std::clamp(x, -MaxMapWidth, 2 * MaxMapWidth);
	y = std::clamp(y, -MaxMapHeight, 2 * MaxMapHeight);
	return MapDistance(cx, cy, x, y);
}

int ViewPointDistanceToUnit(const CUnit &unit)
{
	int cx = 0, cy = 0;
	SelectedViewportCenter(&cx, &cy);
	return MapDistanceToUnit(cx, cy, unit);
}

namespace {

// What a search makes of a newly reached field.
enum class Visit { Queue, Block, Found };

// Marks of one search: 0 unvisited, 1 queued, 99 blocked or consumed; the
// border one field wide around the map counts as visited.
constexpr unsigned char MarkQueued = 1;
constexpr unsigned char MarkBlocked = 99;

// The neighbour order every search uses: N, W, E, S, NW, NE, SW, SE.
constexpr int NeighbourX[8] = {0, -1, 1, 0, -1, 1, -1, 1};
constexpr int NeighbourY[8] = {-1, 0, 0, 1, -1, -1, 1, 1};

// The ring buffer holds min(5 x range^2, fields / 4) tiles, but never fewer
// than this, so that tiny maps and range 0 still search.
constexpr int MinRingBuffer = 64;

// A breadth-first search that grows from the start field in rings of eight-way steps. The start
// field is marked beforehand, so visit does not judge it: a depot or site standing only there is
// not found.
class RingSearch
{
public:
	RingSearch(int x, int y, int range)
	    : w_(Map.Info.MapWidth), h_(Map.Info.MapHeight), range_(range),
	      marks_(size_t(w_ + 2) * (h_ + 2), 0)
	{
		// The product is formed in long long because 5 x range^2 outgrows 32 bits for large
		// ranges. Range 10 on a 64 x 64 map asks for min(500, 1024) = 500 tiles; range 2 asks for
		// 20 and gets the minimum of 64.
		const long long wanted = std::min(5LL * range * range, (long long)w_ * h_ / 4);
		capacity_ = int(std::max<long long>(wanted, MinRingBuffer));
		queue_.resize(capacity_);
		// The marked border lets Run look at all eight neighbours of an edge field without a
		// bounds test: the mark stops it before skip or visit sees a position off the map.
		for (int i = 0; i < w_ + 2; ++i) {
			marks_[i] = marks_[size_t(h_ + 1) * (w_ + 2) + i] = MarkBlocked;
		}
		for (int j = 0; j < h_ + 2; ++j) {
			marks_[size_t(j) * (w_ + 2)] = marks_[size_t(j) * (w_ + 2) + w_ + 1] = MarkBlocked;
		}
		// An off-map start leaves the queue empty, so Run returns false at once.
		if (Map.IsOnMap(x, y)) {
			Mark(x, y) = MarkQueued;
			Push(x, y);
		}
	}

	// Runs the search. visit(x, y) judges each new neighbour that skip(x, y)
	// lets through; ring_end() after each ring may end the search with true.
	// Returns true when visit found the answer or ring_end ended it; the
	// found tile is in FoundX, FoundY.
	template <class Skip, class VisitFn, class RingEnd>
	bool Run(Skip skip, VisitFn visit, RingEnd ring_end)
	{
		// Ring 0 judges the fields one step from the start, so range 3 reaches fields at most
		// three steps away. The search also ends when a ring has queued nothing.
		for (int ring = 0; ring < range_ && count_; ++ring) {
			// The count is taken before the ring begins, so fields pushed while it runs wait for
			// the next ring.
			for (int left = count_; left > 0; --left) {
				const int x = queue_[head_].X, y = queue_[head_].Y;
				head_ = (head_ + 1) % capacity_;
				--count_;
				for (int n = 0; n < 8; ++n) {
					const int nx = x + NeighbourX[n], ny = y + NeighbourY[n];
					unsigned char &mark = Mark(nx, ny);
					// A skipped field gets no mark. The search does not pass through it, but asks
					// skip again when another neighbour reaches it.
					if (mark || skip(nx, ny)) {
						continue;
					}
					switch (visit(nx, ny)) {
					case Visit::Found:
						FoundX = nx;
						FoundY = ny;
						return true;
					case Visit::Block:
						mark = MarkBlocked;
						break;
					case Visit::Queue:
						// With the buffer full the field stays unmarked and is dropped for now. It
						// may be reached again later, so visit can be called more than once for
						// the same field.
						if (count_ < capacity_) {
							mark = MarkQueued;
							Push(nx, ny);
						}
						break;
					}
				}
			}
			// Called only after the whole ring has been judged, so a caller can compare all
			// candidates that are equally many steps away.
			if (ring_end()) {
				return true;
			}
		}
		return false;
	}

	// Set only by Visit::Found; a search ended by ring_end leaves them unchanged.
	int FoundX = -1, FoundY = -1;

private:
	struct Tile
	{
		int X, Y;
	};

	// The offset of one makes coordinates from -1 to the map's width or height valid, which covers
	// the border.
	unsigned char &Mark(int x, int y) { return marks_[size_t(y + 1) * (w_ + 2) + (x + 1)]; }
	// Does not check for room: the caller must make sure that count_ is below capacity_.
	void Push(int x, int y)
	{
		queue_[(head_ + count_) % capacity_] = Tile{x, y};
		++count_;
	}

	// The sizes must stay declared before marks_, since members are initialised in declaration
	// order and marks_ is sized from them.
	int w_, h_, range_;
	std::vector<unsigned char> marks_;
	std::vector<Tile> queue_;
	int capacity_ = 0, head_ = 0, count_ = 0;
};

bool NotExplored(const CPlayer &player, int x, int y)
{
	return Map.GetFieldVisibility(player, x, y) == 0;
}

bool NoRingEnd()
{
	return false;
}

} // namespace

bool DepotServes(const CUnit &depot, const CUnit &unit)
{
	return depot.Player == unit.Player || AlliedBothWays(*unit.Player, *depot.Player);
}

CUnit *FindDeposit(const CUnit &unit, int x, int y, int range, int resource)
{
	const CPlayer &owner = *unit.Player;
	const int mask = unit.Type->MovementMask;
	CUnit *depot = nullptr;
	RingSearch search(x, y, range);
	search.Run([&](int nx, int ny) { return NotExplored(owner, nx, ny); },
	           [&](int nx, int ny) {
		           // The depot test comes before the terrain test, so a depot is found even on a
		           // field whose terrain the unit cannot enter.
		           CUnit *d = ResourceDepotOnTile(nx, ny, resource);
		           if (d && DepotServes(*d, unit)) {
			           depot = d;
			           return Visit::Found;
		           }
		           // Units do not block: only the terrain bits count.
		           return (Map.Field(nx, ny)->Flags & 0x0fff & mask) ? Visit::Block : Visit::Queue;
	           },
	           NoRingEnd);
	return depot;
}

// Looks for a depot from the same start first. Without one, the first usable site reached wins;
// with one, the nearest ring holding any site decides, and among its sites the one closest to the
// depot is taken.
CUnit *UnitFindResource(const CUnit &unit, int x, int y, int range, int resource)
{
	const CPlayer &owner = *unit.Player;
	const CUnit *depot = FindDeposit(unit, x, y, range, resource);
	int refx = x, refy = y;
	if (depot) {
		depot->GetNearestTile(x, y, &refx, &refy);
	}
	// The unit bits are dropped from the mask so that units standing in the way do not close off a
	// path.
	const int mask = unit.Type->MovementMask & ~(FieldLandUnit | FieldAirUnit | FieldSeaUnit);
	CUnit *best = nullptr;
	int best_distance = 0;
	RingSearch search(x, y, range);
	const bool found = search.Run(
		[&](int nx, int ny) { return NotExplored(owner, nx, ny); },
		[&](int nx, int ny) {
			CUnit *site = ResourceUnitOnTile(nx, ny, resource);
			if (site && (site->Player->Index == PlayerNumNeutral || site->Player == &owner ||
			             AlliedBothWays(owner, *site->Player))) {
				if (!depot) {
					best = site;
					return Visit::Found;
				}
				// The larger of the two axis distances, so a site at (10, 4) and a depot tile at
				// (7, 6) are max(3, 2) = 3 apart. On a tie the site met first stays.
				const int d = std::max(std::abs(site->X - refx), std::abs(site->Y - refy));
				if (!best || d < best_distance) {
					best = site;
					best_distance = d;
				}
				return Visit::Block;
			}
			return (Map.Field(nx, ny)->Flags & mask) ? Visit::Block : Visit::Queue;
		},
		[&] { return best != nullptr; });
	return found ? best : nullptr;
}

bool FindTerrainType(int movement_mask, int resource_mask, int reverse, int range,
                     const CPlayer *player, int x, int y, int *fx, int *fy)
{
	RingSearch search(x, y, range);
	const bool found = search.Run(
		[&](int nx, int ny) { return player && NotExplored(*player, nx, ny); },
		[&](int nx, int ny) {
			const int flags = Map.Field(nx, ny)->Flags;
			// Judged before movement, so a field that blocks movement can itself be the answer.
			// With reverse set, the field sought is one that has none of the resource_mask bits.
			if (reverse ? !(flags & resource_mask) : (flags & resource_mask)) {
				return Visit::Found;
			}
			return (flags & movement_mask) ? Visit::Block : Visit::Queue;
		},
		NoRingEnd);
	// On failure fx and fy keep the caller's values.
	if (found) {
		*fx = search.FoundX;
		*fy = search.FoundY;
	}
	return found;
}

namespace {

const CUnit *SingleSelected()
{
	return NumSelected == 1 ? Selected[0] : nullptr;
}

} // namespace

// Steps through the idle workers in table order. With A, B and C idle and none selected, last = B
// gives C, and last = C wraps round to A.
CUnit *FindIdleWorker(const CPlayer &player, const CUnit *last)
{
	const CUnit *single = SingleSelected();
	CUnit *first = nullptr;
	bool passed = last == nullptr;
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		CUnit *unit = player.Units[i];
		if (!unit->Removed && unit->Type->Harvester &&
		    unit->CurrentAction() == UnitActionStill) {
			if (passed && unit != single) {
				return unit;
			}
			if (!first) {
				first = unit;
			}
		}
		// Checked after the idle test, so that last itself is not returned as its own successor.
		if (unit == last) {
			passed = true;
		}
	}
	return first != single ? first : nullptr;
}

namespace {

// The selection box, centred on the unit's fields, holds map pixel (x, y).
bool BoxHolds(const CUnit &unit, int x, int y)
{
	const CUnitType &type = *unit.Type;
	// Half the difference between the covered fields and the box goes on each side: two 32-pixel
	// tiles with a box 50 wide give (64 - 50) / 2 = 7. The right and bottom edges lie outside the
	// box.
	const int left = unit.X * TilePixelWidth + unit.IX +
	                 (type.TileWidth * TilePixelWidth - type.BoxWidth) / 2;
	const int top = unit.Y * TilePixelHeight + unit.IY +
	                (type.TileHeight * TilePixelHeight - type.BoxHeight) / 2;
	return x >= left && x < left + type.BoxWidth && y >= top && y < top + type.BoxHeight;
}

} // namespace

// Repeated calls that pass the previous result cycle through units that overlap at the point. With
// A, B and C all hit, last = A gives B, and last = C gives A through first_other.
CUnit *UnitOnScreen(const CUnit *last, int x, int y)
{
	CUnit *latest = nullptr;
	CUnit *first_other = nullptr;
	bool passed = false, last_hit = false;
	for (int i = 0; i < NumUnits; ++i) {
		CUnit *unit = Units[i];
		// With the map revealed only removed units are passed over. Otherwise the unit must be
		// visible to ThisPlayer, and without a ThisPlayer nothing is found.
		if (ReplayRevealMap ? unit->Removed
		                    : !(ThisPlayer && unit->IsVisibleAsGoal(*ThisPlayer))) {
			continue;
		}
		const bool hit = BoxHolds(*unit, x, y);
		if (unit == last) {
			passed = true;
			last_hit = hit;
		} else if (hit) {
			if (!last || passed) {
				return unit;
			}
			if (!first_other) {
				first_other = unit;
			}
		}
		if (hit) {
			latest = unit;
		}
	}
	// Reached when no hit follows last in the table. If last is the only unit hit, latest is last
	// itself, so it is returned again; with no hit at all the result is null.
	return last_hit && first_other ? first_other : latest;
}
