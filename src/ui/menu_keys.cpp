// The menus' key handlers.
#include "ui/menu_keys.h"

#include <SDL.h>

#include "ui/key_modifiers.h"

void MenuKeyPressed(unsigned key, unsigned keychar)
{
	HandleKeyModifiersDown(key, keychar);
}

void MenuKeyReleased(unsigned key, unsigned keychar)
{
	HandleKeyModifiersUp(key, keychar);
}

void MenuKeyRepeated(unsigned key, unsigned keychar)
{
	// A screenshot is taken once per press of its key.
	if (key == SDLK_PRINT || key == SDLK_SYSREQ) {
		return;
	}
	HandleKeyModifiersDown(key, keychar);
}
