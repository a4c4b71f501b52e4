// The ten kinds of spell action: what each holds, read from a spell's
// "action" list (spell_action_define.cpp), and what each does when cast
// (spell_actions.cpp). Positions are map tiles; missile points are pixels.
#pragma once

#include <cstdint>
#include <vector>

#include "kestrovan/spells.h"

class CUnitType;
class MissileType;

// Where a spawned missile starts or ends: the centre of the caster's or
// the target's tile, moved by a fixed and a random number of pixels.
struct MissileLocation
{
	enum { Caster = 0, Target = 1 };
	int Base = Caster;
	int AddX = 0, AddY = 0;
	int AddRandX = 0, AddRandY = 0; // a random 0 .. n-1 more, when not 0
};

// The change of one unit variable. The Set flags replace the unit's
// value with the one given; the Add fields are added after that.
struct VariableAdjustment
{
	bool Named = false; // the definition names this variable
	int Enable = 0, Value = 0, Max = 0, Increase = 0;
	bool SetEnable = false, SetValue = false, SetMax = false, SetIncrease = false;
	bool InvertEnable = false;
	int AddValue = 0, AddMax = 0, AddIncrease = 0;
	int IncreaseTime = 0;        // Value grows by Increase this many times
	bool TargetIsCaster = false; // applies to the caster, not the target
};

// The caster's mana less amount, kept within the int range.
void TakeCasterMana(CUnit &caster, int64_t amount);

// The pixel a missile location stands for.
void MissileLocationPoint(const MissileLocation &location, const CUnit &caster, const CUnit *target,
                          int x, int y, int *px, int *py);

#define SPELL_ACTION_CAST                                                                          \
	int Cast(CUnit &caster, const SpellType &spell, CUnit *target, int x, int y) override

// Launches a missile between two locations.
class SpawnMissile : public SpellActionType
{
public:
	SPELL_ACTION_CAST;
	int Damage = 0; // 0: the missile has no source and harms nobody
	int TTL = -1;
	int Delay = 0;
	MissileLocation StartPoint;
	MissileLocation EndPoint{MissileLocation::Target};
	MissileType *Missile = nullptr;
};

// Heals or hurts every unit around the position that the spell may aim at.
class AreaAdjustVitals : public SpellActionType
{
public:
	SPELL_ACTION_CAST;
	int HP = 0, Mana = 0;
};

// Missiles rain on random fields around the position.
class AreaBombardment : public SpellActionType
{
public:
	SPELL_ACTION_CAST;
	int Fields = 0, Shards = 0, Damage = 0;
	int StartOffsetX = 0, StartOffsetY = 0; // pixels from a field's centre
	MissileType *Missile = nullptr;
};

// Clears walls, rock and wood around the position and hurts who stands there.
class Demolish : public SpellActionType
{
public:
	SPELL_ACTION_CAST;
	int Damage = 0, Range = 0;
};

// Changes variables of the target or of the caster.
class AdjustVariable : public SpellActionType
{
public:
	SPELL_ACTION_CAST;
	std::vector<VariableAdjustment> Var; // by unit variable
};

// Makes a unit for the caster's player, from a corpse when asked.
class Summon : public SpellActionType
{
public:
	Summon() { ManagesCasterMana = 1; }
	SPELL_ACTION_CAST;
	CUnitType *UnitType = nullptr;
	int TTL = 0;           // game cycles the unit lives; 0 for ever
	int RequireCorpse = 0;
};

// Places a portal at the position, or moves the caster's portal there.
class SpawnPortal : public SpellActionType
{
public:
	SPELL_ACTION_CAST;
	CUnitType *PortalType = nullptr;
};

// Takes the target for the caster's player, or wears it down first.
class Capture : public SpellActionType
{
public:
	SPELL_ACTION_CAST;
	int Sacrifice = 0;     // the caster is used up
	int Damage = 0;
	int DamagePercent = 0; // above this hit-point percentage it is only damaged
};

// Turns the target into a unit of another type.
class Polymorph : public SpellActionType
{
public:
	Polymorph() { ManagesCasterMana = 1; }
	SPELL_ACTION_CAST;
	CUnitType *NewForm = nullptr;
	int PlayerNeutral = 0; // the new unit is the neutral player's
};

// Heals or hurts the target, casting itself as often as needed and paid.
class AdjustVitals : public SpellActionType
{
public:
	AdjustVitals() { ManagesCasterMana = 1; }
	SPELL_ACTION_CAST;
	int HP = 0, Mana = 0;
	int MaxMultiCast = 0; // 0: no limit
};

#undef SPELL_ACTION_CAST
