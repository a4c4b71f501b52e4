// Animation definitions (provisional).
#include "unit/animation.h"

CAnimations *AnimationsByIdent(const std::string &)
{
	return nullptr;
}

void CleanAnimations()
{
}

int VsfDefineAnimations(lua_State *)
{
	return 0;
}
