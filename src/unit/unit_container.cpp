// The ring of units inside a container.
#include <cassert>

#include "unit/unit.h"

void AddUnitInContainer(CUnit &unit, CUnit &host)
{
	assert(!unit.Container);
	unit.Container = &host;
	if (!host.UnitInside) {
		unit.NextContained = unit.PrevContained = &unit;
	} else {
		// Linked in just before the first, which makes it the new first.
		CUnit &first = *host.UnitInside;
		unit.NextContained = &first;
		unit.PrevContained = first.PrevContained;
		first.PrevContained->NextContained = &unit;
		first.PrevContained = &unit;
	}
	host.UnitInside = &unit;
	++host.InsideCount;
}

void RemoveUnitFromContainer(CUnit &unit)
{
	CUnit *host = unit.Container;
	assert(host && host->InsideCount > 0);
	// A building under construction forgets the worker that leaves it,
	// also one that dies inside it: it is never let out again.
	if (!host->Orders.empty() && host->CurrentAction() == UnitActionBuilt &&
	    host->OrderData.Built.Worker == &unit) {
		host->OrderData.Built.Worker = nullptr;
	}
	--host->InsideCount;
	unit.NextContained->PrevContained = unit.PrevContained;
	unit.PrevContained->NextContained = unit.NextContained;
	if (host->InsideCount == 0) {
		host->UnitInside = nullptr;
	} else if (host->UnitInside == &unit) {
		host->UnitInside = unit.NextContained;
	}
	unit.NextContained = unit.PrevContained = nullptr;
	unit.Container = nullptr;
}

const CUnit *GetFirstContainer(const CUnit &unit)
{
	const CUnit *outer = &unit;
	while (outer->Container) {
		outer = outer->Container;
	}
	return outer;
}

CUnit *GetFirstContainer(CUnit &unit)
{
	return const_cast<CUnit *>(GetFirstContainer(static_cast<const CUnit &>(unit)));
}

void SetUnitPosition(CUnit &unit, int x, int y)
{
	unit.X = x;
	unit.Y = y;
	CUnit *inside = unit.UnitInside;
	for (int i = 0; i < unit.InsideCount; ++i, inside = inside->NextContained) {
		SetUnitPosition(*inside, x, y);
	}
}
