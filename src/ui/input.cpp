// The input filters: every button and key event of the event pump passes
// here on its way to the handlers of the current record.
#include "ui/input.h"

#include "video/events.h"

unsigned long DoubleClickDelay = 300;
unsigned long HoldClickDelay = 1000;
unsigned long KeyRepeatDelay = 250;
unsigned long KeyRepeatInterval = 50;

int InputMouseX = 160;
int InputMouseY = 120;
int CursorX = 160;
int CursorY = 120;
unsigned MouseButtons = 0;
int KeyModifiers = 0;
int PendingWarpX = -1;
int PendingWarpY = -1;

namespace {

// The mouse: the last press (for double clicks) and the button held now.
struct MouseFilter {
	unsigned LastButton = 0;
	unsigned long LastPressTicks = 0;
	bool DoubleClickPossible = false; // the next press of LastButton may double
	unsigned Held = 0;                // button held now, 0 for none
	unsigned long HeldSince = 0;
	bool WasDouble = false; // the held press was a double click
	bool Dragged = false;   // the pointer moved while it was held
	bool HoldSent = false;  // the hold click was reported
} Mouse;

// The keys: the last press (for double presses) and the repeating key.
struct KeyFilter {
	unsigned LastKey = 0;
	unsigned long LastPressTicks = 0;
	unsigned Repeating = 0; // 0 for none
	unsigned RepeatChar = 0;
	unsigned long NextRepeat = 0;
} Keys;

} // namespace

void ResetInputFilters()
{
	Mouse = MouseFilter();
	Keys = KeyFilter();
	MouseButtons = 0;
}

void InputMouseButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned button)
{
	MouseButtons |= 1u << (button & 31);
	unsigned flags = button;
	if (Mouse.DoubleClickPossible && button == Mouse.LastButton &&
	    ticks - Mouse.LastPressTicks < DoubleClickDelay) {
		flags |= button << DoubleClickFlag;
		Mouse.DoubleClickPossible = false; // a third press starts afresh
		Mouse.WasDouble = true;
	} else {
		Mouse.DoubleClickPossible = true;
		Mouse.WasDouble = false;
	}
	Mouse.LastButton = button;
	Mouse.LastPressTicks = ticks;
	Mouse.Held = button;
	Mouse.HeldSince = ticks;
	Mouse.Dragged = false;
	Mouse.HoldSent = false;
	if (callbacks && callbacks->ButtonPressed) {
		callbacks->ButtonPressed(flags);
	}
}

void InputMouseButtonRelease(const EventCallbacks *callbacks, unsigned long, unsigned button)
{
	MouseButtons &= ~(1u << (button & 31));
	unsigned flags = button;
	if (button == Mouse.Held) {
		if (Mouse.WasDouble) {
			flags |= button << DoubleClickFlag;
		}
		if (Mouse.Dragged) {
			flags |= button << DragFlag;
		}
		if (Mouse.HoldSent) {
			flags |= button << HoldClickFlag;
		}
		Mouse.Held = 0;
	}
	if (callbacks && callbacks->ButtonReleased) {
		callbacks->ButtonReleased(flags);
	}
}

void InputMouseMove(const EventCallbacks *callbacks, unsigned long, int x, int y)
{
	if (x != InputMouseX || y != InputMouseY) {
		Mouse.DoubleClickPossible = false;
		if (Mouse.Held) {
			Mouse.Dragged = true;
		}
	}
	InputMouseX = x;
	InputMouseY = y;
	if (callbacks && callbacks->MouseMoved) {
		callbacks->MouseMoved(x, y);
	}
}

void InputMouseMoveRelative(const EventCallbacks *callbacks, unsigned long ticks, int dx, int dy)
{
	InputMouseMove(callbacks, ticks, InputMouseX + dx, InputMouseY + dy);
}

void InputMouseExit(const EventCallbacks *callbacks, unsigned long)
{
	if (callbacks && callbacks->MouseExit) {
		callbacks->MouseExit();
	}
}

void InputMouseTimeout(const EventCallbacks *callbacks, unsigned long ticks)
{
	if (Mouse.Held && !Mouse.HoldSent && ticks - Mouse.HeldSince > HoldClickDelay) {
		Mouse.HoldSent = true;
		if (callbacks && callbacks->ButtonPressed) {
			callbacks->ButtonPressed(Mouse.Held | Mouse.Held << HoldClickFlag);
		}
	}
}

void InputKeyButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned key,
                         unsigned keychar)
{
	if (key == Keys.LastKey && ticks - Keys.LastPressTicks < DoubleClickDelay) {
		KeyModifiers |= ModifierDoublePress;
	} else {
		KeyModifiers &= ~ModifierDoublePress;
	}
	Keys.LastKey = key;
	Keys.LastPressTicks = ticks;
	Keys.Repeating = key;
	Keys.RepeatChar = keychar;
	Keys.NextRepeat = ticks + KeyRepeatDelay;
	if (callbacks && callbacks->KeyPressed) {
		callbacks->KeyPressed(key, keychar);
	}
}

void InputKeyButtonRelease(const EventCallbacks *callbacks, unsigned long, unsigned key,
                           unsigned keychar)
{
	if (key == Keys.Repeating) {
		Keys.Repeating = 0;
	}
	if (callbacks && callbacks->KeyReleased) {
		callbacks->KeyReleased(key, keychar);
	}
}

void InputKeyTimeout(const EventCallbacks *callbacks, unsigned long ticks)
{
	if (!Keys.Repeating || ticks < Keys.NextRepeat) {
		return;
	}
	Keys.NextRepeat += KeyRepeatInterval;
	if (Keys.NextRepeat <= ticks) {
		Keys.NextRepeat = ticks + KeyRepeatInterval; // a late frame does not burst
	}
	if (callbacks && callbacks->KeyRepeated) {
		callbacks->KeyRepeated(Keys.Repeating, Keys.RepeatChar);
	}
}
