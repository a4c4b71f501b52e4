// Animation definitions: the named animation sets scripts define, each a
// set of step lists that the animation interpreter runs once per game cycle.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kestrovan/limits.h"

struct lua_State;
class CSound;

// The kinds of animation steps; the numbers are fixed.
enum AnimationStepType {
	AnimationNone = 0, // ends a step list's array
	AnimationFrame = 1,
	AnimationExactFrame = 2,
	AnimationWait = 3,
	AnimationRandomWait = 4,
	AnimationSound = 5,
	AnimationRandomSound = 6,
	AnimationAttack = 7,
	AnimationRotate = 8,
	AnimationRandomRotate = 9,
	AnimationMove = 10,
	AnimationUnbreakable = 11,
	AnimationLabel = 12,
	AnimationGoto = 13,
	AnimationRandomGoto = 14,
};

// One step of a step list. Definition data: the same on every host.
struct CAnimationStep
{
	int Type = AnimationNone;
	// frame, exact-frame: the frame; wait: the cycles; random-wait: the
	// minimum; rotate, random-rotate, move: the amount; unbreakable: 1 begin,
	// 0 end; random-goto: the percentage.
	int Data1 = 0;
	int Data2 = 0; // random-wait: the maximum
	// sound: one name; random-sound: every name. The sound module resolves
	// Sounds, one entry per name (null until resolved).
	std::vector<std::string> SoundNames;
	std::vector<CSound *> Sounds;
	CAnimationStep *Target = nullptr; // goto, random-goto: the label step
	CAnimationStep *Next = nullptr;   // null after the last step
};

// One named animation set; each entry is the first step of one animation,
// null when the set has none.
class CAnimations
{
public:
	CAnimationStep *Start = nullptr;
	CAnimationStep *Still = nullptr;
	CAnimationStep *Death = nullptr;
	CAnimationStep *Attack = nullptr;
	CAnimationStep *Move = nullptr;
	CAnimationStep *Repair = nullptr;
	CAnimationStep *Train = nullptr;
	CAnimationStep *Research = nullptr;
	CAnimationStep *Upgrade = nullptr;
	CAnimationStep *Build = nullptr;
	CAnimationStep *Harvest[MaxCosts] = {}; // by resource (cost slot)
};

// Definitions, live from start-up to CleanAnimations.
extern std::map<std::string, CAnimations *> AnimationMap;
// Every step list (its first step) in the order it was parsed. A list's
// position is its number, by which saved games name a unit's running
// animation; its steps are one array, ended by a step of type AnimationNone.
extern std::vector<CAnimationStep *> AnimationsArray;

// The set of that name, or null.
CAnimations *AnimationsByIdent(const std::string &name);
// Parses the script table at stack index into a new step list, appended to
// AnimationsArray; returns its first step. name names the animation in
// error messages.
CAnimationStep *ParseAnimation(lua_State *l, int index, const std::string &name);
// The number of a step list in AnimationsArray, or -1.
int AnimationNumber(const CAnimationStep *first);
// Frees one step list made by ParseAnimation.
void FreeAnimationSteps(CAnimationStep *list);
// Frees every step list and every set.
void CleanAnimations();

// Registers DefineAnimations (the unit-type registration calls it).
void AnimationScriptRegister(lua_State *l);
int VsfDefineAnimations(lua_State *l);
