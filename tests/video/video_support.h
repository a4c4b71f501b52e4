// What the screen, event and loop tests share: a headless screen, a clock
// the test sets, and a record that writes down what reaches its handlers.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "video/events.h"
#include "video/ticks.h"
#include "video/video.h"

// Opens the 320x240 screen once (SDL's dummy driver under ctest).
inline void EnsureScreen()
{
	// The first time through the video start-up itself, even when another
	// test's helper opened a screen already: that one came without the key
	// names and the pad's registers.
	static bool started = false;
	if (!started || !ScreenSurface || Video.Width != 320 || Video.Height != 240) {
		started = true;
		Video.Width = 0;
		Video.Height = 0;
		InitVideoSdl();
	}
	// As the start-up does once the screen is open.
	SetClipping(0, 0, Video.Width - 1, Video.Height - 1);
}

// Throws away every waiting SDL event.
inline void DrainEvents()
{
	SDL_Event e;
	while (SDL_PollEvent(&e)) {
	}
}

// The handler calls that reached a recording record, as text.
inline std::vector<std::string> HandlerLog;

inline void LogHandler(const std::string &what, long a = -1, long b = -1)
{
	std::string s = what;
	if (a >= 0) {
		s += " " + std::to_string(a);
	}
	if (b >= 0) {
		s += " " + std::to_string(b);
	}
	HandlerLog.push_back(s);
}

inline const EventCallbacks RecordingCallbacks = {
	[](unsigned b) { LogHandler("press", b); },
	[](unsigned b) { LogHandler("release", b); },
	[](int x, int y) { LogHandler("move", x, y); },
	[] { LogHandler("exit"); },
	[](unsigned k, unsigned c) { LogHandler("keydown", k, c); },
	[](unsigned k, unsigned c) { LogHandler("keyup", k, c); },
	[](unsigned k, unsigned c) { LogHandler("repeat", k, c); },
	[] { LogHandler("network"); },
};

// Puts a key event into SDL's queue, as the keyboard would.
inline void PushKeyEventOf(Uint8 type, SDLKey sym, Uint16 unicode)
{
	SDL_Event e = {};
	e.key.type = type;
	e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
	e.key.keysym.sym = sym;
	e.key.keysym.unicode = unicode;
	SDL_PushEvent(&e);
}

// Runs one pump at exactly ms on the test clock: the frame boundary is due
// at once, so the pump drains what waits and returns without waiting.
inline void PumpAt(unsigned long ms)
{
	SetTestTicks(ms);
	NextFrameTicks = ms;
	PollEventsOneFrame();
}
