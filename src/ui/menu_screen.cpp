// Menu screens and the menu stack.
#include "ui/menu_screen.h"

#include <algorithm>
#include <string>

#include <guichan/graphics.hpp>
#include <guichan/gui.hpp>

#include "editor/editor.h"
#include "kestrovan/mainloop.h"
#include "network/setup_messages.h"
#include "ui/game_screen.h"
#include "ui/guichan.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/lua_action_listener.h"
#include "video/cursor.h"
#include "video/events.h"
#include "video/video.h"

std::vector<MenuScreen *> MenuStack;

namespace {

// The network set-up advances once a frame while a menu screen is on top:
// the client's step while this host is a set-up client, then (the step may
// end the client role, so the role is read again) the server's check of its
// clients while it is the set-up server.
void AdvanceNetworkSetup()
{
	if (SetupRole == SetupClient) {
		NetworkProcessClientRequest();
	}
	if (SetupRole == SetupServer) {
		CheckSetupClients();
	}
}

// The record that the bottom-most stacked screen replaced; while the editor
// runs it is the editor's own, which comes back when the stack empties.
const EventCallbacks *StackBaseCallbacks = nullptr;

// How deep screens below screens are drawn at most (a guard: each screen
// draws the one it was made over).
constexpr int MaxScreensDrawnUnder = 16;
int ScreensDrawnUnder = 0;

} // namespace

MenuScreen::MenuScreen()
{
	setDimension(gcn::Rectangle(0, 0, Video.Width, Video.Height));
	setOpaque(false);
	if (Gui) {
		PreviousTop = Gui->getTop();
		Gui->setTop(this);
	}
}

MenuScreen::~MenuScreen()
{
	// A screen deleted while in use leaves neither the stack nor the gui
	// pointing at it.
	MenuStack.erase(std::remove(MenuStack.begin(), MenuStack.end(), this), MenuStack.end());
	if (Gui && Gui->getTop() == this) {
		RestoreTop(PreviousTop);
	}
}

void MenuScreen::RestoreTop(gcn::Widget *top)
{
	if (!Gui) {
		return;
	}
	// The widget below may have gone meanwhile (a game's container ends
	// with its game).
	Gui->setTop(top && gcn::Widget::widgetExists(top) ? top : nullptr);
}

int MenuScreen::run(bool loop)
{
	CursorState = CursorStatePoint;
	GameCursor = UI.Point.Cursor;
	Result = 0;
	Running = loop;
	if (loop) {
		const EventCallbacks *previous = GetCallbacks();
		SetCallbacks(&GuichanCallbacks);
		// stop, called from this frame's input or logic, ends the loop before
		// another frame is drawn.
		while (Running) {
			UpdateDisplay();
			FlushScreen();
			PollEventsOneFrame();
		}
		SetCallbacks(previous);
		RestoreTop(PreviousTop);
		return Result;
	}
	if (MenuStack.empty()) {
		StackBaseCallbacks = GetCallbacks();
	}
	SetCallbacks(&GuichanCallbacks);
	if (std::find(MenuStack.begin(), MenuStack.end(), this) == MenuStack.end()) {
		MenuStack.push_back(this);
	}
	return Result;
}

void MenuScreen::stop(int result, bool all)
{
	if (Running) {
		Result = result;
		Running = false;
		return;
	}
	// A stacked screen: the screens above it go with it, and with all the
	// whole stack; the gui gets back the top from before the lowest of them.
	auto first = all ? MenuStack.begin() : std::find(MenuStack.begin(), MenuStack.end(), this);
	if (first != MenuStack.end()) {
		gcn::Widget *below = (*first)->PreviousTop;
		MenuStack.erase(first, MenuStack.end());
		RestoreTop(below);
	} else if (Gui && Gui->getTop() == this) {
		RestoreTop(PreviousTop);
	}
	if (MenuStack.empty()) {
		if (Editor.Running != EditorNotRunning && StackBaseCallbacks) {
			SetCallbacks(StackBaseCallbacks);
		} else {
			SetCallbacks(&GameCallbacks);
		}
		GamePaused = false;
		UI.StatusLine.Clear();
		// The cursor's shape and the area under it are right at once.
		if (GameRunning) {
			HandleMouseMove(CursorX, CursorY);
		}
	}
	Result = result;
	Running = false;
}

void MenuScreen::addLogicCallback(LuaActionListener *listener)
{
	LogicCallback = listener;
}

void MenuScreen::logic()
{
	AdvanceNetworkSetup();
	if (LogicCallback) {
		LogicCallback->action(std::string());
	}
	gcn::Container::logic();
}

void MenuScreen::draw(gcn::Graphics *graphics)
{
	gcn::Widget *below = PreviousTop;
	if (DrawMenusUnder && below && below != this && gcn::Widget::widgetExists(below) &&
	    below->isVisible() && ScreensDrawnUnder < MaxScreensDrawnUnder) {
		// The screen below is drawn as the gui draws its top widget: this
		// screen's clip area gives way for the time of its drawing. The gui's
		// top and focus stay as they are.
		struct Depth {
			Depth() { ++ScreensDrawnUnder; }
			~Depth() { --ScreensDrawnUnder; }
		} depth;
		graphics->popClipArea();
		const int frame = static_cast<int>(below->getFrameSize());
		if (frame > 0) {
			gcn::Rectangle around = below->getDimension();
			around.x -= frame;
			around.y -= frame;
			around.width += 2 * frame;
			around.height += 2 * frame;
			graphics->pushClipArea(around);
			below->drawFrame(graphics);
			graphics->popClipArea();
		}
		graphics->pushClipArea(below->getDimension());
		below->draw(graphics);
		graphics->popClipArea();
		graphics->pushClipArea(getDimension());
	}
	gcn::Container::draw(graphics);
}
