// The screen: the one video object, the display surface, the clip rectangle
// with its stack, the named colours and the dirty rectangles.
#pragma once

#include <cstdint>
#include <vector>

#include <SDL.h>

#include "video/ticks.h"

// A saved clip rectangle; all four edges inclusive.
struct ClipRect {
	int Left;
	int Top;
	int Right;
	int Bottom;
};

class CVideo
{
public:
	// Display-only state: nothing here takes part in the game.
	int Width = 0;           // screen width in pixels (= ScreenSurface->w after start-up)
	int Height = 0;          // screen height in pixels
	int Depth = 0;           // bits per pixel of the surface (16 after start-up)
	bool FullScreen = false; // the surface is full screen
	std::vector<ClipRect> ClipStack; // rectangles saved by PushClipping

	// The whole screen black, unclipped.
	void ClearScreen();
	// Lock or unlock the surface for direct pixel access, only when the video
	// library needs it for this surface.
	void LockScreen();
	void UnlockScreen();
	// A new video mode of w x h at the current depth and flags; false, with
	// nothing changed, when the library does not offer it or a side is
	// above MaxScreenSide.
	bool ResizeScreen(int w, int h);
	void ToggleFullScreen();
};

extern CVideo Video;
// The largest screen side: drawing works in 16-bit coordinates, and a
// larger screen's pixels would not fit in memory anyway.
constexpr int MaxScreenSide = 8192;
// Switches between window and full screen; Video.FullScreen follows the
// display.
void ToggleFullScreen();
extern SDL_Surface *ScreenSurface;
// The command line chose the window mode (-F or -W).
extern bool VideoForceFullScreen;

// The clip rectangle, all edges inclusive; every clipped drawing stays in it.
extern int ClipLeft;
extern int ClipTop;
extern int ClipRight;
extern int ClipBottom;

// The nine named colours, as pixel values of the screen's format.
extern Uint32 ColorBlack;
extern Uint32 ColorDarkGreen;
extern Uint32 ColorBlue;
extern Uint32 ColorOrange;
extern Uint32 ColorWhite;
extern Uint32 ColorGray;
extern Uint32 ColorRed;
extern Uint32 ColorGreen;
extern Uint32 ColorYellow;

// The dirty rectangles that the next FlushScreen pushes to the display.
constexpr int MaxDirtyRects = 100;
extern SDL_Rect DirtyRects[MaxDirtyRects];
extern int NumDirtyRects;

// The handheld's register block (the pad reads it); null when there is none.
extern const volatile uint16_t *GP2XRegisters;

void InitVideo();
void InitVideoSdl();
// The named colours (ColorRed ...) as pixels of the screen's format.
void MapNamedColors();
void MapGP2XRegisters();
int InitMmuHack();
void UnloadMmuHack();

// Sets the clip rectangle, clamped to the screen.
void SetClipping(int left, int top, int right, int bottom);
void PushClipping();
// Restores the last pushed rectangle; does nothing on an empty stack.
void PopClipping();

// Adds a rectangle to the dirty list; does nothing when the list is full.
void InvalidateArea(int x, int y, int w, int h);
void InvalidateScreen();
void FlushScreen();

bool IsVideoModeSupported(int w, int h);
bool IsMouseGrabbed();
void ChangeMouseGrab(int mode);

// This engine plays no movies: 0 (shown) for ".ogg" and ".avi" names, -1
// (not a movie) for the others.
int PlayMovie(const char *file);

// The drawing module's start hook.
void InitLineDraw();
// Fills a rectangle of the screen, unclipped (the surface bounds it).
void FillRectangle(Uint32 color, int x, int y, int w, int h);
// Fills a rectangle of the screen, kept inside the clip rectangle.
void FillRectangleClip(Uint32 color, int x, int y, int w, int h);
// The other drawing primitives: lines, outlines, circles, translucency.
#include "video/primitives.h"
