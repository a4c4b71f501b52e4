// Weapons: the damage of an attack and the attack step that strikes at once
// or launches the attacker's missile.
#include "kestrovan/missile.h"

#include <algorithm>

#include "kestrovan/script_expr.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "unit/unit.h"
#include "unit/unit_damage.h"
#include "unit/unit_relations.h"
#include "unit/unit_variables_update.h"
#include "unit/unittype.h"

namespace {

int StatValue(const CUnitStats &stats, int index)
{
	return index < int(stats.Variables.size()) ? stats.Variables[index].Value : 0;
}

// The pixel centre of tile (x, y).
int TileCentreX(int x)
{
	return x * TilePixelWidth + TilePixelWidth / 2;
}

int TileCentreY(int y)
{
	return y * TilePixelHeight + TilePixelHeight / 2;
}

} // namespace

int DamageFromStats(const CUnitStats &attacker, const CUnitStats &goal, int bloodlust, int xp)
{
	// In 64 bits: the statistics may stand anywhere in an int's range.
	int64_t basic = int64_t(StatValue(attacker, BASICDAMAGE_INDEX)) + IntSqrt(xp / 100) * (XPDamage ? 1 : 0);
	int64_t piercing = StatValue(attacker, PIERCINGDAMAGE_INDEX);
	if (bloodlust) {
		basic *= 2;
		piercing *= 2;
	}
	const int d = ClampToInt(std::max<int64_t>(basic - StatValue(goal, ARMOR_INDEX), 1) + piercing);
	// Drawn even when a negative piercing damage leaves nothing to take it
	// from, so the random sequence does not depend on the statistics.
	const int random = NextSyncRandom();
	const int64_t span = (int64_t(d) + 2) / 2;
	return span > 0 ? d - int(random % span) : d;
}

int UnitAttackDamage(CUnit &attacker, CUnit &goal)
{
	if (DamageFormula) {
		UpdateUnitVariables(attacker);
		UpdateUnitVariables(goal);
		ExprAttacker = &attacker;
		ExprDefender = &goal;
		const int damage = EvalNumberExpr(*DamageFormula);
		ExprAttacker = ExprDefender = nullptr;
		return damage;
	}
	if (!attacker.Stats || !goal.Stats) {
		return 0;
	}
	return DamageFromStats(*attacker.Stats, *goal.Stats, UnitVariableValue(attacker, BLOODLUST_INDEX),
	                       UnitVariableValue(attacker, XP_INDEX));
}

int UnitWeaponSplashRange(const CUnitType &type)
{
	return type.Missile.Missile ? type.Missile.Missile->Range : 0;
}

void FireUnitWeapon(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	CUnit *goal = order.Goal;
	if (goal && (goal->Removed || IsDeadOrDying(*goal))) {
		return;
	}
	const MissileType *type = unit.Type->Missile.Missile;
	if (!type) {
		return; // the type has no weapon
	}
	if (type->Class == MissileClassNone) {
		if (goal) {
			HitUnit(&unit, goal, UnitAttackDamage(unit, *goal));
		} else if (Map.IsOnMap(order.X, order.Y) && Map.IsWallField(order.X, order.Y)) {
			const CUnitType *wall =
				Map.IsHumanWallField(order.X, order.Y) ? UnitTypeHumanWall : UnitTypeOrcWall;
			if (wall && unit.Stats) {
				Map.DamageWall(order.X, order.Y,
				               DamageFromStats(*unit.Stats, wall->Stats[0],
				                               UnitVariableValue(unit, BLOODLUST_INDEX),
				                               UnitVariableValue(unit, XP_INDEX)));
			}
		}
		return;
	}
	const CUnit &from = *GetFirstContainer(unit);
	const int sx = TileCentreX(from.X), sy = TileCentreY(from.Y);
	int dx, dy;
	if (goal) {
		if (MapDistanceBetweenUnits(unit, *goal) < unit.Type->MinAttackRange) {
			return;
		}
		int gx, gy;
		goal->GetNearestTile(from.X, from.Y, &gx, &gy);
		dx = TileCentreX(gx);
		dy = TileCentreY(gy);
	} else {
		dx = TileCentreX(order.X);
		dy = TileCentreY(order.Y);
	}
	Missile *missile = CreateMissile(*type, sx, sy, dx, dy);
	if (goal) {
		goal->IncreaseRefs();
		missile->TargetUnit = goal;
	}
	unit.IncreaseRefs();
	missile->SourceUnit = &unit;
}
