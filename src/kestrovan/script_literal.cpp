// Texts written into script files.
#include "kestrovan/script_literal.h"

#include <cstdio>

std::string ScriptStringLiteral(const std::string &text)
{
	std::string out;
	out.reserve(text.size() + 2);
	out += '"';
	for (const char c : text) {
		const unsigned char byte = static_cast<unsigned char>(c);
		switch (c) {
		case '"': out += "\\\""; break;
		case '\\': out += "\\\\"; break;
		case '\n': out += "\\n"; break;
		case '\r': out += "\\r"; break;
		case '\t': out += "\\t"; break;
		default:
			if (byte < 0x20 || byte == 0x7F) {
				// Three digits always, so a digit that follows cannot join
				// the escape.
				char escape[5];
				snprintf(escape, sizeof(escape), "\\%03u", byte);
				out += escape;
			} else {
				out += c;
			}
		}
	}
	out += '"';
	return out;
}
