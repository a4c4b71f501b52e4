// The animation interpreter.
#include "unit/animation_run.h"

#include <cstdint>
#include <cstdio>
#include <set>

#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/action_services.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

void PlaySoundHook(const CUnit &unit, CSound *sound)
{
	PlayUnitSoundObject(unit, sound);
}

void FireWeaponHook(CUnit &unit)
{
	FireUnitWeapon(unit);
}

int CastSpellHook(CUnit &unit, COrder &order)
{
	return CastSpell(unit, static_cast<SpellType *>(order.Arg1.Ptr), order.Goal, order.X,
	                 order.Y);
}

// Display only: picks the sound of a random-sound step. It must never draw
// from the synchronised generator, since whether a sound plays depends on
// what the local player sees.
uint32_t SoundChoiceSeed = 0x2545f491u;

int NextSoundChoice(int count)
{
	SoundChoiceSeed = SoundChoiceSeed * 1103515245u + 12345u;
	return int((SoundChoiceSeed >> 16) % unsigned(count));
}

// A passenger (one that fires from its transporter) is heard as the unit
// it rides in is seen: a unit off the map keeps the counts of seen fields
// it had when it left, which no change of sight brings up to date.
bool LocalPlayerHears(const CUnit &unit)
{
	return ReplayRevealMap || (ThisPlayer && GetFirstContainer(unit)->IsVisible(*ThisPlayer));
}

int WaitOfStep(const CUnit &unit, int count, int scale)
{
	int wait = count << (scale / 256);
	if (UnitVariableValue(unit, SLOW_INDEX)) {
		wait <<= 1;
	}
	if (UnitVariableValue(unit, HASTE_INDEX) && wait > 1) {
		wait >>= 1;
	}
	return wait < 1 ? 1 : wait;
}

void RunAttackStep(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	if (order.Action == UnitActionSpellCast) {
		if (order.Goal && !order.Goal->IsVisibleAsGoal(*unit.Player)) {
			unit.ReCast = 0;
		} else {
			unit.ReCast = AnimationHooks.CastSpell(unit, order) & 1;
		}
	} else {
		AnimationHooks.FireWeapon(unit);
	}
	if (INVISIBLE_INDEX < int(unit.Variable.size())) {
		unit.Variable[INVISIBLE_INDEX].Value = 0; // attacking reveals the unit
	}
}

// Runs one step other than the waits; returns the new result.
int RunStep(CUnit &unit, const CAnimationStep &step, int result)
{
	CUnitAnimState &anim = unit.AnimState;
	switch (step.Type) {
	case AnimationFrame:
		unit.Frame = step.Data1;
		UnitUpdateHeading(unit);
		break;
	case AnimationExactFrame:
		unit.Frame = step.Data1;
		break;
	case AnimationSound:
		if (!step.Sounds.empty() && step.Sounds[0] && LocalPlayerHears(unit)) {
			AnimationHooks.PlaySound(unit, step.Sounds[0]);
		}
		break;
	case AnimationRandomSound:
		if (!step.Sounds.empty() && LocalPlayerHears(unit)) {
			CSound *sound = step.Sounds[NextSoundChoice(int(step.Sounds.size()))];
			if (sound) {
				AnimationHooks.PlaySound(unit, sound);
			}
		}
		break;
	case AnimationAttack:
		RunAttackStep(unit);
		break;
	case AnimationRotate:
		RotateUnit(unit, step.Data1);
		break;
	case AnimationRandomRotate:
		RotateUnit(unit, (NextSyncRandom() & 256) ? -step.Data1 : step.Data1);
		break;
	case AnimationMove:
		result = step.Data1;
		break;
	case AnimationUnbreakable:
		anim.Unbreakable = step.Data1 != 0;
		break;
	case AnimationGoto:
		anim.Anim = step.Target;
		break;
	case AnimationRandomGoto:
		if (NextSyncRandom() % 100 < step.Data1) {
			anim.Anim = step.Target;
		}
		break;
	default: // labels and unknown kinds do nothing
		break;
	}
	return result;
}

const CAnimationStep *StepAfter(const CUnitAnimState &anim)
{
	const CAnimationStep *step = static_cast<const CAnimationStep *>(anim.Anim);
	return step && step->Next ? step->Next : static_cast<const CAnimationStep *>(anim.CurrAnim);
}

int StepCount(const CAnimationStep *first)
{
	int n = 0;
	for (; first; first = first->Next) {
		++n;
	}
	return n;
}

// Step lists already reported as never waiting; stderr only, not game state.
std::set<const CAnimationStep *> ReportedEndless;

} // namespace

const CAnimationHooks DefaultAnimationHooks = {PlaySoundHook, FireWeaponHook, CastSpellHook};
CAnimationHooks AnimationHooks = DefaultAnimationHooks;

void RotateUnit(CUnit &unit, int amount)
{
	const int n = unit.Type->NumDirections;
	if (n <= 0) {
		return; // a type without headings cannot turn
	}
	unit.Direction = static_cast<unsigned char>((unit.Direction + amount * 256 / n) & 0xff);
	UnitUpdateHeading(unit);
}

int RunUnitAnimation(CUnit &unit, const CAnimationStep *animation, int scale)
{
	CUnitAnimState &anim = unit.AnimState;
	if (!animation) {
		return 0;
	}
	if (anim.CurrAnim != animation) {
		anim.Wait = 0;
		anim.CurrAnim = anim.Anim = animation;
	}
	if (anim.Wait) {
		if (--anim.Wait) {
			return 0;
		}
		anim.Anim = StepAfter(anim);
		return 0;
	}
	// A list that runs a whole pass without a wait step would hold the game
	// in this loop: it stops for this cycle once it is back at the step it
	// started from without meeting one (a random wait that drew 0 does not
	// count as missing), or, for goto loops that never get back there, after
	// many passes' worth of steps.
	const void *start = anim.Anim;
	bool met_wait = false;
	int budget = 64 * StepCount(animation);
	int result = 0;
	while (true) {
		const CAnimationStep &step = *static_cast<const CAnimationStep *>(anim.Anim);
		if (step.Type == AnimationWait) {
			met_wait = true;
			anim.Wait = WaitOfStep(unit, step.Data1, scale);
		} else if (step.Type == AnimationRandomWait) {
			met_wait = true;
			// An empty range (maximum below minimum) waits the minimum.
			const int span = step.Data2 - step.Data1 + 1;
			anim.Wait = step.Data1 + (span > 0 ? NextSyncRandom() % span : 0);
		} else {
			result = RunStep(unit, step, result);
		}
		if (anim.Wait) {
			if (!--anim.Wait) {
				anim.Anim = StepAfter(anim);
			}
			return result;
		}
		anim.Anim = StepAfter(anim);
		if ((anim.Anim == start && !met_wait) || --budget <= 0) {
			if (ReportedEndless.insert(animation).second) {
				fprintf(stderr, "Animation %d of unit type '%s' never waits; stopped after one pass\n",
				        AnimationNumber(animation), unit.Type->Ident.c_str());
			}
			return result;
		}
	}
}

int AnimateUnit(CUnit &unit, const CAnimationStep *animation)
{
	return RunUnitAnimation(unit, animation, 8);
}
