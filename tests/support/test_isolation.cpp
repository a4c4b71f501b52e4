// Every test starts from the state a fresh process has: after each test
// the whole engine is cleaned as when the program ends, so the binary can
// run all its tests in one process, in any order. Headless, the tests use
// SDL's dummy drivers, never the terminal's, wherever they are started.
#include <cstdlib>

#include <gtest/gtest.h>

#include "game/game.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "ui/interface.h"
#include "support/test_support.h"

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
	}
};

const bool Installed = [] {
	setenv("SDL_VIDEODRIVER", "dummy", 0);
	setenv("SDL_AUDIODRIVER", "dummy", 0);
	testing::UnitTest::GetInstance()->listeners().Append(new CleanAfterEachTest);
	return true;
}();

} // namespace
