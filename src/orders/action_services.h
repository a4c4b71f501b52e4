// What the unit actions and the animation interpreter call in modules that
// are built elsewhere (damage and death, path reach, sounds, missiles,
// spells, selection, panels). Until a module defines them, the weak
// definitions in action_stand_ins.cpp do the least the callers need.
#pragma once

#include "kestrovan/selection.h"
#include "ui/interface.h"

class CUnit;
class CSound;
class SpellType;

// Damage: takes damage hit points from target; attacker may be null.
void HitUnit(CUnit *attacker, CUnit *target, int damage);
// The unit starts to die.
void BeginUnitDeath(CUnit &unit);
// The unit can get within range of dest.
bool UnitCanReach(const CUnit &unit, const CUnit &dest, int range);
void PlayUnitSoundObject(const CUnit &unit, CSound *sound);
void FireUnitWeapon(CUnit &unit);
// Casts spell on target or at tile (x, y); non-zero when it was cast.
int CastSpell(CUnit &caster, const SpellType *spell, CUnit *target, int x, int y);
// The units of the local selection, NumSelected of them.
extern CUnit *Selected[];
// The centre tile of the selected viewport.
void SelectedViewportCenter(int *x, int *y);
class CUnitType;
// The splash radius of the type's missile weapon (its missile type's range);
// below 2 the type hits single targets.
int UnitWeaponSplashRange(const CUnitType &type);
