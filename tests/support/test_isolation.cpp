// Every test starts from the state a fresh process has: after each test
// the whole engine is cleaned as when the program ends, so the binary can
// run all its tests in one process, in any order.
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/module_orders.h"
#include "kestrovan/mainloop.h"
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
	}
};

const bool Installed = [] {
	testing::UnitTest::GetInstance()->listeners().Append(new CleanAfterEachTest);
	return true;
}();

} // namespace
