// The script hook "HandleCheats": a game's scripts see the typed chat text
// (and a replay's logged "input" commands) and say whether they used it.
#pragma once

#include <string>

// Calls the global "HandleCheats" with the text; its boolean answer, false
// when no such function is defined. A hook that leaves anything but one
// result is a script error ("HandleCheats must return a boolean"). The
// script stack is left as it was found.
bool CallCheatsHook(const std::string &text);
