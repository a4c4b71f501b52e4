// Stand-ins for what the unit types need of modules not merged yet; weak, so
// that the owner's definitions take their place at link time.
#include "unit/unittype_stand_ins.h"

__attribute__((weak)) std::string ScriptStringLiteral(const std::string &text)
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
