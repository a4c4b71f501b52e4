// The key handlers of the menus' input record: while menus run, the keys
// still reach the game screen's modifier state and its screenshot key.
#pragma once

void MenuKeyPressed(unsigned key, unsigned keychar);
void MenuKeyReleased(unsigned key, unsigned keychar);
// A held key: the modifiers again, but no further screenshot.
void MenuKeyRepeated(unsigned key, unsigned keychar);
