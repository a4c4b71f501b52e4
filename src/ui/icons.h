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

// Registers the script functions of icons.
void IconScriptRegister();
