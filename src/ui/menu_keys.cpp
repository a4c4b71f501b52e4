// The menus' key handlers.
#include "ui/menu_keys.h"

#include <SDL.h>

// ---------------------------------------------------------------------------
// Forwarding point to the game screen's modifier and screenshot keys. Until
// the game screen's key handling exists, the menus' keys stop here.
namespace {

bool ForwardKeyModifiersDown(unsigned, unsigned)
{
	return false;
}

bool ForwardKeyModifiersUp(unsigned, unsigned)
{
	return false;
}

} // namespace
// ---------------------------------------------------------------------------

void MenuKeyPressed(unsigned key, unsigned keychar)
{
	ForwardKeyModifiersDown(key, keychar);
}

void MenuKeyReleased(unsigned key, unsigned keychar)
{
	ForwardKeyModifiersUp(key, keychar);
}

void MenuKeyRepeated(unsigned key, unsigned keychar)
{
	// A screenshot is taken once per press of its key.
	if (key == SDLK_PRINT || key == SDLK_SYSREQ) {
		return;
	}
	ForwardKeyModifiersDown(key, keychar);
}
