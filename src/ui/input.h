// The input filters between the event pump and the handlers of a record:
// double clicks, hold clicks, drags and key repeat.
#pragma once

struct EventCallbacks;

// Flags added to a button number by the filters.
constexpr unsigned DoubleClickFlag = 8;  // button << 8
constexpr unsigned DragFlag = 16;        // button << 16
constexpr unsigned HoldClickFlag = 24;   // button << 24
// Delays in milliseconds.
extern unsigned long DoubleClickDelay; // 300
extern unsigned long HoldClickDelay;   // 1000
extern unsigned long KeyRepeatDelay;   // 250, then every KeyRepeatInterval
extern unsigned long KeyRepeatInterval; // 50

// Bits of KeyModifiers: the held modifier keys, and the bit set when a key
// comes again within the double-click delay.
constexpr int ModifierShift = 0x1;
constexpr int ModifierControl = 0x4;
constexpr int ModifierDoublePress = 0x10;

extern int InputMouseX; // the pointer position the filters handled last
extern int InputMouseY;
extern int CursorX; // the user interface's cursor position
extern int CursorY;
extern unsigned MouseButtons; // held mouse buttons, bit (1 << button)
extern int KeyModifiers;      // bit 0 Shift, bit 2 Control, 0x10 double press
// Where the user interface wants the pointer moved; -1 for none.
extern int PendingWarpX;
extern int PendingWarpY;

void InputMouseButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned button);
void InputMouseButtonRelease(const EventCallbacks *callbacks, unsigned long ticks, unsigned button);
void InputMouseMove(const EventCallbacks *callbacks, unsigned long ticks, int x, int y);
void InputMouseMoveRelative(const EventCallbacks *callbacks, unsigned long ticks, int dx, int dy);
void InputMouseExit(const EventCallbacks *callbacks, unsigned long ticks);
void InputMouseTimeout(const EventCallbacks *callbacks, unsigned long ticks);
void InputKeyButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned key,
                         unsigned keychar);
void InputKeyButtonRelease(const EventCallbacks *callbacks, unsigned long ticks, unsigned key,
                           unsigned keychar);
void InputKeyTimeout(const EventCallbacks *callbacks, unsigned long ticks);

// Forgets pending clicks and repeats (a new input context starts).
void ResetInputFilters();
