// Casting spells: whether a cast is possible (mana, target, conditions),
// one cast with its mana and sound, the upgrade a spell depends on, and the
// targets of spells that units cast on their own. Game logic: every host
// runs it alike, drawing only from the synchronised generator.
#include "kestrovan/spells.h"

#include <cstdint>

#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "kestrovan/spell_actions.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "sound/sound.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"
#include "unit/unit_variables_update.h"
#include "unit/upgrade.h"

namespace {

// The caster a capture took off the map during the cast now running.
CUnit *SacrificedCaster = nullptr;

CUnitVariable VariableOf(const CUnit &unit, int index)
{
	return index < int(unit.Variable.size()) ? unit.Variable[index] : CUnitVariable();
}

// A condition word holds: 0 always, 1 when the property does not, 2 when it does.
bool WordHolds(char word, bool property)
{
	return word == 0 || (word == 2) == property;
}

bool VariablePasses(const VariableCondition &r, const CUnitVariable &var)
{
	const int64_t v = var.Value, m = var.Max;
	if (r.Enable && (r.Enable == 2) != (var.Enable != 0)) {
		return false;
	}
	if (r.MinValue >= v || (r.MaxValue != -1 && v >= r.MaxValue) || r.MinMax >= m) {
		return false;
	}
	return m == 0 || (r.MinValuePercent * m < v * 100 && v * 100 < r.MaxValuePercent * m);
}

bool FlagsPass(const ConditionInfo &condition, const CUnitType &type)
{
	for (size_t i = 0; i < condition.BoolFlag.size(); ++i) {
		const bool set = i < type.BoolFlag.size() && type.BoolFlag[i];
		if (!WordHolds(condition.BoolFlag[i], set)) {
			return false;
		}
	}
	return true;
}

bool IsDying(const CUnit &unit)
{
	return unit.CurrentAction() == UnitActionDie;
}

} // namespace

bool SpellDependencyMet(const CPlayer &player, int slot)
{
	const SpellType *spell = SpellTypeBySlot(slot);
	if (!spell) {
		return false;
	}
	return spell->RequiredUpgrade == -1 || UpgradeIdAllowed(player, spell->RequiredUpgrade) == 'R';
}

bool PassCondition(CUnit &caster, const SpellType &spell, CUnit *target, int, int,
                   const ConditionInfo *condition)
{
	if (UnitVariableValue(caster, MANA_INDEX) < spell.ManaCost) {
		return false;
	}
	if (spell.Target == SpellTargetUnit && (!target || target->Destroyed || IsDying(*target))) {
		return false;
	}
	if (!condition) {
		return true;
	}
	// The computed variables (ranges, cargo, position ...) are read fresh.
	UpdateUnitVariables(caster);
	if (target && target != &caster) {
		UpdateUnitVariables(*target);
	}
	for (size_t i = 0; i < condition->Variable.size(); ++i) {
		const VariableCondition &r = condition->Variable[i];
		const CUnit *u = r.ConditionApplyOnCaster ? &caster : target;
		if (u && !VariablePasses(r, VariableOf(*u, int(i)))) {
			return false;
		}
	}
	if (!target) {
		return true;
	}
	const bool allied = caster.IsAllied(*target) || caster.Player == target->Player;
	return FlagsPass(*condition, *target->Type) && WordHolds(condition->Alliance, allied) &&
	       WordHolds(condition->Opponent, caster.IsEnemy(*target)) &&
	       WordHolds(condition->Self, target == &caster);
}

bool SpellCastable(CUnit &caster, const SpellType &spell, CUnit *target, int x, int y)
{
	if (spell.Target == SpellTargetUnit && !target) {
		return false;
	}
	// Positions may come from peers and replays: one off the map casts nothing.
	if (spell.Target == SpellTargetPosition && !target && !Map.IsOnMap(x, y)) {
		return false;
	}
	return PassCondition(caster, spell, target, x, y, spell.Condition);
}

void MarkCasterSacrificed(CUnit &caster)
{
	SacrificedCaster = &caster;
}

int CastSpell(CUnit &caster, const SpellType *spell, CUnit *target, int x, int y)
{
	if (!spell) {
		return 0;
	}
	if (INVISIBLE_INDEX < int(caster.Variable.size())) {
		caster.Variable[INVISIBLE_INDEX].Value = 0; // casting reveals the caster
	}
	if (target) {
		x = target->X;
		y = target->Y;
	}
	if (spell->Target == SpellTargetSelf) {
		x = caster.X;
		y = caster.Y;
		target = &caster;
	}
	if (!SpellCastable(caster, *spell, target, x, y)) {
		return 0;
	}
	if (spell->SoundWhenCast) {
		PlayGameSound(spell->SoundWhenCast, 255);
	}
	bool again = true;
	bool managed = false;
	for (SpellActionType *action : spell->Actions) {
		// What an earlier action killed, used up or took out of the game
		// takes no part in the later ones: it has left its owner's books.
		if (IsDeadOrDying(caster) || SacrificedCaster == &caster) {
			again = false;
			break;
		}
		if (target && IsDeadOrDying(*target)) {
			target = nullptr;
		}
		again = action->Cast(caster, *spell, target, x, y) != 0 && again;
		managed = managed || action->ManagesCasterMana;
	}
	// One charge per cast, unless an action took what it used itself.
	if (!managed) {
		TakeCasterMana(caster, spell->ManaCost);
	}
	if (SacrificedCaster == &caster) {
		SacrificedCaster = nullptr;
		ReleaseUnit(caster);
		return 0;
	}
	if (!spell->RepeatCast || !again || IsDeadOrDying(caster) || (target && IsDeadOrDying(*target))) {
		return 0;
	}
	return SpellCastable(caster, *spell, target, x, y) ? 1 : 0;
}

bool TryAutoCastSpell(CUnit &caster, SpellType &spell)
{
	if (!SpellDependencyMet(*caster.Player, spell.Slot) ||
	    UnitVariableValue(caster, MANA_INDEX) < spell.ManaCost) {
		return false;
	}
	const AutoCastInfo *rule =
		caster.Player->AiEnabled && spell.AICast ? spell.AICast : spell.AutoCast;
	if (!rule) {
		return false;
	}
	// The units' rule gives the search range; a spell with only a computer
	// players' rule uses that rule's own.
	const int range = spell.AutoCast ? spell.AutoCast->Range : rule->Range;
	const CUnitType &type = *caster.Type;
	CUnit *table[UnitMax];
	const int n = UnitCacheSelect(caster.X - range, caster.Y - range, caster.X + range + type.TileWidth,
	                              caster.Y + range + type.TileHeight, table);
	bool combat = false;
	for (int i = 0; i < n && !combat; ++i) {
		combat = caster.IsEnemy(*table[i]) && !table[i]->Type->Coward;
	}
	if (!WordHolds(static_cast<char>(rule->Combat), combat)) {
		return false;
	}
	auto passes = [&](CUnit &target) {
		return PassCondition(caster, spell, &target, target.X, target.Y, spell.Condition) &&
		       PassCondition(caster, spell, &target, target.X, target.Y, rule->Condition);
	};
	CUnit *target = nullptr;
	switch (spell.Target) {
	case SpellTargetSelf:
		if (!passes(caster)) {
			return false;
		}
		target = &caster;
		break;
	case SpellTargetUnit: {
		// A caster that cannot walk picks only what the spell reaches from
		// where it stands; the square holds more (its corners, and all of
		// a search range wider than the spell's).
		const bool rooted = !CanMove(caster);
		auto reached = [&](const CUnit &target) {
			return !rooted || MapDistanceBetweenUnits(caster, target) <= spell.Range;
		};
		int candidates = 0;
		for (int i = 0; i < n; ++i) {
			if (table[i] != &caster && reached(*table[i]) && passes(*table[i])) {
				table[candidates++] = table[i];
			}
		}
		if (candidates == 0) {
			return false;
		}
		target = table[NextSyncRandom() % candidates];
		break;
	}
	default: // positions are never chosen on a unit's own
		return false;
	}
	CommandSpellCast(caster, 0, 0, target, spell, 1);
	return true;
}
