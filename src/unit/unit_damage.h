// Damage, death, change of owner and rescue of units.
#pragma once

class CPlayer;
class CUnit;

// Synchronised game switches, off until a script turns them on (the unit
// script functions SetXPDamage, SetBuildingCapture, SetRevealAttacker).
extern bool XPDamage;              // experience adds to the basic damage
extern bool EnableBuildingCapture; // repairers take enemy buildings they wear down
extern bool RevealAttacker;        // a hit unit fights back at its attacker

// Display only: the local player's last help alarm, so that its sound is not
// played again too soon or too near. CleanUnits clears the cycle.
extern unsigned long HelpMeLastCycle;
extern int HelpMeLastX, HelpMeLastY;

// Takes damage hit points from target; attacker may be null (fire, spells
// without a caster, missiles without a source). Raises the owner's alarm,
// scores the kill, captures, shows the damage number, sets buildings on
// fire and makes an idle target fight back or step away.
void HitUnit(CUnit *attacker, CUnit *target, int damage);
// The attacker's owner counts the target as killed (razed, for a
// building); the attacker gains its experience and a kill. No score.
void CreditKill(CUnit &attacker, const CUnit &target);
// The unit starts to die: off the map and its owner's books at once, then
// back as its corpse or its death animation until the die action releases it.
void BeginUnitDeath(CUnit &unit);
// Releases every unit inside unit, to any depth.
void DestroyAllInside(CUnit &unit);
// The unit, and every unit inside it, change owner; it keeps its variables.
void ChangeUnitOwner(CUnit &unit, CPlayer &player);
