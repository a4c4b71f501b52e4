// The engine's own pointer: the cursor in use and its state.
#pragma once

class CCursor;

// What the pointer is doing (set by the user interface).
enum CursorStates {
	CursorStatePoint = 0,
	CursorStateSelect = 1,
	CursorStateRectangle = 2,
	CursorStatePieMenu = 3,
};

extern int CursorState;
extern CCursor *GameCursor; // the cursor drawn now; null before any is defined

// Advances the cursor's animation; once a frame from the event pump.
void CursorAnimate(unsigned long ticks);
// Draws the selection rectangle or the building preview, then the cursor.
void DrawCursor();
