// What each kind of spell action does when cast. (x, y) is the cast's map
// tile; missiles are placed by the pixel centres of tiles. Every random
// number comes from the synchronised generator, in the order written here.
#include "kestrovan/spell_actions.h"

#include <algorithm>
#include <cstdint>

#include "kestrovan/limits.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/spell_script.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_damage.h"
#include "unit/unit_place.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

int TileCentreX(int x)
{
	return x * TilePixelWidth + TilePixelWidth / 2;
}

int TileCentreY(int y)
{
	return y * TilePixelHeight + TilePixelHeight / 2;
}

// The unit's variable, or null when its array does not reach that far.
CUnitVariable *Var(CUnit &unit, int index)
{
	return index < int(unit.Variable.size()) ? &unit.Variable[index] : nullptr;
}

int ValueOf(CUnit &unit, int index)
{
	const CUnitVariable *var = Var(unit, index);
	return var ? var->Value : 0;
}

// Hit points: a negative amount hits (the caster gets the credit), a
// positive one heals up to the maximum.
void AdjustHitPoints(CUnit &caster, CUnit &unit, int64_t amount)
{
	CUnitVariable *hp = Var(unit, HP_INDEX);
	if (!hp || amount == 0) {
		return;
	}
	if (amount < 0) {
		HitUnit(&caster, &unit, ClampToInt(-amount));
	} else {
		hp->Value = ClampToInt(std::min<int64_t>(hp->Value + amount, hp->Max));
	}
}

void AdjustMana(CUnit &unit, int64_t amount)
{
	if (CUnitVariable *mana = Var(unit, MANA_INDEX)) {
		mana->Value = ClampToInt(std::clamp<int64_t>(mana->Value + amount, 0, std::max(mana->Max, 0)));
	}
}

bool IsDying(const CUnit &unit)
{
	return unit.CurrentAction() == UnitActionDie;
}

// Polymorph and capture take a unit from its owner: the caster's player
// scores its points, and an enemy counts as killed.
void ScoreTaking(CUnit &caster, const CUnit &target)
{
	caster.Player->Score += target.Type->Points;
	if (caster.IsEnemy(target)) {
		CreditKill(caster, target);
	}
}

// Takes a unit off the map and its owner's books for good, without orders,
// as a death would; who rides inside goes with it. The caller releases it.
void TakeOutOfGame(CUnit &unit)
{
	DestroyAllInside(unit);
	RemoveUnit(unit, nullptr);
	RemoveUnitFromPlayer(unit);
	UnitClearOrders(unit);
}

// A capture with sacrifice uses its caster up; CastSpell releases it.
void UseUpCaster(CUnit &caster)
{
	TakeOutOfGame(caster);
	MarkCasterSacrificed(caster);
}

} // namespace

void TakeCasterMana(CUnit &caster, int64_t amount)
{
	if (CUnitVariable *mana = Var(caster, MANA_INDEX)) {
		mana->Value = ClampToInt(mana->Value - amount);
	}
}

void MissileLocationPoint(const MissileLocation &location, const CUnit &caster, const CUnit *target,
                          int x, int y, int *px, int *py)
{
	if (location.Base == MissileLocation::Caster) {
		x = caster.X;
		y = caster.Y;
	} else if (target) {
		x = target->X;
		y = target->Y;
	}
	*px = TileCentreX(x) + location.AddX;
	if (location.AddRandX) {
		*px += NextSyncRandom() % location.AddRandX;
	}
	*py = TileCentreY(y) + location.AddY;
	if (location.AddRandY) {
		*py += NextSyncRandom() % location.AddRandY;
	}
}

int SpawnMissile::Cast(CUnit &caster, const SpellType &, CUnit *target, int x, int y)
{
	int sx, sy, dx, dy;
	MissileLocationPoint(StartPoint, caster, target, x, y, &sx, &sy);
	MissileLocationPoint(EndPoint, caster, target, x, y, &dx, &dy);
	::Missile *missile = CreateMissile(*Missile, sx, sy, dx, dy);
	missile->TTL = TTL;
	missile->Delay = Delay;
	missile->Damage = Damage;
	// Without damage it has no source, and so it harms nobody.
	if (Damage) {
		caster.IncreaseRefs();
		missile->SourceUnit = &caster;
	}
	if (target) {
		target->IncreaseRefs();
		missile->TargetUnit = target;
	}
	return 1;
}

int AreaAdjustVitals::Cast(CUnit &caster, const SpellType &spell, CUnit *, int x, int y)
{
	const int range = spell.Range;
	CUnit *table[UnitMax];
	const int n = UnitCacheSelect(x - range, y - range, x + range + caster.Type->TileWidth,
	                              y + range + caster.Type->TileHeight, table);
	// The mana is charged once, by CastSpell, like that of any action that
	// does not keep its own account.
	for (int i = 0; i < n; ++i) {
		CUnit &unit = *table[i];
		if (!SpellCastable(caster, spell, &unit, x, y)) {
			continue;
		}
		AdjustHitPoints(caster, unit, HP);
		AdjustMana(unit, Mana);
	}
	return 0;
}

int AreaBombardment::Cast(CUnit &caster, const SpellType &, CUnit *, int x, int y)
{
	// A centre off the map would never yield a field on it.
	x = std::clamp(x, 0, Map.Info.MapWidth - 1);
	y = std::clamp(y, 0, Map.Info.MapHeight - 1);
	for (int field = 0; field < Fields; ++field) {
		int dx, dy;
		do {
			dx = x + NextSyncRandom() % 5 - 2;
			dy = y + NextSyncRandom() % 5 - 2;
		} while (!Map.IsOnMap(dx, dy));
		const int px = TileCentreX(dx), py = TileCentreY(dy);
		for (int i = 0; i < Shards; ++i) {
			::Missile *missile = CreateMissile(*this->Missile, px + StartOffsetX, py + StartOffsetY, px, py);
			const MissileType &type = *this->Missile;
			const int64_t delay = type.Speed
				? int64_t(i) * type.Sleep * TilePixelWidth * 2 / type.Speed
				: int64_t(i) * type.Sleep * type.SpriteFrames;
			missile->Delay = int(std::min<int64_t>(delay, SpellNumberBound));
			caster.IncreaseRefs();
			missile->SourceUnit = &caster;
			missile->Damage = Damage;
		}
	}
	return 1;
}

int Demolish::Cast(CUnit &caster, const SpellType &, CUnit *, int x, int y)
{
	const int x1 = std::max(x - Range - 2, 0), y1 = std::max(y - Range - 2, 0);
	const int x2 = std::min(x + Range + 2, Map.Info.MapWidth - 1);
	const int y2 = std::min(y + Range + 2, Map.Info.MapHeight - 1);
	for (int fx = x1; fx <= x2; ++fx) {
		for (int fy = y1; fy <= y2; ++fy) {
			if (MapDistance(fx, fy, x, y) > Range) {
				continue;
			}
			if (Map.IsWallField(fx, fy)) {
				Map.RemoveWall(fx, fy);
			} else if (Map.IsRockField(fx, fy)) {
				Map.ClearWoodOrRock(FieldRock, fx, fy);
			} else if (Map.IsWoodField(fx, fy)) {
				Map.ClearWoodOrRock(FieldWood, fx, fy);
			}
		}
	}
	if (Damage) {
		CUnit *table[UnitMax];
		const int n = UnitCacheSelect(x1, y1, x2 + 1, y2 + 1, table);
		for (int i = 0; i < n; ++i) {
			CUnit &unit = *table[i];
			if (unit.Type->UnitKind != UnitTypeFly && !IsDying(unit) &&
			    MapDistanceToUnit(x, y, unit) <= Range) {
				HitUnit(&caster, &unit, Damage);
			}
		}
	}
	return 1;
}

int AdjustVariable::Cast(CUnit &caster, const SpellType &, CUnit *target, int, int)
{
	for (size_t i = 0; i < Var.size(); ++i) {
		const VariableAdjustment &a = Var[i];
		CUnit *unit = a.TargetIsCaster ? &caster : target;
		CUnitVariable *var = unit && a.Named ? ::Var(*unit, int(i)) : nullptr;
		if (!var) {
			continue;
		}
		if (a.SetEnable) {
			var->Enable = static_cast<unsigned char>(a.Enable);
		}
		var->Enable ^= a.InvertEnable ? 1 : 0;
		if (a.SetMax) {
			var->Max = a.Max;
		}
		var->Max = ClampToInt(int64_t(var->Max) + a.AddMax);
		const int increase = (a.SetIncrease ? a.Increase : var->Increase) + a.AddIncrease;
		var->Increase = static_cast<signed char>(std::clamp(increase, -128, 127));
		if (a.SetValue) {
			var->Value = a.Value;
		}
		const int64_t value = int64_t(var->Value) + a.AddValue + int64_t(var->Increase) * a.IncreaseTime;
		var->Value = value <= 0 ? 0 : ClampToInt(std::min<int64_t>(value, var->Max));
	}
	return 0;
}

int Summon::Cast(CUnit &caster, const SpellType &spell, CUnit *, int x, int y)
{
	if (RequireCorpse) {
		CUnit *table[UnitMax];
		const int n = UnitCacheSelect(x - 1, y - 1, x + 2, y + 2, table);
		CUnit *corpse = nullptr;
		for (int i = n - 1; i >= 0 && !corpse; --i) {
			if (IsDying(*table[i]) && !table[i]->Type->Building) {
				corpse = table[i];
			}
		}
		if (!corpse) {
			return 0;
		}
		x = corpse->X;
		y = corpse->Y;
		RemoveUnit(*corpse, nullptr);
		ReleaseUnit(*corpse);
	}
	CUnit *unit = MakeUnit(*UnitType, caster.Player);
	if (!unit) {
		return 1; // the unit table is full: nothing made, nothing paid
	}
	unit->X = x + 1;
	unit->Y = y;
	if (!DropOutOnSide(*unit, 192, 0, 0)) {
		// Not a free field on the whole map: the unit is taken back.
		RemoveUnitFromPlayer(*unit);
		UnitClearOrders(*unit);
		ReleaseUnit(*unit);
		return 1;
	}
	UpdateForNewUnit(*unit, 0);
	if (TTL) {
		unit->TTL = GameCycle + TTL;
	}
	TakeCasterMana(caster, spell.ManaCost);
	return 1;
}

int SpawnPortal::Cast(CUnit &caster, const SpellType &, CUnit *, int x, int y)
{
	CUnit *portal = caster.Goal;
	// A portal that died is let go; a new one takes its place.
	if (portal && (portal->Destroyed || IsDying(*portal) || portal->Removed)) {
		caster.Goal = nullptr;
		portal->DecreaseRefs();
		portal = nullptr;
	}
	if (portal) {
		portal->MoveToXY(x, y);
		return 0;
	}
	portal = MakeUnitAndPlace(x, y, *PortalType, &Players[PlayerNumNeutral]);
	if (portal) {
		// The caster holds one reference for as long as this is its portal.
		portal->IncreaseRefs();
		caster.Goal = portal;
	}
	return 0;
}

int Capture::Cast(CUnit &caster, const SpellType &, CUnit *target, int, int)
{
	if (!target || target->Player == caster.Player) {
		return 0;
	}
	const CUnitVariable *hp = Var(*target, HP_INDEX);
	const int value = hp ? hp->Value : 0;
	// Without a hit-point maximum there is no percentage to wear down.
	const bool hasMax = hp && hp->Max != 0;
	if (DamagePercent && hasMax && int64_t(value) * 100 / hp->Max > DamagePercent && value > Damage) {
		HitUnit(&caster, target, Damage);
		if (Sacrifice) {
			UseUpCaster(caster);
		}
		return 1;
	}
	ScoreTaking(caster, *target);
	ChangeUnitOwner(*target, *caster.Player);
	if (Sacrifice) {
		UseUpCaster(caster);
	}
	// The mana, without sacrifice, is charged once by CastSpell.
	UnitClearOrders(*target);
	return 0;
}

int Polymorph::Cast(CUnit &caster, const SpellType &spell, CUnit *target, int x, int y)
{
	if (!target || target->Removed) {
		return 0;
	}
	x -= NewForm->TileWidth / 2;
	y -= NewForm->TileHeight / 2;
	RemoveUnit(*target, nullptr);
	if (!UnitTypeFitsAt(*NewForm, x, y)) {
		// Back where it stood: no score, no credit, no mana.
		PlaceUnit(*target, target->X, target->Y);
		return 0;
	}
	ScoreTaking(caster, *target);
	TakeCasterMana(caster, spell.ManaCost);
	CPlayer &owner = PlayerNeutral ? Players[PlayerNumNeutral] : *target->Player;
	if (CUnit *unit = MakeUnitAndPlace(x, y, *NewForm, &owner)) {
		UpdateForNewUnit(*unit, 0);
	}
	TakeOutOfGame(*target);
	ReleaseUnit(*target);
	return 1;
}

int AdjustVitals::Cast(CUnit &caster, const SpellType &spell, CUnit *target, int, int)
{
	if (!target) {
		return 0;
	}
	// In 64 bits: a gap and its casts may exceed what an int holds.
	const CUnitVariable *hp = Var(*target, HP_INDEX);
	const CUnitVariable *mana = Var(*target, MANA_INDEX);
	const int64_t hpValue = hp ? hp->Value : 0, hpMax = hp ? hp->Max : 0;
	const int64_t manaValue = mana ? mana->Value : 0;
	const bool hasStats = target->Stats && MANA_INDEX < int(target->Stats->Variables.size());
	const int64_t manaMax = hasStats ? target->Stats->Variables[MANA_INDEX].Max : (mana ? mana->Max : 0);
	const int64_t dHP = HP > 0 ? hpMax - hpValue : hpValue;
	const int64_t dMana = Mana > 0 ? manaMax - manaValue : manaValue;

	// How often the action casts itself: enough to fill the gap ...
	int64_t n = 0;
	if (HP) {
		n = dHP / std::abs(HP) + (HP < 0 && dHP % HP > 0 ? 1 : 0);
	}
	if (Mana) {
		n = std::max(n, dMana / std::abs(Mana) + (Mana < 0 && dMana % Mana > 0 ? 1 : 0));
	}
	// ... as far as the caster can pay and the action allows, and never
	// less than not at all.
	if (spell.ManaCost) {
		n = std::min<int64_t>(n, ValueOf(caster, MANA_INDEX) / spell.ManaCost);
	}
	if (MaxMultiCast) {
		n = std::min<int64_t>(n, MaxMultiCast);
	}
	n = std::max<int64_t>(n, 0);
	TakeCasterMana(caster, spell.ManaCost * n);
	AdjustHitPoints(caster, *target, HP * n);
	AdjustMana(*target, Mana * n);
	return 0;
}
