// The per-field unit lists of the map.
#include "unit/unit_cache.h"

#include <algorithm>

#include "map/map.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

// Calls fn on the field list of every on-map field of the unit's footprint,
// rows outer and columns inner. Fields off the map are skipped, so a unit
// half off the map (a damaged saved game) cannot reach outside the array.
template <typename Fn>
void ForEachFootprintList(const CUnit &unit, Fn fn)
{
	Map.ForEachFieldIn(unit.X, unit.Y, unit.Type->TileWidth, unit.Type->TileHeight,
	                   [&fn](CMapField &mf) { fn(mf.UnitCache); });
}

} // namespace

void InitUnitCache()
{
}

void UnitCacheInsert(CUnit *unit)
{
	ForEachFootprintList(*unit, [unit](std::vector<CUnit *> &list) { list.push_back(unit); });
}

void UnitCacheRemove(CUnit *unit)
{
	ForEachFootprintList(*unit, [unit](std::vector<CUnit *> &list) {
		auto it = std::find(list.begin(), list.end(), unit);
		if (it != list.end()) {
			list.erase(it);
		}
	});
}

int UnitCacheOnTile(int x, int y, CUnit **table)
{
	if (!Map.IsOnMap(x, y)) {
		return 0;
	}
	const std::vector<CUnit *> &list = Map.Field(x, y)->UnitCache;
	std::copy(list.begin(), list.end(), table);
	return static_cast<int>(list.size());
}

int UnitCacheSelect(int x1, int y1, int x2, int y2, CUnit **table)
{
	// In 64 bits so that no corner the caller passes can overflow.
	if (static_cast<long long>(x1) >= static_cast<long long>(x2) - 1 &&
	    static_cast<long long>(y1) >= static_cast<long long>(y2) - 1) {
		return UnitCacheOnTile(x1, y1, table);
	}
	x1 = std::max(x1, 0);
	y1 = std::max(y1, 0);
	x2 = std::min(x2, Map.Info.MapWidth);
	y2 = std::min(y2, Map.Info.MapHeight);
	if (!Map.Fields || x1 >= x2 || y1 >= y2) {
		return 0;
	}
	// The mark keeps a unit that covers several fields to one entry; the
	// fields are visited in memory order.
	int n = 0;
	for (int y = y1; y < y2; ++y) {
		for (int x = x1; x < x2; ++x) {
			for (CUnit *unit : Map.Field(x, y)->UnitCache) {
				if (unit->CacheMark || unit->Type->Revealer) {
					continue;
				}
				unit->CacheMark = true;
				table[n++] = unit;
			}
		}
	}
	for (int i = 0; i < n; ++i) {
		table[i]->CacheMark = false;
	}
	return n;
}
