// The minimap. For now there is no minimap: nothing is built, freed or
// marked.
#include "map/minimap.h"

bool MinimapWithTerrain = false;

void CreateMinimap()
{
}

void DestroyMinimap()
{
}

void AddMinimapEvent(int, int)
{
}
