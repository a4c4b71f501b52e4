// Playing the demo with the mouse: the edge zones, orders by right click
// and by a pending button (read back from the command log by the replay
// tests' Python reader), drag scrolling and double clicks through the real
// pump, building placement, the menu button and the selection's texts.
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "orders/order.h"
#include "kestrovan/script.h"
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

std::vector<std::string> Problems;

void Expect(bool ok, const std::string &what)
{
	if (!ok) {
		Problems.push_back(what);
	}
}

void Select(std::initializer_list<CUnit *> units)
{
	ClearSelection();
	for (CUnit *unit : units) {
		AddUnitToSelection(*unit);
	}
	UpdateButtonPanel();
}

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
