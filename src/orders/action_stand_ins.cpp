// Weak stand-ins for the services of action_services.h; the owning modules'
// definitions take their place at link time.
#include "orders/action_services.h"

#include "kestrovan/limits.h"
#include "map/map.h"
#include "orders/actions.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"

#define STAND_IN __attribute__((weak))

STAND_IN CUnit *Selected[UnitMax] = {};

STAND_IN void HitUnit(CUnit *, CUnit *target, int damage)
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
STAND_IN void BeginUnitDeath(CUnit &unit)
{
	FinishUnitDeath(unit);
}

STAND_IN bool UnitCanReach(const CUnit &unit, const CUnit &, int)
{
	return CanMove(unit);
}

STAND_IN void PlayUnitSoundObject(const CUnit &, CSound *)
{
}

STAND_IN void FireUnitWeapon(CUnit &)
{
}

STAND_IN int CastSpell(CUnit &, const SpellType *, CUnit *, int, int)
{
	return 0;
}

STAND_IN void SelectedViewportCenter(int *x, int *y)
{
	*x = Map.Info.MapWidth / 2;
	*y = Map.Info.MapHeight / 2;
}

STAND_IN int UnitWeaponSplashRange(const CUnitType &)
{
	return 0;
}
