// The die order: the death animation plays, then the unit becomes its
// corpse, which plays its own death in turn, or leaves the game. A chain of
// corpses ends with a type that has no corpse.
#include "orders/actions.h"

#include "kestrovan/player.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_place.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

void HandleActionDie(CUnit &unit)
{
	const CAnimations *anims = unit.Type->Animations;
	if (anims && anims->Death) {
		AnimateUnit(unit, anims->Death);
		if (unit.AnimState.Unbreakable) {
			return; // the death is not over yet
		}
	} else {
		unit.AnimState.Unbreakable = false;
	}
	CUnitType *corpse = unit.Type->CorpseType;
	if (!corpse) {
		RemoveUnit(unit, nullptr);
		ReleaseUnit(unit);
		return;
	}
	// The corpse may cover other fields than the unit did: it leaves the
	// cache and comes back with its own size.
	MapUnmarkUnitSight(unit);
	UnitCacheRemove(&unit);
	// Its statistics stay those of the unit it was, so that its missiles
	// still in flight hit as hard as they were fired.
	unit.Type = corpse;
	unit.CurrentSightRange = TypeSightRange(*corpse, *unit.Player);
	UnitCacheInsert(&unit);
	MapMarkUnitSight(unit);
	unit.Frame = 0;
	unit.SubAction = 0;
	UnitUpdateHeading(unit);
	if (corpse->Animations && corpse->Animations->Death) {
		AnimateUnit(unit, corpse->Animations->Death);
	}
}

void FinishUnitDeath(CUnit &unit)
{
	if (unit.Destroyed) {
		return;
	}
	if (!unit.Removed) {
		RemoveUnit(unit, nullptr);
	}
	if (unit.Player) {
		RemoveUnitFromPlayer(unit);
	}
	UnitClearOrders(unit);
	ReleaseUnit(unit);
}
