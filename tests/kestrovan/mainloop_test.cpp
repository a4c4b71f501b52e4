// The game loop with recording steps: the order of the per-cycle and
// per-frame work, the once-a-second slots, pausing, the state after the
// loop, and map scrolling under the test clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "map/viewport.h"
#include "network/netgame.h"
#include "orders/order.h"
#include "platform/platform.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "video/cursor.h"
#include "video/events.h"
#include "video/pad.h"
#include "video/video_support.h"

namespace {

std::vector<std::string> Steps;
// The loop ends after this many frames (counted at the frame's pump).
int FramesLeft = 0;
// Called in every frame's pump, after the count.
void (*DuringFrame)() = nullptr;

void Record(const char *name)
{
	Steps.push_back(name);
}

// Every step records its name; the pump also counts the frames down.
GameLoopSteps RecordingSteps()
{
	GameLoopSteps s;
	s.NetworkExecCycle = [] { Record("network"); };
	s.MultiPlayerReplayStep = [] { Record("multi-replay"); };
	s.SinglePlayerReplayStep = [] { Record("single-replay"); };
	s.HandleUnitActions = [] { Record("units"); };
	s.MissileActions = [] { Record("missiles"); };
	s.PlayersEachCycle = [] { Record("players"); };
	s.UpdateTimer = [] { Record("timer"); };
	s.PlayersEachSecond = [](int p) { Steps.push_back("second " + std::to_string(p)); };
	s.UpdateMinimap = [] { Record("minimap"); };
	s.RescueUnits = [] { Record("rescue"); };
	s.NetworkWaitForPlayers = [] { Record("wait-for-players"); };
	s.RunTriggersCycle = [] { Record("triggers"); };
	s.UpdateMessages = [] { Record("messages"); };
	s.CheckMusicFinished = [] { Record("music"); };
	s.ScrollMapView = [](int, bool) { Record("scroll"); };
	s.PollEventsOneFrame = [] {
		Record("pump");
		if (DuringFrame) {
			DuringFrame();
		}
		if (--FramesLeft <= 0) {
			GameRunning = false;
		}
	};
	s.WaitVBlank = [] { Record("vblank"); };
	s.UpdateDisplay = [] { Record("display"); };
	s.FlushScreen = [] { Record("flush"); };
	s.NetworkQuit = [] { Record("quit"); };
	s.CloseCommandLog = [] { Record("close-log"); };
	return s;
}

class GameLoop : public ::testing::Test
{
protected:
	void SetUp() override
	{
		EnsureScreen();
		LoopSteps = RecordingSteps();
		Steps.clear();
		DuringFrame = nullptr;
		GameCycle = 5; // no second slot for three players
		NumPlayers = 3;
		GamePaused = false;
		NetworkCycleReady = 1;
		SkipGameCycle = 0;
		FastForwardCycle = 0;
		SetVideoSyncSpeed(100);
	}
	void TearDown() override
	{
		LoopSteps = DefaultLoopSteps;
		NumPlayers = 0;
		GameCycle = 0;
		GamePaused = false;
		NetworkCycleReady = 1;
		SetVideoSyncSpeed(100);
		SetCallbacks(nullptr);
		// A frame boundary of the test clock would hold the real clock's
		// next frames back until it is reached.
		UseRealClock();
		NextFrameTicks = 0;
		FrameFraction = 0;
	}

	static void RunFrames(int frames)
	{
		FramesLeft = frames;
		GameMainLoop();
	}
	// The steps of the passes only: without the step before the first pass
	// and the two after the loop.
	static std::vector<std::string> PassSteps()
	{
		return std::vector<std::string>(Steps.begin() + 1, Steps.end() - 2);
	}
};

const std::vector<std::string> CycleSteps = {"network", "multi-replay", "single-replay", "units",
                                             "missiles", "players", "timer"};

std::vector<std::string> Concat(std::vector<std::string> a, const std::vector<std::string> &b)
{
	a.insert(a.end(), b.begin(), b.end());
	return a;
}

const std::vector<std::string> EveryFrame = {"triggers", "messages", "music", "scroll",
                                             "pump",     "vblank",   "display", "flush"};

TEST_F(GameLoop, OnePassRunsTheCycleThenTheFrameInOrder)
{
	RunFrames(1);
	ASSERT_GE(Steps.size(), 3u);
	EXPECT_EQ("multi-replay", Steps.front()); // once before the first pass
	EXPECT_EQ(Concat(CycleSteps, EveryFrame), PassSteps());
	EXPECT_EQ((std::vector<std::string>{"quit", "close-log"}),
	          std::vector<std::string>(Steps.end() - 2, Steps.end()));
	EXPECT_EQ(6u, GameCycle);
}

TEST_F(GameLoop, PauseStopsCyclesButNotFrames)
{
	GamePaused = true;
	RunFrames(3);
	EXPECT_EQ(Concat(Concat(EveryFrame, EveryFrame), EveryFrame), PassSteps());
	EXPECT_EQ(5u, GameCycle);
}

TEST_F(GameLoop, OutOfSyncWaitsForPlayersInsteadOfACycle)
{
	NetworkCycleReady = 0;
	RunFrames(1);
	EXPECT_EQ(Concat({"wait-for-players"}, EveryFrame), PassSteps());
	EXPECT_EQ(5u, GameCycle);
}

TEST_F(GameLoop, SecondSlotsGiveEveryPlayerItsSecond)
{
	struct Case {
		uint32_t Cycle;
		int Players;
		std::vector<std::string> Expect;
	};
	const Case cases[] = {
		{0, 3, {"second 2", "second 1", "second 0"}},
		{31, 2, {"second 1"}},
		{31, 1, {}},
		{30, 3, {"second 0"}},
		{38, 3, {}},
		{38, 10, {"second 8"}}, // players 8 and 9 get their second too
		{39, 10, {"second 9"}},
		{45, 16, {"second 15"}},
		{MinimapSecondSlot, 16, {"minimap"}},
		{30 + MinimapSecondSlot, 3, {"minimap"}},
		{RescueSecondSlot, 16, {"rescue"}},
		{18, 16, {}},
		{29, 16, {}},
	};
	for (const Case &c : cases) {
		Steps.clear();
		RunSecondSlot(c.Cycle, c.Players);
		EXPECT_EQ(c.Expect, Steps) << "cycle " << c.Cycle << ", " << c.Players << " players";
	}
	// Over one second after the first, each of 16 players gets exactly one.
	Steps.clear();
	for (uint32_t cycle = 1; cycle <= 30; ++cycle) {
		RunSecondSlot(cycle, PlayerMax);
	}
	for (int p = 0; p < PlayerMax; ++p) {
		EXPECT_EQ(1, std::count(Steps.begin(), Steps.end(), "second " + std::to_string(p))) << p;
	}
	EXPECT_EQ(1, std::count(Steps.begin(), Steps.end(), "minimap"));
	EXPECT_EQ(1, std::count(Steps.begin(), Steps.end(), "rescue"));
}

TEST_F(GameLoop, ThirtyFramesAtSpeed50RunFifteenCycles)
{
	// The real pump under the test clock paces the frames.
	LoopSteps.PollEventsOneFrame = [] {
		PollEventsOneFrame();
		if (--FramesLeft <= 0) {
			GameRunning = false;
		}
	};
	UseTestClock(50000);
	NextFrameTicks = 50000;
	FrameFraction = 0;
	SetVideoSyncSpeed(50);
	GameCycle = 100;
	RunFrames(30);
	const unsigned long ended = GetTicks();
	UseRealClock();
	EXPECT_EQ(115u, GameCycle);
	EXPECT_EQ(15, std::count(Steps.begin(), Steps.end(), "units"));
	// The first frame began at once; the other 29 waited for boundaries
	// 33 or 34 ms apart.
	EXPECT_EQ(50965u, ended);
}

TEST_F(GameLoop, StateAfterTheLoop)
{
	const EventCallbacks *before = &RecordingCallbacks;
	SetCallbacks(before);
	static const EventCallbacks *during;
	DuringFrame = [] {
		during = GetCallbacks();
		GodMode = true;
		RevealMapOnStart = true;
		ReplayRevealMap = true;
		GamePaused = true;
		SaveGameLoading = 1;
	};
	static int pointCursor;
	UI.Point.Cursor = reinterpret_cast<CCursor *>(&pointCursor);
	GameCursor = nullptr;
	RunFrames(1);
	EXPECT_EQ(UI.Point.Cursor, GameCursor);
	UI.Point.Cursor = nullptr;
	EXPECT_NE(before, during); // the game's record was installed
	ASSERT_NE(nullptr, during);
	EXPECT_NE(nullptr, during->NetworkEvent);
	EXPECT_EQ(before, GetCallbacks());
	EXPECT_FALSE(GodMode);
	EXPECT_FALSE(RevealMapOnStart);
	EXPECT_FALSE(ReplayRevealMap);
	EXPECT_FALSE(GamePaused);
	EXPECT_FALSE(GameRunning);

	// The loop clears the saved-game flag at the start of every pass.
	SaveGameLoading = 1;
	DuringFrame = [] { EXPECT_EQ(0, SaveGameLoading); };
	RunFrames(1);
}

TEST_F(GameLoop, SpeedRestoredOnlyWhenEndedDuringFastForward)
{
	struct Case {
		uint32_t FastForwardTo;
		int SpeedAfter;
	};
	const Case cases[] = {{1000, 100}, {0, 400}, {5, 400}};
	for (const Case &c : cases) {
		SetVideoSyncSpeed(100);
		GameCycle = 5;
		FastForwardCycle = c.FastForwardTo;
		GamePaused = true;
		DuringFrame = [] { SetVideoSyncSpeed(400); };
		RunFrames(1);
		EXPECT_EQ(c.SpeedAfter, VideoSyncSpeed) << c.FastForwardTo;
	}
}

TEST_F(GameLoop, CtrlHeldInTheGameScrollsFastAndTheEdgeScrollsOnlyWithMouseScroll)
{
	// Each frame's scroll call with the state and speed it was given; the
	// pump of frame 2 presses Ctrl through the game's own handlers, that of
	// frame 4 lets it go.
	static std::vector<std::pair<int, bool>> scrolls;
	static int frame;
	scrolls.clear();
	frame = 0;
	LoopSteps.ScrollMapView = [](int state, bool fast) { scrolls.emplace_back(state, fast); };
	DuringFrame = [] {
		++frame;
		if (frame == 2) {
			InputKeyButtonPress(GetCallbacks(), 1000, SDLK_LCTRL, 0);
		} else if (frame == 4) {
			InputKeyButtonRelease(GetCallbacks(), 1100, SDLK_LCTRL, 0);
		}
	};
	const bool savedMouseScroll = UI.MouseScroll;
	MouseScrollState = ScrollLeft;
	KeyScrollState = ScrollDown;
	UI.MouseScroll = false;
	RunFrames(3);
	UI.MouseScroll = true;
	RunFrames(3);
	const std::vector<std::pair<int, bool>> expected = {
		{ScrollDown, false}, {ScrollDown, false}, {ScrollDown, true},
		{ScrollDown | ScrollLeft, true}, {ScrollDown | ScrollLeft, false}, {ScrollDown | ScrollLeft, false}};
	EXPECT_EQ(expected, scrolls);
	EXPECT_EQ(0, KeyModifiers);
	UI.MouseScroll = savedMouseScroll;
	MouseScrollState = 0;
	KeyScrollState = 0;
}

TEST_F(GameLoop, DisplayMarksTheWholeScreenDirty)
{
	NumDirtyRects = 0;
	UpdateDisplay();
	EXPECT_EQ(1, NumDirtyRects);
	FlushScreen();
}

TEST(FollowingViewports, CentreOnTheUnitUntilItDies)
{
	EnsureScreen();
	Map.Clean();
	Map.Info.MapWidth = 40;
	Map.Info.MapHeight = 30;
	ASSERT_TRUE(Map.Create());
	TilePixelWidth = TilePixelHeight = 16;
	CViewport &vp = UI.Viewports[0];
	vp = CViewport();
	vp.EndX = 159;
	vp.EndY = 119;
	UI.NumViewports = 1;

	COrder order;
	CUnit unit;
	unit.Orders.push_back(&order);
	unit.X = 20;
	unit.Y = 15;
	unit.IX = 4;
	unit.IY = -2;
	// Where the view must stand: centred on the unit's middle pixel.
	CViewport expected = vp;
	expected.Center(20, 15, 4 + 8, -2 + 8);

	struct Case {
		const char *Name;
		bool Destroyed;
		unsigned char Action;
		bool StillFollows;
	};
	const Case cases[] = {
		{"alive", false, UnitActionStill, true},
		{"dying", false, UnitActionDie, false},
		{"destroyed", true, UnitActionStill, false},
	};
	for (const Case &c : cases) {
		vp.SetPosition(0, 0, 0, 0);
		vp.Unit = &unit;
		unit.Destroyed = c.Destroyed;
		order.Action = c.Action;
		DrawMapViewports();
		EXPECT_EQ(c.StillFollows, vp.Unit == &unit) << c.Name;
		const int mapX = c.StillFollows ? expected.MapX : 0;
		const int mapY = c.StillFollows ? expected.MapY : 0;
		EXPECT_EQ(mapX, vp.MapX) << c.Name;
		EXPECT_EQ(mapY, vp.MapY) << c.Name;
		EXPECT_EQ(c.StillFollows ? expected.OffsetX : 0, vp.OffsetX) << c.Name;
		EXPECT_EQ(c.StillFollows ? expected.OffsetY : 0, vp.OffsetY) << c.Name;
	}
	vp = CViewport();
	UI.NumViewports = 0;
	Map.Clean();
}

class Scrolling : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ResetScrollRemainders();
		savedSpeed = ScrollSpeed;
		TilePixelWidth = 16;
		TilePixelHeight = 16;
		FrameElapsedTicks = 33;
		SetVideoSyncSpeed(100);
		SetVideoSync();
	}
	void TearDown() override
	{
		ScrollSpeed = savedSpeed;
		SetVideoSyncSpeed(100);
		SetVideoSync();
		ResetScrollRemainders();
	}
	// The x and y movement of successive frames.
	static std::vector<std::pair<int, int>> Frames(int state, int n)
	{
		std::vector<std::pair<int, int>> out;
		for (int i = 0; i < n; ++i) {
			int dx, dy;
			ScrollMapAmount(state, false, &dx, &dy);
			out.push_back({dx, dy});
		}
		return out;
	}
	int savedSpeed = 4;
};

TEST_F(Scrolling, WorkedExampleMovesOnePixelEverySecondFrame)
{
	// 16 x 30 x 64 x 33 >> 16 = 15; 15 x 10000 / 100 / 30 = 50 hundredths.
	ScrollSpeed = 64;
	using F = std::vector<std::pair<int, int>>;
	EXPECT_EQ((F{{0, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}, {0, 0}, {1, 0}}), Frames(ScrollRight, 7));
	ResetScrollRemainders();
	EXPECT_EQ((F{{0, 0}, {0, 0}, {-1, 0}, {0, 0}, {-1, 0}}), Frames(ScrollLeft, 5));
	ResetScrollRemainders();
	EXPECT_EQ((F{{0, 0}, {0, 0}, {0, -1}, {0, 0}}), Frames(ScrollUp, 4));
	ResetScrollRemainders();
	// Opposite directions cancel on their axis only.
	EXPECT_EQ((F{{0, 0}, {0, 0}, {0, 1}}), Frames(ScrollLeft | ScrollRight | ScrollDown, 3));
	// Speed 50 runs two frames of the same length per cycle: the same pace.
	ResetScrollRemainders();
	SetVideoSyncSpeed(50);
	SetVideoSync();
	EXPECT_EQ((F{{0, 0}, {0, 0}, {1, 0}, {0, 0}}), Frames(ScrollRight, 4));
}

TEST_F(Scrolling, FastScrollingMovesHalfAViewPerStep)
{
	// A view of 320 x 240 pixels: 20 x 15 tiles, so the fast bases are 10
	// and 7 tiles. 160 x 30 x 64 x 33 >> 16 = 154; 154 x 10000 / 100 / 30 =
	// 513 hundredths; 112 x 30 x 64 x 33 >> 16 = 108 gives 360.
	CViewport view;
	view.EndX = 319;
	view.EndY = 239;
	UI.SelectedViewport = &view;
	ScrollSpeed = 64;
	int dx, dy;
	ScrollMapAmount(ScrollRight | ScrollDown, true, &dx, &dy);
	UI.SelectedViewport = nullptr;
	EXPECT_EQ(5, dx);
	EXPECT_EQ(3, dy);
}

TEST_F(Scrolling, ExtremeSpeedsNeitherDivideByZeroNorWrap)
{
	using F = std::vector<std::pair<int, int>>;
	struct Case {
		int GameSpeed;
		int Scroll;
		unsigned long Elapsed;
		int Dx;
	};
	const Case cases[] = {
		// A frozen game scrolls as at speed 100.
		{0, 64, 33, 0},
		// 16 x 30 x 64000 x 1000 needs 64 bits: 468750 x 10000 / 100 / 30 / 1.
		{100, 64000, 1000, 15625},
		// A negative scroll speed does not scroll, least of all backwards.
		{100, -6400, 33, 0},
	};
	for (const Case &c : cases) {
		ResetScrollRemainders();
		SetVideoSyncSpeed(c.GameSpeed);
		SetVideoSync();
		ScrollSpeed = c.Scroll;
		FrameElapsedTicks = c.Elapsed;
		EXPECT_EQ((F{{c.Dx, 0}}), Frames(ScrollRight, 1)) << c.GameSpeed;
	}
	EXPECT_EQ((F{{0, 0}}), Frames(0, 1));
}

} // namespace
