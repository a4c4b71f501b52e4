// The per-frame event pump and frame pacing.
#include "video/events.h"

#include <sys/select.h>

#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "network/netgame.h"
#include "platform/platform.h"
#include "sound/sound.h"
#include "ui/game_screen.h"
#include "ui/guichan.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "video/cursor.h"
#include "video/pad.h"
#include "video/ticks.h"
#include "video/video.h"

int VideoSyncSpeed = 100;
int FrameTicks = 33;
int FrameTenths = 3;
int SkipFrames = 0;
unsigned char SkipGameCycle = 0;
unsigned long NextFrameTicks = 0;
int FrameFraction = 0;
int FrameCounter = 0;
unsigned long FrameElapsedTicks = 0;

bool MouseInWindow = true;
bool WindowVisible = true;
bool PausedByIconify = false;
bool SyntheticButtonDown = false;
bool SyntheticButtonUp = false;

namespace {

const EventCallbacks *CurrentCallbacks = nullptr;
// When the previous pump started; 0 before the first.
unsigned long LastPumpTicks = 0;
// While waiting for the frame boundary, the pump looks for new events and
// datagrams at least this often (milliseconds).
const unsigned long IdleSliceTicks = 2;

// Whether a datagram waits on the game socket (select with the given
// time-out). A failed select counts as none.
bool DatagramWaits(unsigned long timeoutMs)
{
	if (GameSocket < 0 || GameSocket >= FD_SETSIZE) {
		return false;
	}
	fd_set set;
	FD_ZERO(&set);
	FD_SET(GameSocket, &set);
	timeval tv;
	tv.tv_sec = 0;
	tv.tv_usec = static_cast<suseconds_t>(timeoutMs * 1000);
	return select(GameSocket + 1, &set, nullptr, nullptr, &tv) > 0;
}

void HandleActiveEvent(const EventCallbacks *callbacks, const SDL_ActiveEvent &active,
                       unsigned long ticks)
{
	if (active.state & SDL_APPMOUSEFOCUS) {
		if (MouseInWindow && !active.gain) {
			InputMouseExit(callbacks, ticks);
		}
		MouseInWindow = active.gain != 0;
	}
	if (active.state & SDL_APPACTIVE) {
		if (WindowVisible && !active.gain) {
			WindowVisible = false;
			if (!GamePaused) {
				PausedByIconify = true;
				UiTogglePause();
			}
		} else if (!WindowVisible && active.gain) {
			WindowVisible = true;
			// A game the user paused before iconifying stays paused.
			if (GamePaused && PausedByIconify) {
				PausedByIconify = false;
				UiTogglePause();
			}
		}
	}
}

// After a motion event: carry out the user interface's pointer warp unless
// the pointer already stands there.
void HandlePendingWarp(int x, int y)
{
	if (UI.MouseWarpX == -1 && UI.MouseWarpY == -1) {
		return;
	}
	if (x == UI.MouseWarpX && y == UI.MouseWarpY) {
		return;
	}
	const int wx = UI.MouseWarpX;
	const int wy = UI.MouseWarpY;
	UI.MouseWarpX = -1;
	UI.MouseWarpY = -1;
	SDL_WarpMouse(static_cast<Uint16>(wx), static_cast<Uint16>(wy));
}

// Whether a mouse-button event may reach the handlers. The pad pushes its
// own button events; the pointer's (mouse, touchscreen) pass only in a frame
// in which the pad pushed one of the same kind, and not at all where the pad
// already reads the pointer's buttons (they would arrive twice).
bool ButtonEventPasses(const SDL_MouseButtonEvent &button, bool down)
{
	const bool fromPad = button.which == PadEventDevice;
	if (!fromPad && PlatformPointerButtonsPass()) {
		return true;
	}
	if (!fromPad && PlatformPadReadsPointerButtons()) {
		PlatformNotePointerButton(button.button, down);
		return false;
	}
	return down ? SyntheticButtonDown : SyntheticButtonUp;
}

} // namespace

void SetCallbacks(const EventCallbacks *callbacks)
{
	CurrentCallbacks = callbacks;
}

const EventCallbacks *GetCallbacks()
{
	return CurrentCallbacks;
}

void SetVideoSyncSpeed(int speed)
{
	VideoSyncSpeed = speed < 0 ? 0 : speed;
}

void SetVideoSync()
{
	// A negative speed would make the arithmetic below divide by zero.
	if (VideoSyncSpeed < 0) {
		VideoSyncSpeed = 0;
	}
	int cycle; // tenths of a millisecond per game cycle
	int n;
	if (VideoSyncSpeed != 0) {
		cycle = 33333 / VideoSyncSpeed;
		// Above speed 33333 a cycle would last no time at all and the frame
		// clock could never pass its boundary.
		if (cycle < 1) {
			cycle = 1;
		}
		n = cycle / 400;
	} else {
		cycle = 2147483647;
		n = 5368709;
	}
	// Each of the n + 1 frames of a cycle lasts at least 20 ms.
	while (n > 0 && cycle / n < 200) {
		--n;
	}
	SkipFrames = n;
	const int frame = cycle / (n + 1);
	FrameTicks = frame / 10;
	FrameTenths = frame % 10;
}

void DispatchSdlEvent(const EventCallbacks *callbacks, const SDL_Event &event)
{
	const unsigned long ticks = GetTicks();
	switch (event.type) {
		case SDL_ACTIVEEVENT:
			HandleActiveEvent(callbacks, event.active, ticks);
			break;
		case SDL_KEYDOWN:
			InputKeyButtonPress(callbacks, ticks, event.key.keysym.sym, event.key.keysym.unicode);
			break;
		case SDL_KEYUP:
			InputKeyButtonRelease(callbacks, ticks, event.key.keysym.sym, event.key.keysym.unicode);
			break;
		case SDL_MOUSEMOTION:
			InputMouseMove(callbacks, ticks, event.motion.x, event.motion.y);
			HandlePendingWarp(event.motion.x, event.motion.y);
			break;
		case SDL_MOUSEBUTTONDOWN:
			if (ButtonEventPasses(event.button, true)) {
				InputMouseButtonPress(callbacks, ticks, event.button.button);
			}
			break;
		case SDL_MOUSEBUTTONUP:
			if (ButtonEventPasses(event.button, false)) {
				InputMouseButtonRelease(callbacks, ticks, event.button.button);
			}
			break;
		case SDL_QUIT:
			Exit(0);
		default:
			break;
	}
	// The widget toolkit sees the event too, unless a handler installed
	// another record.
	if (GetCallbacks() == callbacks) {
		HandleGuichanInput(&event);
	}
}

void PollEventsOneFrame()
{
	++FrameCounter;
	// Sounds that ended since the last frame tell their listeners.
	DeliverSoundNotices();
	const unsigned long now = GetTicks();
	FrameElapsedTicks = LastPumpTicks ? now - LastPumpTicks : 0;
	LastPumpTicks = now;

	InputMouseTimeout(GetCallbacks(), now);
	InputKeyTimeout(GetCallbacks(), now);
	CursorAnimate(now);
	HandlePad(now);

	int boundaries = 0;
	int datagrams = 0;
	for (;;) {
		// The frame clock. A late pump skips the boundaries it missed: the
		// next boundary is the first of the frame grid after now.
		const unsigned long t = GetTicks();
		while (t >= NextFrameTicks) {
			FrameFraction += FrameTenths;
			if (FrameFraction > 10) {
				NextFrameTicks += 1;
				FrameFraction -= 10;
			}
			NextFrameTicks += FrameTicks;
			++boundaries;
		}

		// A flood of datagrams must not hold the pump in this frame: after
		// a bounded number the rest wait for the next one.
		bool datagram = false;
		if (datagrams < MaxDatagramsPerFrame && DatagramWaits(0)) {
			datagram = true;
			++datagrams;
			if (GetCallbacks() && GetCallbacks()->NetworkEvent) {
				GetCallbacks()->NetworkEvent();
			}
		}

		SDL_Event event;
		if (SDL_PollEvent(&event)) {
			DispatchSdlEvent(GetCallbacks(), event);
			continue;
		}
		if (datagram) {
			continue;
		}
		if (boundaries > 0) {
			break;
		}
		// Nothing waits and the boundary is ahead: sleep a slice rather than
		// spin, waking early when a datagram arrives.
		unsigned long slice = NextFrameTicks - t;
		if (!TestClockInUse() && slice > IdleSliceTicks) {
			slice = IdleSliceTicks;
		}
		if (!TestClockInUse() && datagrams < MaxDatagramsPerFrame && GameSocket >= 0) {
			DatagramWaits(slice);
		} else {
			WaitTicks(slice);
		}
	}

	HandleGuichanInput(nullptr);

	// 0 once in every SkipFrames + 1 frames: the frame that runs a cycle.
	if (SkipGameCycle == 0) {
		SkipGameCycle = static_cast<unsigned char>(SkipFrames & 0xFF);
	} else {
		--SkipGameCycle;
	}
}
