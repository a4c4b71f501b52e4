// The battlefield of the combat tests with spells: casters with mana, spells
// and their actions built in C++, and the spell table emptied around each
// test.
#pragma once

#include <string>

#include "kestrovan/spell_actions.h"
#include "kestrovan/spells.h"
#include "orders/combat_world.h"

class SpellWorld : public CombatWorld
{
protected:
	void TearDown() override
	{
		CleanSpellTypes();
		CombatWorld::TearDown();
	}

	// A soldier type with mana, for every player.
	CUnitType &Caster(int mana, SoldierShape shape = SoldierShape())
	{
		CUnitType &type = Soldier(shape);
		for (CUnitStats &stats : type.Stats) {
			stats.Variables[MANA_INDEX] = CUnitVariable{mana, mana, 0, 1};
		}
		type.CanCastSpell.assign(8, 1);
		return type;
	}

	// A new spell in the next slot; the table owns it.
	SpellType &NewSpell(int target, int manaCost = 0, int range = 4)
	{
		auto *spell = new SpellType(int(SpellTypes.size()), "spell-" + std::to_string(SpellTypes.size()));
		spell->Target = target;
		spell->ManaCost = manaCost;
		spell->Range = range;
		SpellTypes.push_back(spell);
		return *spell;
	}
	template <class A>
	A &AddAction(SpellType &spell)
	{
		auto *action = new A;
		spell.Actions.push_back(action);
		return *action;
	}
	static AutoCastInfo &AutoCastRule(SpellType &spell, int range, int combat = 0)
	{
		spell.AutoCast = new AutoCastInfo;
		spell.AutoCast->Range = range;
		spell.AutoCast->Combat = combat;
		return *spell.AutoCast;
	}
	// A condition with every record at its defaults.
	static ConditionInfo *FreshCondition()
	{
		auto *condition = new ConditionInfo;
		condition->BoolFlag.assign(NBARALREADYDEFINED, 0);
		condition->Variable.assign(NVARALREADYDEFINED, VariableCondition());
		return condition;
	}

	static int Mana(const CUnit &unit) { return unit.Variable[MANA_INDEX].Value; }
	static void SetHP(CUnit &unit, int hp) { unit.Variable[HP_INDEX].Value = hp; }
};
