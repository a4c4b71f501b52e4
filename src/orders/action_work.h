// What the production handlers share: the work animation, timed work, the
// end of an order and the button panel.
#pragma once

#include "unit/animation.h"

class CUnit;

// Plays the type's animation of that kind (Train, Research, Upgrade or
// Build), its Still animation when it has none; nothing without either.
void AnimateWork(CUnit &unit, CAnimationStep *CAnimations::*kind);
// One cycle of timed work: false while the unit sleeps, or while progress,
// raised by speed, is still below time (the unit then sleeps 5 cycles).
bool WorkTimeDone(CUnit &unit, int &progress, int speed, int time);
class CUnitType;
// One cycle of making a unit of the current order's type (training,
// upgrading to it), with ticks counting up from 0 at SubAction 0: the type
// once its time for the owner is done, else null. An order without a type
// ends.
CUnitType *UnitTypeWorkDone(CUnit &unit, int &ticks, CAnimationStep *CAnimations::*kind,
                            int speed);
// The current order becomes still, its goal given back; SubAction, State
// and the order data start again at 0.
void EndCurrentOrder(CUnit &unit);
// The unit is the only one selected.
bool IsOnlySelected(const CUnit &unit);
// Progress of a building under construction raised by amount (in 600ths
// of its build time per 100); its hit points grow in step, up to the most.
void AddBuildProgress(CUnit &building, long long amount);
