// The handheld's pad: reading its buttons and the key maps that turn them
// into pointer moves, map scrolling and synthetic mouse and key events.
#pragma once

#include <cstdint>

// Bits of the pad word (1 = held).
enum PadBit : uint32_t {
	PadUp = 1u << 0,
	PadLeft = 1u << 2,
	PadDown = 1u << 4,
	PadRight = 1u << 6,
	PadStart = 1u << 8,
	PadSelect = 1u << 9,
	PadL = 1u << 10,
	PadR = 1u << 11,
	PadA = 1u << 12,
	PadB = 1u << 13,
	PadX = 1u << 14,
	PadY = 1u << 15,
	PadVolumeDown = 1u << 22,
	PadVolumeUp = 1u << 23,
};

// The device number of the mouse-button events the pad pushes, which tells
// them from the pointer's own (device 0).
constexpr unsigned char PadEventDevice = 0x7F;

extern uint32_t PadButtons;     // this frame's word
extern uint32_t PadPrevButtons; // the previous frame's
extern unsigned long PadLastTicks;
// Milliseconds since the previous read, at most PadMaxElapsed: the first
// frame, and the first after a pause or a long load, move the pointer as
// far as a slow frame would, not by the whole time away.
extern unsigned long PadElapsed;
constexpr unsigned long PadMaxElapsed = 100;
extern int PadVelocityX;         // 1/65536 pixel per frame
extern int PadVelocityY;
extern int DpadAcceleration;
extern int DpadMaxVelocity;
extern int PadKeyMap;     // the key map of a running game
extern int PadButtonSlot; // the command-button slot chosen in key map 0

uint32_t ReadPad();
void PushMouseButtonEvent(int button, int state);
void PushKeyEvent(int key, int state);
void HandlePadKeyMap0(unsigned long now);
void HandlePadKeyMap1(unsigned long now);
void HandlePadKeyMap2(unsigned long now);
void HandlePadKeyMap3(unsigned long now);
void HandlePadMenu(unsigned long now);

// The pump's pad step: reads the pad and runs the key map in force.
void HandlePad(unsigned long now);
