// A small battlefield for the missile, damage and attack tests: a text map,
// players 1 and 2 at war (player 3 allied to 1), soldiers with Still, Move
// and Attack animations built by hand, missile types made in the test, and
// game cycles run as the main loop runs them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "kestrovan/missile.h"
#include "kestrovan/util.h"
#include "orders/actions.h"
#include "pathfinder/path_world.h"
#include "unit/animation.h"
#include "unit/unit_damage.h"

// What a hand-made soldier is like.
struct SoldierShape
{
	int HitPoints = 60;
	int Armor = 0;
	int Basic = 0;
	int Piercing = 0;
	int Range = 1;
	int React = 6;
	int Sight = 4;
	bool Moves = true;
	bool Attacks = true; // has an Attack animation
	bool Building = false;
	const MissileType *Missile = nullptr;
};

class CombatWorld : public PathWorld
{
protected:
	void Build(const std::vector<std::string> &rows)
	{
		DrawMap(rows);
		still_ = {Step(AnimationFrame, 0), Step(AnimationWait, 1)};
		move_ = {Step(AnimationMove, 4), Step(AnimationWait, 1)};
		// Fires at once, then rests four cycles unbroken.
		attack_ = {Step(AnimationAttack, 0), Step(AnimationUnbreakable, 1), Step(AnimationWait, 4),
		           Step(AnimationUnbreakable, 0), Step(AnimationWait, 1)};
		Link(still_);
		Link(move_);
		Link(attack_);
		walking_.Still = standing_.Still = walkingOnly_.Still = still_.data();
		walking_.Move = walkingOnly_.Move = move_.data();
		walking_.Attack = standing_.Attack = attack_.data();
		Players[1].Enemy = 1u << 2;
		Players[2].Enemy = 1u << 1;
		Players[1].Allied = 1u << 3;
		Players[3].Allied = 1u << 1;
		SyncRandSeed = 0x5eed;
		GameCycle = 1; // away from the once-a-second work
	}
	void TearDown() override
	{
		FreeAllMissiles();
		XPDamage = EnableBuildingCapture = RevealAttacker = false;
		PathWorld::TearDown();
	}


	CUnitType &Soldier(const SoldierShape &s)
	{
		TestTypeShape shape;
		shape.Sight = s.Sight;
		shape.Building = s.Building;
		CUnitType &t = MakeType(shape);
		t.Animations = s.Moves ? (s.Attacks ? &walking_ : &walkingOnly_)
		                       : (s.Attacks ? &standing_ : nullptr);
		t.CanAttack = true;
		t.CanTarget = CanTargetLand;
		t.ReactRangeComputer = t.ReactRangePerson = s.React;
		t.Priority = 10;
		t.Points = 25;
		t.Missile.Missile = const_cast<MissileType *>(s.Missile ? s.Missile : &Melee());
		for (CUnitStats &stats : t.Stats) {
			stats.Variables[HP_INDEX] = CUnitVariable{s.HitPoints, s.HitPoints, 0, 1};
			stats.Variables[ARMOR_INDEX].Value = s.Armor;
			stats.Variables[BASICDAMAGE_INDEX].Value = s.Basic;
			stats.Variables[PIERCINGDAMAGE_INDEX].Value = s.Piercing;
			stats.Variables[ATTACKRANGE_INDEX].Max = s.Range;
			stats.Variables[XP_INDEX].Enable = 1;
			stats.Variables[KILL_INDEX].Enable = 1;
		}
		return t;
	}

	// A missile type of the class; the fixture owns it.
	MissileType &MakeMissileType(int cls)
	{
		missileTypes_.push_back(std::make_unique<MissileType>());
		MissileType &t = *missileTypes_.back();
		t.Ident = "missile-" + std::to_string(missileTypes_.size());
		t.Class = cls;
		t.NumDirections = 1;
		t.SplashFactor = 100;
		t.Sleep = 1;
		t.Speed = 16;
		t.SpriteFrames = 1;
		return t;
	}
	// The weapon that strikes at once.
	MissileType &Melee()
	{
		if (!melee_) {
			melee_ = &MakeMissileType(MissileClassNone);
		}
		return *melee_;
	}

	CUnit &Place(CUnitType &type, int x, int y, int player)
	{
		return *MakeUnitAndPlace(x, y, type, &Players[player]);
	}
	static int HP(const CUnit &unit) { return unit.Variable[HP_INDEX].Value; }

	// One game cycle as the main loop runs it.
	void Cycle()
	{
		HandleUnitActions();
		MissileActions();
		++GameCycle;
	}
	void Run(int cycles)
	{
		for (int i = 0; i < cycles; ++i) {
			Cycle();
		}
	}
	// Runs until done holds or limit cycles have passed; whether it held.
	template <typename Done>
	bool RunUntil(Done done, int limit)
	{
		for (int i = 0; i < limit; ++i) {
			if (done()) {
				return true;
			}
			Cycle();
		}
		return done();
	}

	std::vector<CAnimationStep> still_, move_, attack_;
	CAnimations walking_, standing_, walkingOnly_;
	std::vector<std::unique_ptr<MissileType>> missileTypes_;
	MissileType *melee_ = nullptr;
};
