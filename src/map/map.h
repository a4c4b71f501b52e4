// The map.
#pragma once

// Registers the script functions of the map.
void RegisterMapScript();

// Pixel size of a map tile.
extern int TilePixelWidth;
extern int TilePixelHeight;
// The whole map is shown from the start; a replay shows the whole map.
extern int RevealMapOnStart;
extern int ReplayRevealMap;
