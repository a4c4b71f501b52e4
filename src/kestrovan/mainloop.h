// The game main loop: one pass per displayed frame, at most one game cycle
// per pass, the once-a-second work spread over the cycles of a second, and
// map scrolling.
#pragma once

#include <cstdint>

#include "kestrovan/limits.h"

struct EventCallbacks;
// The input record the game loop installs.
extern const EventCallbacks GameCallbacks;

// Synchronised: game cycles since the game started (0 in the first).
extern uint32_t GameCycle;
// Cleared to end the loop after the current pass.
extern bool GameRunning;
// While set no game cycle runs; frames, input, triggers and drawing go on.
extern bool GamePaused;
// Set while a saved game is being started; the loop clears it every pass.
extern int SaveGameLoading;
// A replay runs fast up to this cycle.
extern uint32_t FastForwardCycle;
extern bool GodMode;

// Scroll directions, bit sets of these.
enum ScrollDirections {
	ScrollUp = 1,
	ScrollDown = 2,
	ScrollLeft = 4,
	ScrollRight = 8,
};
extern int KeyScrollState;   // asked for by the keys and the pad
extern int MouseScrollState; // asked for by the cursor at the screen edge
extern int ScrollSpeed;      // the scroll speed factor, default 4

// The once-a-second work of cycle c = GameCycle % 30: players 0-15 in
// slots 0-15, then the minimap and the rescue check, so that every player
// gets its second whatever the number of players.
constexpr int MinimapSecondSlot = PlayerMax;
constexpr int RescueSecondSlot = PlayerMax + 1;
static_assert(RescueSecondSlot < 30, "the second slots must fit in one second");

// Every step the loop runs, by name. They are the real functions; tests
// swap entries for recorders to check the order of the steps.
struct GameLoopSteps {
	// Each game cycle, in this order.
	void (*NetworkExecCycle)();
	void (*MultiPlayerReplayStep)();
	void (*SinglePlayerReplayStep)();
	void (*HandleUnitActions)();
	void (*MissileActions)();
	void (*PlayersEachCycle)();
	void (*UpdateTimer)();
	void (*PlayersEachSecond)(int player);
	void (*UpdateMinimap)();
	void (*RescueUnits)();
	// Instead of a cycle while the network is out of sync.
	void (*NetworkWaitForPlayers)();
	// Each pass, paused or not, in this order.
	void (*RunTriggersCycle)();
	void (*UpdateMessages)();
	void (*CheckMusicFinished)();
	void (*ScrollMapView)(int state, bool fast);
	void (*PollEventsOneFrame)();
	void (*WaitVBlank)();
	void (*UpdateDisplay)();
	void (*FlushScreen)();
	// When the loop ends.
	void (*NetworkQuit)();
	void (*CloseCommandLog)();
};
extern GameLoopSteps LoopSteps;
// The real steps, for putting LoopSteps back.
extern const GameLoopSteps DefaultLoopSteps;

void GameMainLoop();
// One game cycle (the per-cycle steps, then GameCycle + 1).
void RunGameCycle();
// The once-a-second work of one cycle.
void RunSecondSlot(uint32_t cycle, int numPlayers);
void UpdateDisplay();
void DrawMapViewports();
void ScrollMapView(int state, bool fast);
// The movement ScrollMapView makes in this frame, in map pixels, with the
// sub-pixel remainders carried across frames.
void ScrollMapAmount(int state, bool fast, int *dx, int *dy);
void ResetScrollRemainders();
