// The handheld's pad and its key maps.
#include "video/pad.h"

#include <algorithm>

#include <SDL.h>

#include "kestrovan/mainloop.h"
#include "platform/platform.h"
#include "ui/button_panel.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "video/events.h"
#include "video/video.h"

uint32_t PadButtons = 0;
uint32_t PadPrevButtons = 0;
unsigned long PadLastTicks = 0;
unsigned long PadElapsed = 0;
int PadVelocityX = 0;
int PadVelocityY = 0;
int DpadAcceleration = 1;
int DpadMaxVelocity = 2097152;
int PadKeyMap = 0;
int PadButtonSlot = 0;

namespace {

const int LeftButton = SDL_BUTTON_LEFT;
const int RightButton = SDL_BUTTON_RIGHT;
const int KeyEscape = SDLK_ESCAPE;
const int KeyF10 = SDLK_F10;

bool NewlyPressed(uint32_t bits)
{
	return (PadButtons & ~PadPrevButtons & bits) != 0;
}

bool NewlyReleased(uint32_t bits)
{
	return (~PadButtons & PadPrevButtons & bits) != 0;
}

// A pad button that stands for a mouse button: its press and release push
// the mouse button's. Several pad bits count as one button: a press of
// either, a release of either.
void MapToMouse(uint32_t bits, int button)
{
	if (NewlyPressed(bits)) {
		PushMouseButtonEvent(button, 1);
	}
	if (NewlyReleased(bits)) {
		PushMouseButtonEvent(button, 0);
	}
}

void MapToKey(uint32_t bits, int key)
{
	if (NewlyPressed(bits)) {
		PushKeyEvent(key, 1);
	}
	if (NewlyReleased(bits)) {
		PushKeyEvent(key, 0);
	}
}

// The scroll bits the pad set last frame. The keyboard's arrow keys share
// KeyScrollState with the pad; the pad takes back only its own bits, so a
// held arrow key keeps scrolling until its release.
int PadScrollBits = 0;

void SetPadScroll(int bits)
{
	KeyScrollState = (KeyScrollState & ~PadScrollBits) | bits;
	PadScrollBits = bits;
}

// Sets the scroll state from four pad buttons (up, down, left, right).
void ScrollFromPad(uint32_t up, uint32_t down, uint32_t left, uint32_t right)
{
	MouseScrollState = 0;
	const struct {
		uint32_t Bit;
		int State;
	} dirs[] = {{up, ScrollUp}, {down, ScrollDown}, {left, ScrollLeft}, {right, ScrollRight}};
	int bits = 0;
	for (const auto &d : dirs) {
		if (PadButtons & d.Bit) {
			bits |= d.State;
		}
	}
	SetPadScroll(bits);
}

int ClampVelocity(long long v, long long limit)
{
	return static_cast<int>(std::max(-limit, std::min(limit, v)));
}

// The d-pad as pointer, accelerating while a direction is held.
void MovePointerByPad(unsigned long now)
{
	int dy = 0;
	int dx = 0;
	if ((PadButtons & PadUp) && !(PadButtons & PadDown)) {
		dy = -64;
	} else if ((PadButtons & PadDown) && !(PadButtons & PadUp)) {
		dy = 64;
	}
	if ((PadButtons & PadLeft) && !(PadButtons & PadRight)) {
		dx = -64;
	} else if ((PadButtons & PadRight) && !(PadButtons & PadLeft)) {
		dx = 64;
	}
	if (dx && dy) {
		dx = (dx >> 4) * 11;
		dy = (dy >> 4) * 11;
	}
	if (!dx && !dy) {
		PadVelocityX = 0;
		PadVelocityY = 0;
		return;
	}
	// 64-bit products: a long frame or a large acceleration must not wrap.
	const long long elapsed = static_cast<long long>(PadElapsed);
	const long long limit = static_cast<long long>(DpadMaxVelocity) * elapsed;
	PadVelocityX = ClampVelocity(PadVelocityX + static_cast<long long>(dx) * DpadAcceleration * elapsed,
	                             limit);
	PadVelocityY = ClampVelocity(PadVelocityY + static_cast<long long>(dy) * DpadAcceleration * elapsed,
	                             limit);
	// Arithmetic shifts: a small leftward speed already moves a pixel.
	// The filter keeps the pointer on the screen.
	InputMouseMoveRelative(GetCallbacks(), now, PadVelocityX >> 16, PadVelocityY >> 16);
}

bool HasTouchscreen()
{
	return PlatformPointerDevice() == PointerTouchscreen;
}

// The release of bit moves to key map next and says so on screen.
void SwitchKeyMapOnRelease(uint32_t bit, int next)
{
	static const char *const names[] = {
		"Keymap 0: Dpad, Scroll Lock",
		"Keymap 1: Dpad, Scroll Assigned",
		"Keymap 2: Touchscreen, Right Handed",
		"Keymap 3: Touchscreen, Left Handed",
	};
	if (NewlyReleased(bit)) {
		PadKeyMap = next;
		SetMessage("%s", names[next]);
	}
}

// Key map 0's choice of a command button with the volume buttons.
void ChooseButtonSlot()
{
	const bool up = NewlyPressed(PadVolumeUp);
	const bool down = NewlyPressed(PadVolumeDown);
	const int step = up == down ? 0 : (up ? 1 : -1);
	const int count = ButtonPanelSlotCount();
	if (count <= 0) {
		return;
	}
	PadButtonSlot += step;
	if (PadButtonSlot < 0) {
		PadButtonSlot = count - 1;
	} else if (PadButtonSlot >= count) {
		PadButtonSlot = 0;
	}
	if (ButtonPanelHasButtons() && ButtonSlotEmpty(PadButtonSlot)) {
		const int dir = step == -1 ? -1 : 1;
		const int start = PadButtonSlot;
		int slot = start;
		do {
			slot = (slot + dir + count) % count;
		} while (slot != start && ButtonSlotEmpty(slot));
		PadButtonSlot = slot;
	}
	if (step != 0) {
		ShowButtonSlotHint(PadButtonSlot);
	}
}

} // namespace

uint32_t ReadPad()
{
	PlatformRefreshRegisters();
	if (!GP2XRegisters) {
		return 0;
	}
	uint32_t low = GP2XRegisters[PadRegisterDpad / 2] & 0xFF;
	// One diagonal contact alone reads as its two neighbours.
	switch (low) {
		case 0xFD: low = 0xFA; break;
		case 0xF7: low = 0xEB; break;
		case 0xDF: low = 0xAF; break;
		case 0x7F: low = 0xBE; break;
		default: break;
	}
	const uint32_t buttons = GP2XRegisters[PadRegisterButtons / 2] & 0xFF00;
	const uint32_t extra = static_cast<uint32_t>(GP2XRegisters[PadRegisterExtra / 2]) << 16;
	return ~(low | buttons | extra);
}

void PushMouseButtonEvent(int button, int state)
{
	SDL_Event event = {};
	event.button.type = state == 1 ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
	event.button.which = PadEventDevice;
	event.button.button = static_cast<Uint8>(button);
	event.button.state = state == 1 ? SDL_PRESSED : SDL_RELEASED;
	event.button.x = static_cast<Uint16>(MouseX);
	event.button.y = static_cast<Uint16>(MouseY);
	if (state == 1) {
		SyntheticButtonDown = true;
	} else {
		SyntheticButtonUp = true;
	}
	SDL_PushEvent(&event);
}

void PushKeyEvent(int key, int state)
{
	SDL_Event event = {};
	event.key.type = state == 1 ? SDL_KEYDOWN : SDL_KEYUP;
	event.key.state = state == 1 ? SDL_PRESSED : SDL_RELEASED;
	event.key.keysym.sym = static_cast<SDLKey>(key);
	SDL_PushEvent(&event);
}

void HandlePadKeyMap0(unsigned long now)
{
	SetPadScroll(0);
	MouseScrollState = 0;
	ChooseButtonSlot();
	if (NewlyPressed(PadA)) {
		ButtonPanelClick(PadButtonSlot);
	}
	MapToKey(PadY, KeyEscape);
	if (PadButtons & (PadL | PadR)) {
		PadVelocityX = 0;
		PadVelocityY = 0;
		ScrollFromPad(PadUp, PadDown, PadLeft, PadRight);
	} else {
		MovePointerByPad(now);
	}
	MapToMouse(PadB, LeftButton);
	MapToMouse(PadX, RightButton);
	MapToKey(PadStart, KeyF10);
	SwitchKeyMapOnRelease(PadSelect, 1);
}

void HandlePadKeyMap1(unsigned long now)
{
	MovePointerByPad(now);
	ScrollFromPad(PadY, PadX, PadA, PadB);
	MapToMouse(PadL, LeftButton);
	MapToMouse(PadR, RightButton);
	MapToKey(PadStart, KeyF10);
	SwitchKeyMapOnRelease(PadSelect, HasTouchscreen() ? 2 : 0);
}

void HandlePadKeyMap2(unsigned long)
{
	ScrollFromPad(PadUp, PadDown, PadLeft, PadRight);
	MapToMouse(PadL, LeftButton);
	MapToMouse(PadVolumeUp | PadVolumeDown, RightButton);
	MapToKey(PadStart, KeyF10);
	SwitchKeyMapOnRelease(PadSelect, HasTouchscreen() ? 3 : 0);
}

void HandlePadKeyMap3(unsigned long)
{
	ScrollFromPad(PadY, PadX, PadA, PadB);
	MapToMouse(PadR, LeftButton);
	MapToMouse(PadStart | PadSelect, RightButton);
	MapToKey(PadVolumeUp, KeyF10);
	SwitchKeyMapOnRelease(PadVolumeDown, 0);
}

void HandlePadMenu(unsigned long now)
{
	MovePointerByPad(now);
	MapToMouse(PadB, LeftButton);
	MapToMouse(PadL, LeftButton);
	MapToMouse(PadR, LeftButton);
	MapToKey(PadStart, KeyEscape);
}

void HandlePad(unsigned long now)
{
	PadButtons = ReadPad();
	// A clock that went back reads as a long wait, and is capped as one.
	PadElapsed = std::min(now - PadLastTicks, PadMaxElapsed);
	SyntheticButtonDown = false;
	SyntheticButtonUp = false;
	if (GamePaused || !GameRunning) {
		HandlePadMenu(now);
	} else {
		using Handler = void (*)(unsigned long);
		static const Handler keyMaps[] = {HandlePadKeyMap0, HandlePadKeyMap1, HandlePadKeyMap2,
		                                  HandlePadKeyMap3};
		if (PadKeyMap >= 0 && PadKeyMap < 4) {
			keyMaps[PadKeyMap](now);
		}
	}
	PadLastTicks = now;
	PadPrevButtons = PadButtons;
}
