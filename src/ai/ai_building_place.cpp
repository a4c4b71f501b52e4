// Where the AI builds: depots of resource 1 next to a free source of it,
// depots of resource 2 next to wood, anything else as near the worker as
// possible, always leaving the ring around the building passable. Every
// search is breadth-first in one fixed neighbour order; no random numbers.
#include <vector>

#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "pathfinder/pathfinder.h"
#include "unit/build_place.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_find.h"
#include "unit/unittype.h"

namespace {

bool SiteFits(CUnit &worker, const CUnitType &type, int x, int y, bool strict)
{
	return CanBuildUnitType(&worker, type, x, y, true) && AiCheckSiteRing(&worker, type, x, y, strict);
}

// A matrix of the search's own, given back when the search returns.
struct OwnMatrix
{
	unsigned char *Cells = NewReachMatrix();
	~OwnMatrix() { delete[] Cells; }
};

// A search from the worker's tile over its own matrix; visit(x, y) is asked
// of every new neighbour and ends the search by returning true.
template <typename Visit>
bool SearchFromWorker(const CUnit &worker, Visit visit)
{
	OwnMatrix matrix;
	std::vector<AiTile> queue;
	queue.push_back({worker.X, worker.Y, 0});
	AiMatrixCell(matrix.Cells, worker.X, worker.Y) = 1;
	return AiSearchOpenTiles(matrix.Cells, queue, *worker.Type, false, visit);
}

// The source of resource 1 at (x, y) is free: no enemy, no depot of
// resource 1 and at most one building that gives nothing within 5 tiles.
bool FreeSource(const CPlayer &player, const CUnit &source)
{
	CUnit *table[UnitMax];
	const int n = UnitCacheSelect(source.X - 5, source.Y - 5, source.X + source.Type->TileWidth + 5,
	                              source.Y + source.Type->TileHeight + 5, table);
	int buildings = 0;
	for (int i = 0; i < n; ++i) {
		const CUnit &unit = *table[i];
		if (player.IsEnemy(*unit.Player) || unit.Type->CanStore[1]) {
			return false;
		}
		if (unit.Type->Building && !unit.Type->GivesResource) {
			++buildings;
		}
	}
	return buildings < 2;
}

bool SearchSiteNearMine(CUnit &worker, const CUnitType &type, int *sx, int *sy)
{
	const CPlayer &player = *worker.Player;
	return SearchFromWorker(worker, [&](int x, int y) {
		const CUnit *source = ResourceUnitOnTile(x, y, 1);
		return source && FreeSource(player, *source) &&
		       AiSearchBuildSite(worker, type, x, y, false, sx, sy);
	});
}

bool SearchSiteNearWood(CUnit &worker, const CUnitType &type, int *sx, int *sy)
{
	return SearchFromWorker(worker, [&](int x, int y) {
		return Map.IsWoodField(x, y) && AiSearchBuildSite(worker, type, x, y, true, sx, sy);
	});
}

} // namespace

bool AiCheckSiteRing(const CUnit *worker, const CUnitType &type, int x, int y, bool strict)
{
	const int w = type.TileWidth, h = type.TileHeight;
	std::vector<char> values;
	values.reserve(2 * (w + h) + 5);
	auto value = [&](int tx, int ty) {
		if (!Map.IsOnMap(tx, ty)) {
			return 0;
		}
		if (worker && tx == worker->X && ty == worker->Y) {
			return 1;
		}
		const unsigned flags = Map.Field(tx, ty)->Flags;
		return (flags & 0x8f00) == 0 && (flags & 0x70) != 0 ? 1 : 0;
	};
	// Right along the top, down the right side, left along the bottom and
	// up the left side back to the start.
	for (int tx = x - 1; tx <= x + w; ++tx) {
		values.push_back(value(tx, y - 1));
	}
	for (int ty = y; ty <= y + h; ++ty) {
		values.push_back(value(x + w, ty));
	}
	for (int tx = x + w - 1; tx >= x - 1; --tx) {
		values.push_back(value(tx, y + h));
	}
	for (int ty = y + h - 1; ty >= y - 1; --ty) {
		values.push_back(value(x - 1, ty));
	}
	int obstacles = 0;
	for (size_t i = 0; i < values.size(); ++i) {
		const char before = values[i ? i - 1 : values.size() - 1];
		if (values[i] == 0 && before == 1) {
			++obstacles;
		}
	}
	if (obstacles == 0 && values[0] == 0) {
		obstacles = 1;
	}
	if (strict) {
		return obstacles == 0;
	}
	return obstacles < (type.ShoreBuilding ? 3 : 2);
}

bool AiSearchBuildSite(CUnit &worker, const CUnitType &type, int x0, int y0, bool strict,
                       int *sx, int *sy)
{
	if (SiteFits(worker, type, x0, y0, strict)) {
		*sx = x0;
		*sy = y0;
		return true;
	}
	unsigned char *matrix = ResetReachMatrix();
	std::vector<AiTile> queue;
	AiMatrixCell(matrix, x0, y0) = 1;
	queue.push_back({x0, y0, 0});
	const int cx = x0 + type.TileWidth - 1, cy = y0 + type.TileHeight - 1;
	if ((type.TileWidth > 1 || type.TileHeight > 1) && Map.IsOnMap(cx, cy)) {
		queue.push_back({cx, cy, 0});
	}
	return AiSearchOpenTiles(matrix, queue, *worker.Type, true, [&](int x, int y) {
		if (!SiteFits(worker, type, x, y, strict)) {
			return false;
		}
		*sx = x;
		*sy = y;
		return true;
	});
}

bool AiChooseBuildSite(CUnit &worker, const CUnitType &type, int *x, int *y)
{
	if (type.CanStore[1] && SearchSiteNearMine(worker, type, x, y)) {
		return true;
	}
	if (type.CanStore[2] && SearchSiteNearWood(worker, type, x, y)) {
		return true;
	}
	if (type.GivesResource != 3 && AiSearchBuildSite(worker, type, worker.X, worker.Y, true, x, y)) {
		return true;
	}
	return AiSearchBuildSite(worker, type, worker.X, worker.Y, false, x, y);
}
