// Damage and death of units (for now without death animations or corpses).
#include "unit/unit_damage.h"

#include "orders/actions.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"

void HitUnit(CUnit *, CUnit *target, int damage)
{
	if (!target || target->Destroyed || target->Variable.empty()) {
		return;
	}
	CUnitVariable &hp = target->Variable[HP_INDEX];
	hp.Value -= damage;
	if (hp.Value <= 0) {
		hp.Value = 0;
		BeginUnitDeath(*target);
	}
}

// Without death animations and corpses the unit leaves at once.
void BeginUnitDeath(CUnit &unit)
{
	FinishUnitDeath(unit);
}
