// The modifier keys and the screenshot key, which the game, the editor and
// the menus handle before anything else.
#include "ui/key_modifiers.h"

#include <cstdio>

#include <SDL.h>

#include "editor/editor.h"
#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/translate.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "video/png.h"

namespace {

// The bit of a modifier key in KeyModifiers, 0 for another key.
int ModifierBit(unsigned key)
{
	switch (key) {
		case SDLK_LSHIFT:
		case SDLK_RSHIFT:
			return ModifierShift;
		case SDLK_LCTRL:
		case SDLK_RCTRL:
			return ModifierControl;
		case SDLK_LALT:
		case SDLK_RALT:
		case SDLK_LMETA:
		case SDLK_RMETA:
			return ModifierAlt;
		case SDLK_LSUPER:
		case SDLK_RSUPER:
			return ModifierSuper;
		default:
			return 0;
	}
}

// Alt changes which command buttons show, while a game or the editor runs.
void ModifierChanged(int bit)
{
	if (bit == ModifierAlt && (GameRunning || Editor.Running == EditorEditing)) {
		UpdateButtonPanel();
	}
}

void ScreenshotMessage(const char *text)
{
	if (GameRunning) {
		SetMessage("%s", Translate(text));
	}
}

} // namespace

int TakeScreenshot()
{
	char name[32];
	for (int n = 1; n <= 99; ++n) {
		snprintf(name, sizeof(name), "screen%02d.png", n);
		char readable[sizeof(name) + 3];
		snprintf(readable, sizeof(readable), "%s", name);
		if (ResolveReadableName(readable, sizeof(readable))) {
			continue;
		}
		if (SaveScreenshotPNG(name) != 0) {
			ScreenshotMessage("Screenshot failed.");
			return -1;
		}
		ScreenshotMessage("Screenshot made.");
		return 0;
	}
	fprintf(stderr, "No screenshot written: screen01.png to screen99.png all exist\n");
	ScreenshotMessage("No screenshot written: all 99 names are taken.");
	return -1;
}

bool HandleKeyModifiersDown(unsigned key, unsigned)
{
	if (const int bit = ModifierBit(key)) {
		KeyModifiers |= bit;
		ModifierChanged(bit);
		return true;
	}
	if (key == SDLK_PRINT || key == SDLK_SYSREQ) {
		TakeScreenshot();
		return true;
	}
	return false;
}

bool HandleKeyModifiersUp(unsigned key, unsigned)
{
	if (const int bit = ModifierBit(key)) {
		KeyModifiers &= ~bit;
		ModifierChanged(bit);
		return true;
	}
	return false;
}
