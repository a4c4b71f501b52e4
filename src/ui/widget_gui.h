// The program's versions of the toolkit's gui, focus handler, SDL input and
// SDL graphics: hot keys for every widget, the program's key values and
// translucent fills.
#pragma once

#include <unordered_map>

#include <guichan/focushandler.hpp>
#include <guichan/gui.hpp>
#include <guichan/keyinput.hpp>
#include <guichan/sdl/sdlgraphics.hpp>
#include <guichan/sdl/sdlinput.hpp>

// Offers the key inputs that no widget used to the hot keys.
class WidgetFocusHandler : public gcn::FocusHandler
{
public:
	// The first widget of the focus list (the current top widget's tree, in
	// the order the widgets joined it) whose hot key matches the key and
	// that is enabled and shown (itself and every parent) is triggered: a
	// press calls its onHotKeyDown and gives it the focus when it takes
	// one, a release calls its onHotKeyUp.
	virtual void dispatchHotKey(const gcn::KeyInput &keyInput);
};

// The toolkit's gui with the program's focus handler and key steps: mouse
// inputs first, then each key input: a press of Tab (with tabbing enabled)
// moves the focus and does nothing else; otherwise the focused widget gets
// it, and what it does not use goes to the hot keys.
class WidgetGui : public gcn::Gui
{
public:
	WidgetGui();
	void logic() override;
	WidgetFocusHandler *getFocusHandler() const;

protected:
	void handleKeyInput() override;
	// A press of the button the gui holds pressed: the release of the
	// first press went to a handler that installed another input record
	// (the click opened a menu), so its drag ends and does not take this
	// press.
	void handleMousePressed(const gcn::MouseInput &mouseInput) override;
};

// The toolkit's SDL input with the program's key values (SdlKeyToKeyValue).
// A key's release has the value its press had: the video library gives a
// release no character, and a hot key on a shifted or control character
// would never see its release.
class WidgetSDLInput : public gcn::SDLInput
{
public:
	void pushInput(SDL_Event event) override;
	// Drops every queued input.
	void clear();

private:
	std::unordered_map<int, int> HeldKeyValues; // key symbol -> value of its press
};

// The toolkit's SDL graphics; a translucent colour is blended into the
// screen instead of being drawn opaque.
class WidgetSDLGraphics : public gcn::SDLGraphics
{
public:
	void _beginDraw() override;
	void fillRectangle(const gcn::Rectangle &rectangle) override;
};
