// The named button styles.
#include "ui/button_style.h"

// Finding leaves the map unchanged; defining adds a missing name and otherwise returns the
// existing record.
std::map<std::string, ButtonStyle *> ButtonStyles;

ButtonStyle *FindButtonStyle(const std::string &name)
{
	const auto it = ButtonStyles.find(name);
	return it == ButtonStyles.end() ? nullptr : it->second;
}

ButtonStyle *DefineButtonStyleRecord(const std::string &name)
{
	// A new name gets a null entry here, filled through this reference.
	ButtonStyle *&style = ButtonStyles[name];
	if (!style) {
		style = new ButtonStyle;
	}
	return style;
}
