// The minimap: the whole map shrunk into a rectangle of the screen, with the
// terrain, the local player's fog, the units, attack markers and the frame
// of the current viewport. The one instance is UI.Minimap.
#pragma once

#include <vector>

#include <SDL.h>

class CMinimap
{
public:
	// Display-only state: nothing here takes part in the game.
	int X = 0, Y = 0;          // screen position of the top-left corner
	int W = 0, H = 0;          // size in pixels
	int XOffset = 0;           // margins that centre a map that is not square
	int YOffset = 0;
	bool WithTerrain = false;  // the terrain under the units
	bool ShowSelected = false; // the local player's selected units in white
	bool Transparent = false;  // the picture is not cleared to black first
	Uint32 ViewportColor = 0;  // the frame of the current viewport

	// Builds the scales, tables and surfaces for the current map and draws
	// the terrain; Destroy frees them.
	void Create();
	void Destroy();
	// Draws every field's real tile into the terrain picture.
	void UpdateTerrain();
	// Draws the pixels of field (x, y) from its seen tile again.
	void UpdateField(int x, int y);
	// Rebuilds the picture of terrain, fog and units (once a second).
	void Update();
	// Shows the picture and the attack markers, which shrink by one a frame.
	void DrawEvents();
	// An attack marker at field (x, y); none beyond MaxMinimapEvents.
	void AddEvent(int x, int y);
	// The frame of the selected viewport, whose top-left field is (x, y).
	void DrawViewportArea(int x, int y) const;
	// The map field under a screen pixel, limited to the map.
	int ScreenToMapX(int sx) const;
	int ScreenToMapY(int sy) const;
};

// The module's data for the current map, built by CMinimap::Create.
// Minimap pixels per map field, in 1/48.
extern int MinimapScaleX;
extern int MinimapScaleY;
// Per minimap column the map column, per row the map row times the map's
// width (0 in the margins).
extern std::vector<int> Minimap2MapX;
extern std::vector<int> Minimap2MapY;
// Per map column (row) its first minimap column (row), margins excluded;
// also the size of that many fields.
extern int Map2MinimapX[257];
extern int Map2MinimapY[257];
// The terrain picture in the tileset image's format, and the picture that
// is shown, in the screen's.
extern SDL_Surface *MinimapTerrainSurface;
extern SDL_Surface *MinimapSurface;

// One attack marker: a circle around a screen point that shrinks.
struct MinimapEvent {
	int X, Y;
	int Size;
};
constexpr int MaxMinimapEvents = 8;
extern MinimapEvent MinimapEvents[MaxMinimapEvents];
extern int NumMinimapEvents;
// The blink phase of attacked units, 0 or 1.
extern int MinimapBlink;
