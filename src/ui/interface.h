// The user interface.
#pragma once

#include <string>

#include <SDL.h>

#include "map/minimap.h"
#include "map/viewport.h"

class CCursor;
class CFont;
struct lua_State;

// One text line of a title screen.
struct TitleScreenLabel {
	std::string Text;
	CFont *Font = nullptr;  // null until the font module resolves FontName
	std::string FontName;   // as the start script named it
	int Xofs = 0; // on a 640-pixel-wide reference screen
	int Yofs = 0;
	int Flags = 0; // TitleFlagCenter: centred on Xofs
};

constexpr int TitleFlagCenter = 1 << 0;

// One title screen the start script named.
struct TitleScreen {
	std::string File;  // image or movie
	std::string Music; // a music file, "none", or empty
	int Timeout = 0;   // seconds; 0 waits for a key or a click
	int Iterations = 1;
	TitleScreenLabel **Labels = nullptr; // null-terminated, or none
};

// Null-terminated, or none; filled by SetTitleScreens.
extern TitleScreen **TitleScreens;
// Frees every title screen with its labels; TitleScreens becomes none.
void CleanTitleScreens();
// Registers SetTitleScreens.
void TitleScreenScriptRegister(lua_State *l);

// A cursor of the game screen by name, resolved by CUserInterface::Load.
struct CursorConfig {
	std::string Name;
	CCursor *Cursor = nullptr; // null when no cursor has the name
};

// The player's display choices: the range circles of a unit selected
// alone, and for how many seconds orders are shown after a command
// (negative: always).
class CPreference
{
public:
	bool ShowSightRange = false;
	bool ShowReactionRange = false;
	bool ShowAttackRange = false;
	int ShowOrders = 0;
};

extern CPreference Preference;
// The cycle up to which the selected units' orders are shown after a
// command.
extern unsigned long ShowOrdersCount;

// The one user interface.
class CUserInterface
{
public:
	// Display-only state.
	// The names of the text colour sets of the panels.
	std::string NormalFontColor = "light-blue";
	std::string ReverseFontColor = "yellow";

	// The cursors of the game screen.
	CursorConfig Point{"cursor-point"};
	CursorConfig Glass{"cursor-glass"};
	CursorConfig Cross{"cursor-cross"};
	CursorConfig YellowHair{"cursor-yellow-hair"};
	CursorConfig GreenHair{"cursor-green-hair"};
	CursorConfig RedHair{"cursor-red-hair"};
	CursorConfig Scroll{"cursor-scroll"};
	CursorConfig ArrowE{"cursor-arrow-e"};
	CursorConfig ArrowNE{"cursor-arrow-ne"};
	CursorConfig ArrowN{"cursor-arrow-n"};
	CursorConfig ArrowNW{"cursor-arrow-nw"};
	CursorConfig ArrowW{"cursor-arrow-w"};
	CursorConfig ArrowSW{"cursor-arrow-sw"};
	CursorConfig ArrowS{"cursor-arrow-s"};
	CursorConfig ArrowSE{"cursor-arrow-se"};

	CMinimap Minimap;
	Uint32 ViewportCursorColor = 0; // the selected viewport's frame on the minimap

	// The map views: NumViewports of them in use, laid out by the mode.
	static constexpr int MaxViewports = 8;
	int ViewportMode = 0;
	CViewport Viewports[MaxViewports];
	int NumViewports = 0;
	CViewport *SelectedViewport = nullptr; // the one scrolling moves
	CViewport *MouseViewport = nullptr;    // the one under the pointer
	// Pixels a view may show beyond each edge of the map.
	int ScrollPaddingLeft = 0;
	int ScrollPaddingRight = 0;
	int ScrollPaddingTop = 0;
	int ScrollPaddingBottom = 0;
	// The screen rectangle of the map area (inclusive).
	struct {
		int X = 0, Y = 0, EndX = 0, EndY = 0;
	} MapArea;

	// Loads all graphics of the interface and finds its cursors by name.
	void Load();
};

extern CUserInterface UI;

// The screen area under the cursor; -1 none.
extern int ButtonAreaUnderCursor;
// What lies under the cursor: -1 nothing of interest, 0 the minimap, 1 a
// button, 2 the map area, 3 and up the screen's edges and corners.
extern int CursorOn;
constexpr int CursorOnMinimap = 0;
constexpr int CursorOnMap = 2;
class CUnit;
// The unit under the pointer; null when none.
extern CUnit *UnitUnderCursor;

// Centres the selected viewport on map pixel (x, y).
void CenterSelectedViewport(int x, int y);
// The names of the interface's colour sets for normal and reverse text.
void DefaultTextColorNames(std::string *normal, std::string *reverse);
// Shows text on the status line.
void SetStatusLine(const std::string &text);

// The missile type that shows damage numbers over hit units; empty for
// none. Set by the script function SetDamageMissile.
extern std::string DamageMissileName;
// Registers the script functions of the user interface.
void UserInterfaceScriptRegister();
// Registers DefineCursor and SetSelectionStyle.
void InterfaceCursorScriptRegister(lua_State *l);
// Gives the expressions what they read of fonts and the interface.
void InstallInterfaceServices();
class CFileStream;
// The viewports' section of a saved game: one DefineViewports call with the
// mode and each view's map position and followed unit.
void SaveViewports(CFileStream &file);
// Per-game set-up of the interface, after the map is loaded.
void InitUserInterface();
// The centre field of the selected viewport (of the map without one).
void SelectedViewportCenter(int *x, int *y);
// Frees the graphics, buttons, panels, cursors and title screens.
void CleanUserInterface();
// Empties the message lists.
void CleanMessages();
// Rebuilds the command buttons for the local player's selection.
void UpdateButtonPanel();
// Leaves any targeting or building placement: point cursor, level 0.
void CancelBuildingMode();
// Ends the placement of a building: no building at the cursor, level 0.
void EndBuildingPlacement();
// The widget toolkit's graphics, input and gui objects; they exist from
// InitGuichan to FreeGuichan (null otherwise) and are owned here.
namespace gcn {
class Gui;
class SDLGraphics;
class SDLInput;
}
extern gcn::Gui *Gui;
extern gcn::SDLGraphics *GuichanGraphics;
extern gcn::SDLInput *GuichanInput;
// Creates them, drawing into the screen surface of width x height pixels.
void InitGuichan(int width, int height);
void FreeGuichan();
