// Fonts and the default text colours. For now no font or colour set is ever
// defined: there is nothing to find, load or delete, and no colour names are
// kept.
#include "video/font.h"

CFont *CFont::Get(const std::string &)
{
	return nullptr;
}

void LoadFonts()
{
}

void CleanFonts()
{
}

void SetDefaultTextColors(const std::string &, const std::string &)
{
}

// For now both names come back empty.
void GetDefaultTextColors(std::string *normal, std::string *reverse)
{
	normal->clear();
	reverse->clear();
}

// No font draws text yet.
void DrawNumberClip(int, int, int)
{
}
