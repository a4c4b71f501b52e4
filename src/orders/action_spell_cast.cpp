// The spell-cast order: check the spell can be cast, walk until the target
// is within the spell's range, turn to it and cast, through the Attack
// animation's attack step when the type has one. A spell that may be cast
// again goes on being cast; one that cannot be cast tells the player why.
#include "orders/actions.h"

#include "kestrovan/player.h"
#include "kestrovan/spells.h"
#include "orders/action_move.h"
#include "orders/order.h"
#include "pathfinder/pathfinder.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

namespace {

// SubAction of a cast: checking, going within range, casting.
constexpr unsigned char CastApproaching = 1;
constexpr unsigned char CastCasting = 2;

void EndCast(CUnit &unit)
{
	COrder &order = *unit.CurrentOrder();
	ReleaseOrderGoal(order);
	order.Action = UnitActionStill;
	unit.SubAction = 0;
	unit.State = 0;
}

// Tells the caster's player why the spell cannot be cast.
void RefuseCast(CUnit &unit, const SpellType &spell)
{
	const char *why = UnitVariableValue(unit, MANA_INDEX) < spell.ManaCost
		? "%s: not enough mana for spell: %s"
		: "%s: can't cast spell: %s";
	unit.Player->ShowNotice(0, unit.X, unit.Y, why, unit.Type->Name.c_str(), spell.Name.c_str());
}

// Walks towards the target; true once it is within the spell's range.
bool Approach(CUnit &unit, const SpellType &spell)
{
	COrder &order = *unit.CurrentOrder();
	if (spell.Range == InfiniteSpellRange) {
		unit.SubAction = CastCasting;
		return true;
	}
	int result = 0;
	if (CanMove(unit)) {
		result = DoActionMove(unit);
		// Between two fields the step is finished first: a cast there would
		// leave the unit drawn off its field and half a step to go.
		if (unit.AnimState.Unbreakable || unit.Moving) {
			return false;
		}
	}
	if (CUnit *goal = order.Goal; goal && MapDistanceBetweenUnits(unit, *goal) <= order.Range) {
		unit.State = 0;
		UnitHeadingFromDeltaXY(unit, goal->X + (goal->Type->TileWidth - 1) / 2 - unit.X,
		                       goal->Y + (goal->Type->TileHeight - 1) / 2 - unit.Y);
		unit.SubAction = CastCasting;
	} else if (!goal && MapDistanceToUnit(order.X, order.Y, unit) <= order.Range) {
		UnitHeadingFromDeltaXY(unit, order.X + spell.Range - unit.X, order.Y + spell.Range - unit.Y);
		unit.SubAction = CastCasting;
	} else if (result == PathFinderUnreachable || !CanMove(unit)) {
		// Out of reach, or out of the range of a caster that cannot walk
		// (a tower whose target left its range or died): it gives up.
		EndCast(unit);
	}
	return false;
}

// Casts through the Attack animation, or at once without one.
void Cast(CUnit &unit, const SpellType &spell)
{
	COrder &order = *unit.CurrentOrder();
	const CAnimations *anims = unit.Type->Animations;
	if (anims && anims->Attack) {
		AnimateUnit(unit, anims->Attack); // its attack step casts
		if (unit.AnimState.Unbreakable) {
			return;
		}
	} else if (order.Goal && !order.Goal->IsVisibleAsGoal(*unit.Player)) {
		unit.ReCast = 0;
	} else {
		unit.ReCast = CastSpell(unit, &spell, order.Goal, order.X, order.Y) & 1;
	}
	if (!unit.ReCast && unit.CurrentAction() != UnitActionDie) {
		EndCast(unit);
	}
}

void CastStep(CUnit &unit)
{
	if (unit.Wait) {
		--unit.Wait;
		return;
	}
	COrder &order = *unit.CurrentOrder();
	const SpellType *spell = static_cast<const SpellType *>(order.Arg1.Ptr);
	if (!spell) {
		EndCast(unit);
		return;
	}
	switch (unit.SubAction) {
	case 0:
		if (!SpellCastable(unit, *spell, order.Goal, order.X, order.Y)) {
			RefuseCast(unit, *spell);
			EndCast(unit);
			return;
		}
		ResetPath(unit);
		unit.ReCast = 0;
		unit.SubAction = CastApproaching;
		[[fallthrough]];
	case CastApproaching:
		if (!Approach(unit, *spell)) {
			return;
		}
		[[fallthrough]];
	case CastCasting:
		Cast(unit, *spell);
		return;
	default:
		unit.SubAction = 0;
		return;
	}
}

} // namespace

void HandleActionSpellCast(CUnit &unit)
{
	// A spell may take its caster out of the game (a capture with sacrifice,
	// a polymorph of itself): the reference held here keeps the object whole
	// until the step is over.
	unit.IncreaseRefs();
	CastStep(unit);
	unit.DecreaseRefs();
}
