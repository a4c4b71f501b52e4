// The user interface.
#pragma once

#include <string>

class CCursor;
class CFont;

// One text line of a title screen.
struct TitleScreenLabel {
	std::string Text;
	CFont *Font = nullptr;
	int Xofs = 0; // on a 640-pixel-wide reference screen
	int Yofs = 0;
	int Flags = 0; // TitleFlagCenter: centred on Xofs
};

constexpr int TitleFlagCenter = 1 << 1;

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

// The one user interface.
class CUserInterface
{
public:
	// Display-only state.
	CCursor *PointCursor = nullptr; // the cursor over the map and the menus

	// Loads all graphics of the interface and the cursors.
	void Load();
};

extern CUserInterface UI;

// The screen area under the cursor; -1 none.
extern int ButtonAreaUnderCursor;

// Registers the script functions of the user interface.
void UserInterfaceScriptRegister();
// Per-game set-up of the interface, after the map is loaded.
void InitUserInterface();
// Frees the graphics, buttons, panels, cursors and title screens.
void CleanUserInterface();
// Empties the message lists.
void CleanMessages();
// Loads the icon of every command button; forgets the current button set.
void InitButtons();
// Deletes every command-button definition.
void CleanButtons();
// The widget toolkit's graphics, input and gui objects.
void InitGuichan(int width, int height);
void FreeGuichan();
