// Decoration sprites and the script functions of decorations.
#include "unit/decoration.h"

#include "kestrovan/script.h"

// For now no decoration sprites are defined, so no name names one.
int GetSpriteIndex(const char *)
{
	return -1;
}

// For now there are no sprite images to load.
void LoadDecorations()
{
}

void DecorationScriptRegister()
{
}
