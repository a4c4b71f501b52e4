// The widget gui: its objects, its input and logic step, its drawing, and
// the menus' input record.
#include "ui/guichan.h"

#include <cstdio>
#include <string>

#include <guichan/exception.hpp>
#include <guichan/widget.hpp>

#include "network/netgame.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/menu_keys.h"
#include "ui/widget_gui.h"
#include "video/video.h"

gcn::Gui *Gui = nullptr;
gcn::SDLGraphics *GuichanGraphics = nullptr;
gcn::SDLInput *GuichanInput = nullptr;

namespace {

WidgetGui *TheGui = nullptr;
WidgetSDLInput *TheInput = nullptr;

// A toolkit error in a frame's logic or drawing is reported and the frame
// goes on; an error that comes back frame after frame is reported once,
// until a frame passes without it.
struct WidgetErrorReport {
	const char *Where;
	std::string Last;

	void Report(const gcn::Exception &e)
	{
		if (e.getMessage() == Last) {
			return;
		}
		Last = e.getMessage();
		fprintf(stderr, "Widget %s: %s (%s:%d)\n", Where, Last.c_str(), e.getFilename().c_str(),
		        e.getLine());
		fflush(stderr);
	}
};
WidgetErrorReport LogicErrors{"logic", {}};
WidgetErrorReport DrawErrors{"drawing", {}};

void MenuMouseMoved(int x, int y)
{
	CursorX = x < 0 ? 0 : (x >= Video.Width ? Video.Width - 1 : x);
	CursorY = y < 0 ? 0 : (y >= Video.Height ? Video.Height - 1 : y);
}

} // namespace

const EventCallbacks GuichanCallbacks = {
	nullptr,         nullptr,         MenuMouseMoved,  HandleMouseExit,
	MenuKeyPressed,  MenuKeyReleased, MenuKeyRepeated, NetworkReceive,
};

void InitGuichan()
{
	WidgetSDLGraphics *graphics = new WidgetSDLGraphics();
	graphics->setTarget(ScreenSurface);
	GuichanGraphics = graphics;
	TheInput = new WidgetSDLInput();
	GuichanInput = TheInput;
	TheGui = new WidgetGui();
	Gui = TheGui;
	Gui->setGraphics(GuichanGraphics);
	Gui->setInput(GuichanInput);
	LogicErrors.Last.clear();
	DrawErrors.Last.clear();
}

void FreeGuichan()
{
	// The gui first: it refers to the other two.
	delete TheGui;
	TheGui = nullptr;
	Gui = nullptr;
	delete TheInput;
	TheInput = nullptr;
	GuichanInput = nullptr;
	delete GuichanGraphics;
	GuichanGraphics = nullptr;
}

WidgetGui *GetWidgetGui()
{
	return TheGui;
}

void HandleGuichanInput(const SDL_Event *event)
{
	if (event) {
		if (!TheInput) {
			return;
		}
		// An event the toolkit cannot convert is dropped.
		try {
			TheInput->pushInput(*event);
		} catch (...) {
		}
		return;
	}
	if (!TheGui) {
		return;
	}
	if (!TheGui->getTop()) {
		// No widgets to hand the inputs to: they must not pile up.
		TheInput->clear();
		return;
	}
	try {
		TheGui->logic();
		LogicErrors.Last.clear();
	} catch (const gcn::Exception &e) {
		LogicErrors.Report(e);
	}
}

void DrawGuichanWidgets()
{
	if (!TheGui || !TheGui->getTop()) {
		return;
	}
	try {
		TheGui->draw();
		DrawErrors.Last.clear();
	} catch (const gcn::Exception &e) {
		DrawErrors.Report(e);
		// The toolkit left the screen clipped to the widget it was drawing;
		// the engine's own drawing until the next one takes the whole screen.
		if (ScreenSurface) {
			SDL_SetClipRect(ScreenSurface, nullptr);
		}
	}
}
