// One full redraw of the 320x240 screen as the game loop draws a frame,
// with 100 units in view: the demo game's tiles, unit pictures with their
// health bars, a few selected, the fog, the minimap, the widget gui's
// transparent game container and the cursor, on the
// battle scenario's map. Milliseconds per redraw on this machine and
// instructions per redraw beside the handheld's budget per frame.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "count.h"
#include "count_arm.h"
#include "redraw.h"
#include "game/game.h"
#include "game/module_orders.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "ui/game_screen.h"
#include "ui/guichan.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_draw.h"
#include "video/font.h"
#include "video/video.h"

namespace {

constexpr int UnitsInView = 100;
constexpr int TimedRedraws = 300;
int Redraws = TimedRedraws;
bool Counting = false;
double MsPerRedraw = 0;
int Shown = 0;

int InView()
{
	std::vector<CUnit *> table;
	return CollectUnitsToDraw(*UI.SelectedViewport, table);
}

// Fills the view with fighters of both sides up to UnitsInView (every other
// field first, then the fields between, as the map area of the demo's
// interface holds fewer than 200), selects a few of the local player's, and
// redraws the screen Redraws times.
int BenchRedraw(lua_State *)
{
	const CViewport &vp = *UI.SelectedViewport;
	for (int pass = 0; pass < 2; ++pass) {
		for (int y = vp.MapY; y < vp.MapY + vp.ViewHeight && InView() < UnitsInView; ++y) {
			for (int x = vp.MapX + ((y + pass) & 1); x < vp.MapX + vp.ViewWidth && InView() < UnitsInView;
			     x += 2) {
				if (Map.IsOnMap(x, y) && !Map.Field(x, y)->UnitCache.size()) {
					ScriptRunString("CreateUnit('unit-fighter', " + std::to_string(x % 3 == 0) + ", {" +
					                std::to_string(x) + ", " + std::to_string(y) + "})");
				}
			}
		}
	}
	for (int i = 0; i < NumUnits && NumSelected < 8; ++i) {
		if (Units[i]->Player == ThisPlayer) {
			AddUnitToSelection(*Units[i]);
		}
	}
	Shown = InView();
	UpdateMinimap();
	if (Counting) {
		CountStart();
	}
	const auto start = std::chrono::steady_clock::now();
	for (int i = 0; i < Redraws; ++i) {
		UpdateDisplay();
	}
	const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
	if (Counting) {
		CountStop();
	}
	MsPerRedraw = 1000.0 * seconds / Redraws;
	return 0;
}

void RunBench()
{
	setenv("SDL_VIDEODRIVER", "dummy", 1);
	setenv("SDL_AUDIODRIVER", "dummy", 1);
	Video.Width = 320;
	Video.Height = 240;
	InitVideoSdl();
	// The whole screen, as the start-up leaves it: panels and the cursor
	// are drawn clipped to it.
	SetClipping(0, 0, Video.Width - 1, Video.Height - 1);
	KestrovanLibPath = KESTROVAN_SOURCE_DIR "/data";
	InitScriptHost(RegisterModuleScripts);
	lua_register(Lua, "BenchRedraw", BenchRedraw);
	ScriptRunString(R"(
	  Load("scripts/kestrovan.lua")
	  function SinglePlayerTriggers()
	    AddTrigger(function() return true end, function() BenchRedraw() StopGame(GameVictory) end)
	  end)");
	LoadFonts();
	// The widget gui draws every frame, as at the engine's start-up.
	InitGuichan();
	StartMap("scripts/scenario/battle.kvp");
	FreeGuichan();
}

} // namespace

int main(int argc, char **argv)
{
	if (CountRequested(argc, argv)) {
		Counting = true;
		Redraws = CountedRedraws;
		RunBench();
		return 0;
	}
	printf("Budget: 200 MHz ARM, %.1f million instructions per 33 ms frame (30 frames/s)\n",
	       BudgetInstructionsPerFrame / 1e6);
	RunBench();
	printf("Redraw: the 320x240 screen with %d units in view, %d redraws\n", Shown, TimedRedraws);
	printf("%.3f ms per redraw on this machine\n", MsPerRedraw);
	const long long ins = CountInstructions(argv[0], "");
	if (ins > 0) {
		const double per = double(ins) / CountedRedraws;
		printf("%.0f x86-64 instructions per redraw (%d counted) = %.1f%% of one frame's budget\n", per,
		       CountedRedraws, 100.0 * per / BudgetInstructionsPerFrame);
	} else {
		printf("instructions not counted (valgrind missing or failed)\n");
	}
	PrintArmCount("redraw", CountArmInstructions("bench_draw", ""), CountedRedraws);
	return 0;
}
