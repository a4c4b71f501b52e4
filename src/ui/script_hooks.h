// The script hooks by which a game's scripts extend the keyboard:
// "HandleCommandKey" sees the keys the engine does not use, "HandleCheats"
// the typed chat text (and a replay's logged "input" commands). Each says
// with one boolean whether it used what it was given.
#pragma once

#include <string>

// Calls the global "HandleCommandKey" with the key's name (KeyCodeToName)
// and whether Ctrl, Alt and Shift are held. Its boolean answer; false when
// no such function is defined. A hook that leaves anything but one boolean
// prints "file:line: HandleCommandKey must return a boolean" on standard
// output and raises that script error. The script stack is left as it was
// found.
bool CallCommandKeyHook(unsigned key);
// The same for the global "HandleCheats" with the text ("HandleCheats must
// return a boolean").
bool CallCheatsHook(const std::string &text);
