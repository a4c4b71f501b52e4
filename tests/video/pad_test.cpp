// The pad: decoding its registers, the d-pad pointer and the key maps, with
// the stand-in pad set by the test.
#include <gtest/gtest.h>

#include "kestrovan/mainloop.h"
#include "platform/platform.h"
#include "ui/input.h"
#include "video/pad.h"
#include "video/video_support.h"

namespace {

class Pad : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EnsureScreen();
		DrainEvents();
		UseTestClock(20000);
		SetVideoSyncSpeed(100);
		SetVideoSync();
		GamePaused = false;
		GameRunning = false;
		PadKeyMap = 0;
		PadVelocityX = PadVelocityY = 0;
		MouseX = 160;
		MouseY = 120;
		ResetInputFilters();
		SetCallbacks(&RecordingCallbacks);
		PlatformSetPadOverride(0);
		PumpAt(20000);
		HandlerLog.clear();
	}
	void TearDown() override
	{
		PlatformClearPadOverride();
		DrainEvents();
		UseRealClock();
		GameRunning = false;
		PadKeyMap = 0;
		DpadAcceleration = 1;
		SetCallbacks(nullptr);
	}
	// The handler calls of one frame at ms with the pad word held, motion
	// left out.
	static std::vector<std::string> Frame(unsigned long ms, uint32_t word)
	{
		HandlerLog.clear();
		PlatformSetPadOverride(word);
		PumpAt(ms);
		std::vector<std::string> out;
		for (const std::string &h : HandlerLog) {
			if (h.rfind("move", 0) != 0) {
				out.push_back(h);
			}
		}
		return out;
	}
};

TEST_F(Pad, SingleDiagonalContactsReadAsTheirNeighbours)
{
	struct Case {
		uint32_t Held;
		uint32_t Read;
	};
	const Case cases[] = {
		{1u << 1, PadUp | PadLeft},    {1u << 3, PadDown | PadLeft},
		{1u << 5, PadDown | PadRight}, {1u << 7, PadUp | PadRight},
		{PadUp | 1u << 1, PadUp | 1u << 1}, // two contacts stay as they are
		{PadStart | PadY | PadVolumeUp, PadStart | PadY | PadVolumeUp},
		{0, 0},
	};
	for (const Case &c : cases) {
		PlatformSetPadOverride(c.Held);
		EXPECT_EQ(c.Read, ReadPad()) << std::hex << c.Held;
	}
}

TEST_F(Pad, DpadPointerAccelerates)
{
	// Ten frames of 33 ms to the right: the speed builds, the pointer has
	// not moved a pixel yet.
	for (int i = 1; i <= 10; ++i) {
		Frame(20000 + 33 * i, PadRight);
	}
	EXPECT_EQ(21120, PadVelocityX);
	EXPECT_EQ(160, MouseX);
	// Letting go stops it; the first leftward frame moves a pixel at once.
	Frame(20363, 0);
	EXPECT_EQ(0, PadVelocityX);
	Frame(20396, PadLeft);
	EXPECT_EQ(159, MouseX);
}

// The first read, and the first after a pause, count at most 100 ms: with
// an acceleration of 100 a held direction then moves the pointer 9 pixels
// (64 x 100 x 100 / 65536), not to the screen's edge.
TEST_F(Pad, TheFirstFrameAfterALongWaitMovesByTheCappedTime)
{
	DpadAcceleration = 100;
	for (unsigned long last : {0ul, 20000ul}) {
		PadLastTicks = last;
		PadVelocityX = 0;
		MouseX = 160;
		Frame(80000, PadRight);
		EXPECT_EQ(100u, PadElapsed) << last;
		EXPECT_EQ(640000, PadVelocityX) << last;
		EXPECT_EQ(169, MouseX) << last;
		Frame(80033, 0);
	}
	// A clock that went back counts as a long wait.
	PadLastTicks = 90000;
	Frame(80066, PadRight);
	EXPECT_EQ(100u, PadElapsed);
	DpadAcceleration = 1;
}

TEST_F(Pad, KeyMapsInAGame)
{
	GameRunning = true;
	using V = std::vector<std::string>;
	struct Step {
		int KeyMap; // set before the frame; -1 keeps the current one
		uint32_t Word;
		V Expect;
		int KeyMapAfter;
	};
	const Step steps[] = {
		{0, PadY, {"keydown 27 0"}, 0},
		{-1, 0, {"keyup 27 0"}, 0},
		{-1, PadB, {"press 1"}, 0},
		{-1, PadX, {"release 1", "press 3"}, 0},
		{-1, 0, {"release 3"}, 0},
		{-1, PadSelect, {}, 0}, // held SELECT changes nothing
		{-1, 0, {}, 1},         // its release does
		{-1, PadSelect, {}, 1},
		{-1, 0, {}, 0}, // no touchscreen: back to key map 0
		{2, PadVolumeUp | PadVolumeDown, {"press 3"}, 2},
		{-1, 0, {"release 3"}, 2},
		{3, PadR, {"press 1"}, 3},
		{-1, PadVolumeDown, {"release 1"}, 3},
		{-1, 0, {}, 0},
	};
	unsigned long ms = 30000;
	for (const Step &s : steps) {
		if (s.KeyMap >= 0) {
			PadKeyMap = s.KeyMap;
		}
		ms += 200; // no key repeat yet, presses 400 ms apart: no double clicks
		EXPECT_EQ(s.Expect, Frame(ms, s.Word)) << ms;
		EXPECT_EQ(s.KeyMapAfter, PadKeyMap) << ms;
	}
}

TEST_F(Pad, ScrollingFromThePad)
{
	GameRunning = true;
	struct Case {
		int KeyMap;
		uint32_t Word;
		int Scroll;
	};
	const Case cases[] = {
		{0, PadL | PadUp | PadRight, ScrollUp | ScrollRight},
		{0, PadUp, 0}, // without L or R the d-pad moves the pointer
		{1, PadY | PadA, ScrollUp | ScrollLeft},
		{2, PadDown, ScrollDown},
		{3, PadB | PadX, ScrollRight | ScrollDown},
	};
	unsigned long ms = 40000;
	for (const Case &c : cases) {
		PadKeyMap = c.KeyMap;
		MouseScrollState = 15;
		Frame(ms += 500, c.Word);
		EXPECT_EQ(c.Scroll, KeyScrollState) << c.KeyMap;
		EXPECT_EQ(0, MouseScrollState);
		Frame(ms += 500, 0);
	}
}

} // namespace
