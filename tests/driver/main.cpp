// The test driver: the engine's start-up and game loop, with three options
// of its own that tests use to give orders and watch the game.
//
//   kestrovan_driver [engine options] [--plan FILE] [--trace FILE] [--srand N]
//
// --plan FILE   orders to give. One line each: "CYCLE ACTION FIELDS", run
//               once, in file order, where the person's input is read in
//               the first frame at or after that cycle (so its log entry has
//               GameCycle = CYCLE when the game runs on). Blank lines and
//               lines starting with '#' are skipped.
//               ACTION is a command log Action ("move", "train",
//               "spell-cast", "diplomacy", ... every send function), with
//               FIELDS key=value of: unit (slot), dest (slot), x, y, num
//               (spell slot, queue slot), flush (default 1), player and other
//               (player indexes: the same as x and y), and last value=TEXT
//               (the rest of the line: a unit type or upgrade identifier, a
//               diplomacy state, "0"/"1"). The command is checked as a
//               replay entry is; a refused one prints "plan line N: ..."
//               on standard error.
//               "CYCLE chat TEXT" types TEXT into the chat line and sends
//               it; "CYCLE save NAME" saves the game as NAME.
// --trace FILE  after every game cycle a line "cycle SyncHash SyncRandSeed
//               digest" (decimal, decimal, decimal, 16 hex digits); see
//               trace.h for what the digest covers.
// --srand N     seeds the generator of the units' initial facing with N
//               when a game, replay or saved game starts, so that two runs
//               face their units alike.
//
// Script functions of the driver's own, for the menu scripts of tests:
// RunSetupFrames(n) (setup_frames.h).
//
// Everything else is the engine's own: its options, the start script and
// the menu script, which starts the games.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "driver/plan.h"
#include "driver/setup_frames.h"
#include "driver/trace.h"
#include "kestrovan/engine_start.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/sanitizer_options.h"
#include "kestrovan/script.h"

KESTROVAN_SANITIZER_OPTIONS

namespace {

bool SeedGiven = false;
unsigned Seed = 0;

// The starters reseed the facing generator first, then run as they are.
int SeededStarter(lua_State *l)
{
	srand(Seed);
	lua_pushvalue(l, lua_upvalueindex(1));
	lua_insert(l, 1);
	lua_call(l, lua_gettop(l) - 1, LUA_MULTRET);
	return lua_gettop(l);
}

void WrapStarters()
{
	for (const char *name : {"StartMap", "StartReplay", "StartSavedGame"}) {
		lua_getglobal(Lua, name);
		if (lua_isfunction(Lua, -1)) {
			lua_pushcclosure(Lua, SeededStarter, 1);
			lua_setglobal(Lua, name);
		} else {
			lua_pop(Lua, 1);
		}
	}
}

// The loop's steps the driver wraps around the real ones.
bool GameStarted = false;

void ExecCycleStep()
{
	if (!GameStarted) {
		GameStarted = true;
		TraceGameStart();
	}
	DefaultLoopSteps.NetworkExecCycle();
}

void TriggersStep()
{
	TraceCycle();
	DefaultLoopSteps.RunTriggersCycle();
}

void InputStep()
{
	DefaultLoopSteps.PollEventsOneFrame();
	RunPlanLines();
}

void QuitStep()
{
	TraceCycle();
	GameStarted = false;
	DefaultLoopSteps.NetworkQuit();
}

// Takes the driver's options out of the argument list; false on a bad one.
bool TakeDriverOptions(std::vector<char *> &args)
{
	std::vector<char *> rest;
	for (size_t i = 0; i < args.size(); ++i) {
		const char *arg = args[i];
		const bool ours = !strcmp(arg, "--plan") || !strcmp(arg, "--trace") || !strcmp(arg, "--srand");
		if (!ours) {
			rest.push_back(args[i]);
			continue;
		}
		if (i + 1 >= args.size()) {
			fprintf(stderr, "%s needs a value\n", arg);
			return false;
		}
		const char *value = args[++i];
		if (!strcmp(arg, "--plan") && !LoadPlan(value)) {
			return false;
		}
		if (!strcmp(arg, "--trace") && !OpenTrace(value)) {
			fprintf(stderr, "Can't write the trace '%s'\n", value);
			return false;
		}
		if (!strcmp(arg, "--srand")) {
			SeedGiven = true;
			Seed = static_cast<unsigned>(strtoul(value, nullptr, 10));
		}
	}
	args = rest;
	return true;
}

} // namespace

int main(int argc, char **argv)
{
	std::vector<char *> args(argv, argv + argc);
	if (!TakeDriverOptions(args)) {
		return 2;
	}
	args.push_back(nullptr);
	argc = static_cast<int>(args.size()) - 1;
	argv = args.data();

	LoopSteps.NetworkExecCycle = ExecCycleStep;
	LoopSteps.RunTriggersCycle = TriggersStep;
	LoopSteps.PollEventsOneFrame = InputStep;
	LoopSteps.NetworkQuit = QuitStep;

	// The engine's own start-up, with the driver's script words added.
	return RunEngine(argc, argv, [] {
		RegisterSetupFrames();
		if (SeedGiven) {
			WrapStarters();
		}
	});
}
