// What a viewport draws over the map's tiles: units and missiles merged by
// draw level, and the orders of the selected units.
#include "map/map_draw.h"

#include <vector>

#include "kestrovan/mainloop.h"
#include "kestrovan/missile.h"
#include "kestrovan/selection.h"
#include "map/viewport.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_draw.h"
#include "unit/unittype.h"

const CViewport *CurrentViewport = nullptr;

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

bool OrdersShown()
{
	return Preference.ShowOrders < 0 || GameCycle <= ShowOrdersCount || (KeyModifiers & ModifierShift);
}

void DrawViewportOrders(const CViewport &vp)
{
	if (NumSelected == 0 || !OrdersShown()) {
		return;
	}
	CurrentViewport = &vp;
	for (int i = 0; i < NumSelected; ++i) {
		ShowOrder(*Selected[i]);
	}
}
