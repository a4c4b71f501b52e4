// What a viewport draws over the map's tiles.
#include "map/map_draw.h"

#include <vector>

#include "kestrovan/missile.h"
#include "map/viewport.h"
#include "unit/unit.h"
#include "unit/unit_draw.h"
#include "unit/unittype.h"

const CViewport *CurrentViewport = nullptr;
CGraphic *FogGraphic = nullptr;
int FogOfWarOpacity = 0;

void DrawUnitsAndMissiles(const CViewport &vp)
{
	// Kept from frame to frame (the collectors clear them), so that drawing
	// allocates only while the unit table grows.
	static std::vector<CUnit *> units;
	constexpr int MaxMissilesDrawn = 18432;
	static Missile *missiles[MaxMissilesDrawn];
	CollectUnitsToDraw(vp, units);
	const size_t count = size_t(FindVisibleMissiles(vp, missiles, MaxMissilesDrawn));
	CurrentViewport = &vp;
	size_t u = 0, m = 0;
	while (u < units.size() && m < count) {
		if (missiles[m]->Type->DrawLevel < units[u]->Type->DrawLevel) {
			missiles[m++]->Draw();
		} else {
			DrawUnit(*units[u++]);
		}
	}
	for (; u < units.size(); ++u) {
		DrawUnit(*units[u]);
	}
	for (; m < count; ++m) {
		missiles[m]->Draw();
	}
}

// The fog is drawn once its module exists; until then every field shows.
void DrawFogOfWar(const CViewport &)
{
}

// For now the fog has no images to build or free.
void InitFogOfWar()
{
}

void FreeFogOfWar()
{
}

// Orders are shown by the unit drawing, which comes with the selection.
void DrawViewportOrders(const CViewport &)
{
}
