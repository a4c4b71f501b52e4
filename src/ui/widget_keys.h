// Key values of the widget toolkit: how an SDL key event becomes one, and
// the UTF-8 bytes of one.
#pragma once

#include <string>

#include <SDL.h>

// The toolkit's key value of an SDL key symbol with the event's character:
// the special keys (modifiers, editing and function keys, arrows) have the
// toolkit's fixed values, Tab 9, Enter 10 and Space 32; any other key its
// character when that is 1-254, its symbol without a character, and 0 for a
// character of 255 and more.
int SdlKeyToKeyValue(int sym, unsigned character);
// The UTF-8 bytes of a key value: one byte up to 127, two below 0x800,
// three up to 0xFFFF; nothing above.
std::string KeyValueToUtf8(int key);
// Whether the text widgets insert the key value: Tab, 32-126, 162-255.
bool IsCharacterKey(int key);
