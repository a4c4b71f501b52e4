// The per-frame event pump, the input-handler records and frame pacing.
#pragma once

#include <map>
#include <string>

#include <SDL.h>

// The handlers of one input context (the game, the editor, a menu).
struct EventCallbacks {
	void (*ButtonPressed)(unsigned button);  // with double-click and hold flags
	void (*ButtonReleased)(unsigned button); // with double-click, drag and hold flags
	void (*MouseMoved)(int x, int y);        // screen pixels
	void (*MouseExit)();
	void (*KeyPressed)(unsigned key, unsigned keychar);
	void (*KeyReleased)(unsigned key, unsigned keychar);
	void (*KeyRepeated)(unsigned key, unsigned keychar);
	void (*NetworkEvent)(); // a datagram waits on the game socket
};

void SetCallbacks(const EventCallbacks *callbacks);
const EventCallbacks *GetCallbacks();

// The game speed in percent; 100 is 30 game cycles a second. Never negative.
extern int VideoSyncSpeed;
// Sets VideoSyncSpeed, taking a negative value as 0.
void SetVideoSyncSpeed(int speed);

// Frame pacing, derived from VideoSyncSpeed by SetVideoSync.
extern int FrameTicks;  // whole milliseconds of one frame
extern int FrameTenths; // and the remaining tenths (0-9)
extern int SkipFrames;  // frames without a game cycle after each with one
// Countdown of those frames; 0 in a frame that runs a game cycle.
extern unsigned char SkipGameCycle;
extern unsigned long NextFrameTicks; // when the next frame begins
extern int FrameFraction;            // tenths carried by the frame clock (0-10)
extern int FrameCounter;             // one more at the start of every pump
// Milliseconds between this pump's start and the previous one's.
extern unsigned long FrameElapsedTicks;

extern bool MouseInWindow;
extern bool WindowVisible;
extern bool PausedByIconify;
// Set in a frame in which the pad pushed a mouse-button press or release.
extern bool SyntheticButtonDown;
extern bool SyntheticButtonUp;

// The most datagrams one pump hands to the network handler; past it, waiting
// datagrams no longer keep the pump from returning at the frame boundary.
constexpr int MaxDatagramsPerFrame = 64;

void SetVideoSync();
void PollEventsOneFrame();
void DispatchSdlEvent(const EventCallbacks *callbacks, const SDL_Event &event);

// Key names of hot keys, by SDL key code.
extern std::map<int, std::string> KeyNames;
void FillKeyNames();
int KeyNameToCode(const std::string &name);
const std::string &KeyCodeToName(int code);
