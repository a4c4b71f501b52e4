// The input filters between the event pump and the handlers of a record:
// double clicks, hold clicks, double key presses and key repeat, with the
// same timing on every screen.
#pragma once

#include <cstdint>

struct EventCallbacks;

// Where a button number is repeated in a code handed to the handlers, and
// how far its bit in MouseButtons is shifted: a double click, a hold.
constexpr unsigned DoubleClickFlag = 8;
constexpr unsigned HoldClickFlag = 24;
// Delays in milliseconds, read and set by scripts without checks.
extern int DoubleClickDelay; // 300
extern int HoldClickDelay;   // 1000, and again every as much more
constexpr int KeyRepeatDelay = 250; // the first repeat of a held key
constexpr int KeyRepeatInterval = 50; // then every as much
int GetDoubleClickDelay();
void SetDoubleClickDelay(int ms);
int GetHoldClickDelay();
void SetHoldClickDelay(int ms);

// Bits of KeyModifiers: the held modifier keys, and the bit a key pressed
// again within the double-click delay carries while its press is handled.
constexpr int ModifierShift = 0x1;
constexpr int ModifierControl = 0x2;
constexpr int ModifierAlt = 0x4; // the Meta keys too
constexpr int ModifierSuper = 0x8;
constexpr int ModifierDoublePress = 0x10;

extern int MouseX; // the pointer position the filters handed on last
extern int MouseY;
extern int CursorX; // the user interface's cursor position
extern int CursorY;
// Bit 1 << b for each held button b (left 2, middle 4, right 8); that bit
// shifted by DoubleClickFlag while a double click is held and by
// HoldClickFlag once a hold was reported.
extern unsigned MouseButtons;
extern int KeyModifiers;

// Each filter takes the current record (null for none) and the pump's
// millisecond clock; times are compared modulo 2^32.
void InputMouseButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned button);
void InputMouseButtonRelease(const EventCallbacks *callbacks, unsigned long ticks, unsigned button);
void InputMouseMove(const EventCallbacks *callbacks, unsigned long ticks, int x, int y);
// A pad or stick move: the pointer stays on the screen.
void InputMouseMoveRelative(const EventCallbacks *callbacks, unsigned long ticks, int dx, int dy);
void InputMouseExit(const EventCallbacks *callbacks, unsigned long ticks);
// Once a frame: the hold clicks of a held button.
void InputMouseTimeout(const EventCallbacks *callbacks, unsigned long ticks);
void InputKeyButtonPress(const EventCallbacks *callbacks, unsigned long ticks, unsigned key,
                         unsigned keychar);
void InputKeyButtonRelease(const EventCallbacks *callbacks, unsigned long ticks, unsigned key,
                           unsigned keychar);
// Once a frame: the repeats of a held key.
void InputKeyTimeout(const EventCallbacks *callbacks, unsigned long ticks);

// Forgets pending clicks, holds and repeats and the held buttons.
void ResetInputFilters();
