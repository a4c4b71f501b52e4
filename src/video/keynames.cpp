// The names hot keys are written with, by SDL key code.
#include "video/events.h"

#include <cstdio>

// Keeps one table of hot-key names by SDL key code and searches it both ways. FillKeyNames writes
// the entries, KeyCodeToName looks up by key and KeyNameToCode scans the values. Both lookups take
// the table as it stands, so filling has to come first.
std::map<int, std::string> KeyNames;

void FillKeyNames()
{
	struct Named {
		int Code;
		const char *Name;
	};
	static const Named names[] = {
		{8, "backspace"}, {9, "tab"}, {12, "clear"}, {13, "return"}, {19, "pause"},
		{27, "escape"}, {127, "delete"},
		{266, "kp_period"}, {267, "kp_divide"}, {268, "kp_multiply"}, {269, "kp_minus"},
		{270, "kp_plus"}, {271, "kp_enter"}, {272, "kp_equals"},
		{273, "up"}, {274, "down"}, {275, "right"}, {276, "left"}, {277, "insert"},
		{278, "home"}, {279, "end"}, {280, "pageup"}, {281, "pagedown"},
		{315, "help"}, {316, "print"}, {317, "sysreq"}, {318, "break"}, {319, "menu"},
		{320, "power"}, {321, "euro"}, {322, "undo"},
	};
	for (const Named &n : names) {
		KeyNames[n.Code] = n.Name;
	}
	// The printable keys are named by their character; "%" (37) has no name.
	struct Range {
		int First;
		int Last;
	};
	// Codes 65 to 90, 94 and 95 are absent too, so capital letters get no name here.
	static const Range printable[] = {{32, 36}, {38, 47}, {48, 57}, {58, 64},
	                                  {91, 93}, {96, 96}, {97, 122}};
	for (const Range &r : printable) {
		for (int code = r.First; code <= r.Last; ++code) {
			KeyNames[code] = std::string(1, static_cast<char>(code));
		}
	}
	char buf[16];
	for (int i = 0; i <= 9; ++i) {
		snprintf(buf, sizeof(buf), "kp_%d", i);
		KeyNames[256 + i] = buf;
	}
	for (int i = 1; i <= 15; ++i) {
		snprintf(buf, sizeof(buf), "f%d", i);
		// f1 gets 282, just after pagedown, and f15 gets 296.
		KeyNames[281 + i] = buf;
	}
}

int KeyNameToCode(const std::string &name)
{
	for (const auto &entry : KeyNames) {
		if (entry.second == name) {
			return entry.first;
		}
	}
	// No key filled in above has code 0, so 0 can mean an unknown name.
	return 0;
}

const std::string &KeyCodeToName(int code)
{
	// An unknown code is inserted with an empty name, so there is an entry to refer to.
	return KeyNames[code];
}
