// The game main loop and the game cycle.
#include "kestrovan/mainloop.h"
#include "editor/editor.h"

#include "game/trigger.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "network/netgame.h"
#include "orders/actions.h"
#include "orders/order.h"
#include "platform/platform.h"
#include "sound/music.h"
#include "ui/button_panel.h"
#include "ui/game_screen.h"
#include "ui/guichan.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "video/cursor.h"
#include "video/events.h"
#include "video/pad.h"
#include "video/video.h"

// The game's input record; its handlers are the user interface's.
const EventCallbacks GameCallbacks = {
	HandleButtonDown, HandleButtonUp, HandleMouseMove, HandleMouseExit,
	HandleKeyDown,    HandleKeyUp,    HandleKeyRepeat, NetworkReceive,
};

uint32_t GameCycle = 0;
bool GameRunning = false;
bool GamePaused = false;
int SaveGameLoading = 0;
uint32_t FastForwardCycle = 0;
bool GodMode = false;

int KeyScrollState = 0;
int MouseScrollState = 0;
int ScrollSpeed = 4;

namespace {

// The loop polls the music notice without forcing it.
void CheckMusicFinishedEachFrame()
{
	CheckMusicFinished(false);
}

// Sub-pixel scroll remainders per axis, in hundredths of a pixel (0-100),
// kept for the whole run.
int ScrollRestX = 0;
int ScrollRestY = 0;

// The pad's chosen command button, framed in white (key map 0 only).
void DrawPadButtonHighlight()
{
	if (PadKeyMap != 0 || !ButtonPanelHasButtons() || ButtonSlotEmpty(PadButtonSlot)) {
		return;
	}
	int x, y, w, h;
	if (ButtonSlotRect(PadButtonSlot, &x, &y, &w, &h)) {
		DrawRectangle(ColorWhite, x, y, w, h);
	}
}

// One axis of a scroll step: whole pixels of this frame, carrying the
// hundredths over in rest.
int ScrollAxisPixels(int64_t amount, int &rest)
{
	// A negative scroll speed (from the command line) does not scroll, nor
	// does it drive the remainder below 0.
	if (amount <= 0) {
		return 0;
	}
	// Speed and frames per cycle scale the step back to the pace of the
	// game; a frozen game (speed 0) scrolls as at speed 100.
	int64_t h;
	if (VideoSyncSpeed > 0) {
		h = amount * 10000 / VideoSyncSpeed / 30 / (static_cast<int64_t>(SkipFrames) + 1);
	} else {
		h = amount * 10000 / 100 / 30;
	}
	int pixels = static_cast<int>(h / 100);
	rest += static_cast<int>(h % 100);
	if (rest > 100) {
		++pixels;
		rest -= 100;
	}
	return pixels;
}

} // namespace

const GameLoopSteps DefaultLoopSteps = {
	NetworkExecCycle,
	MultiPlayerReplayStep,
	SinglePlayerReplayStep,
	HandleUnitActions,
	MissileActions,
	PlayersEachCycle,
	UpdateTimer,
	PlayersEachSecond,
	UpdateMinimap,
	RescueUnits,
	NetworkWaitForPlayers,
	RunTriggersCycle,
	UpdateMessages,
	CheckMusicFinishedEachFrame,
	ScrollMapView,
	PollEventsOneFrame,
	PlatformWaitVBlank,
	UpdateDisplay,
	FlushScreen,
	NetworkQuit,
	CloseCommandLog,
};
GameLoopSteps LoopSteps = DefaultLoopSteps;

void RunSecondSlot(uint32_t cycle, int numPlayers)
{
	if (cycle == 0) {
		// The first cycle gives every player its second, the last first.
		for (int p = numPlayers - 1; p >= 0; --p) {
			LoopSteps.PlayersEachSecond(p);
		}
		return;
	}
	const int slot = static_cast<int>(cycle % 30);
	if (slot == MinimapSecondSlot) {
		LoopSteps.UpdateMinimap();
	} else if (slot == RescueSecondSlot) {
		LoopSteps.RescueUnits();
	} else if (slot < numPlayers && slot < PlayerMax) {
		LoopSteps.PlayersEachSecond(slot);
	}
}

void RunGameCycle()
{
	LoopSteps.NetworkExecCycle();
	LoopSteps.MultiPlayerReplayStep();
	LoopSteps.SinglePlayerReplayStep();
	LoopSteps.HandleUnitActions();
	LoopSteps.MissileActions();
	LoopSteps.PlayersEachCycle();
	LoopSteps.UpdateTimer();
	RunSecondSlot(GameCycle, NumPlayers);
	++GameCycle;
}

void GameMainLoop()
{
	const EventCallbacks *previous = GetCallbacks();
	SetCallbacks(&GameCallbacks);

	SetVideoSync();
	const int startSpeed = VideoSyncSpeed;
	GameCursor = UI.Point.Cursor;
	GameRunning = true;
	// In a replay of a multi-player game the commands of the current cycle
	// run before the first pass.
	LoopSteps.MultiPlayerReplayStep();

	while (GameRunning) {
		SaveGameLoading = 0;
		if (!GamePaused) {
			if (!NetworkCycleReady) {
				LoopSteps.NetworkWaitForPlayers();
			} else if (SkipGameCycle == 0) {
				RunGameCycle();
			}
		}

		LoopSteps.RunTriggersCycle();
		LoopSteps.UpdateMessages();
		LoopSteps.CheckMusicFinished();
		const int scroll = (UI.MouseScroll ? MouseScrollState : 0) | KeyScrollState;
		LoopSteps.ScrollMapView(scroll, (KeyModifiers & ModifierControl) != 0);
		LoopSteps.PollEventsOneFrame();
		LoopSteps.WaitVBlank();
		LoopSteps.UpdateDisplay();
		DrawPadButtonHighlight();
		LoopSteps.FlushScreen();
	}

	// A game that ended during a fast-forward gets its speed back.
	if (FastForwardCycle > GameCycle) {
		SetVideoSyncSpeed(startSpeed);
	}
	LoopSteps.NetworkQuit();
	LoopSteps.CloseCommandLog();
	GodMode = false;
	RevealMapOnStart = false;
	ReplayRevealMap = false;
	GamePaused = false;
	SetCallbacks(previous);
}

void DrawMapViewports()
{
	for (int i = 0; i < UI.NumViewports; ++i) {
		CViewport &vp = UI.Viewports[i];
		// A view stops following a unit that died; it stays where it is.
		const CUnit *unit = vp.Unit;
		if (unit && (unit->Destroyed || unit->CurrentAction() == UnitActionDie)) {
			vp.Unit = nullptr;
		} else if (unit) {
			vp.Center(unit->X, unit->Y, unit->IX + TilePixelWidth / 2, unit->IY + TilePixelHeight / 2);
		}
		vp.Draw();
	}
}

void UpdateDisplay()
{
	if (GameRunning || EditorIsEditing()) {
		DrawMapViewports();
		DrawMessages();
		// The selection rectangle lies under the panels.
		if (CursorState == CursorStateRectangle) {
			DrawCursor();
		}
		if (!BigMapMode) {
			DrawFillers();
			DrawMenuButtonArea();
			DrawMinimapEvents();
			DrawMinimapViewportArea();
			DrawInfoPanel();
			DrawButtonPanel();
			DrawResources();
			DrawStatusLine();
		}
		DrawCosts();
		DrawTimer();
	}
	DrawPieMenu();
	DrawGuichanWidgets();
	if (CursorState != CursorStateRectangle) {
		DrawCursor();
	}
	InvalidateScreen();
}

void ResetScrollRemainders()
{
	ScrollRestX = 0;
	ScrollRestY = 0;
}

void ScrollMapAmount(int state, bool fast, int *dx, int *dy)
{
	*dx = 0;
	*dy = 0;
	if (state == 0) {
		return;
	}
	int baseX = TilePixelWidth;
	int baseY = TilePixelHeight;
	if (fast) {
		int tilesW, tilesH;
		CurrentViewportTiles(&tilesW, &tilesH);
		baseX = TilePixelWidth * (tilesW / 2);
		baseY = TilePixelHeight * (tilesH / 2);
	}
	// 64-bit products: large scroll speeds or long frames must not wrap.
	const int64_t scale = int64_t(30) * ScrollSpeed * static_cast<int64_t>(FrameElapsedTicks);
	const int64_t amountX = (baseX * scale) >> 16;
	const int64_t amountY = (baseY * scale) >> 16;

	const bool left = state & ScrollLeft;
	const bool right = state & ScrollRight;
	if (left != right) {
		const int pixels = ScrollAxisPixels(amountX, ScrollRestX);
		*dx = left ? -pixels : pixels;
	}
	const bool up = state & ScrollUp;
	const bool down = state & ScrollDown;
	if (up != down) {
		const int pixels = ScrollAxisPixels(amountY, ScrollRestY);
		*dy = up ? -pixels : pixels;
	}
}

void ScrollMapView(int state, bool fast)
{
	if (state == 0) {
		return;
	}
	int dx, dy;
	ScrollMapAmount(state, fast, &dx, &dy);
	ScrollCurrentViewport(dx, dy);
	// What lies under the cursor has moved.
	HandleMouseMove(CursorX, CursorY);
}
