// The gui, focus handler, input and graphics of the program's widgets.
#include "ui/widget_gui.h"

#include <algorithm>

#include <guichan/exception.hpp>
#include <guichan/key.hpp>
#include <guichan/keyevent.hpp>
#include <guichan/mouseinput.hpp>
#include <guichan/widget.hpp>

#include "ui/widget_hotkeys.h"
#include "ui/widget_keys.h"
#include "video/primitives.h"
#include "video/video.h"

namespace {

// A hot key reaches only what the user can see and use: a disabled widget,
// a hidden one and one inside a hidden container are passed over.
bool TakesHotKey(const gcn::Widget *widget)
{
	if (!widget->isEnabled()) {
		return false;
	}
	for (const gcn::Widget *w = widget; w; w = w->getParent()) {
		if (!w->isVisible()) {
			return false;
		}
	}
	return true;
}

} // namespace

void WidgetFocusHandler::dispatchHotKey(const gcn::KeyInput &keyInput)
{
	const int v = keyInput.getKey().getValue();
	gcn::Widget *target = nullptr;
	// The search is finished before any handler runs, because a handler may add or delete widgets
	// and so change mWidgets under the loop. A disabled or hidden widget does not block a later
	// one with the same key.
	for (gcn::Widget *widget : mWidgets) {
		if (HotKeyMatches(getHotKey(widget), v) && TakesHotKey(widget)) {
			target = widget;
			break;
		}
	}
	if (!target) {
		return;
	}
	HotKeyTarget *reacts = dynamic_cast<HotKeyTarget *>(target);
	if (keyInput.getType() == gcn::KeyInput::PRESSED) {
		if (reacts) {
			reacts->onHotKeyDown();
		}
		// The target is used again here, so onHotKeyDown must leave it alive. A widget that is no
		// HotKeyTarget can still get the focus this way.
		if (target->isFocusable()) {
			requestFocus(target);
		}
	} else if (reacts) {
		// Its action may delete the widget: nothing of it is used after.
		reacts->onHotKeyUp();
	}
}

WidgetGui::WidgetGui()
{
	// The toolkit's constructor made a plain handler. It is replaced before a top widget is set,
	// as widgets register with the handler of that moment. The static cast in getFocusHandler
	// relies on this swap.
	delete mFocusHandler;
	mFocusHandler = new WidgetFocusHandler;
}

WidgetFocusHandler *WidgetGui::getFocusHandler() const
{
	return static_cast<WidgetFocusHandler *>(mFocusHandler);
}

void WidgetGui::logic()
{
	if (!mTop) {
		throw GCN_EXCEPTION("No top widget set");
	}
	handleModalFocus();
	handleModalMouseInputFocus();
	if (mInput) {
		mInput->_pollInput();
		// Mouse first: a click that moves the focus decides which widget gets the keys queued in
		// the same pass.
		handleMouseInput();
		handleKeyInput();
	}
	// An input may have changed the top widget (a menu closed).
	if (mTop) {
		mTop->logic();
	}
}

void WidgetGui::handleMousePressed(const gcn::MouseInput &mouseInput)
{
	// This must come before the toolkit's handling, which would send the press to the dragged
	// widget. A press of another button leaves the drag alone.
	if (mFocusHandler->getDraggedWidget() && mouseInput.getButton() == mLastMousePressButton) {
		mFocusHandler->setDraggedWidget(nullptr);
		mFocusHandler->setLastWidgetPressed(nullptr);
	}
	gcn::Gui::handleMousePressed(mouseInput);
}

void WidgetGui::handleKeyInput()
{
	// The focus changes at once in this toolkit: each input sees the focus
	// the inputs before it left.
	while (!mInput->isKeyQueueEmpty()) {
		const gcn::KeyInput keyInput = mInput->dequeueKeyInput();
		mShiftPressed = keyInput.isShiftPressed();
		mMetaPressed = keyInput.isMetaPressed();
		mControlPressed = keyInput.isControlPressed();
		mAltPressed = keyInput.isAltPressed();

		// Only the press is taken here; the release of Tab goes on below like other keys, to the
		// widget focused by then.
		if (mTabbing && keyInput.getKey().getValue() == gcn::Key::TAB &&
		    keyInput.getType() == gcn::KeyInput::PRESSED) {
			if (mShiftPressed) {
				mFocusHandler->tabPrevious();
			} else {
				mFocusHandler->tabNext();
			}
			continue;
		}
		gcn::Widget *focused = mFocusHandler->getFocused();
		if (focused && focused->isFocusable()) {
			gcn::KeyEvent keyEvent(getKeyEventSource(), mShiftPressed, mControlPressed, mAltPressed,
			                       mMetaPressed, keyInput.getType(), keyInput.isNumericPad(),
			                       keyInput.getKey());
			distributeKeyEvent(keyEvent);
			if (keyEvent.isConsumed()) {
				continue;
			}
		} else if (focused) {
			mFocusHandler->focusNone();
		}
		getFocusHandler()->dispatchHotKey(keyInput);
	}
}

void WidgetSDLInput::pushInput(SDL_Event event)
{
	if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) {
		gcn::SDLInput::pushInput(event);
		return;
	}
	const SDL_keysym &keysym = event.key.keysym;
	int value = SdlKeyToKeyValue(keysym.sym, keysym.unicode);
	if (event.type == SDL_KEYDOWN) {
		// Kept by key symbol, the part that press and release share. If a press of the 1 key
		// yields 33 for '!', its release is given 33 too. A release with no recorded press keeps
		// the value computed above.
		HeldKeyValues[keysym.sym] = value;
	} else {
		const auto held = HeldKeyValues.find(keysym.sym);
		if (held != HeldKeyValues.end()) {
			value = held->second;
			HeldKeyValues.erase(held);
		}
	}
	gcn::KeyInput keyInput;
	keyInput.setKey(gcn::Key(value));
	keyInput.setType(event.type == SDL_KEYDOWN ? gcn::KeyInput::PRESSED : gcn::KeyInput::RELEASED);
	keyInput.setShiftPressed((keysym.mod & KMOD_SHIFT) != 0);
	keyInput.setControlPressed((keysym.mod & KMOD_CTRL) != 0);
	keyInput.setAltPressed((keysym.mod & KMOD_ALT) != 0);
	keyInput.setMetaPressed((keysym.mod & KMOD_META) != 0);
	keyInput.setNumericPad(keysym.sym >= SDLK_KP0 && keysym.sym <= SDLK_KP_EQUALS);
	mKeyInputQueue.push(keyInput);
}

void WidgetSDLInput::clear()
{
	// HeldKeyValues stays, so a key held across the clearing still releases with the value of its
	// press.
	mKeyInputQueue = {};
	mMouseInputQueue = {};
}

void WidgetSDLGraphics::_beginDraw()
{
	// A drawing that a toolkit error cut short leaves its clip areas
	// behind; each drawing starts from the whole target again.
	while (!mClipStack.empty()) {
		mClipStack.pop();
	}
	gcn::SDLGraphics::_beginDraw();
}

void WidgetSDLGraphics::fillRectangle(const gcn::Rectangle &rectangle)
{
	if (mClipStack.empty()) {
		throw GCN_EXCEPTION("Clip stack is empty, perhaps you called a draw funtion outside of "
		                    "_beginDraw() and _endDraw()?");
	}
	const gcn::ClipRectangle &top = mClipStack.top();
	// The offsets move the rectangle to target pixels; right and down are exclusive. With x -5,
	// width 20, xOffset 100 and a clip from 100 of width 10, left is max(95, 100) = 100 and right
	// is min(115, 110) = 110.
	const int left = std::max(rectangle.x + top.xOffset, top.x);
	const int up = std::max(rectangle.y + top.yOffset, top.y);
	const int right = std::min(rectangle.x + top.xOffset + rectangle.width, top.x + top.width);
	const int down = std::min(rectangle.y + top.yOffset + rectangle.height, top.y + top.height);
	// An empty overlap must leave here: further down a negative width would wrap in the Uint16
	// cast.
	if (right <= left || down <= up || mColor.a == 0) {
		return;
	}
	// FillTransRectangle takes no target surface, so a translucent fill of anything but the screen
	// is left to the toolkit. That applies offset and clip itself and therefore gets the original
	// rectangle.
	if (mAlpha && mTarget != ScreenSurface) {
		gcn::SDLGraphics::fillRectangle(rectangle);
		return;
	}
	if (mAlpha) {
		const Uint32 pixel = SDL_MapRGB(ScreenSurface->format, static_cast<Uint8>(mColor.r),
		                                static_cast<Uint8>(mColor.g), static_cast<Uint8>(mColor.b));
		FillTransRectangle(pixel, left, up, right - left, down - up, mColor.a);
		return;
	}
	SDL_Rect area;
	area.x = static_cast<Sint16>(left);
	area.y = static_cast<Sint16>(up);
	area.w = static_cast<Uint16>(right - left);
	area.h = static_cast<Uint16>(down - up);
	SDL_FillRect(mTarget, &area,
	             SDL_MapRGBA(mTarget->format, static_cast<Uint8>(mColor.r), static_cast<Uint8>(mColor.g),
	                         static_cast<Uint8>(mColor.b), static_cast<Uint8>(mColor.a)));
}
