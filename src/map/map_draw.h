// What a viewport draws over the map's tiles.
#pragma once

class CViewport;

// The view's units and missiles, merged by draw level (units first among
// equals).
void DrawUnitsAndMissiles(const CViewport &vp);
// The fog over the fields the local player does not see now.
void DrawFogOfWar(const CViewport &vp);
// Builds the fog's images with the fog opacity (game set-up); FreeFogOfWar
// frees them.
void InitFogOfWar();
void FreeFogOfWar();
// The selected units' orders, while they are to be shown.
void DrawViewportOrders(const CViewport &vp);
// The viewport the drawing code draws into now.
extern const CViewport *CurrentViewport;
