// The one widget gui of the menus, the in-game menus and the editor's
// dialogs: set-up, input, logic, drawing and the menus' input record.
// The gui, its SDL input and its SDL graphics are the globals Gui,
// GuichanInput and GuichanGraphics (ui/interface.h), null outside
// InitGuichan and FreeGuichan.
#pragma once

#include "video/events.h"

class WidgetGui;

// The gui draws into the screen surface and takes SDL events; it starts
// without a top widget. Once, after video, fonts and the user interface.
void InitGuichan();
void FreeGuichan();
// An SDL event goes into the gui's input queue (one the toolkit cannot
// convert is dropped); null runs one logic step of the gui. Toolkit errors
// of the step are reported on standard error and go no further.
void HandleGuichanInput(const SDL_Event *event);
// Draws the gui's top widget and its children, reporting toolkit errors.
void DrawGuichanWidgets();
// The gui as the program's own class (the hot keys' focus handler).
WidgetGui *GetWidgetGui();

// The input record while menus run: the cursor follows the pointer inside
// the screen, modifier keys and the screenshot key keep working and network
// messages are read; the widgets get their input from the gui's own queue.
extern const EventCallbacks GuichanCallbacks;
