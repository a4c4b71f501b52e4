// What a viewport draws over the map's tiles: the units and missiles, the
// fog of war and the selected units' orders.
#pragma once

#include <vector>

#include <SDL.h>

class CGraphic;
class CViewport;

// The fog image (frames of one tile: 1-15 the border shapes, 0 unused), set
// by SetFogOfWarGraphics; null until a script names one.
extern CGraphic *FogGraphic;
// The same frames at the fog opacity, made by InitFogOfWar.
extern CGraphic *AlphaFogGraphic;
// One tile of black at the fog opacity.
extern SDL_Surface *OnlyFogSurface;
// Alpha 0-255 of the translucent fog, set by SetFogOfWarOpacity.
extern int FogOfWarOpacity;
// The local player's visibility of each field, refreshed for the fields a
// viewport shows when it is drawn.
extern std::vector<unsigned short> FogVisibleTable;
// The fog image's frame for each mask of fogged quarters.
extern const int FogFrameTable[16];

// The view's units and missiles, merged by draw level (units first among
// equals).
void DrawUnitsAndMissiles(const CViewport &vp);
// The fog over the fields the local player does not see now.
void DrawFogOfWar(const CViewport &vp);
// One tile of translucent fog at screen pixel (sx, sy), clipped.
void DrawOnlyFogAt(int sx, int sy);
// Builds the fog's images with the fog opacity (game set-up, and when the
// opacity changes); FreeFogOfWar frees them.
void InitFogOfWar();
void FreeFogOfWar();
// Whether the selected units' orders are drawn now: for the preference's
// seconds after a command, always when it is negative, else while Shift is
// held.
bool OrdersShown();
// The selected units' orders, while they are to be shown.
void DrawViewportOrders(const CViewport &vp);
// The viewport the drawing code draws into now.
extern const CViewport *CurrentViewport;
