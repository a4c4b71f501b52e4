// Stand-ins for what the unit types need of modules not merged yet; weak, so
// that the owner's definitions take their place at link time.
#include "unit/unittype_stand_ins.h"

// Weak: the owning modules' definitions win where they are merged.
#define STAND_IN __attribute__((weak))

STAND_IN std::string DefaultResourceNames[MaxCosts];
STAND_IN int DefaultIncomes[MaxCosts];
STAND_IN int TilePixelWidth = 16;
STAND_IN int TilePixelHeight = 16;

STAND_IN std::string ScriptStringLiteral(const std::string &text)
{
	std::string out = "\"";
	for (const char c : text) {
		switch (c) {
		case '"': out += "\\\""; break;
		case '\\': out += "\\\\"; break;
		case '\n': out += "\\n"; break;
		default: out += c;
		}
	}
	return out + "\"";
}

STAND_IN bool PlayerSlotSaved(int)
{
	return true;
}
