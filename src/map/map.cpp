// Script functions of the map.
#include "map/map.h"

#include "kestrovan/script.h"

void RegisterMapScript()
{
}

int TilePixelWidth = 16;
int TilePixelHeight = 16;
int RevealMapOnStart = 0;
int ReplayRevealMap = 0;
