// What a viewport draws over the map's tiles.
#pragma once

class CGraphic;
class CViewport;

// The fog image (frames of one tile), set by SetFogOfWarGraphics; null
// until a script names one.
extern CGraphic *FogGraphic;
// Alpha 0-255 of the translucent fog, set by SetFogOfWarOpacity.
extern int FogOfWarOpacity;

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
