// Damage and death of units.
#pragma once

class CUnit;

// Takes damage hit points from target; attacker may be null. A unit left
// with no hit points starts to die.
void HitUnit(CUnit *attacker, CUnit *target, int damage);
// The unit starts to die.
void BeginUnitDeath(CUnit &unit);
