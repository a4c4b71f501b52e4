// Frames of the real event pump under the test clock, with the widget gui
// set up and the menus' input record installed, and the events a test
// pushes: keys, clicks and drags.
#pragma once

#include <guichan.hpp>

#include <gtest/gtest.h>

#include "kestrovan/mainloop.h"
#include "platform/platform.h"
#include "ui/guichan.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/menu_screen.h"
#include "video/pushed_events.h"
#include "video/video_support.h"

// Counts the actions a widget sends.
struct ActionCount : gcn::ActionListener {
	int Count = 0;
	void action(const gcn::ActionEvent &) override { ++Count; }
};

// Frames of the event pump with the gui set up and the menus' record.
class GuiFrames : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EnsureScreen();
		SavedCursorX = CursorX;
		SavedCursorY = CursorY;
		DrainEvents();
		Now = 50000;
		UseTestClock(Now);
		SetVideoSyncSpeed(100);
		SetVideoSync();
		NextFrameTicks = Now;
		SkipGameCycle = 0;
		GameRunning = false;
		GamePaused = false;
		PlatformSetPadOverride(0);
		ResetInputFilters();
		InitGuichan();
		SetCallbacks(&GuichanCallbacks);
		Frame();
	}
	void TearDown() override
	{
		MenuStack.clear();
		FreeGuichan();
		PlatformClearPadOverride();
		DrainEvents();
		UseRealClock();
		SetCallbacks(nullptr);
		GameRunning = false;
		GamePaused = false;
		KeyModifiers = 0;
		// The pointer's moves and window drags moved the cursor.
		CursorX = SavedCursorX;
		CursorY = SavedCursorY;
	}

	// One frame 33 ms after the last one: the waiting events, one logic step.
	void Frame()
	{
		Now += 33;
		PumpAt(Now);
	}
	static void PushKey(Uint8 type, int sym, Uint16 unicode, int mod)
	{
		SDL_Event e = {};
		e.key.type = type;
		e.key.keysym.sym = static_cast<SDLKey>(sym);
		e.key.keysym.unicode = unicode;
		e.key.keysym.mod = static_cast<SDLMod>(mod);
		SDL_PushEvent(&e);
	}
	// A key press and release as the keyboard gives them: the release has
	// no character.
	void Tap(int sym, Uint16 unicode = 0, int mod = KMOD_NONE)
	{
		PushKey(SDL_KEYDOWN, sym, unicode, mod);
		PushKey(SDL_KEYUP, sym, 0, mod);
		Frame();
	}
	void Press(int sym, Uint16 unicode = 0, int mod = KMOD_NONE)
	{
		PushKey(SDL_KEYDOWN, sym, unicode, mod);
		Frame();
	}
	void Release(int sym, int mod = KMOD_NONE)
	{
		PushKey(SDL_KEYUP, sym, 0, mod);
		Frame();
	}
	// A left click at screen pixel (x, y).
	void Click(int x, int y)
	{
		PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
		PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
		Frame();
	}

	// The left button pressed at (x, y), moved with it held to (toX, toY),
	// then released there.
	void Drag(int x, int y, int toX, int toY)
	{
		PressAt(x, y);
		PushMotion(toX, toY, SDL_BUTTON(SDL_BUTTON_LEFT));
		Frame();
		ReleaseAt(toX, toY);
	}
	// The pointer moved to (x, y) with no button held.
	void Hover(int x, int y)
	{
		PushMotion(x, y);
		Frame();
	}
	// The left button goes down, or up, at (x, y).
	void PressAt(int x, int y)
	{
		PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
		Frame();
	}
	void ReleaseAt(int x, int y)
	{
		PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
		Frame();
	}

	unsigned long Now = 0;
	int SavedCursorX = 0, SavedCursorY = 0;
};
