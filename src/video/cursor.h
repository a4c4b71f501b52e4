// The engine's own pointer: the cursor definitions with their animated
// images, the cursor in use, the state the user interface keeps with it,
// and the drawing of the selection rectangle, the building preview and the
// cursor at the end of each frame.
#pragma once

#include <string>
#include <vector>

class CGraphic;
class CUnitType;

// What the pointer is doing (set by the user interface).
enum CursorStates {
	CursorStatePoint = 0,
	CursorStateSelect = 1,
	CursorStateRectangle = 2,
	CursorStatePieMenu = 3,
};

// One cursor definition; definitions live from the start script to
// CleanCursors.
class CCursor
{
public:
	std::string Ident;
	std::string Race;      // empty: every race
	int HotX = 0;          // the hot spot inside the image
	int HotY = 0;
	int SpriteFrame = 0;   // display: the frame shown now
	int FrameRate = 0;     // milliseconds per step; 0: not animated
	CGraphic *G = nullptr; // the frames; the cursor holds one reference
};

// Every cursor in definition order; owned here.
extern std::vector<CCursor *> AllCursors;

// InitCursors is the set-up hook (it does nothing); LoadCursors loads the
// images of the cursors of that race and of every race; CleanCursors frees
// every cursor.
void InitCursors();
void LoadCursors(const std::string &race);
void CleanCursors();
// The first cursor of that identifier that belongs to every race or whose
// image is loaded (the race LoadCursors loaded); null when none.
CCursor *CursorByIdent(const std::string &ident);
// The cursor of that identifier and race, appended when there is none.
CCursor *DefineCursorRecord(const std::string &ident, const std::string &race);

// Display-only state, set by the user interface.
extern int CursorState;
extern CCursor *GameCursor;          // the cursor drawn now; null: none
extern const CUnitType *CursorBuilding; // the building being placed; null: none
extern int CursorStartX;             // where the rectangle started: screen pixels
extern int CursorStartY;
extern int CursorStartScrMapX;       // and map pixels
extern int CursorStartScrMapY;
extern unsigned long LastCursorTicks; // ticks of the last animation step

// Steps the cursor's animation by the ticks; once a frame from the pump.
void CursorAnimate(unsigned long ticks);
// Draws the selection rectangle or the building preview, then the cursor.
void DrawCursor();
// The building being placed at the cursor, over the viewport under it.
void DrawBuildingCursor();
