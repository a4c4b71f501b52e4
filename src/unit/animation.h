// Animation definitions (provisional: the least the unit types need until
// the animation module lands).
#pragma once

#include <string>

#include "kestrovan/limits.h"

struct lua_State;

enum {
	AnimationNone = 0,
	AnimationFrame = 1,
	AnimationExactFrame = 2,
	AnimationWait = 3,
};

struct CAnimationStep
{
	int Type = AnimationNone;
	int Data1 = 0;
	CAnimationStep *Next = nullptr;
};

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
	CAnimationStep *Harvest[MaxCosts] = {};
};

CAnimations *AnimationsByIdent(const std::string &name);
void CleanAnimations();
int VsfDefineAnimations(lua_State *l);
