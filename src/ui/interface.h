// The user interface.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <SDL.h>

#include "map/minimap.h"
#include "map/viewport.h"
#include "video/color.h"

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
// command. 64 bits wide: a script may ask for up to INT_MAX seconds, which
// is far beyond the 32-bit cycle count.
extern uint64_t ShowOrdersCount;

class CGraphic;
class LuaActionListener;
struct ButtonStyle;

// Entries of the resource bar: the seven resources, food and score.
constexpr int MaxResourceInfo = 9;

// Display-only records the user interface is built of; the interface
// script fills them through the bound members.

// One entry of the resource bar. A TextX of -1 draws no number.
struct CResourceInfo {
	CGraphic *G = nullptr; // the icon sheet (a shared image)
	int IconFrame = 0;
	int IconX = 0;
	int IconY = 0;
	int TextX = -1;
	int TextY = -1;
};

// The info panel's background image and place.
struct CInfoPanel {
	CGraphic *G = nullptr;
	int X = 0;
	int Y = 0;

	// Draws the panel for the local selection: one unit's contents and
	// production, several units' icons, or with none the unit under the
	// cursor or the list of players.
	void Draw() const;
};

// One screen slot of a button; its hit box is X, Y and the style's size.
// Style and Callback are owned elsewhere.
struct CUIButton {
	int X = 0;
	int Y = 0;
	std::string Text;
	ButtonStyle *Style = nullptr;
	LuaActionListener *Callback = nullptr;

	// The slot takes part in hit tests and drawing: it has a style (a
	// slot without one has no size) and an X other than -1 (a held menu
	// button's way of being absent).
	bool Present() const;
	bool Contains(int x, int y) const;
};

// The command button panel: its background and one slot per position.
struct CButtonPanel {
	CGraphic *G = nullptr;
	int X = 0;
	int Y = 0;
	std::vector<CUIButton> Buttons;
	CColor AutoCastBorderColorRGB;
	bool ShowCommandKey = true;

	// Rebuilds the current button set for the local selection.
	void Update();
};

// The pie menu: a background drawn centred where it opened, the mouse
// button bits that open it and the offsets of its eight slots.
struct CPieMenu {
	CGraphic *G = nullptr;
	int MouseButton = 0;
	int X[8] = {0, 0, 0, 0, 0, 0, 0, 0};
	int Y[8] = {0, 0, 0, 0, 0, 0, 0, 0};

	// The eight offsets from one radius: slot 0 straight above the centre,
	// then clockwise.
	void SetRadius(int radius);
};

// The screen rectangle the viewports share (inclusive), and how far a view
// may scroll beyond each map edge.
struct CMapArea {
	int X = 0;
	int Y = 0;
	int EndX = 0;
	int EndY = 0;
	int ScrollPaddingLeft = 0;
	int ScrollPaddingRight = 0;
	int ScrollPaddingTop = 0;
	int ScrollPaddingBottom = 0;
};

// The status line: its place, width, font and the text shown.
class CStatusLine
{
public:
	// Shows text; nothing while the chat line is open.
	void Set(const std::string &text);
	const std::string &Get() const { return StatusText; }
	// Empties the text; nothing while the chat line is open.
	void Clear();
	// Draws the text clipped to the line's width.
	void Draw() const;

	int Width = 0;
	int TextX = 0;
	int TextY = 0;
	CFont *Font = nullptr;
	std::string StatusText;
};

// Where the game timer is shown.
struct CUITimer {
	int X = 0;
	int Y = 0;
	CFont *Font = nullptr;
};

// A decoration image around the panels.
struct CFiller {
	CGraphic *G = nullptr;
	int X = 0;
	int Y = 0;
};

// One content panel of the info panel; its contents come with the panel
// definitions.
class InfoPanelContent;

// The one user interface. The members are in the order the class's
// assignment copies them. Display-only state: nothing here takes part in
// the game.
class CUserInterface
{
public:
	CUserInterface() = default;
	CUserInterface(const CUserInterface &) = delete;
	CUserInterface &operator=(const CUserInterface &) = default;

	bool MouseScroll = false; // the cursor at a screen edge scrolls the map
	bool KeyScroll = false;   // the key-scrolling preference as scripts see it
	// Map pixels per cursor pixel while dragging the map with the middle
	// button (negative: reversed), and the same with Ctrl held.
	int MouseScrollSpeedDefault = 0;
	int MouseScrollSpeedControl = 0;
	// Where the event pump moves the pointer after the next motion that
	// lands elsewhere; -1 for none.
	int MouseWarpX = 0;
	int MouseWarpY = 0;

	// The names of the text colour sets of the panels.
	std::string NormalFontColor = "light-blue";
	std::string ReverseFontColor = "yellow";

	std::vector<CFiller> Fillers;
	CResourceInfo Resources[MaxResourceInfo];
	CInfoPanel InfoPanel;
	std::vector<InfoPanelContent *> InfoPanelContents; // owned

	// The icon slots of the selection, the training queue, upgrades,
	// research and transported units. The four pointers are owned.
	CUIButton *SingleSelectedButton = nullptr;
	std::vector<CUIButton> SelectedButtons;
	CFont *MaxSelectedFont = nullptr; // of the "+n" text
	int MaxSelectedTextX = 0;
	int MaxSelectedTextY = 0;
	CUIButton *SingleTrainingButton = nullptr;
	std::string SingleTrainingText;
	CFont *SingleTrainingFont = nullptr;
	int SingleTrainingTextX = 0;
	int SingleTrainingTextY = 0;
	std::vector<CUIButton> TrainingButtons;
	std::string TrainingText;
	CFont *TrainingFont = nullptr;
	int TrainingTextX = 0; // the centre of the caption
	int TrainingTextY = 0;
	CUIButton *UpgradingButton = nullptr;
	CUIButton *ResearchingButton = nullptr;
	std::vector<CUIButton> TransportingButtons;

	// Completion bars: the colour as scripts give it, and as a pixel of the
	// screen's format (InitUserInterface maps it).
	CColor CompletedBarColorRGB;
	Uint32 CompletedBarColor = 0;
	bool CompletedBarShadow = false;

	CButtonPanel ButtonPanel;
	CPieMenu PieMenu;

	// The map views: NumViewports of them in use, laid out by the mode.
	static constexpr int MaxViewports = 8;
	int ViewportMode = 0;
	CViewport *MouseViewport = nullptr;    // the one under the cursor
	CViewport *SelectedViewport = nullptr; // the one keys and scrolling move
	int NumViewports = 0;
	CViewport Viewports[MaxViewports];
	CMapArea MapArea;

	// The game menu button outside and inside network games, and the
	// diplomacy button; each is absent while its X is -1.
	CUIButton MenuButton;
	CUIButton NetworkMenuButton;
	CUIButton NetworkDiplomacyButton;

	CMinimap Minimap;
	Uint32 ViewportCursorColor = 0; // the selected viewport's frame on the minimap

	CStatusLine StatusLine;
	CUITimer Timer;

	// (screen width - 640) / 2 and (screen height - 480) / 2, for scripts
	// that lay out 640x480 designs.
	int Offset640X = 0;
	int Offset480Y = 0;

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

	// Loads the images of the fillers, resources, info panel, button panel
	// and pie menu, and finds the cursors by name for the race whose
	// cursors are loaded.
	void Load();
};

extern CUserInterface UI;

// The chat line is open: the status line keeps the typed text.
extern bool ChatActive;
// Deletes every content panel of the info panel with its contents and
// empties UI.InfoPanelContents.
void DeleteInfoPanelContents();

// The button group under the cursor: 0 selected-unit icons, 1 training,
// 2 upgrading, 3 researching, 4 transporting, 5 the command button panel,
// 6 the menu buttons; -1 none.
extern int ButtonAreaUnderCursor;
// The index inside that group (for the menu buttons: 0 menu, 1 network
// menu, 2 network diplomacy); -1 none.
extern int ButtonUnderCursor;
// When the pointer leaves the window, scrolling stops and the cursor resets.
extern bool LeaveStops;
// A menu button is held down (drawn pressed until its release).
extern bool MenuButtonClicked;
extern bool DiplomacyButtonClicked;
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
// Gives the expressions what they read of fonts and the interface.
void InstallInterfaceServices();
class CFileStream;
// The viewports' section of a saved game: one DefineViewports call with the
// mode and each view's map position and followed unit.
void SaveViewports(CFileStream &file);
// Per-game set-up of the interface, after the map is loaded: the 640x480
// offsets, the map area no larger than the map, one viewport.
void InitUserInterface();
// Sets ViewportMode and lays the viewports out (0 one, 1 top and bottom,
// 2 top and two below, 3 left and right, 4 four quarters); another mode is
// only stored.
void SetViewportMode(int mode);
// Steps the mode by step, wrapping from 4 to 0 and from 0 to 4.
void CycleViewportMode(int step);
// The first viewport in use whose rectangle holds the screen point; null
// when none does.
CViewport *GetViewport(int x, int y);

// The interface's settings as scripts read and set them.
bool GetMouseScroll();
void SetMouseScroll(bool enabled);
bool GetKeyScroll();
void SetKeyScroll(bool enabled);
bool GetGrabMouse();
void SetGrabMouse(bool grab);
bool GetLeaveStops();
void SetLeaveStops(bool stops);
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
// InitGuichan to FreeGuichan (ui/guichan.h; null otherwise).
namespace gcn {
class Gui;
class SDLGraphics;
class SDLInput;
}
extern gcn::Gui *Gui;
extern gcn::SDLGraphics *GuichanGraphics;
extern gcn::SDLInput *GuichanInput;
