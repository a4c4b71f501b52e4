// Weak stand-ins for what placement calls in the selection module, which is
// built later; the selection's own definitions take their place at link time.
#include "kestrovan/selection.h"
#include "unit/unit.h"

__attribute__((weak)) int NumSelected;

__attribute__((weak)) void RemoveUnitFromSelection(CUnit *unit)
{
	if (unit->Selected) {
		unit->Selected = 0;
		--NumSelected;
	}
	unit->TeamSelectedMask = 0;
}
