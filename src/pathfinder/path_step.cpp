// A unit's stored path: searches for its current order, the next step of
// the move handler, reach questions and the flood-fill matrix.
#include "pathfinder/pathfinder.h"

#include <algorithm>
#include <cstring>

#include "map/map.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "unit/unittype.h"

// Searches towards the goal unit's present footprint, or the order's own rectangle when it has
// none, and overwrites the unit's stored path. An order without a goal has its X and Y clamped in
// place, so the changed target stays in the order.
int NewPath(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	const CUnitType &type = *unit.Type;
	int result;
	if (order.Goal) {
		const CUnit &goal = *order.Goal;
		result = AStarSearch(unit, goal.X, goal.Y, goal.Type->TileWidth, goal.Type->TileHeight,
		                     order.MinRange, order.Range, unit.OrderData.Move.Path);
	} else {
		// The footprint must fit on the map at the target.
		order.X = std::max(std::min(order.X, Map.Info.MapWidth - type.TileWidth), 0);
		// With a map 64 fields high and a unit 2 high, Y stops at 62. The outer max comes last, so
		// the result is never negative.
		order.Y = std::max(std::min(order.Y, Map.Info.MapHeight - type.TileHeight), 0);
		result = AStarSearch(unit, order.X, order.Y, order.Width, order.Height, order.MinRange,
		                     order.Range, unit.OrderData.Move.Path);
	}
	if (result == PathFinderOverflow) {
		// Folded here, so NextPathStep has only two negative results to test before it reads the
		// path.
		result = PathFinderUnreachable;
	}
	// Only a real path leaves steps behind; a failure leaves none.
	unit.OrderData.Move.Length = (unsigned char)(result > 0 ? std::min(result, MaxPathLength) : 0);
	return result;
}

int NextPathStep(CUnit &unit, int *dx, int *dy)
{
	*dx = *dy = 0;
	// With a goal, the order's X and Y record where the goal stood at the last successful search;
	// a difference means the goal has moved and the stored steps are stale.
	COrder &order = *unit.CurrentOrder();
	if (unit.OrderData.Move.Length == 0 ||
	    (order.Goal && (order.Goal->X != order.X || order.Goal->Y != order.Y))) {
		const int result = NewPath(unit);
		if (result == PathFinderUnreachable) {
			unit.OrderData.Move.Length = 0;
			return PathFinderUnreachable;
		}
		if (result == PathFinderSamePosition) {
			return PathFinderSamePosition;
		}
		if (order.Goal) {
			order.X = order.Goal->X;
			order.Y = order.Goal->Y;
		}
	}
	const int r = unit.OrderData.Move.Length;
	// Steps are used from the end: with Length 3 the next is Path[2], then Path[1].
	const int code = unit.OrderData.Move.Path[r - 1];
	*dx = HeadingX[code];
	*dy = HeadingY[code];
	--unit.OrderData.Move.Length;
	if (UnitFitsAt(unit, unit.X + *dx, unit.Y + *dy)) {
		unit.OrderData.Move.Fast = 0;
		// The length before this step was taken off, so even the last step returns 1 and can't be
		// mistaken for the 0 of a blocked field.
		return r;
	}
	// Blocked: the step stays used up and the unit waits.
	if (unit.OrderData.Move.Fast > 0) {
		--unit.OrderData.Move.Fast;
	} else {
		unit.OrderData.Move.Fast = 10;
	}
	return PathFinderOk;
}

int PlaceCanBeReached(const CUnit &unit, int x, int y, int w, int h, int minrange, int maxrange)
{
	const int result = AStarSearch(unit, x, y, w, h, minrange, maxrange, nullptr);
	// Same position, unreachable and overflow all become 0.
	return result > 0 ? result : 0;
}

bool UnitCanReach(const CUnit &unit, const CUnit &dest, int range)
{
	return PlaceCanBeReached(unit, dest.X, dest.Y, dest.Type->TileWidth, dest.Type->TileHeight,
	                         0, range) > 0;
}

/*----------------------------------------------------------------------------
--  Reach matrix
----------------------------------------------------------------------------*/

namespace {

unsigned char SharedReachMatrix[(MaxMapWidth + 2) * (MaxMapHeight + 3) + 2];

void FillReachMatrix(unsigned char *matrix)
{
	const int w = Map.Info.MapWidth, h = Map.Info.MapHeight;
	const int stride = w + 2;
	std::memset(matrix, ReachBorder, ReachMatrixSize(w, h));
	for (int y = 0; y < h; ++y) {
		// For a map 4 wide the stride is 6: row 0 fills 14 to 17, row 1 starts at 20, and the two
		// bytes between stay border.
		std::memset(matrix + (y + 2) * stride + 2, 0, w);
	}
}

} // namespace

int ReachMatrixSize(int width, int height)
{
	return (width + 2) * (height + 3) + 2;
}

unsigned char *ResetReachMatrix()
{
	// Each call wipes the previous fill, since all callers share this buffer.
	FillReachMatrix(SharedReachMatrix);
	return SharedReachMatrix;
}

unsigned char *NewReachMatrix()
{
	unsigned char *matrix = new unsigned char[ReachMatrixSize(Map.Info.MapWidth, Map.Info.MapHeight)];
	FillReachMatrix(matrix);
	return matrix;
}
