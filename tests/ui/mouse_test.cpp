// Playing the demo with the mouse: the edge zones, orders by right click
// and by a pending button (read back from the command log by the replay
// tests' Python reader), drag scrolling and double clicks through the real
// pump, building placement with its sounds up to the worker starting the
// building, the menu button and the selection's texts.
#include <climits>
#include <cstdint>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "game/game.h"
#include "game/trigger.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "orders/order.h"
#include "kestrovan/script.h"
#include "sound/sound.h"
#include "sound/sound_fixture.h"
#include "sound/sound_server.h"
#include "support/demo_game.h"
#include "support/test_support.h"
#include "ui/button_action.h"
#include "ui/button_panel.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/lua_action_listener.h"
#include "ui/mouse.h"
#include "ui/mouse_orders.h"
#include "ui/ui_script_functions.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/events.h"
#include "video/pushed_events.h"
#include "video/video.h"

namespace {

// The logged lines of an action since the given count of lines.
std::vector<std::string> LoggedSince(size_t from, const std::string &action)
{
	std::vector<std::string> lines;
	const std::vector<std::string> all = LoggedCommands();
	for (size_t i = from; i < all.size(); ++i) {
		if (action.empty() || all[i].find("Action=" + action + " ") != std::string::npos) {
			lines.push_back(all[i]);
		}
	}
	return lines;
}

bool Has(const std::string &line, const std::string &field)
{
	return line.find(field) != std::string::npos;
}

// The screen point over a unit's tile in the selected view.
void PointAt(const CUnit &unit, int *x, int *y)
{
	const CViewport &vp = *UI.SelectedViewport;
	*x = vp.MapToScreenX(unit.X) + unit.IX + TilePixelWidth / 2;
	*y = vp.MapToScreenY(unit.Y) + unit.IY + TilePixelHeight / 2;
}

void EdgeZones()
{
	const struct {
		int x, y, scroll, on;
		CursorConfig CUserInterface::*cursor;
	} zones[] = {
		{0, 0, 5, 7, &CUserInterface::ArrowNW},
		{7, 0, 1, 3, &CUserInterface::ArrowN},
		{0, 100, 4, 5, &CUserInterface::ArrowW},
		{319, 239, 10, 10, &CUserInterface::ArrowSE},
		{100, 239, 2, 4, &CUserInterface::ArrowS},
		{319, 100, 8, 6, &CUserInterface::ArrowE},
	};
	UI.MouseScroll = true;
	for (const auto &z : zones) {
		HandleMouseMove(z.x, z.y);
		Expect(MouseScrollState == z.scroll && CursorOn == z.on && GameCursor == (UI.*z.cursor).Cursor &&
		           GameCursor,
		       "edge zone at " + std::to_string(z.x) + "," + std::to_string(z.y));
	}
	UI.MouseScroll = false;
	HandleMouseMove(0, 0);
	Expect(MouseScrollState == 0, "no edge scrolling when it is off");
	UI.MouseScroll = true;
	HandleMouseMove(100, 100);
	Expect(CursorOn == CursorOnMap && MouseScrollState == 0, "the map inside");
}

TEST(Mouse, EdgeZones)
{
	Problems.clear();
	PlayDemoGame({EdgeZones});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

void RightClickOrders()
{
	CUnit &w1 = *DemoUnit("unit-worker"), &w2 = *DemoUnit("unit-worker", 1);
	CUnit &fighter = *DemoUnit("unit-fighter");
	size_t seen = LoggedCommands().size();
	// A move with flush 1; with Shift flush 0.
	Select({&fighter});
	UnitUnderCursor = nullptr;
	RightClickOnMap(5 * TilePixelWidth, 6 * TilePixelHeight);
	KeyModifiers = ModifierShift;
	RightClickOnMap(6 * TilePixelWidth, 6 * TilePixelHeight);
	KeyModifiers = 0;
	std::vector<std::string> moves = LoggedSince(seen, "move");
	Expect(moves.size() == 2 && Has(moves[0], "Flush=1") && Has(moves[1], "Flush=0"), "moves and flush");
	// A click on one of the selected units gives it nothing; the other follows.
	seen = LoggedCommands().size();
	Select({&w1, &w2});
	UnitUnderCursor = &w1;
	RightClickOnMap(w1.X * TilePixelWidth, w1.Y * TilePixelHeight);
	std::vector<std::string> lines = LoggedSince(seen, "");
	Expect(lines.size() == 1 && Has(lines[0], "Action=follow") &&
	           Has(lines[0], "UnitNumber=" + std::to_string(w2.Slot)),
	       "the clicked selected unit gets nothing");
	// A foreign selection gives nothing.
	seen = LoggedCommands().size();
	CUnit *enemy = nullptr;
	CUnit *mine = nullptr;
	for (int i = 0; i < NumUnits; ++i) {
		if (Units[i]->Player->Index == 1 && Units[i]->Type->Ident == "unit-fighter") {
			enemy = Units[i];
		}
		if (Units[i]->Type->Ident == "unit-gold-mine") {
			mine = Units[i];
		}
	}
	ClearSelection();
	Selected[NumSelected++] = enemy;
	UnitUnderCursor = nullptr;
	RightClickOnMap(3 * TilePixelWidth, 3 * TilePixelHeight);
	NumSelected = 0;
	Expect(LoggedSince(seen, "").empty(), "a foreign selection gives nothing");
	// The gold mine sends the workers to gather.
	seen = LoggedCommands().size();
	Select({&w1, &w2});
	UnitUnderCursor = mine;
	RightClickOnMap(mine->X * TilePixelWidth, mine->Y * TilePixelHeight);
	Expect(LoggedSince(seen, "resource").size() == 2, "the mine gives resource orders");
	// RightButtonAttacks: attack on the ground, Ctrl moves; and the reverse.
	Select({&fighter});
	UnitUnderCursor = nullptr;
	for (const bool attacks : {true, false}) {
		RightButtonAttacks = attacks;
		for (const int modifiers : {0, ModifierControl}) {
			seen = LoggedCommands().size();
			KeyModifiers = modifiers;
			RightClickOnMap(4 * TilePixelWidth, 7 * TilePixelHeight);
			const bool attack = attacks != (modifiers != 0);
			Expect(LoggedSince(seen, attack ? "attack" : "move").size() == 1,
			       std::string("right button ") + (attacks ? "attacks" : "moves") + (modifiers ? " with Ctrl" : ""));
		}
	}
	KeyModifiers = 0;
	RightButtonAttacks = false;
	// A building on wood it has seen takes the wood for the units it makes,
	// and the units selected after it get nothing; on wood not yet seen it
	// moves like the rest. Field (1, 0) is wood by the hall, (11, 9) wood
	// at the far corner.
	CUnit &hall = *DemoUnit("unit-hall");
	Expect(Map.IsWoodField(1, 0) && Map.GetFieldVisibility(*ThisPlayer, 1, 0) != 0 && Map.IsWoodField(11, 9) &&
	           Map.GetFieldVisibility(*ThisPlayer, 11, 9) == 0,
	       "wood seen at 1,0 and unseen at 11,9");
	const struct {
		std::vector<CUnit *> selection;
		int tx, ty;
		std::vector<std::pair<std::string, CUnit *>> orders;
	} woodClicks[] = {
		{{&hall, &w1}, 1, 0, {{"resource-loc", &hall}}},
		{{&w1, &hall}, 1, 0, {{"resource-loc", &w1}, {"resource-loc", &hall}}},
		{{&hall, &w1}, 11, 9, {{"move", &hall}, {"move", &w1}}},
	};
	UnitUnderCursor = nullptr;
	for (const auto &click : woodClicks) {
		ClearSelection();
		for (CUnit *unit : click.selection) {
			AddUnitToSelection(*unit);
		}
		seen = LoggedCommands().size();
		RightClickOnMap(click.tx * TilePixelWidth, click.ty * TilePixelHeight);
		const std::vector<std::string> given = LoggedSince(seen, "");
		bool fits = given.size() == click.orders.size();
		for (size_t i = 0; fits && i < given.size(); ++i) {
			fits = Has(given[i], "Action=" + click.orders[i].first + " ") &&
			       Has(given[i], "UnitNumber=" + std::to_string(click.orders[i].second->Slot) + " ") &&
			       Has(given[i], "Flush=1") &&
			       Has(given[i], "PosX=" + std::to_string(click.tx) + " PosY=" + std::to_string(click.ty));
		}
		std::string text;
		for (const std::string &line : given) {
			text += "\n  " + line;
		}
		Expect(fits, "a right click on wood at " + std::to_string(click.tx) + "," + std::to_string(click.ty) +
		                 " gave:" + text);
	}
	// A pending repair at a healthy unit sends nothing.
	seen = LoggedCommands().size();
	Select({&w1});
	CursorAction = ButtonRepair;
	UnitUnderCursor = DemoUnit("unit-hall");
	SendCommandAtCursor(UnitUnderCursor->X * TilePixelWidth, UnitUnderCursor->Y * TilePixelHeight);
	Expect(LoggedSince(seen, "").empty(), "repair at a healthy unit");
	UnitUnderCursor = nullptr;
}

TEST(Mouse, RightClicksGiveTheOrderThatFitsTheirTarget)
{
	Problems.clear();
	PlayDemoGame({RightClickOrders});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

// How long the orders stay drawn after a right click, by the seconds the
// preference asks for; the count must not wrap where long has 32 bits.
void OrdersShownAfterAClick()
{
	const uint32_t top = UINT32_MAX;
	const struct {
		int seconds;
		uint32_t clickCycle, later;
		int modifiers;
		bool shown;
	} rows[] = {
		{0, 500, 0, 0, true},
		{0, 500, 1, 0, false},
		{0, 500, 1, ModifierShift, true}, // Shift shows them regardless
		{1, 500, 30, 0, true},
		{1, 500, 31, 0, false},
		{-1, 500, top - 500, 0, true}, // a negative number: always
		// 143165577 seconds are the first count past 32 bits.
		{143165577, 500, 1000, 0, true},
		{INT_MAX, 500, 1, 0, true},
		{INT_MAX, 500, top - 500, 0, true},
		// A click near the end of the cycle count.
		{10, top - 100, 100, 0, true},
	};
	CUnit &fighter = *DemoUnit("unit-fighter");
	const uint32_t cycle = GameCycle;
	UnitUnderCursor = nullptr;
	for (const auto &row : rows) {
		Select({&fighter});
		Preference.ShowOrders = row.seconds;
		GameCycle = row.clickCycle;
		RightClickOnMap(5 * TilePixelWidth, 6 * TilePixelHeight);
		GameCycle = row.clickCycle + row.later;
		KeyModifiers = row.modifiers;
		Expect(OrdersShown() == row.shown, std::to_string(row.seconds) + " seconds, clicked at cycle " +
		                                       std::to_string(row.clickCycle) + ", " + std::to_string(row.later) +
		                                       " cycles later: " + (row.shown ? "not shown" : "shown"));
		KeyModifiers = 0;
	}
	GameCycle = cycle;
	Preference.ShowOrders = 0;
	ShowOrdersCount = 0;
	ClearSelection();
}

TEST(Mouse, OrdersStayShownForTheSecondsAskedAfterARightClick)
{
	Problems.clear();
	PlayDemoGame({OrdersShownAfterAClick});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

int StartOffset = 0;

std::vector<std::function<void()>> DragAndDoubleClick()
{
	return {
		[] {
			// The map is smaller than the view: pretend a larger scroll room.
			UI.MapArea.ScrollPaddingRight = 200;
			PushMotion(100, 100);
			PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 100, 100);
		},
		[] {
			Expect(GameCursor == UI.Scroll.Cursor, "the drag starts");
			StartOffset = UI.SelectedViewport->MapX * TilePixelWidth + UI.SelectedViewport->OffsetX;
			PushMotion(105, 100);
		},
		[] {
			const int moved = UI.SelectedViewport->MapX * TilePixelWidth + UI.SelectedViewport->OffsetX - StartOffset;
			Expect(moved == 5 * UI.MouseScrollSpeedDefault, "dragged by " + std::to_string(moved));
			PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 105, 100);
		},
		[] {
			Expect(GameCursor != UI.Scroll.Cursor, "the drag ends");
			UI.SelectedViewport->SetPosition(0, 0, 0, 0);
			UI.MapArea.ScrollPaddingRight = 0;
			// A double click on a worker selects every worker in view.
			int x, y;
			PointAt(*DemoUnit("unit-worker"), &x, &y);
			PushMotion(x, y);
			PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
			PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
			PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
			PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
		},
		[] {
			Expect(NumSelected == 2, "the double click selects " + std::to_string(NumSelected));
		},
	};
}

TEST(Mouse, DragScrollingAndDoubleClicksThroughThePump)
{
	Problems.clear();
	PlayDemoGame(DragAndDoubleClick());
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

void PushKeyEvent(Uint8 type, SDLKey key)
{
	SDL_Event e = {};
	e.key.type = type;
	e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
	e.key.keysym.sym = key;
	SDL_PushEvent(&e);
}

// Middle-button drags: the speed in force (Ctrl's while Ctrl is held, a
// negative one turning the drag around) and the pointer's way from where
// the drag began. Each drag begins somewhere else: the video library makes
// no motion of a warp to where it last put the pointer.
const struct DragCase {
	const char *what;
	int speed, controlSpeed;
	bool control;
	int x, y, dx, dy;
} DragCases[] = {
	{"at the default speed", 4, 15, false, 100, 100, 5, 3},
	{"at Ctrl's speed", 4, 15, true, 110, 90, 2, -1},
	{"reversed", -4, 15, false, 120, 100, 5, 3},
	{"reversed with Ctrl", 4, -15, true, 90, 110, -1, 2},
};

int ViewPixelX()
{
	return UI.SelectedViewport->MapX * TilePixelWidth + UI.SelectedViewport->OffsetX;
}

int ViewPixelY()
{
	return UI.SelectedViewport->MapY * TilePixelHeight + UI.SelectedViewport->OffsetY;
}

// Per case: press, move, then release and move elsewhere. After the move
// the view has moved by the speed times the way, and the pointer is back
// where the drag began with no warp left to do; after the drag the pointer
// stays where it was moved.
std::vector<std::function<void()>> DragCaseSteps()
{
	static int savedSpeed, savedControlSpeed;
	std::vector<std::function<void()>> steps = {[] {
		savedSpeed = UI.MouseScrollSpeedDefault;
		savedControlSpeed = UI.MouseScrollSpeedControl;
		// The map is smaller than the view: room to move either way.
		UI.MapArea.ScrollPaddingRight = UI.MapArea.ScrollPaddingBottom = 200;
		// The pointer starts away from every drag's beginning.
		SDL_WarpMouse(60, 60);
	}};
	for (const DragCase &c : DragCases) {
		const std::string what = c.what;
		steps.push_back([&c] {
			UI.MouseScrollSpeedDefault = c.speed;
			UI.MouseScrollSpeedControl = c.controlSpeed;
			UI.SelectedViewport->SetPosition(0, 0, 40, 40);
			if (c.control) {
				PushKeyEvent(SDL_KEYDOWN, SDLK_LCTRL);
			}
			PushMotion(c.x, c.y);
			PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, c.x, c.y);
		});
		steps.push_back([&c] { PushMotion(c.x + c.dx, c.y + c.dy); });
		steps.push_back([&c, what] {
			const int speed = c.control ? c.controlSpeed : c.speed;
			const int mx = ViewPixelX() - 40, my = ViewPixelY() - 40;
			Expect(mx == speed * c.dx && my == speed * c.dy,
			       what + ": moved by " + std::to_string(mx) + "," + std::to_string(my));
			Expect(CursorX == c.x && CursorY == c.y && UI.MouseWarpX == -1 && UI.MouseWarpY == -1,
			       what + ": the pointer at " + std::to_string(CursorX) + "," + std::to_string(CursorY) +
			           ", a warp to " + std::to_string(UI.MouseWarpX) + "," + std::to_string(UI.MouseWarpY) +
			           " left");
			PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, c.x, c.y);
			if (c.control) {
				PushKeyEvent(SDL_KEYUP, SDLK_LCTRL);
			}
			PushMotion(c.x + 30, c.y + 20);
		});
		steps.push_back([&c, what] {
			Expect(CursorX == c.x + 30 && CursorY == c.y + 20 && GameCursor != UI.Scroll.Cursor &&
			           !(KeyModifiers & ModifierControl),
			       what + ": after the drag the pointer at " + std::to_string(CursorX) + "," +
			           std::to_string(CursorY));
		});
	}
	steps.push_back([] {
		UI.MouseScrollSpeedDefault = savedSpeed;
		UI.MouseScrollSpeedControl = savedControlSpeed;
		UI.MapArea.ScrollPaddingRight = UI.MapArea.ScrollPaddingBottom = 0;
		UI.SelectedViewport->SetPosition(0, 0, 0, 0);
	});
	return steps;
}

TEST(Mouse, DragSpeedsAndDirectionsThroughThePump)
{
	Problems.clear();
	PlayDemoGame(DragCaseSteps());
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

void PlacementAndMenuButton()
{
	CUnit &worker = *DemoUnit("unit-worker");
	// One fighter of its type: "%s(s)".
	SelectSingleUnit(*DemoUnit("unit-fighter"));
	ClearSelection();
	int fx, fy;
	PointAt(*DemoUnit("unit-fighter"), &fx, &fy);
	HandleMouseMove(fx, fy);
	UIHandleButtonDown(1);
	MouseButtons = 0;
	UIHandleButtonUp(1);
	Expect(UI.StatusLine.Get() == "You have ~<1~> Fighter(s)", "one fighter: " + UI.StatusLine.Get());
	// One of two workers: "%ss".
	PointAt(worker, &fx, &fy);
	HandleMouseMove(fx, fy);
	UIHandleButtonDown(1);
	UIHandleButtonUp(1);
	Expect(UI.StatusLine.Get() == "You have ~<2~> Workers", "two workers: " + UI.StatusLine.Get());
	// Placement: an unexplored tile refuses, a valid one builds.
	Select({&worker});
	const size_t seen = LoggedCommands().size();
	CursorBuilding = UnitTypeByIdent("unit-hall");
	CViewport &vp = *UI.SelectedViewport;
	HandleMouseMove(vp.MapToScreenX(11) + 2, vp.MapToScreenY(9) + 2);
	MouseButtons = 1 << 1;
	UIHandleButtonDown(1);
	Expect(LoggedSince(seen, "build").empty() && CursorBuilding, "no building on the unexplored tile");
	HandleMouseMove(vp.MapToScreenX(5) + 2, vp.MapToScreenY(6) + 2);
	UIHandleButtonDown(1);
	MouseButtons = 0;
	const std::vector<std::string> builds = LoggedSince(seen, "build");
	Expect(builds.size() == 1 && !CursorBuilding, "one build order");
	// The menu button: a press moved off does nothing; a click pauses and
	// calls its callback with "".
	lua_State *l = EnsureScriptHost();
	Expect(RunScriptProtected(l, "MenuText = nil UI.MenuButton:SetCallback(function(t) MenuText = t end)")
	           .empty(),
	       "the callback set");
	auto menuText = [l]() {
		lua_getglobal(l, "MenuText");
		const std::string text = lua_isstring(l, -1) ? lua_tostring(l, -1) : "<none>";
		lua_pop(l, 1);
		return text;
	};
	HandleMouseMove(UI.MenuButton.X + 2, UI.MenuButton.Y + 2);
	UIHandleButtonDown(1);
	HandleMouseMove(10, 100);
	UIHandleButtonUp(1);
	Expect(menuText() == "<none>" && !GamePaused, "released elsewhere");
	HandleMouseMove(UI.MenuButton.X + 2, UI.MenuButton.Y + 2);
	UIHandleButtonDown(1);
	UIHandleButtonUp(1);
	Expect(menuText().empty() && GamePaused && UI.StatusLine.Get() == "Game Paused", "the menu button");
	GamePaused = false;
}

TEST(Mouse, PlacementSelectionTextsAndTheMenuButton)
{
	Problems.clear();
	PlayDemoGame({PlacementAndMenuButton});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

// The channel playing one of the sound's samples, or -1.
int ChannelOf(const CSound *sound)
{
	for (int c = 0; sound && c < MaxChannels; ++c) {
		const CSample *playing = ChannelSample(c);
		for (const CSample *sample : sound->Samples) {
			if (playing && playing == sample) {
				return c;
			}
		}
	}
	return -1;
}

// Clicks through the pump at a point of the selected view over a field.
void ClickField(int tx, int ty)
{
	const CViewport &vp = *UI.SelectedViewport;
	const int x = vp.MapToScreenX(tx) + 2, y = vp.MapToScreenY(ty) + 2;
	PushMotion(x, y);
	PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, x, y);
	PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, x, y);
}

// Field (11, 9) is not explored; the hall fits at (5, 6).
constexpr int SiteX = 5, SiteY = 6;
size_t PlacementSeen = 0;
bool SiteStarted = false;

std::vector<std::function<void()>> PlacementSteps()
{
	std::vector<std::function<void()>> steps = {
		[] {
			Select({DemoUnit("unit-worker")});
			CursorBuilding = UnitTypeByIdent("unit-hall");
			PlacementSeen = LoggedCommands().size();
			SiteStarted = false;
			Expect(ChannelOf(GameSounds.PlacementError.Sound) == -1 &&
			           ChannelOf(GameSounds.PlacementSuccess.Sound) == -1,
			       "a placement sound before the clicks");
			ClickField(11, 9);
		},
		[] {
			const int channel = ChannelOf(GameSounds.PlacementError.Sound);
			Expect(channel != -1 && SetChannelVolume(channel, -1) == 255, "the placement error sounds");
			Expect(ChannelOf(GameSounds.PlacementSuccess.Sound) == -1, "no placement success on unexplored ground");
			Expect(LoggedSince(PlacementSeen, "").empty() && CursorBuilding, "placement goes on after the error");
			ClickField(SiteX, SiteY);
		},
		[] {
			Expect(ChannelOf(GameSounds.PlacementSuccess.Sound) != -1, "the placement success sounds");
			const std::vector<std::string> lines = LoggedSince(PlacementSeen, "");
			Expect(lines.size() == 1 && Has(lines[0], "Action=build ") && Has(lines[0], "UnitIdent=unit-worker") &&
			           Has(lines[0], "PosX=5 PosY=6") && !CursorBuilding,
			       "one build order ends the placement");
			const CUnit &worker = *DemoUnit("unit-worker");
			Expect(worker.CurrentAction() == UnitActionBuild, "the worker goes to build");
		},
	};
	// The worker walks there and starts the hall: a hall of the player's on
	// the site, under construction. The game ends once it stands.
	for (int frame = 0; frame < 600; ++frame) {
		steps.push_back([] {
			for (int i = 0; i < NumUnits && !SiteStarted; ++i) {
				const CUnit &u = *Units[i];
				SiteStarted = u.Player == ThisPlayer && u.Type->Ident == "unit-hall" && u.X == SiteX &&
				              u.Y == SiteY && u.CurrentAction() == UnitActionBuilt;
			}
			if (SiteStarted) {
				StopGame(GameVictory);
			}
		});
	}
	return steps;
}

TEST(Mouse, PlacementSoundsAndTheWorkerStartsTheBuilding)
{
	Problems.clear();
	PausedSoundServer server;
	ASSERT_TRUE(server.Open);
	PlayDemoGame(PlacementSteps());
	EXPECT_EQ(std::vector<std::string>(), Problems);
	EXPECT_TRUE(SiteStarted) << "the worker starts the hall";
}

void StaleButtonSets()
{
	// Slots a script adds after the set was built stay empty to the cursor
	// and the pie menu; a selection emptied without a rebuild draws no pie.
	Select({DemoUnit("unit-worker")});
	const size_t slots = UI.ButtonPanel.Buttons.size();
	CUIButton extra = UI.ButtonPanel.Buttons[0];
	extra.X = 4;
	extra.Y = 200;
	UI.ButtonPanel.Buttons.push_back(extra);
	UpdateCursorArea(extra.X + 2, extra.Y + 2);
	Expect(ButtonUnderCursor == -1, "an added slot under the cursor");
	CursorState = CursorStatePieMenu;
	CursorStartX = CursorX = 100;
	CursorStartY = CursorY = 100;
	HandlePieMenuMouseSelection();
	NumSelected = 0;
	CursorState = CursorStatePieMenu;
	DrawPieMenu();
	Expect(CursorState == CursorStatePoint, "a pie without a selection closes");
	UI.ButtonPanel.Buttons.resize(slots);
}

TEST(Mouse, StaleButtonSetsAreNeverReadPastTheirEnd)
{
	Problems.clear();
	PlayDemoGame({StaleButtonSets});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

} // namespace
