// The engine's own pointer: the cursor in use and its state.
#pragma once

#include <string>

class CCursor;

// What the pointer is doing (set by the user interface).
enum CursorStates {
	CursorStatePoint = 0,
	CursorStateSelect = 1,
	CursorStateRectangle = 2,
	CursorStatePieMenu = 3,
};

// Cursor definitions: InitCursors is the set-up hook, LoadCursors loads the
// images of the cursors of that race and of every race, and CleanCursors
// frees every cursor.
void InitCursors();
void LoadCursors(const std::string &race);
void CleanCursors();

extern int CursorState;
extern CCursor *GameCursor; // the cursor drawn now; null before any is defined

// Advances the cursor's animation; once a frame from the event pump.
void CursorAnimate(unsigned long ticks);
// Draws the selection rectangle or the building preview, then the cursor.
void DrawCursor();
