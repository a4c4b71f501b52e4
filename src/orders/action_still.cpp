// The idle orders, still and stand-ground: the unit plays its Still
// animation, may wander, casts the spells it casts on its own, repairs on
// its own when set to, and fights back. A unit that can walk goes for an
// enemy in its reaction range and comes back to its tile afterwards; a unit
// that cannot (a tower, a passenger firing from its transporter, a unit
// standing ground) fires at what is within its attack range.
#include "orders/actions.h"

#include <algorithm>
#include <cstdint>

#include "kestrovan/util.h"
#include "kestrovan/limits.h"
#include "map/map.h"
#include "orders/action_services.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_find.h"
#include "unit/unit_place.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// Cycles an idle unit waits after it found nothing to fight.
constexpr int IdleLookWait = 15;

// Tile steps of a wander by the direction drawn: east, south, west, north,
// south-east, south-west, north-east, north-west; 8 and above stay.
const int WanderDX[8] = {1, 0, -1, 0, 1, -1, 1, -1};
const int WanderDY[8] = {0, 1, 0, -1, 1, 1, -1, -1};

// A passenger fires from inside only a transporter that lets it, and only
// with a missile weapon.
bool MayActInside(const CUnit &unit)
{
	const CUnit *host = unit.Container;
	const MissileType *weapon = unit.Type->Missile.Missile;
	return host && !host->Type->CanTransport.empty() && host->Type->AttackFromTransporter &&
	       weapon && weapon->Class != MissileClassNone;
}

// True when the unit set off to a random neighbouring tile.
bool Wander(CUnit &unit)
{
	const int chance = unit.Type->RandomMovementProbability;
	if (!chance || unit.Removed || NextSyncRandom() % 100 > chance) {
		return false;
	}
	const int dir = (NextSyncRandom() >> 12) & 15;
	if (dir >= 8) {
		return true;
	}
	const int x = std::max(0, std::min(unit.X + WanderDX[dir], Map.Info.MapWidth - 1));
	const int y = std::max(0, std::min(unit.Y + WanderDY[dir], Map.Info.MapHeight - 1));
	if (x == unit.X && y == unit.Y) {
		return true;
	}
	UnmarkUnitFieldFlags(unit);
	if (UnitFitsAt(unit, x, y)) {
		COrder &order = *unit.CurrentOrder();
		ReleaseOrderGoal(order);
		order.Action = UnitActionMove;
		order.X = x;
		order.Y = y;
		order.Range = 0;
		unit.State = 0;
		unit.SubAction = 0;
	}
	MarkUnitFieldFlags(unit);
	return true;
}

// The first spell the unit casts on its own that finds a target is
// ordered; true then.
bool AutoCast(CUnit &unit)
{
	if (unit.Removed) {
		return false;
	}
	const size_t n = std::min(unit.AutoCastSpell.size(), SpellTypes.size());
	for (size_t i = 0; i < n; ++i) {
		if (unit.AutoCastSpell[i] && TryAutoCastSpell(unit, *SpellTypes[i])) {
			return true;
		}
	}
	return false;
}

// A unit set to repair on its own goes for the first damaged unit of its
// team within its type's auto-repair range; true then.
bool AutoRepair(CUnit &unit)
{
	const CUnitType &type = *unit.Type;
	const int64_t r = AUTOREPAIRRANGE_INDEX < int(type.Variable.size())
		? type.Variable[AUTOREPAIRRANGE_INDEX].Value : 0;
	if (!unit.AutoRepair || unit.Removed || r == 0) {
		return false;
	}
	// A type may give any range: the corners are taken in 64 bits.
	CUnit *table[UnitMax];
	const int n = UnitCacheSelect(ClampToInt(unit.X - r), ClampToInt(unit.Y - r),
	                              ClampToInt(unit.X + type.TileWidth + r),
	                              ClampToInt(unit.Y + type.TileHeight + r), table);
	for (int i = 0; i < n; ++i) {
		CUnit &other = *table[i];
		if (&other == &unit || other.Variable.empty()) {
			continue; // a unit does not repair itself
		}
		const CUnitVariable &hp = other.Variable[HP_INDEX];
		if (unit.IsTeamed(other) && other.Type->RepairHP && hp.Value < hp.Max &&
		    other.IsVisibleAsGoal(*unit.Player)) {
			CommandRepair(unit, -1, -1, &other, 1);
			return true;
		}
	}
	return false;
}

// A unit that walks goes for the best enemy in its reaction range and is
// saved an attack on its own tile, to come back to.
bool GoForEnemy(CUnit &unit)
{
	CUnit *target = AttackUnitsInReactRange(unit);
	if (!target) {
		unit.Wait = IdleLookWait;
		return false;
	}
	CommandAttack(unit, target->X, target->Y, nullptr, 1);
	ClearSavedOrder(unit);
	unit.SavedOrder.Action = UnitActionAttack;
	unit.SavedOrder.X = unit.X;
	unit.SavedOrder.Y = unit.Y;
	return true;
}

// A unit that stays fires at the best enemy within its attack range, from
// where it stands (SubAction 1).
bool FireFromHere(CUnit &unit)
{
	CUnit *target = AttackUnitsInRange(unit);
	if (!target) {
		unit.Wait = IdleLookWait;
		return false;
	}
	COrder &order = *unit.CurrentOrder();
	if (order.Goal && IsDeadOrDying(*order.Goal)) {
		ReleaseOrderGoal(order);
	}
	if (target != order.Goal || unit.SubAction == 0) {
		ReleaseOrderGoal(order);
		target->IncreaseRefs();
		order.Goal = target;
		unit.SubAction = 1;
		unit.State = 0;
		UnitHeadingFromDeltaXY(unit, target->X + (target->Type->TileWidth - 1) / 2 - unit.X,
		                       target->Y + (target->Type->TileHeight - 1) / 2 - unit.Y);
	}
	return true;
}

void ActionStillGeneric(CUnit &unit, bool standGround)
{
	if (unit.Removed && !MayActInside(unit)) {
		return;
	}
	const CUnitType &type = *unit.Type;
	if (unit.SubAction) {
		PlayAttackAnimation(unit);
	} else if (type.Animations && type.Animations->Still) {
		AnimateUnit(unit, type.Animations->Still);
	}
	if (unit.AnimState.Unbreakable) {
		return;
	}
	if (Wander(unit) || AutoCast(unit) || AutoRepair(unit)) {
		return;
	}
	if (unit.Wait) {
		--unit.Wait;
		return;
	}
	if (type.CanAttack && !type.Coward && UnitVariableValue(unit, INVISIBLE_INDEX) == 0) {
		const bool walks = CanMove(unit) && !unit.Removed && !standGround;
		if (walks ? GoForEnemy(unit) : FireFromHere(unit)) {
			return;
		}
	}
	if (unit.SubAction) {
		ReleaseOrderGoal(*unit.CurrentOrder());
		unit.SubAction = 0;
		unit.State = 0;
	}
}

} // namespace

void HandleActionStill(CUnit &unit)
{
	ActionStillGeneric(unit, false);
}

void HandleActionStandGround(CUnit &unit)
{
	ActionStillGeneric(unit, true);
}
