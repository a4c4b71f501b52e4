// The minimap of UI.Minimap: the whole map in small, with attack markers.
#pragma once

// The minimap draws the terrain under the units (SetMinimapTerrain).
extern bool MinimapWithTerrain;

// CMinimap::Create: builds the minimap's surfaces and tables for the map.
void CreateMinimap();
// CMinimap::Destroy: frees the minimap's surfaces and tables.
void DestroyMinimap();
// CMinimap::AddEvent: an attack marker at tile (x, y).
void AddMinimapEvent(int x, int y);
