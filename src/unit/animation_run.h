// The animation interpreter: plays a unit's animation scripts one game
// cycle at a time. It is game logic: its random draws come from the
// synchronised generator and its attack step is where units fire or cast.
#pragma once

class CUnit;
class CSound;
class COrder;
struct CAnimationStep;

// What the interpreter hands to other modules. Every hook is set; tests
// swap them to watch what an animation does.
struct CAnimationHooks
{
	// A sound step the local player may hear.
	void (*PlaySound)(const CUnit &unit, CSound *sound);
	// An attack step of any order but spell-cast.
	void (*FireWeapon)(CUnit &unit);
	// An attack step of a spell-cast order whose goal is still seen (or
	// that has no goal); the low bit of the result is kept in ReCast.
	int (*CastSpell)(CUnit &unit, COrder &order);
};
extern CAnimationHooks AnimationHooks;
// The hooks that call the sound, missile and spell modules.
extern const CAnimationHooks DefaultAnimationHooks;

// Runs animation from its current step until a step makes the unit wait;
// returns the amount of the last move step executed in this call, or 0.
// scale widens wait steps by scale / 256 doublings (callers pass less than
// 256). A step list that never waits is stopped after one full pass.
int RunUnitAnimation(CUnit &unit, const CAnimationStep *animation, int scale);
// RunUnitAnimation with scale 8: what every handler but the move step uses.
int AnimateUnit(CUnit &unit, const CAnimationStep *animation);
// Turns the unit by amount of its type's directions and updates its frame.
void RotateUnit(CUnit &unit, int amount);
