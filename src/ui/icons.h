// Icons: named frames of images that buttons, unit types, upgrades, the
// info panel and the editor show, and icon buttons drawn from a style.
#pragma once

#include <map>
#include <string>
#include <vector>

class CGraphic;
struct ButtonStyle;

// One icon. Display-only: icons never take part in the game.
class CIcon
{
public:
	// The icon of that identifier: the existing one unchanged, else a new
	// one without image at frame 0, entered in the table.
	static CIcon *New(const std::string &ident);
	// The icon of that identifier, or null.
	static CIcon *Get(const std::string &ident);

	// Draws the frame with its top left corner at (x, y), clipped; in the
	// player's colours when the image has them.
	void DrawIcon(int player, int x, int y) const;

	CGraphic *G = nullptr; // the icon holds one reference to it
	int Frame = 0;
	std::string Ident;     // read-only to scripts

private:
	explicit CIcon(const std::string &ident) : Ident(ident) {}
	~CIcon() = default;
	friend void CleanIcons();
};

// Every icon by identifier, and in creation order.
extern std::map<std::string, CIcon *> IconMap;
extern std::vector<CIcon *> AllIcons;

// A reference to an icon by name inside unit-type, button and upgrade
// definitions, resolved before each game.
class IconConfig
{
public:
	// Icon = the icon named Name; an unknown name gives null, silently.
	bool Load();

	std::string Name;      // set by the definition scripts
	CIcon *Icon = nullptr; // null until resolved
};

// Icons come only through the bindings: no script functions of their own.
void IconScriptRegister();
// Per-game set-up of the icons (nothing to do).
void InitIcons();
// Loads the image of every icon; a frame beyond its image becomes 0.
void LoadIcons();
// Deletes every icon and gives back their images.
void CleanIcons();

// Draws a command or info-panel button: the icon in every state of a copy
// of the style, flags 1 hover, 2 pressed, 4 active, 0x10 auto-cast (its
// border colour unless active). The style is never changed; the player
// does not change the drawing. Nothing without an icon or a style.
void DrawUIButton(const CIcon *icon, int player, const ButtonStyle *style, unsigned flags, int x,
                  int y, const std::string &text);
