// Drawing units on the map (for now units are not drawn).
#include "unit/unit_draw.h"

int CollectUnitsToDraw(const CViewport &, std::vector<CUnit *> &table)
{
	table.clear();
	return 0;
}

void DrawUnit(const CUnit &)
{
}

void ShowOrder(const CUnit &)
{
}
