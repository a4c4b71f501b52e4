// Forces: filling the script's forces 0-9 with new units, launching attack
// copies 10-29, keeping attacking and defending forces going, and calling
// forces to help a unit under attack. Orders go out with flush set; no
// random numbers are drawn.
#include <vector>

#include "ai/ai.h"
#include "ai/ai_helpers.h"
#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/player.h"
#include "orders/commands.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unittype.h"

namespace {

// The force's units counted under their classes, one counter per slot.
std::vector<int> CountByClass(const CAiForce &force)
{
	std::vector<int> count(UnitTypes.size() + 1, 0);
	for (const CUnit *unit : force.Units) {
		// Units of different types with the same class share a counter; a class outside the table
		// is not counted.
		const int cls = AiClassOf(unit->Type->Slot);
		if (cls >= 0 && cls < static_cast<int>(count.size())) {
			++count[cls];
		}
	}
	return count;
}

int CountOf(const std::vector<int> &count, const CUnitType &type)
{
	return type.Slot < static_cast<int>(count.size()) ? count[type.Slot] : 0;
}

// Attack the tile when the unit can attack, else walk there.
void AttackOrMove(CUnit &unit, int x, int y)
{
	if (unit.Type->CanAttack) {
		CommandAttack(unit, x, y, nullptr, 1);
	} else {
		CommandMove(unit, x, y, 1);
	}
}

} // namespace

// The unit joins the lowest-numbered script force that still lacks its class. Forces passed on the
// way get Completed worked out afresh, and a unit that none wants stays free.
void AiPutUnitInForce(CUnit &unit)
{
	CPlayerAi &ai = *CurrentPlayerAi;
	const int cls = AiClassOf(unit.Type->Slot);
	for (int f = 0; f < AiScriptForceMax; ++f) {
		CAiForce &force = ai.Force[f];
		// A force out on an attack takes no one in, but one that is defending may still be filled
		// up.
		if (force.Attacking && !force.Defending) {
			continue;
		}
		const std::vector<int> count = CountByClass(force);
		force.Completed = true;
		bool wanted = false;
		for (const AiForceWant &want : force.Types) {
			const int have = CountOf(count, *want.Type);
			if (have >= want.Want) {
				continue;
			}
			if (want.Type->Slot == cls) {
				wanted = true;
				// The unit about to join is counted already: with 3 wanted and 2 present it fills
				// the last place and Completed stands, with 1 present it does not.
				if (have < want.Want - 1) {
					force.Completed = false;
				}
			} else {
				force.Completed = false;
			}
		}
		if (wanted) {
			// The force holds a reference to each of its units, given back in AiTidyForce. New
			// units go to the front, so they are also the first to leave as surplus.
			force.Units.insert(force.Units.begin(), &unit);
			unit.IncreaseRefs();
			return;
		}
	}
}

void AiTidyForce(int f)
{
	CAiForce &force = CurrentPlayerAi->Force[f];
	for (size_t i = 0; i < force.Units.size();) {
		CUnit *unit = force.Units[i];
		if (unit->Destroyed || unit->CurrentAction() == UnitActionDie) {
			// Taken off the list before the reference is dropped, as the unit may not outlive
			// that. The index stays, because the next unit slides into its place.
			force.Units.erase(force.Units.begin() + i);
			unit->DecreaseRefs();
		} else {
			++i;
		}
	}
	std::vector<int> count = CountByClass(force);
	force.Completed = true;
	for (const AiForceWant &want : force.Types) {
		if (want.Type->Slot >= static_cast<int>(count.size())) {
			continue;
		}
		if (count[want.Type->Slot] < want.Want) {
			force.Completed = false;
		}
		// What remains is the surplus: 5 present and 3 wanted leave 2, a shortage goes below zero,
		// and a class that is not wanted keeps its full count, so all its units leave below.
		count[want.Type->Slot] -= want.Want;
	}
	if (force.Attacking) {
		return;
	}
	// The surplus leaves a force that is not attacking.
	for (size_t i = 0; i < force.Units.size();) {
		CUnit *unit = force.Units[i];
		const int cls = AiClassOf(unit->Type->Slot);
		if (cls < static_cast<int>(count.size()) && count[cls] > 0) {
			--count[cls];
			force.Units.erase(force.Units.begin() + i);
			unit->DecreaseRefs();
		} else {
			++i;
		}
	}
}

void AiTidyAllForces()
{
	for (int f = 0; f < AiForceMax; ++f) {
		AiTidyForce(f);
	}
}

void AiAssignFreeUnits()
{
	// Tidying first lets go of surplus units, so they can be placed in another force in this same
	// call.
	AiTidyAllForces();
	CPlayerAi &ai = *CurrentPlayerAi;
	const CPlayer &player = *ai.Player;
	std::vector<CUnit *> free(player.Units, player.Units + player.TotalNumUnits);
	for (const CAiForce &force : ai.Force) {
		for (const CUnit *unit : force.Units) {
			for (size_t i = 0; i < free.size(); ++i) {
				if (free[i] == unit) {
					free[i] = free.back();
					free.pop_back();
					break;
				}
			}
		}
	}
	for (CUnit *unit : free) {
		if (unit->Active) {
			AiPutUnitInForce(*unit);
		}
	}
}

void AiForceAttack(int f)
{
	CPlayerAi &ai = *CurrentPlayerAi;
	// A script force attacks through a copy in the first slot from 10 on that is not attacking,
	// which frees its own number for refilling. If all those slots are busy, it attacks under its
	// own number.
	if (f < AiScriptForceMax) {
		for (int g = AiScriptForceMax; g < AiForceMax; ++g) {
			if (!ai.Force[g].Attacking) {
				// The copy takes over the units' references.
				ai.Force[g] = ai.Force[f];
				ai.Force[f].Reset();
				f = g;
				break;
			}
		}
	}
	CAiForce &force = ai.Force[f];
	AiTidyForce(f);
	force.Attacking = false;
	if (force.Units.empty()) {
		return;
	}
	force.Attacking = true;
	CUnit *target = nullptr;
	for (CUnit *unit : force.Units) {
		// The first unit that can attack and finds an enemy within 256 sets the target for the
		// whole force.
		if (unit->Type->CanAttack && (target = AttackUnitsInDistance(*unit, 256))) {
			break;
		}
	}
	if (!target) {
		// In state 0 a plan is tried first and the nearest wall only if that fails; if both fail,
		// the attack is called off. In another state the force stays marked as attacking.
		if (force.State == 0 && !AiPlanForceAttack(f) && !AiAttackNearestWall(f)) {
			force.Attacking = false;
		}
		return;
	}
	force.State = 0;
	const int x = target->X, y = target->Y;
	const std::vector<CUnit *> units = force.Units;
	for (size_t i = 0; i < units.size(); ++i) {
		// The position in the list becomes the wait, so the units set off one after another: 0 for
		// the first, 2 for the third.
		units[i]->Wait = static_cast<int>(i);
		AttackOrMove(*units[i], x, y);
	}
}

void AiSendForceTo(int f, int x, int y)
{
	CAiForce &force = CurrentPlayerAi->Force[f];
	AiTidyForce(f);
	if (force.Units.empty()) {
		return;
	}
	// Set only after the tidying, which drops surplus units just from a force that is not
	// attacking. An empty force is left unmarked.
	force.Attacking = true;
	const std::vector<CUnit *> units = force.Units;
	for (size_t i = 0; i < units.size(); ++i) {
		units[i]->Wait = static_cast<int>(i);
		AttackOrMove(*units[i], x, y);
	}
}

void AiForceManager()
{
	CPlayerAi &ai = *CurrentPlayerAi;
	for (int f = 0; f < AiForceMax; ++f) {
		CAiForce &force = ai.Force[f];
		if (force.Defending) {
			AiTidyForce(f);
			bool enemy = false;
			for (const CUnit *unit : force.Units) {
				if (unit->Type->CanAttack && AttackUnitsInReactRange(*unit)) {
					enemy = true;
					break;
				}
			}
			// A defence ends as soon as no armed unit of the force has an enemy in its react
			// range, and the force then counts as at home again.
			if (!enemy) {
				force.Defending = false;
				force.Attacking = false;
			}
		}
		if (!force.Attacking) {
			continue;
		}
		AiTidyForce(f);
		if (force.Units.empty()) {
			force.Attacking = false;
			continue;
		}
		// A busy unit with a goal is preferred as leader, else the first busy one. Idle units are
		// sent after it, and those already under way keep their orders.
		const CUnit *leader = nullptr;
		for (const CUnit *unit : force.Units) {
			if (!AiUnitIsIdle(*unit)) {
				if (unit->CurrentOrder()->Goal) {
					leader = unit;
					break;
				}
				if (!leader) {
					leader = unit;
				}
			}
		}
		const std::vector<CUnit *> units = force.Units;
		if (leader) {
			const COrder &order = *leader->CurrentOrder();
			int x = leader->X, y = leader->Y;
			if (order.Goal) {
				x = order.Goal->X;
				y = order.Goal->Y;
			} else if (order.X != -1 && order.Y != -1) {
				x = order.X;
				y = order.Y;
			}
			for (CUnit *unit : units) {
				if (AiUnitIsIdle(*unit)) {
					AttackOrMove(*unit, x, y);
				}
			}
			continue;
		}
		// The whole force is idle, so a new enemy is sought from its first armed unit. Without one
		// the attack ends.
		const CUnit *first = nullptr;
		for (const CUnit *unit : units) {
			if (unit->Type->CanAttack) {
				first = unit;
				break;
			}
		}
		const CUnit *enemy = first ? AttackUnitsInDistance(*first, 256) : nullptr;
		if (!enemy) {
			force.Attacking = false;
			continue;
		}
		const int x = enemy->X, y = enemy->Y;
		for (CUnit *unit : units) {
			AttackOrMove(*unit, x, y);
		}
	}
	// Done last, so that units let go by forces whose attack ended in this pass can be assigned at
	// once.
	AiAssignFreeUnits();
}

void AiHelpMe(const CUnit *attacker, CUnit *defender)
{
	if (!defender->Type->CanAttack && AiUnitFlies(*defender->Type)) {
		return;
	}
	CPlayerAi *ai = defender->Player->Ai;
	if (!ai) {
		return;
	}
	AiPass pass(ai);
	if (ai->Force[0].Attacking) {
		return;
	}
	// A defender already in an attacking force gets no help, as that force is in the field with
	// it.
	for (const CAiForce &force : ai->Force) {
		if (!force.Attacking) {
			continue;
		}
		for (const CUnit *unit : force.Units) {
			if (unit == defender) {
				return;
			}
		}
	}
	const int x = attacker ? attacker->X : defender->X;
	const int y = attacker ? attacker->Y : defender->Y;
	AiSendForceTo(0, x, y);
	if (!ai->Force[1].Attacking) {
		ai->Force[1].Defending = true;
		AiSendForceTo(1, x, y);
	}
	// Defending together with Attacking lets AiForceManager call the force back once no enemy is
	// near, and keeps it open to new units meanwhile.
	ai->Force[0].Defending = true;
}
