// Fonts and the default text colours.
#pragma once

#include <string>

// A bitmap font, looked up by name.
class CFont
{
public:
	// The font of that name, or null.
	static CFont *Get(const std::string &ident);
};

// Loads every defined font's glyph image; CleanFonts deletes every font and
// colour set.
void LoadFonts();
void CleanFonts();

// The names of the colour sets for normal and reverse text.
void SetDefaultTextColors(const std::string &normal, const std::string &reverse);
void GetDefaultTextColors(std::string *normal, std::string *reverse);

// Draws a number in the game font at screen pixel (x, y), clipped.
void DrawNumberClip(int x, int y, int number);
