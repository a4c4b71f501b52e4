// Every test starts from the state a fresh process has: after each test
// the whole engine is cleaned as when the program ends, so the binary can
// run all its tests in one process, in any order. Headless, the tests use
// SDL's dummy drivers, never the terminal's, wherever they are started.
#include <algorithm>
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "map/map.h"
#include "sound/sound_server.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "support/test_support.h"
#include "video/events.h"
#include "video/ticks.h"

namespace {

class CleanAfterEachTest : public testing::EmptyTestEventListener
{
	void OnTestEnd(const testing::TestInfo &) override
	{
		// The triggers' clean-up needs the script state.
		EnsureScriptHost();
		RunModuleOrder(ModuleOrder::CleanGame);
		InitGameSettings();
		GameCycle = 0;
		// The interface as a fresh program has it: scripts placed its parts.
		UI = CUserInterface();
		// No pointer warp pending, as the video start-up leaves it.
		UI.MouseWarpX = UI.MouseWarpY = -1;
		// No player name given yet (the options and SetLocalPlayerName
		// give one).
		LocalPlayerName[0] = '\0';
		ResetInput();
		ResetFrameClock();
		ResetGameRules();
		ResetPlayerAllowances();
		ResetProgramStart();
	}

	// What the program's start leaves that a test may have run: the audio
	// device open (sounds and channels answer as with a device), the facing
	// generator seeded from the clock (new units face another way), and the
	// tile size of another tileset (the fog image is cut by it).
	static void ResetProgramStart()
	{
		if (IsAudioOpen()) {
			ShutdownSoundServer();
		}
		srand(1); // the generator's state at program start
		TilePixelWidth = TilePixelHeight = 16;
	}

	// The clean-up of a game keeps what scripts allowed and limited before
	// it, for the next game; a fresh program has allowed nothing and limits
	// only by the pool. An upgrade defined later takes the number of one
	// that went, and would find it researched.
	static void ResetPlayerAllowances()
	{
		for (CPlayer &p : Players) {
			p.Allow = CAllow();
			p.UnitLimit = p.BuildingLimit = p.TotalUnitLimit = UnitMax;
		}
	}

	// The speeds of work at the normal pace and no cheat, as before any
	// script set them: a game trains and builds at its own pace.
	static void ResetGameRules()
	{
		std::fill_n(SpeedResourcesHarvest, MaxCosts, 1);
		std::fill_n(SpeedResourcesReturn, MaxCosts, 1);
		SpeedBuild = SpeedTrain = SpeedUpgrade = SpeedResearch = 1;
		GodMode = false;
	}

	// The pointer where a fresh program has it, no button or key held, the
	// usual delays: a picture draws the cursor at the pointer.
	static void ResetInput()
	{
		ResetInputFilters();
		MouseX = CursorX = 160;
		MouseY = CursorY = 120;
		KeyModifiers = 0;
		DoubleClickDelay = 300;
		HoldClickDelay = 1000;
		MouseInWindow = true;
		WindowVisible = true;
		PausedByIconify = false;
		GamePaused = false;
		// Nothing under the pointer and no menu button held: a test that
		// moved it over a button or the map leaves what it found there.
		CursorOn = ButtonAreaUnderCursor = ButtonUnderCursor = -1;
		UnitUnderCursor = nullptr;
		LeaveStops = MenuButtonClicked = DiplomacyButtonClicked = false;
	}

	// The real clock at normal speed, no frame boundary left ahead of it: a
	// boundary a test clock set would keep the next game waiting for it.
	static void ResetFrameClock()
	{
		UseRealClock();
		SetVideoSyncSpeed(100);
		SetVideoSync();
		NextFrameTicks = 0;
		FrameFraction = 0;
		SkipGameCycle = 0;
	}
};

const bool Installed = [] {
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	testing::UnitTest::GetInstance()->listeners().Append(new CleanAfterEachTest);
	return true;
}();

} // namespace
