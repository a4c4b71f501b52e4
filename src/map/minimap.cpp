// The minimap. For now there is no minimap: nothing is built, freed or
// marked.
#include "map/minimap.h"

void CreateMinimap()
{
}

void DestroyMinimap()
{
}

void AddMinimapEvent(int, int)
{
}
