// The missile classes: one step of each class's behaviour, in one table,
// and the impact of a missile on the units and walls around it.
#include "kestrovan/missile.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "kestrovan/limits.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "sound/sound.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_damage.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// The missile is done: the list pass drops it right after this step.
void Done(Missile &m)
{
	m.TTL = 0;
}

// The ring a flame shield circles: 36 offsets around a circle of radius 32,
// one per cycle of its time to live.
const struct {
	int X, Y;
} FlameShieldOffsets[36] = {
	{0, 32},    {5, 31},    {10, 30},   {16, 27},   {20, 24},   {24, 20},  {27, 15},
	{30, 10},   {31, 5},    {32, 0},    {31, -5},   {30, -10},  {27, -16}, {24, -20},
	{20, -24},  {15, -27},  {10, -30},  {5, -31},   {0, -32},   {-5, -31}, {-10, -30},
	{-16, -27}, {-20, -24}, {-24, -20}, {-27, -15}, {-30, -10}, {-31, -5}, {-32, 0},
	{-31, 5},   {-30, 10},  {-27, 16},  {-24, 20},  {-20, 24},  {-15, 27}, {-10, 30},
	{-5, 31},
};

// Units found around an impact or a spell effect; the classes do not nest.
CUnit *Around[UnitMax];

void ActNone(Missile &m)
{
	m.Wait = m.Type->Sleep;
}

void ActPointToPoint(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (MoveMissileStraight(m)) {
		m.HitArea();
		Done(m);
	} else {
		StepMissileAnimation(m, 1);
	}
}

// Flies without animating; at the goal it plays its animation once.
void ActPointToPointWithHit(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (MoveMissileStraight(m) && StepMissileAnimation(m, 1)) {
		m.HitArea();
		Done(m);
	}
}

void ActPointToPointCycleOnce(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (MoveMissileStraight(m)) {
		m.HitArea();
		Done(m);
	} else {
		SetMissileArcFrame(m);
	}
}

// Each bounce lengthens the flight by three quarters of a tile's width plus
// height along the same line; State counts the legs, so NumBounces n hits
// n times (0 as 1).
void ActPointToPointBounce(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (!MoveMissileStraight(m)) {
		StepMissileAnimation(m, 1);
		return;
	}
	if (m.State < 2 * int64_t(m.Type->NumBounces) - 1 && m.TotalStep) {
		const int64_t xstep = ((int64_t(m.GoalX) - m.OriginX) * 1024) / m.TotalStep;
		const int64_t ystep = ((int64_t(m.GoalY) - m.OriginY) * 1024) / m.TotalStep;
		const int tiles = TilePixelWidth + TilePixelHeight;
		m.GoalX += int(xstep * tiles * 3 / 4096);
		m.GoalY += int(ystep * tiles * 3 / 4096);
		++m.State;
		m.OriginX = m.X;
		m.OriginY = m.Y;
		MoveMissileStraight(m);
		m.HitArea();
	} else {
		m.HitArea();
		Done(m);
	}
}

void ActStay(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (StepMissileAnimation(m, 1)) {
		m.HitArea();
		Done(m);
	}
}

// Forward once, then backward once, then the impact.
void ActCycleOnce(Missile &m)
{
	m.Wait = m.Type->Sleep;
	switch (m.State) {
	case 0:
	case 2:
		++m.State;
		break;
	case 1:
		if (StepMissileAnimation(m, 1)) {
			m.State = 2;
		}
		break;
	case 3:
		if (StepMissileAnimation(m, -1)) {
			m.HitArea();
			Done(m);
		}
		break;
	default:
		break;
	}
}

void ActHit(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (MoveMissileStraight(m)) {
		m.HitArea();
		Done(m);
	}
}

// The fire on a burning building (its source) follows the building's hit
// points at the end of each round of its animation.
void ActFire(Missile &m)
{
	m.Wait = m.Type->Sleep;
	CUnit *building = m.SourceUnit;
	if (!building || IsDeadOrDying(*building)) {
		Done(m);
		return;
	}
	if (!StepMissileAnimation(m, 1)) {
		return;
	}
	m.Frame = 0;
	const CUnitVariable &hp = building->Variable[HP_INDEX];
	if (hp.Max == 0) {
		return; // no percentage to follow
	}
	const MissileType *fire = BurningBuildingMissile(int(int64_t(hp.Value) * 100 / hp.Max));
	if (!fire) {
		Done(m);
		building->Burning = 0;
	} else if (fire != m.Type) {
		m.X += m.Type->Width / 2 - fire->Width / 2;
		m.Y += m.Type->Height / 2 - fire->Height / 2;
		m.Type = fire;
	}
}

void ActParabolic(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (AdvanceMissileStep(m)) {
		m.HitArea();
		Done(m);
		return;
	}
	const int64_t xstep = ((int64_t(m.GoalX) - m.OriginX) * 1000) / m.TotalStep;
	const int64_t ystep = ((int64_t(m.GoalY) - m.OriginY) * 1000) / m.TotalStep;
	const int64_t z = -((int64_t(m.TotalStep - m.CurrentStep) * m.CurrentStep) / 2048);
	const int oldX = m.X, oldY = m.Y;
	// The arc lifts the missile mostly upward on the screen.
	m.X = m.OriginX + int((m.CurrentStep * xstep) / 1000 + (z * 4) / 64);
	m.Y = m.OriginY + int((m.CurrentStep * ystep) / 1000 + (z * 1024) / 64);
	TurnMissileTowards(m, m.X - oldX, m.Y - oldY);
	const MissileType *smoke = m.Type->SmokeMissile.Missile;
	if (smoke && m.CurrentStep) {
		const int cx = m.X + m.Type->Width / 2, cy = m.Y + m.Type->Height / 2;
		CreateMissileLike(m, *smoke, cx, cy, cx, cy);
	}
	SetMissileArcFrame(m);
}

// Waits on its tile, checking every cycle, for a unit to step on it.
void ActLandMine(Missile &m)
{
	m.Wait = m.Type->Sleep;
	const int x = m.X / TilePixelWidth, y = m.Y / TilePixelHeight;
	const int n = UnitCacheOnTile(x, y, Around);
	for (int i = 0; i < n; ++i) {
		const CUnit &unit = *Around[i];
		if (unit.Type->UnitKind != UnitTypeFly && !IsDeadOrDying(unit) &&
		    (&unit != m.SourceUnit || m.Type->CanHitOwner)) {
			m.HitArea();
			Done(m);
			return;
		}
	}
	if (m.AnimWait-- == 0) {
		StepMissileAnimation(m, 1);
		m.AnimWait = m.Type->Sleep;
	}
	m.Wait = 1;
}

// Wanders one step per round of its animation, striking around itself
// while its time to live is near a multiple of 30 and turning to a new
// random goal at each multiple of 100.
void ActWhirlwind(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (m.AnimWait-- == 0) {
		if (StepMissileAnimation(m, 1)) {
			m.Frame = 0;
			MoveMissileStraight(m);
		}
		m.AnimWait = m.Type->Sleep;
	}
	m.Wait = 1;
	const int cx = (m.X + TilePixelWidth / 2 + m.Type->Width / 2) / TilePixelWidth;
	const int cy = (m.Y + TilePixelHeight + m.Type->Height / 2) / TilePixelHeight;
	if (m.TTL % 30 >= -9 && m.TTL % 30 <= 9) {
		m.HitArea();
	}
	if (m.TTL % 100 == 0 && Map.Fields) {
		// Drawn from a tile on the map, so that a goal on the map is always
		// within reach of the draws.
		const int x = std::clamp(cx, 0, Map.Info.MapWidth - 1);
		const int y = std::clamp(cy, 0, Map.Info.MapHeight - 1);
		// A local whirlwind exists on one machine only: it must not draw from
		// the synchronised sequence, and takes the standard generator's.
		const auto draw = [&m] { return m.Local ? (rand() >> 8) & 0xFFFF : NextSyncRandom(); };
		int nx, ny;
		do {
			nx = x + draw() % 5 - 2;
			ny = y + draw() % 5 - 2;
		} while (!Map.IsOnMap(nx, ny));
		m.GoalX = nx * TilePixelWidth + TilePixelWidth / 2;
		m.GoalY = ny * TilePixelHeight + TilePixelHeight / 2;
		m.State = 0;
		m.OriginX = m.X;
		m.OriginY = m.Y;
	}
}

// Circles its target (or the transporter carrying it), burning the units
// next to it every eighth cycle; ends within 36 cycles of the target dying.
void ActFlameShield(Missile &m)
{
	const int i = (m.TTL % 36 + 36) % 36;
	m.Wait = m.Type->Sleep;
	if (!m.TargetUnit || m.TargetUnit->Destroyed) {
		Done(m);
		return;
	}
	const CUnit &u = *GetFirstContainer(*m.TargetUnit);
	m.X = u.X * TilePixelWidth + u.IX + (u.Type->TileWidth * TilePixelWidth) / 2 +
	      FlameShieldOffsets[i].X - 16;
	m.Y = u.Y * TilePixelHeight + u.IY + (u.Type->TileHeight * TilePixelHeight) / 2 +
	      FlameShieldOffsets[i].Y - 32;
	if (IsDeadOrDying(u)) {
		m.TTL = i;
	}
	m.Hidden = 0;
	if ((m.TTL & 7) == 0) {
		const int n = UnitCacheSelect(u.X - 1, u.Y - 1, u.X + 2, u.Y + 2, Around);
		for (int k = 0; k < n; ++k) {
			if (Around[k] != &u && !IsDeadOrDying(*Around[k])) {
				HitUnit(m.SourceUnit, Around[k], m.Damage);
			}
		}
	}
}

// Flies to its goal and drains life there into its source: from its target,
// or shared among the enemies around the goal. Without a time limit it
// ends when its source is gone or the area holds nobody, instead of waiting
// for ever.
void ActDeathCoil(Missile &m)
{
	m.Wait = m.Type->Sleep;
	if (!MoveMissileStraight(m)) {
		return;
	}
	CUnit *source = m.SourceUnit;
	if (!source || source->Destroyed) {
		if (m.TTL < 0) {
			Done(m);
		}
		return;
	}
	if (m.TargetUnit && !IsDeadOrDying(*m.TargetUnit)) {
		HitUnit(source, m.TargetUnit, m.Damage);
	} else {
		const int x = m.GoalX / TilePixelWidth, y = m.GoalY / TilePixelHeight;
		const int found = UnitCacheSelect(x - 2, y - 2, x + 3, y + 3, Around);
		int n = 0, enemies = 0;
		for (int k = 0; k < found; ++k) {
			if (!IsDeadOrDying(*Around[k])) {
				Around[n++] = Around[k];
				enemies += source->IsEnemy(*Around[k]) ? 1 : 0;
			}
		}
		if (n == 0) {
			if (m.TTL < 0) {
				Done(m);
			}
			return; // it waits at the goal for someone to come
		}
		if (enemies == 0) {
			Done(m);
			return;
		}
		for (int k = 0; k < n; ++k) {
			if (source->IsEnemy(*Around[k])) {
				HitUnit(source, Around[k], m.Damage / enemies);
			}
		}
	}
	if (!IsDeadOrDying(*source)) {
		CUnitVariable &hp = source->Variable[HP_INDEX];
		hp.Value = int(std::min<int64_t>(int64_t(hp.Value) + m.Damage, hp.Max));
	}
	Done(m);
}

// Damage at distance d from the impact is divided by d times the splash
// factor; a divisor below 1 (on the impact tile, or a factor of 0) counts
// as 1.
int SplashDivisor(const MissileType &type, int d)
{
	const int64_t divisor = int64_t(d) * type.SplashFactor;
	return divisor < 1 ? 1 : divisor > INT32_MAX ? INT32_MAX : int(divisor);
}

// The wall type whose statistics a wall field takes damage against.
const CUnitType *WallTypeAt(int x, int y)
{
	return Map.IsHumanWallField(x, y) ? UnitTypeHumanWall : UnitTypeOrcWall;
}

} // namespace

const MissileClass MissileClasses[MissileClassCount] = {
	{"missile-class-none", ActNone},
	{"missile-class-point-to-point", ActPointToPoint},
	{"missile-class-point-to-point-with-hit", ActPointToPointWithHit},
	{"missile-class-point-to-point-cycle-once", ActPointToPointCycleOnce},
	{"missile-class-point-to-point-bounce", ActPointToPointBounce},
	{"missile-class-stay", ActStay},
	{"missile-class-cycle-once", ActCycleOnce},
	{"missile-class-fire", ActFire},
	{"missile-class-hit", ActHit},
	{"missile-class-parabolic", ActParabolic},
	{"missile-class-land-mine", ActLandMine},
	{"missile-class-whirlwind", ActWhirlwind},
	{"missile-class-flame-shield", ActFlameShield},
	{"missile-class-death-coil", ActDeathCoil},
};

void MissileDamageUnit(Missile &m, CUnit &unit, int splash)
{
	if ((!m.Type->CanHitOwner && &unit == m.SourceUnit) || IsDeadOrDying(unit)) {
		return;
	}
	const int damage = m.Damage ? m.Damage : UnitAttackDamage(*m.SourceUnit, unit);
	HitUnit(m.SourceUnit, &unit, damage / splash);
}

void MissileDamageWall(Missile &m, int x, int y, int splash)
{
	const CUnitType *wall = WallTypeAt(x, y);
	if (!Map.IsWallField(x, y) || (!m.Damage && (!wall || !m.SourceUnit->Stats))) {
		return;
	}
	const int damage = m.Damage ? m.Damage : DamageFromStats(*m.SourceUnit->Stats, wall->Stats[0], 0, 0);
	Map.DamageWall(x, y, damage / splash);
}

void Missile::HitArea()
{
	if (Type->ImpactSound) {
		PlayMissileSound(*this, Type->ImpactSound);
	}
	const int cx = X + Type->Width / 2, cy = Y + Type->Height / 2;
	if (const MissileType *impact = Type->ImpactMissile.Missile) {
		CreateMissileLike(*this, *impact, cx, cy, cx, cy);
	}
	if (!SourceUnit || cx < 0 || cy < 0) {
		return;
	}
	const int tx = cx / TilePixelWidth, ty = cy / TilePixelHeight;
	if (!Map.IsOnMap(tx, ty)) {
		return;
	}
	// A radius past the map's size covers the whole map: bounded, so that no
	// corner overflows.
	const int r = std::min(Type->Range, MaxMapWidth + MaxMapHeight);
	if (r <= 0) {
		if (!TargetUnit) {
			MissileDamageWall(*this, tx, ty, 1);
		} else if (TargetUnit->Destroyed) {
			TargetUnit->DecreaseRefs();
			TargetUnit = nullptr;
		} else {
			MissileDamageUnit(*this, *TargetUnit, 1);
		}
		return;
	}
	// The (2r - 1) x (2r - 1) tiles centred on the impact tile.
	static CUnit *hit[UnitMax];
	const int n = UnitCacheSelect(tx - r + 1, ty - r + 1, tx + r, ty + r, hit);
	for (int i = 0; i < n; ++i) {
		// An earlier death of this impact may have taken a unit of the list
		// along (a teleporter's exit) and released it.
		if (IsDeadOrDying(*hit[i])) {
			continue;
		}
		if (CanTarget(*SourceUnit->Type, *hit[i]->Type)) {
			const int d = MapDistanceToUnit(tx, ty, *hit[i]);
			MissileDamageUnit(*this, *hit[i], SplashDivisor(*Type, d));
		}
	}
	// The fields of the square that lie on the map, from the far corner back.
	const int xlast = std::max(tx - r + 1, 0), ylast = std::max(ty - r + 1, 0);
	for (int x = std::min(tx + r - 1, Map.Info.MapWidth - 1); x >= xlast; --x) {
		for (int y = std::min(ty + r - 1, Map.Info.MapHeight - 1); y >= ylast; --y) {
			MissileDamageWall(*this, x, y, SplashDivisor(*Type, MapDistance(tx, ty, x, y)));
		}
	}
}
