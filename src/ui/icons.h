// Icons.
#pragma once

#include <string>

class CIcon;

// A reference to an icon by name inside unit-type, button and upgrade
// definitions, resolved before each game.
class IconConfig
{
public:
	// Looks the icon up by Name; an unknown name gives null, silently.
	bool Load();

	std::string Name;      // set by the definition scripts
	CIcon *Icon = nullptr; // null until resolved
};

// Registers the script functions of icons (there are none).
void IconScriptRegister();
// Per-game set-up of the icons (nothing to do).
void InitIcons();
// Loads the image of every defined icon.
void LoadIcons();
// Deletes every icon.
void CleanIcons();
