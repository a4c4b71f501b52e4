// The event pump, the input filters' timings and frame pacing, under the
// test clock.
#include <gtest/gtest.h>

#include <climits>
#include <sys/socket.h>
#include <unistd.h>

#include "kestrovan/mainloop.h"
#include "network/netgame.h"
#include "platform/platform.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "video/events.h"
#include "video/pad.h"
#include "video/video_support.h"

namespace {

class EventPump : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EnsureScreen();
		DrainEvents();
		UseTestClock(10000);
		SetVideoSyncSpeed(100);
		SetVideoSync();
		NextFrameTicks = 10000;
		FrameFraction = 0;
		SkipGameCycle = 0;
		GameRunning = false;
		GamePaused = false;
		PlatformSetPadOverride(0);
		ResetInputFilters();
		SetCallbacks(&RecordingCallbacks);
		PumpAt(10000); // the pad's previous word is now "nothing held"
		HandlerLog.clear();
	}
	void TearDown() override
	{
		PlatformClearPadOverride();
		DrainEvents();
		UseRealClock();
		SetCallbacks(nullptr);
	}

	static void PushKey(Uint8 type, SDLKey key, Uint16 unicode)
	{
		SDL_Event e = {};
		e.key.type = type;
		e.key.keysym.sym = key;
		e.key.keysym.unicode = unicode;
		SDL_PushEvent(&e);
	}
	static void PushMotion(int x, int y)
	{
		SDL_Event e = {};
		e.motion.type = SDL_MOUSEMOTION;
		e.motion.x = static_cast<Uint16>(x);
		e.motion.y = static_cast<Uint16>(y);
		SDL_PushEvent(&e);
	}
	static void PushActive(Uint8 state, Uint8 gain)
	{
		SDL_Event e = {};
		e.active.type = SDL_ACTIVEEVENT;
		e.active.state = state;
		e.active.gain = gain;
		SDL_PushEvent(&e);
	}
};

TEST(VideoSync, SpeedsGiveCycleSkipAndFrameTimes)
{
	struct Case {
		int Speed;
		int Skip, Ticks, Tenths;
	};
	const Case cases[] = {
		{100, 0, 33, 3}, {84, 0, 39, 6}, {83, 1, 20, 0},   {50, 1, 33, 3},
		{30, 2, 37, 0},  {10, 8, 37, 0}, {1, 83, 39, 6},   {200, 0, 16, 6},
		{0, 5368709, 39, 9},
		// Beyond the scale: never a zero frame, never a negative speed.
		{100000, 0, 0, 1}, {-5, 5368709, 39, 9}, {-60, 5368709, 39, 9},
	};
	for (const Case &c : cases) {
		VideoSyncSpeed = c.Speed;
		SetVideoSync();
		EXPECT_GE(VideoSyncSpeed, 0);
		EXPECT_EQ(c.Skip, SkipFrames) << c.Speed;
		EXPECT_EQ(c.Ticks, FrameTicks) << c.Speed;
		EXPECT_EQ(c.Tenths, FrameTenths) << c.Speed;
	}
	SetVideoSyncSpeed(-3);
	EXPECT_EQ(0, VideoSyncSpeed);
	SetVideoSyncSpeed(100);
	SetVideoSync();
}

TEST_F(EventPump, FrameClockCarriesTenths)
{
	// Frames of 33.3 ms: 33, 33, 33, then 34 when the carry passes 10.
	std::vector<unsigned long> boundaries;
	for (int i = 0; i < 7; ++i) {
		PollEventsOneFrame();
		boundaries.push_back(NextFrameTicks);
	}
	const std::vector<unsigned long> expected = {10066, 10099, 10133, 10166, 10199, 10233, 10266};
	EXPECT_EQ(expected, boundaries);
	// Each pump waited up to the boundary it had ahead.
	EXPECT_EQ(10233u, GetTicks());
}

TEST_F(EventPump, LatePumpSkipsMissedFramesWithoutWaiting)
{
	NextFrameTicks = 20000;
	FrameFraction = 0;
	SetTestTicks(20100);
	PollEventsOneFrame();
	EXPECT_EQ(20100u, GetTicks()); // no wait
	EXPECT_EQ(20133u, NextFrameTicks); // first boundary of the grid after now
}

TEST_F(EventPump, SkipCountdownRunsDownToZero)
{
	struct Case {
		int Speed;
		std::vector<int> Countdown;
	};
	const Case cases[] = {{30, {2, 1, 0, 2, 1, 0}}, {100, {0, 0, 0}}, {50, {1, 0, 1, 0}}};
	for (const Case &c : cases) {
		VideoSyncSpeed = c.Speed;
		SetVideoSync();
		SkipGameCycle = 0;
		std::vector<int> seen;
		for (size_t i = 0; i < c.Countdown.size(); ++i) {
			PollEventsOneFrame();
			seen.push_back(SkipGameCycle);
		}
		EXPECT_EQ(c.Countdown, seen) << c.Speed;
	}
}

TEST_F(EventPump, KeysAndMotionReachTheRecord)
{
	PushKey(SDL_KEYDOWN, SDLK_a, 'a');
	PushMotion(50, 60);
	PushKey(SDL_KEYUP, SDLK_a, 'a');
	PumpAt(11000);
	const std::vector<std::string> expected = {"keydown 97 97", "move 50 60", "keyup 97 97"};
	EXPECT_EQ(expected, HandlerLog);
	EXPECT_EQ(50, MouseX);
	EXPECT_EQ(60, MouseY);
}

TEST_F(EventPump, KeyRepeatsAfter250ThenEvery50)
{
	PushKey(SDL_KEYDOWN, SDLK_b, 'b');
	PumpAt(11000);
	struct Step {
		unsigned long At;
		bool Repeats;
	};
	// A repeat comes once more than the delay has passed since the press or,
	// after the first, the interval since the last repeat.
	const Step steps[] = {{11200, false}, {11250, false}, {11251, true}, {11301, false},
	                      {11302, true},  {11333, false}, {11353, true}};
	for (const Step &s : steps) {
		HandlerLog.clear();
		PumpAt(s.At);
		EXPECT_EQ(s.Repeats, HandlerLog == std::vector<std::string>{"repeat 98 98"}) << s.At;
	}
	PushKey(SDL_KEYUP, SDLK_b, 'b');
	PumpAt(11360);
	HandlerLog.clear();
	PumpAt(11500);
	EXPECT_TRUE(HandlerLog.empty());
}

TEST_F(EventPump, PadButtonsClickWithDoubleClickAndHold)
{
	// The menu map (no game running): B is the left mouse button.
	struct Step {
		unsigned long At;
		uint32_t Pad;
		const char *Expect; // what reached the record, "" for nothing
	};
	const Step steps[] = {
		{11000, PadB, "press 1"},
		{11033, 0, "release 1"},
		{11299, PadB, "press 257"}, // within 300 ms: 1 | 1 << 8
		{11330, 0, "release 257"},
		{12000, PadB, "press 1"},   // too late for a double click
		{13000, PadB, ""},          // held exactly 1000 ms: no hold yet
		{13001, PadB, "press 16777217"}, // 1 | 1 << 24
		{13100, 0, "release 16777217"},
		{14000, PadX, ""}, // X is no mouse button in the menus
	};
	for (const Step &s : steps) {
		HandlerLog.clear();
		PlatformSetPadOverride(s.Pad);
		PumpAt(s.At);
		std::string got;
		for (const std::string &h : HandlerLog) {
			if (h.rfind("move", 0) != 0) {
				got += h;
			}
		}
		EXPECT_EQ(s.Expect, got) << s.At;
	}
}

// The filters' timings through the real pump, from a clock far from its
// wrap and from one whose low 32 bits wrap during the case: the filters
// measure every delay modulo 2^32.
const unsigned long ClockBases[] = {20000, 0xFFFFFF00ul};

// One pump at base + at with the pad's buttons in pad; what reached the
// record apart from moves, and MouseButtons after it.
struct PadStep {
	unsigned long At;
	uint32_t Pad;
	const char *Expect;
	unsigned Buttons;
};

// The filters forgotten and the pad let go, a second before base.
void StartPadAt(unsigned long base)
{
	ResetInputFilters();
	PlatformSetPadOverride(0);
	PumpAt(base - 1000);
}

void RunPadSteps(unsigned long base, const std::vector<PadStep> &steps)
{
	for (const PadStep &s : steps) {
		HandlerLog.clear();
		PlatformSetPadOverride(s.Pad);
		PumpAt(base + s.At);
		std::string got;
		for (const std::string &h : HandlerLog) {
			if (h.rfind("move", 0) != 0) {
				got += (got.empty() ? "" : ", ") + h;
			}
		}
		EXPECT_EQ(s.Expect, got) << std::hex << base << std::dec << " + " << s.At;
		EXPECT_EQ(s.Buttons, MouseButtons) << std::hex << base << std::dec << " + " << s.At;
	}
}

TEST_F(EventPump, ClicksDoubleClicksAndTheirEnds)
{
	struct Case {
		const char *Name;
		std::vector<PadStep> Steps;
	};
	const Case cases[] = {
		{"presses 300 ms apart",
		 {{0, PadB, "press 1", 0x2},
		  {40, 0, "release 1", 0},
		  {300, PadB, "press 1", 0x2},
		  {340, 0, "release 1", 0}}},
		{"presses 299 ms apart",
		 {{0, PadB, "press 1", 0x2},
		  {40, 0, "release 1", 0},
		  {299, PadB, "press 257", 0x202},
		  {340, 0, "release 257", 0}}},
		{"a triple click",
		 {{0, PadB, "press 1", 0x2},
		  {30, 0, "release 1", 0},
		  {60, PadB, "press 257", 0x202},
		  {90, 0, "release 257", 0},
		  {120, PadB, "press 1", 0x2},
		  {150, 0, "release 1", 0}}},
	};
	for (const unsigned long base : ClockBases) {
		for (const Case &c : cases) {
			SCOPED_TRACE(c.Name);
			StartPadAt(base);
			RunPadSteps(base, c.Steps);
		}
	}
}

TEST_F(EventPump, AMoveBetweenClicksPreventsTheDoubleClick)
{
	for (const unsigned long base : ClockBases) {
		StartPadAt(base);
		RunPadSteps(base, {{0, PadB, "press 1", 0x2}});
		PushMotion(MouseX + 7, MouseY + 3);
		RunPadSteps(base, {{50, PadB, "", 0x2}, {100, 0, "release 1", 0}, {150, PadB, "press 1", 0x2},
		                   {200, 0, "release 1", 0}});
	}
}

TEST_F(EventPump, AHeldButtonReportsAHoldEverySecond)
{
	for (const unsigned long base : ClockBases) {
		StartPadAt(base);
		PlatformSetPadOverride(PadB);
		std::vector<unsigned long> holds;
		for (unsigned long t = 0; t <= 2500; t += 33) {
			HandlerLog.clear();
			PumpAt(base + t);
			for (const std::string &h : HandlerLog) {
				if (h == "press 16777217") { // 1 | 1 << 24
					holds.push_back(t);
				}
			}
			// The hold bit shows from the first hold on.
			EXPECT_EQ(holds.empty() ? 0x2u : 0x2000002u, MouseButtons) << t;
		}
		// The first frame past each delay.
		EXPECT_EQ((std::vector<unsigned long>{1023, 2046}), holds) << std::hex << base;
		HandlerLog.clear();
		PlatformSetPadOverride(0);
		PumpAt(base + 2540);
		EXPECT_EQ(std::vector<std::string>{"release 16777217"}, HandlerLog);
		EXPECT_EQ(0u, MouseButtons);
	}
}

// The keys a recording record saw, with KeyModifiers at each press.
std::vector<std::string> KeyLog;
const EventCallbacks KeyRecording = {
	nullptr, nullptr, nullptr, nullptr,
	[](unsigned k, unsigned) { KeyLog.push_back("down " + std::to_string(k) + " " + std::to_string(KeyModifiers)); },
	[](unsigned k, unsigned) { KeyLog.push_back("up " + std::to_string(k)); },
	[](unsigned k, unsigned) { KeyLog.push_back("repeat " + std::to_string(k)); },
	nullptr,
};

TEST_F(EventPump, ASecondKeyTakesOverTheRepeat)
{
	for (const unsigned long base : ClockBases) {
		ResetInputFilters();
		SetCallbacks(&KeyRecording);
		PumpAt(base - 1000);
		KeyLog.clear();
		struct Step {
			unsigned long At;
			std::vector<std::pair<Uint8, SDLKey>> Keys;
			std::vector<std::string> Expect;
		};
		const Step steps[] = {
			{0, {{SDL_KEYDOWN, SDLK_a}}, {"down 97 0"}},
			{100, {{SDL_KEYDOWN, SDLK_b}}, {"down 98 0"}},
			{300, {}, {}},                // 200 ms after b: nothing yet
			{351, {}, {"repeat 98"}},     // b repeats, a no more
			// a's release stops nothing; as every key event, it starts the
			// wait for the next repeat afresh.
			{380, {{SDL_KEYUP, SDLK_a}}, {"up 97"}},
			{630, {}, {}},
			{631, {}, {"repeat 98"}},
			{682, {}, {"repeat 98"}},
			{700, {{SDL_KEYUP, SDLK_b}}, {"up 98"}},
			{1500, {}, {}},
		};
		for (const Step &s : steps) {
			KeyLog.clear();
			for (const auto &k : s.Keys) {
				PushKey(k.first, k.second, 0);
			}
			PumpAt(base + s.At);
			EXPECT_EQ(s.Expect, KeyLog) << std::hex << base << std::dec << " + " << s.At;
		}
	}
}

TEST_F(EventPump, AQuickSecondPressOfAKeyCarriesTheDoublePressBitAlone)
{
	for (const unsigned long base : ClockBases) {
		ResetInputFilters();
		SetCallbacks(&KeyRecording);
		PumpAt(base - 1000);
		KeyLog.clear();
		const struct {
			unsigned long At;
			Uint8 Type;
			SDLKey Key;
			const char *Expect;
		} steps[] = {
			{0, SDL_KEYDOWN, SDLK_g, "down 103 0"},
			{50, SDL_KEYUP, SDLK_g, "up 103"},
			{200, SDL_KEYDOWN, SDLK_g, "down 103 16"}, // within 300 ms of the release
			{230, SDL_KEYUP, SDLK_g, "up 103"},
			{600, SDL_KEYDOWN, SDLK_g, "down 103 0"},  // too late
			{620, SDL_KEYUP, SDLK_g, "up 103"},
			{700, SDL_KEYDOWN, SDLK_h, "down 104 0"},  // another key
		};
		for (const auto &s : steps) {
			KeyLog.clear();
			PushKey(s.Type, s.Key, 0);
			PumpAt(base + s.At);
			ASSERT_EQ(1u, KeyLog.size());
			EXPECT_EQ(s.Expect, KeyLog[0]) << std::hex << base << std::dec << " + " << s.At;
			// Only the handler of the press saw it.
			EXPECT_EQ(0, KeyModifiers & ModifierDoublePress);
		}
		PushKey(SDL_KEYUP, SDLK_h, 0);
		PumpAt(base + 800);
	}
}

TEST_F(EventPump, ModifierKeysSetAndClearTheirBitsInTheGamesHandlers)
{
	static const EventCallbacks game = {
		nullptr, nullptr, nullptr, nullptr, HandleKeyDown, HandleKeyUp, nullptr, nullptr,
	};
	SetCallbacks(&game);
	const struct {
		SDLKey Key;
		int Bit;
	} cases[] = {
		{SDLK_LSHIFT, 1}, {SDLK_RSHIFT, 1}, {SDLK_LCTRL, 2}, {SDLK_RCTRL, 2}, {SDLK_LALT, 4},
		{SDLK_RALT, 4},   {SDLK_LMETA, 4},  {SDLK_RMETA, 4}, {SDLK_LSUPER, 8}, {SDLK_RSUPER, 8},
	};
	unsigned long t = 11000;
	for (const auto &c : cases) {
		PushKey(SDL_KEYDOWN, c.Key, 0);
		PumpAt(t += 400);
		EXPECT_EQ(c.Bit, KeyModifiers) << c.Key;
		PushKey(SDL_KEYUP, c.Key, 0);
		PumpAt(t += 400);
		EXPECT_EQ(0, KeyModifiers) << c.Key;
	}
	// Held together they add up.
	PushKey(SDL_KEYDOWN, SDLK_LSHIFT, 0);
	PushKey(SDL_KEYDOWN, SDLK_RCTRL, 0);
	PushKey(SDL_KEYDOWN, SDLK_LSUPER, 0);
	PumpAt(t += 400);
	EXPECT_EQ(1 | 2 | 8, KeyModifiers);
	PushKey(SDL_KEYUP, SDLK_RCTRL, 0);
	PumpAt(t += 400);
	EXPECT_EQ(1 | 8, KeyModifiers);
	PushKey(SDL_KEYUP, SDLK_LSHIFT, 0);
	PushKey(SDL_KEYUP, SDLK_LSUPER, 0);
	PumpAt(t += 400);
	EXPECT_EQ(0, KeyModifiers);
}

TEST_F(EventPump, APadMoveStopsAtTheScreenEdgeBeforeAnyHandlerSeesIt)
{
	const struct {
		int FromX, FromY, Dx, Dy;
		const char *Expect;
	} cases[] = {
		{5, 5, -20, -30, "move 0 0"},
		{310, 230, 50, 50, "move 319 239"},
		{100, 100, 7, -3, "move 107 97"},
		{0, 0, INT_MIN, INT_MAX, "move 0 239"},
	};
	for (const auto &c : cases) {
		MouseX = c.FromX;
		MouseY = c.FromY;
		HandlerLog.clear();
		InputMouseMoveRelative(&RecordingCallbacks, 11000, c.Dx, c.Dy);
		EXPECT_EQ(std::vector<std::string>{c.Expect}, HandlerLog);
	}
}

TEST_F(EventPump, EveryRealMouseButtonPassesOnTheDesktop)
{
	// The left, middle and right buttons and the wheel reach the handlers
	// as they come, and the stand-in pad does not report them again.
	for (const Uint8 button : {SDL_BUTTON_LEFT, SDL_BUTTON_MIDDLE, SDL_BUTTON_RIGHT, SDL_BUTTON_WHEELUP}) {
		HandlerLog.clear();
		SDL_Event e = {};
		e.button.type = SDL_MOUSEBUTTONDOWN;
		e.button.which = 0;
		e.button.button = button;
		SDL_PushEvent(&e);
		e.button.type = SDL_MOUSEBUTTONUP;
		SDL_PushEvent(&e);
		PumpAt(11000 + 100 * button);
		const std::vector<std::string> expected = {"press " + std::to_string(button),
		                                           "release " + std::to_string(button)};
		EXPECT_EQ(expected, HandlerLog) << int(button);
		HandlerLog.clear();
		PlatformClearPadOverride();
		PumpAt(11033 + 100 * button);
		EXPECT_EQ(std::vector<std::string>(), HandlerLog) << int(button);
	}
}

TEST_F(EventPump, IconifyPausesAndRestoreResumes)
{
	GameRunning = true;
	struct Step {
		bool PausedBefore;
		bool PausedAfterIconify;
		bool PausedAfterRestore;
	};
	const Step steps[] = {{false, true, false}, {true, true, true}};
	for (const Step &s : steps) {
		GamePaused = s.PausedBefore;
		PushActive(SDL_APPACTIVE, 0);
		PumpAt(11000);
		EXPECT_EQ(s.PausedAfterIconify, GamePaused);
		EXPECT_FALSE(WindowVisible);
		PushActive(SDL_APPACTIVE, 1);
		PumpAt(11033);
		EXPECT_EQ(s.PausedAfterRestore, GamePaused);
		EXPECT_TRUE(WindowVisible);
	}
	PushActive(SDL_APPMOUSEFOCUS, 0);
	HandlerLog.clear();
	PumpAt(11066);
	EXPECT_EQ(std::vector<std::string>{"exit"}, HandlerLog);
	EXPECT_FALSE(MouseInWindow);
	PushActive(SDL_APPMOUSEFOCUS, 1);
	PumpAt(11099);
	EXPECT_TRUE(MouseInWindow);
	GameRunning = false;
	GamePaused = false;
}

TEST_F(EventPump, PendingWarpIsClearedByMotionElsewhere)
{
	UI.MouseWarpX = 50;
	UI.MouseWarpY = 60;
	PushMotion(50, 60);
	PumpAt(11000);
	EXPECT_EQ(50, UI.MouseWarpX); // already there: the request stays
	PushMotion(10, 10);
	PumpAt(11033);
	EXPECT_EQ(-1, UI.MouseWarpX);
	EXPECT_EQ(-1, UI.MouseWarpY);
}

TEST_F(EventPump, QuitEndsTheProgram)
{
	// The video library runs a thread of its own.
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	EXPECT_EXIT(
		{
			SDL_Event e = {};
			e.type = SDL_QUIT;
			SDL_PushEvent(&e);
			PumpAt(11000);
		},
		::testing::ExitedWithCode(0), "");
}

TEST_F(EventPump, DatagramsReachTheNetworkHandlerBoundedPerFrame)
{
	int fds[2];
	ASSERT_EQ(0, socketpair(AF_UNIX, SOCK_DGRAM, 0, fds));
	GameSocket = fds[0];
	struct Case {
		bool Read; // the handler reads the datagram
		int Handled;
	};
	// A handler that reads gets one call; one that leaves the datagram
	// waiting (a flood) gets a bounded number, and the pump still returns.
	const Case cases[] = {{true, 1}, {false, MaxDatagramsPerFrame}};
	for (const Case &c : cases) {
		static int calls;
		static bool read;
		calls = 0;
		read = c.Read;
		EventCallbacks rec = RecordingCallbacks;
		rec.NetworkEvent = [] {
			++calls;
			if (read) {
				char buf[16];
				recv(GameSocket, buf, sizeof(buf), 0);
			}
		};
		SetCallbacks(&rec);
		ASSERT_EQ(4, send(fds[1], "ping", 4, 0));
		PollEventsOneFrame();
		EXPECT_EQ(c.Handled, calls);
		SetCallbacks(&RecordingCallbacks);
	}
	GameSocket = -1;
	close(fds[0]);
	close(fds[1]);
}

TEST(KeyNames, NamesAndCodes)
{
	EnsureScreen();
	struct Case {
		const char *Name;
		int Code;
	};
	const Case cases[] = {
		{"f10", 291}, {"a", 97},       {"escape", 27},   {"kp_5", 261}, {"kp_enter", 271},
		{"f1", 282},  {"f15", 296},    {"pagedown", 281}, {" ", 32},    {"\\", 92},
		{"\"", 34},   {"@", 64},       {"undo", 322},    {"return", 13}, {"delete", 127},
		{"%", 0},     {"no such key", 0},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.Code, KeyNameToCode(c.Name)) << c.Name;
		if (c.Code) {
			EXPECT_EQ(c.Name, KeyCodeToName(c.Code));
		}
	}
	EXPECT_EQ("", KeyCodeToName(37));
}

} // namespace
