// The input filters: every button and key event of the event pump passes
// here on its way to the handlers of the current record.
#include "ui/input.h"

#include <algorithm>

#include "video/events.h"
#include "video/video.h"

int DoubleClickDelay = 300;
int HoldClickDelay = 1000;

int MouseX = 160;
int MouseY = 120;
int CursorX = 160;
int CursorY = 120;
unsigned MouseButtons = 0;
int KeyModifiers = 0;

namespace {

// The mouse: 1 once a first click was released (a double click may follow).
int MouseState = 0;
unsigned LastMouseButton = 0;
uint32_t StartMouseTicks = 0; // the first press of a possible double click
uint32_t LastMouseTicks = 0;  // the last mouse event or hold report
// The pointer moved while LastMouseButton was held: its release ends a
// drag, not a first click.
bool MovedWhileHeld = false;

// The keys: the last press (for double presses) and the repeating key.
unsigned LastKey = 0;
unsigned RepeatKey = 0; // 0 for none
uint32_t LastKeyTicks = 0; // the last key event or repeat
unsigned LastKeyChar = 0;

// The pump's clock is wider than 32 bits; the filters keep its low 32 and
// take differences modulo 2^32, as signed numbers, so that a delay that
// spans the wrap is still measured right.
int32_t Since(unsigned long ticks, uint32_t then)
{
	return static_cast<int32_t>(static_cast<uint32_t>(ticks) - then);
}

// The bit of button b in MouseButtons; buttons beyond the eight whose hold
// bit fits have none.
unsigned ButtonBit(unsigned b)
{
	return b < 8 ? 1u << b : 0;
}

} // namespace

int GetDoubleClickDelay()
{
	return DoubleClickDelay;
}

void SetDoubleClickDelay(int ms)
{
	DoubleClickDelay = ms;
}

int GetHoldClickDelay()
{
	return HoldClickDelay;
}

void SetHoldClickDelay(int ms)
{
	HoldClickDelay = ms;
}

void ResetInputFilters()
{
	MouseState = 0;
	LastMouseButton = 0;
	StartMouseTicks = LastMouseTicks = 0;
	MovedWhileHeld = false;
	LastKey = RepeatKey = LastKeyChar = 0;
	LastKeyTicks = 0;
	MouseButtons = 0;
	KeyModifiers = 0;
}

void InputMouseButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned button)
{
	const unsigned bit = ButtonBit(button);
	unsigned code = button;
	if (!(MouseButtons & bit) || !bit) {
		MouseButtons |= bit;
		if (MouseState == 1 && button == LastMouseButton &&
		    Since(ticks, StartMouseTicks) < DoubleClickDelay) {
			MouseButtons |= bit << DoubleClickFlag;
			code |= button << DoubleClickFlag;
		} else {
			StartMouseTicks = static_cast<uint32_t>(ticks);
			LastMouseButton = button;
			MouseState = 0;
		}
		MovedWhileHeld = false;
	}
	LastMouseTicks = static_cast<uint32_t>(ticks);
	if (callbacks && callbacks->ButtonPressed) {
		callbacks->ButtonPressed(code);
	}
}

void InputMouseButtonRelease(const EventCallbacks *callbacks, unsigned long ticks, unsigned button)
{
	if (button == LastMouseButton && MouseState == 0 && !MovedWhileHeld) {
		MouseState = 1; // a first click completed
	} else {
		MouseState = 0;
		LastMouseButton = 0;
	}
	LastMouseTicks = static_cast<uint32_t>(ticks);
	const unsigned bit = ButtonBit(button);
	unsigned code = button;
	if (MouseButtons & (bit << DoubleClickFlag)) {
		code |= button << DoubleClickFlag;
	}
	if (MouseButtons & (bit << HoldClickFlag)) {
		code |= button << HoldClickFlag;
	}
	MouseButtons &= ~(bit | bit << DoubleClickFlag | bit << HoldClickFlag);
	if (callbacks && callbacks->ButtonReleased) {
		callbacks->ButtonReleased(code);
	}
}

void InputMouseMove(const EventCallbacks *callbacks, unsigned long ticks, int x, int y)
{
	if (x != MouseX || y != MouseY) {
		// A move between clicks, or during the first, prevents a double
		// click.
		MouseState = 0;
		if (MouseButtons & ButtonBit(LastMouseButton)) {
			MovedWhileHeld = true;
		}
		LastMouseTicks = static_cast<uint32_t>(ticks);
		MouseX = x;
		MouseY = y;
	}
	if (callbacks && callbacks->MouseMoved) {
		callbacks->MouseMoved(x, y);
	}
}

void InputMouseMoveRelative(const EventCallbacks *callbacks, unsigned long ticks, int dx, int dy)
{
	// The screen bounds the move before any handler sees it. The sums are
	// taken in 64 bits: a large step must not wrap.
	const long long x = std::clamp<long long>(static_cast<long long>(MouseX) + dx, 0,
	                                          std::max(Video.Width - 1, 0));
	const long long y = std::clamp<long long>(static_cast<long long>(MouseY) + dy, 0,
	                                          std::max(Video.Height - 1, 0));
	if ((x != MouseX || y != MouseY) && (MouseButtons & ButtonBit(LastMouseButton))) {
		MovedWhileHeld = true;
	}
	MouseX = static_cast<int>(x);
	MouseY = static_cast<int>(y);
	MouseState = 0;
	LastMouseTicks = static_cast<uint32_t>(ticks);
	if (callbacks && callbacks->MouseMoved) {
		callbacks->MouseMoved(MouseX, MouseY);
	}
}

void InputMouseExit(const EventCallbacks *callbacks, unsigned long)
{
	if (callbacks && callbacks->MouseExit) {
		callbacks->MouseExit();
	}
}

void InputMouseTimeout(const EventCallbacks *callbacks, unsigned long ticks)
{
	const unsigned bit = ButtonBit(LastMouseButton);
	if (!(MouseButtons & bit)) {
		return;
	}
	if (Since(ticks, StartMouseTicks) > DoubleClickDelay) {
		MouseState = 0; // the double-click window has passed
	}
	if (Since(ticks, LastMouseTicks) > HoldClickDelay) {
		LastMouseTicks = static_cast<uint32_t>(ticks);
		MouseButtons |= bit << HoldClickFlag;
		if (callbacks && callbacks->ButtonPressed) {
			callbacks->ButtonPressed(LastMouseButton | LastMouseButton << HoldClickFlag);
		}
	}
}

void InputKeyButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned key,
                         unsigned keychar)
{
	if (!RepeatKey && key == LastKey && Since(ticks, LastKeyTicks) < DoubleClickDelay) {
		KeyModifiers |= ModifierDoublePress;
	}
	LastKeyTicks = static_cast<uint32_t>(ticks);
	LastKeyChar = keychar;
	LastKey = key;
	RepeatKey = key;
	if (callbacks && callbacks->KeyPressed) {
		callbacks->KeyPressed(key, keychar);
	}
	// Only the handler of this press sees the double press.
	KeyModifiers &= ~ModifierDoublePress;
}

void InputKeyButtonRelease(const EventCallbacks *callbacks, unsigned long ticks, unsigned key,
                           unsigned keychar)
{
	if (key == RepeatKey) {
		RepeatKey = 0;
	}
	LastKeyTicks = static_cast<uint32_t>(ticks);
	if (callbacks && callbacks->KeyReleased) {
		callbacks->KeyReleased(key, keychar);
	}
}

void InputKeyTimeout(const EventCallbacks *callbacks, unsigned long ticks)
{
	if (!RepeatKey || Since(ticks, LastKeyTicks) <= KeyRepeatDelay) {
		return;
	}
	// The next repeat comes KeyRepeatInterval after this one.
	LastKeyTicks = static_cast<uint32_t>(ticks) + KeyRepeatInterval - KeyRepeatDelay;
	if (callbacks && callbacks->KeyRepeated) {
		callbacks->KeyRepeated(RepeatKey, LastKeyChar);
	}
}
