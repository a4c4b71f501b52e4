// Damage and death of units: a hit with its alarm, score, experience,
// capture, damage number, fire and reaction, and the start of a death.
#include "unit/unit_damage.h"

#include <cstdint>
#include <cstdlib>

#include "ai/ai.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "sound/sound.h"
#include "ui/interface.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_find.h"
#include "unit/unit_place.h"
#include "unit/unit_relations.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"
#include "video/graphic.h"

bool XPDamage;
bool EnableBuildingCapture;
bool RevealAttacker;

unsigned long HelpMeLastCycle;
int HelpMeLastX, HelpMeLastY;

namespace {

// Cycles after a hit during which a further hit raises no alarm.
constexpr unsigned long AlarmQuietCycles = 60;

CUnitVariable &Var(CUnit &unit, int index)
{
	ExtendVariableArray(unit.Variable);
	if (unit.Variable.size() < NVARALREADYDEFINED) {
		unit.Variable.resize(NVARALREADYDEFINED);
	}
	return unit.Variable[index];
}

// The pixel centre of the unit's box.
int CentreX(const CUnit &unit)
{
	return unit.X * TilePixelWidth + unit.Type->TileWidth * TilePixelWidth / 2;
}

int CentreY(const CUnit &unit)
{
	return unit.Y * TilePixelHeight + unit.Type->TileHeight * TilePixelHeight / 2;
}

// The owner hears and reads that the unit is attacked; its computer player
// is asked for help.
void RaiseAlarm(CUnit *attacker, CUnit &target)
{
	if (target.Player == ThisPlayer && HelpMeLastCycle < GameCycle &&
	    (HelpMeLastCycle == 0 || GameCycle > HelpMeLastCycle + 3600 ||
	     std::abs(target.X - HelpMeLastX) > 14 || std::abs(target.Y - HelpMeLastY) > 14)) {
		PlayUnitSound(target, UnitVoiceHelp);
		HelpMeLastX = target.X;
		HelpMeLastY = target.Y;
		HelpMeLastCycle = GameCycle + AlarmQuietCycles;
	}
	target.Player->ShowNotice(2, target.X, target.Y, "%s attacked", target.Type->Name.c_str());
	if (target.Player->AiEnabled) {
		AiHelpMe(attacker, &target);
	}
}

// The attacker's owner scores a kill of an enemy; the attacker gains
// experience and a kill. The counts stop at an int's ends: scripts and
// saved games may set them anywhere in its range.
void ScoreKill(CUnit &attacker, CUnit &target)
{
	attacker.Player->Score = ClampToInt(int64_t(attacker.Player->Score) + target.Type->Points);
	CreditKill(attacker, target);
}

} // namespace

void CreditKill(CUnit &attacker, const CUnit &target)
{
	CPlayer &owner = *attacker.Player;
	const CUnitType &type = *target.Type;
	int &count = type.Building ? owner.TotalRazings : owner.TotalKills;
	count = ClampToInt(int64_t(count) + 1);
	CUnitVariable &xp = Var(attacker, XP_INDEX);
	xp.Max = ClampToInt(int64_t(xp.Max) + (UseHPForXp ? target.Variable[HP_INDEX].Value : type.Points));
	xp.Value = xp.Max;
	CUnitVariable &kill = Var(attacker, KILL_INDEX);
	kill.Value = ClampToInt(int64_t(kill.Value) + 1);
	kill.Max = ClampToInt(int64_t(kill.Max) + 1);
	kill.Enable = 1;
}

namespace {

// A local missile shows the damage over the target, for the local player
// only: it takes no unit reference and changes no game state.
void ShowDamageNumber(const CUnit &target, int damage)
{
	if (DamageMissileName.empty() ||
	    !((ThisPlayer && target.IsVisibleOnMap(*ThisPlayer)) || ReplayRevealMap)) {
		return;
	}
	if (const MissileType *type = MissileTypeByName(DamageMissileName)) {
		const int x = CentreX(target), y = CentreY(target);
		CreateLocalMissile(*type, x, y, x + 3, y - type->Height)->Damage = -damage;
	}
}

// A building catches fire when its hit points fall into the table; the fire
// holds a reference to it.
void SetOnFire(CUnit &building)
{
	const CUnitVariable &hp = building.Variable[HP_INDEX];
	if (building.Burning || hp.Max == 0) {
		return;
	}
	const MissileType *fire = BurningBuildingMissile(int(int64_t(hp.Value) * 100 / hp.Max));
	if (!fire) {
		return;
	}
	Missile *missile = CreateMissile(*fire, CentreX(building), CentreY(building) - TilePixelHeight, 0, 0);
	missile->SourceUnit = &building;
	building.Burning = 1;
	building.IncreaseRefs();
}

// An idle target fights back, or steps away from its attacker. A unit that
// had nothing to come back to returns to its own tile afterwards.
void React(CUnit *attacker, CUnit &target)
{
	const CUnitType &type = *target.Type;
	if (attacker && !type.Coward && type.CanAttack) {
		CUnit *goal = RevealAttacker && CanTarget(type, *attacker->Type)
		                  ? attacker
		                  : AttackUnitsInReactRange(target);
		if (goal) {
			const bool comesBack = target.SavedOrder.Action == UnitActionStill;
			CommandAttack(target, goal->X, goal->Y, nullptr, 1);
			if (comesBack) {
				ClearSavedOrder(target);
				target.SavedOrder.Action = UnitActionAttack;
				target.SavedOrder.X = target.X;
				target.SavedOrder.Y = target.Y;
			}
			return;
		}
	}
	if (!attacker || !CanMove(target)) {
		return;
	}
	const int dx = target.X - attacker->X, dy = target.Y - attacker->Y;
	int d = IntSqrt(dx * dx + dy * dy);
	if (d == 0) {
		d = 1;
	}
	int x = target.X + 5 * dx / d + (NextSyncRandom() & 3);
	x = x < 0 ? 0 : x >= Map.Info.MapWidth ? Map.Info.MapWidth - 1 : x;
	int y = target.Y + 5 * dy / d + (NextSyncRandom() & 3);
	y = y < 0 ? 0 : y >= Map.Info.MapHeight ? Map.Info.MapHeight - 1 : y;
	CommandStop(target);
	CommandMove(target, x, y, 0);
}

} // namespace

void HitUnit(CUnit *attacker, CUnit *target, int damage)
{
	if (!target || !damage || target->Variable.empty() || target->Removed ||
	    IsDeadOrDying(*target) || target->Type->Indestructible ||
	    target->Variable[HP_INDEX].Value == 0 || UnitVariableValue(*target, UNHOLYARMOR_INDEX) > 0) {
		return;
	}
	CUnitVariable &hp = target->Variable[HP_INDEX];
	if (GodMode) {
		if (attacker && attacker->Player == ThisPlayer) {
			damage = hp.Value;
		}
		if (target->Player == ThisPlayer) {
			damage = 0; // the hit still counts as one
		}
	}

	const unsigned long last = target->Attacked;
	target->Attacked = GameCycle ? GameCycle : 1;
	if (!last || GameCycle > last + AlarmQuietCycles) {
		RaiseAlarm(attacker, *target);
	}

	const bool byEnemy = attacker && target->Player->IsEnemy(*attacker->Player);
	if (damage >= hp.Value) {
		if (byEnemy) {
			ScoreKill(*attacker, *target);
		}
		BeginUnitDeath(*target);
		return;
	}
	// A negative damage heals; variables may stand anywhere in an int's
	// range.
	hp.Value = ClampToInt(int64_t(hp.Value) - damage);
	if (UseHPForXp && byEnemy) {
		CUnitVariable &xp = Var(*attacker, XP_INDEX);
		xp.Value = ClampToInt(int64_t(xp.Value) + damage);
		xp.Max = ClampToInt(int64_t(xp.Max) + damage);
	}

	const CUnitType &type = *target->Type;
	if (EnableBuildingCapture && attacker && type.Building && hp.Value <= int64_t(damage) * 3 &&
	    attacker->Player->IsEnemy(*target->Player) && attacker->Type->RepairRange) {
		ChangeUnitOwner(*target, *attacker->Player);
		CommandStop(*attacker);
	}
	ShowDamageNumber(*target, damage);
	if (type.Building) {
		SetOnFire(*target);
	}
	if (target->CurrentAction() == UnitActionStill) {
		React(attacker, *target);
	}
}

void DestroyAllInside(CUnit &unit)
{
	// The ring shrinks as its units are released: take the first each time.
	while (unit.InsideCount > 0 && unit.UnitInside) {
		CUnit &inside = *unit.UnitInside;
		if (inside.UnitInside) {
			DestroyAllInside(inside);
		}
		RemoveUnitFromPlayer(inside);
		UnitClearOrders(inside);
		ReleaseUnit(inside);
	}
}

void BeginUnitDeath(CUnit &unit)
{
	if (IsDeadOrDying(unit)) {
		return;
	}
	const CUnitType &type = *unit.Type;
	unit.Moving = 0;
	unit.AnimState.Unbreakable = false;
	unit.TTL = 0;

	// Inside a building or a transporter, or never placed: gone at once. A
	// revealer that was never placed takes its sight with it.
	if (unit.Removed) {
		if (!unit.Container) {
			MapUnmarkUnitSight(unit);
		}
		RemoveUnitFromPlayer(unit);
		UnitClearOrders(unit);
		ReleaseUnit(unit);
		return;
	}

	PlayUnitSound(unit, UnitVoiceDying);
	if (type.ExplodeWhenKilled && type.Explosion.Missile) {
		CreateMissile(*type.Explosion.Missile, CentreX(unit), CentreY(unit), 0, 0);
	}
	if (type.Teleporter && unit.Goal) {
		CUnit &exit = *unit.Goal;
		unit.Goal = nullptr;
		// An exit already dead or dying has left its owner's books: it is
		// not taken off them, nor released, a second time.
		if (!IsDeadOrDying(exit)) {
			RemoveUnit(exit, nullptr);
			RemoveUnitFromPlayer(exit);
			UnitClearOrders(exit);
			ReleaseUnit(exit);
		}
		exit.DecreaseRefs(); // the link's own reference
	}
	// A resource building that dies unfinished keeps what its builder held.
	if (type.GivesResource && unit.CurrentAction() == UnitActionBuilt && unit.OrderData.Built.Worker) {
		unit.ResourcesHeld = unit.OrderData.Built.Worker->ResourcesHeld;
	}
	DestroyAllInside(unit);

	RemoveUnit(unit, nullptr);
	RemoveUnitFromPlayer(unit);
	UnitClearOrders(unit);
	unit.State = 0;
	unit.SubAction = 0;
	unit.CurrentOrder()->ResetToStill();
	unit.CurrentOrder()->Action = UnitActionDie;

	// A corpse or a death animation stays drawn, in the unit cache but
	// blocking no field, until the die action releases the unit.
	const CUnitType *corpse = type.CorpseType;
	if (corpse) {
		// Without an image the corpse is drawn where the unit stood.
		const CGraphic *sprite = corpse->Sprite;
		unit.IX = static_cast<signed char>(sprite ? (corpse->Width - sprite->Width) / 2 : 0);
		unit.IY = static_cast<signed char>(sprite ? (corpse->Height - sprite->Height) / 2 : 0);
		unit.CurrentSightRange = TypeSightRange(*corpse, *unit.Player);
	} else {
		unit.CurrentSightRange = 0;
	}
	if (corpse || (type.Animations && type.Animations->Death)) {
		unit.Removed = 0;
		UnitCacheInsert(&unit);
		// Its count of seen fields is taken again: it left the cache before
		// its sight went, so the count still holds what it saw itself, and
		// its sight coming back would count those fields a second time.
		UnitCountSeen(unit);
	}
	MapMarkUnitSight(unit);
}
