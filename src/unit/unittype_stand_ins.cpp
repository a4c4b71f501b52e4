// What the unit types need of modules that are not merged yet.
#include "unit/unittype_stand_ins.h"

std::string DefaultResourceNames[MaxCosts];
int DefaultIncomes[MaxCosts];
int TilePixelWidth = 16;
int TilePixelHeight = 16;

std::string ScriptStringLiteral(const std::string &text)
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

bool PlayerSlotSaved(int)
{
	return true;
}
