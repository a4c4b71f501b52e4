// Playing the demo from the keyboard: key events pushed through the real
// pump under the test clock, one frame a step, with what each key did
// checked a frame later; and the pad's stand-in read from the same keys.
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include <SDL.h>
#include <gtest/gtest.h>

#include "kestrovan/groups.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "network/netgame.h"
#include "platform/platform.h"
#include "support/demo_game.h"
#include "support/test_support.h"
#include "ui/button_panel.h"
#include "ui/game_keys.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/events.h"
#include "video/pad.h"
#include "video/ticks.h"
#include "video/video.h"
#include "video/video_support.h"

namespace {

void Press(SDLKey sym, Uint16 ch = 0)
{
	PushKeyEventOf(SDL_KEYDOWN, sym, ch);
}

void Release(SDLKey sym)
{
	PushKeyEventOf(SDL_KEYUP, sym, 0);
}

// A press and its release in one frame; printable keys type themselves.
void Tap(SDLKey sym, Uint16 ch = 0)
{
	Press(sym, ch ? ch : (sym >= 32 && sym < 127 ? sym : 0));
	Release(sym);
}

void TapWith(SDLKey modifier, SDLKey sym)
{
	Press(modifier);
	Tap(sym);
	Release(modifier);
}

// A key held down as the keyboard holds it: SDL's key state, which the
// pad's desktop stand-in reads, and the event the game gets.
void Hold(SDLKey sym, bool down)
{
	SDL_GetKeyState(nullptr)[sym] = down ? 1 : 0;
	PushKeyEventOf(down ? SDL_KEYDOWN : SDL_KEYUP, sym, 0);
}

// The pointer moved over a unit's field in the selected view.
void PushMotion(const CUnit *unit)
{
	const CViewport &vp = *UI.SelectedViewport;
	SDL_Event e = {};
	e.motion.type = SDL_MOUSEMOTION;
	e.motion.x = static_cast<Uint16>(vp.MapToScreenX(unit->X) + TilePixelWidth / 2);
	e.motion.y = static_cast<Uint16>(vp.MapToScreenY(unit->Y) + TilePixelHeight / 2);
	SDL_PushEvent(&e);
}

CViewport &View()
{
	return *UI.SelectedViewport;
}

std::string Where(const CViewport &vp)
{
	return std::to_string(vp.MapX) + "," + std::to_string(vp.MapY) + "+" + std::to_string(vp.OffsetX) + "," +
	       std::to_string(vp.OffsetY);
}

// Where the selected view stands once centred on field (x, y).
std::string CentredOn(int x, int y)
{
	CViewport vp = View();
	vp.Center(x, y, TilePixelWidth / 2, TilePixelHeight / 2);
	return Where(vp);
}

// The view's centre drawn toward each unit from the last to the first,
// half-way each time, with division toward zero.
std::string AveragedOver(const std::vector<CUnit *> &units)
{
	int x = units.back()->X, y = units.back()->Y;
	for (int i = static_cast<int>(units.size()) - 2; i >= 0; --i) {
		x += (units[i]->X - x) / 2;
		y += (units[i]->Y - y) / 2;
	}
	return CentredOn(x, y);
}

void ViewAway()
{
	View().SetPosition(0, 0, 0, 0);
}

std::vector<CUnit *> Selection()
{
	return std::vector<CUnit *>(Selected, Selected + NumSelected);
}

std::vector<CUnit *> Group(int n)
{
	return std::vector<CUnit *>(UnitGroupUnits(n), UnitGroupUnits(n) + UnitGroupCount(n));
}

std::string Names(const std::vector<CUnit *> &units)
{
	std::string s;
	for (const CUnit *u : units) {
		s += (s.empty() ? "" : " ") + u->Type->Ident + "#" + std::to_string(u->Slot);
	}
	return "[" + s + "]";
}

// The recording "HandleCommandKey" hook's calls, one text each.
std::vector<std::string> HookCalls()
{
	return ScriptStrings(EnsureScriptHost(), "KeyCalls");
}

// One row: the state set up, the input of consecutive frames (the first
// frame comes after a pause longer than a double press), and what was seen
// a frame after the last: empty when it is as expected.
struct KeyRow {
	std::string What;
	std::function<void()> Given;
	std::vector<std::function<void()>> Frames;
	std::function<std::string()> Then;
};

// The rows' input as the demo game's steps.
std::vector<std::function<void()>> StepsOf(const std::vector<KeyRow> &rows)
{
	std::vector<std::function<void()>> steps;
	for (const KeyRow &row : rows) {
		for (int i = 0; i < 11; ++i) {
			steps.push_back([] {}); // 11 frames of 33 ms: no double press
		}
		steps.push_back(row.Given ? row.Given : [] {});
		for (const auto &frame : row.Frames) {
			steps.push_back(frame);
		}
		steps.push_back([&row] {
			const std::string seen = row.Then();
			if (!seen.empty()) {
				Problems.push_back(row.What + ": " + seen);
			}
		});
	}
	return steps;
}

// The frames of a key held for n frames (press in the first, release in the
// last).
std::vector<std::function<void()>> Held(SDLKey sym, Uint16 ch, int n, std::function<void()> each = nullptr)
{
	std::vector<std::function<void()>> frames;
	frames.push_back([sym, ch] { Press(sym, ch); });
	for (int i = 1; i < n - 1; ++i) {
		frames.push_back(each ? each : [] {});
	}
	frames.push_back([sym] { Release(sym); });
	return frames;
}

std::string Expected(const std::string &want, const std::string &got)
{
	return want == got ? "" : "want " + want + ", got " + got;
}

CUnit *W1;
CUnit *W2;
CUnit *Hall;
std::string Before; // a value a row keeps between its frames
int Count = 0;
std::vector<int> Seen;
int GameSocketPipe[2] = {-1, -1};

std::vector<KeyRow> Rows()
{
	auto setUp = [] {
		W1 = DemoUnit("unit-worker");
		W2 = DemoUnit("unit-worker", 1);
		Hall = DemoUnit("unit-hall");
		// Room to scroll and centre anywhere, unclamped.
		UI.MapArea.ScrollPaddingLeft = UI.MapArea.ScrollPaddingRight = 1000;
		UI.MapArea.ScrollPaddingTop = UI.MapArea.ScrollPaddingBottom = 1000;
		// The pad's desktop stand-in reads the keyboard.
		PlatformClearPadOverride();
		// At the default speed a 33 ms frame scrolls less than a pixel.
		ScrollSpeed = 200;
		// Nothing moves while the group keys are tried.
		GamePaused = true;
		EXPECT_EQ("", RunScriptProtected(EnsureScriptHost(), R"(
		  KeyCalls = {}
		  function HandleCommandKey(key, ctrl, alt, shift)
		    table.insert(KeyCalls, key .. " " .. tostring(ctrl) .. " " .. tostring(alt) .. " " .. tostring(shift))
		    return false
		  end)"));
	};
	return {
		{"Ctrl-1 stores the selection", [&] { setUp(); Select({W1, W2}); },
		 {[] { TapWith(SDLK_LCTRL, SDLK_1); }},
		 [] { return Expected(Names({W1, W2}), Names(Group(1))); }},
		{"the group-key text's last key clears", nullptr, {[] { Tap(SDLK_BACKQUOTE); }},
		 [] { return Expected("[]", Names(Selection())); }},
		{"1 selects the group and leaves the view", ViewAway, {[] { Tap(SDLK_1); }},
		 [] { return Expected(Names({W1, W2}) + " 0,0+0,0", Names(Selection()) + " " + Where(View())); }},
		{"1 again within 300 ms of the release centres", [] { ClearSelection(); ViewAway(); },
		 {[] { Tap(SDLK_1); }, [] { Tap(SDLK_1); }},
		 [] { return Expected(AveragedOver({W1, W2}), Where(View())); }},
		{"Shift-1 adds the group", [] { Select({DemoUnit("unit-fighter")}); },
		 {[] { TapWith(SDLK_LSHIFT, SDLK_1); }},
		 [] { return Expected("3", std::to_string(NumSelected)); }},
		{"Shift-1 adds nothing to a building", [] { Select({Hall}); }, {[] { TapWith(SDLK_LSHIFT, SDLK_1); }},
		 [] { return Expected(Names({Hall}), Names(Selection())); }},
		{"Alt-1 centres", [] { ClearSelection(); ViewAway(); }, {[] { TapWith(SDLK_LALT, SDLK_1); }},
		 [] { return Expected(AveragedOver({W1, W2}) + " []", Where(View()) + " " + Names(Selection())); }},
		{"c centres on the selection", [] { Select({Hall, W2, W1}); ViewAway(); }, {[] { Tap(SDLK_c); }},
		 [] { return Expected(AveragedOver({Hall, W2, W1}), Where(View())); }},
		{"Pause resumes", nullptr, {[] { Tap(SDLK_PAUSE); }},
		 [] { return Expected("0 Game Resumed", std::to_string(GamePaused) + " " + UI.StatusLine.Get()); }},
		{"Ctrl-P pauses", nullptr, {[] { TapWith(SDLK_LCTRL, SDLK_p); }},
		 [] { return Expected("1 Game Paused", std::to_string(GamePaused) + " " + UI.StatusLine.Get()); }},
		{"Pause and Ctrl-P do nothing in a network game",
		 [] {
			 // A socket nothing arrives on; no game cycle runs while paused.
			 ASSERT_EQ(0, pipe(GameSocketPipe));
			 GameSocket = GameSocketPipe[0];
			 UI.StatusLine.Set("kept");
		 },
		 {[] { Tap(SDLK_PAUSE); }, [] { TapWith(SDLK_LCTRL, SDLK_p); }},
		 [] {
			 GameSocket = -1;
			 close(GameSocketPipe[0]);
			 close(GameSocketPipe[1]);
			 return Expected("1 kept", std::to_string(GamePaused) + " " + UI.StatusLine.Get());
		 }},
		{"- at 11 gives 1 and stays", [] { VideoSyncSpeed = 11; },
		 {[] { Tap(SDLK_MINUS); }, [] { Before = std::to_string(VideoSyncSpeed); }, [] { Tap(SDLK_MINUS); }},
		 [] { return Expected("1 1 Slower", Before + " " + std::to_string(VideoSyncSpeed) + " " + UI.StatusLine.Get()); }},
		{"= at 1 gives 11", nullptr, {[] { Tap(SDLK_EQUALS); }},
		 [] {
			 const std::string got = std::to_string(VideoSyncSpeed) + " " + UI.StatusLine.Get();
			 VideoSyncSpeed = 100;
			 SetVideoSync();
			 return Expected("11 Faster", got);
		 }},
		{"a held arrow keeps its scroll bit and repeats nothing", [] { ViewAway(); Seen.clear(); },
		 Held(SDLK_RIGHT, 0, 14, [] { Seen.push_back(View().MapX * TilePixelWidth + View().OffsetX); }),
		 [] {
			 // Every held frame scrolled, far past the key-repeat delay.
			 for (size_t i = 1; i < Seen.size(); ++i) {
				 if (Seen[i] <= Seen[i - 1]) {
					 return "no scroll in held frame " + std::to_string(i);
				 }
			 }
			 return Expected("0", std::to_string(KeyScrollState));
		 }},
		{"Shift-F2, a scroll, F2 restores the tile with half a tile offset",
		 [] { View().SetPosition(2, 1, 5, 3); },
		 {[] { TapWith(SDLK_LSHIFT, SDLK_F2); }, [] { Press(SDLK_DOWN); }, [] {}, [] { Release(SDLK_DOWN); },
		  [] { Before = Where(View()); }, [] { Tap(SDLK_F2); }},
		 [] {
			 const std::string back = "2,1+" + std::to_string(TilePixelWidth / 2) + "," + std::to_string(TilePixelHeight / 2);
			 return Before == "2,1+5,3" ? "the view never moved" : Expected(back, Where(View()));
		 }},
		{"'.' selects the next idle worker and centres on it", [] { ClearSelection(); ViewAway(); LastIdleWorker = nullptr; },
		 {[] { Tap(SDLK_PERIOD); }, [] { Before = Names(Selection()) + " " + Where(View()); }, [] { Tap(SDLK_PERIOD); }},
		 [] {
			 return Expected(Names({W1}) + " " + CentredOn(W1->X, W1->Y) + " " + Names({W2}) + " " + CentredOn(W2->X, W2->Y),
			                 Before + " " + Names(Selection()) + " " + Where(View()));
		 }},
		{"b alone reaches neither the big map nor the hook", [] { ClearSelection(); }, {[] { Tap(SDLK_b); }},
		 [] { return Expected("0 0", std::to_string(BigMapMode) + " " + std::to_string(HookCalls().size())); }},
		{"Ctrl-B and back restores the map area",
		 [] { Before = std::to_string(UI.MapArea.X) + "," + std::to_string(UI.MapArea.Y) + "," + std::to_string(UI.MapArea.EndX) + "," + std::to_string(UI.MapArea.EndY); },
		 {[] { TapWith(SDLK_LCTRL, SDLK_b); },
		  [] {
			  const CMapArea &a = UI.MapArea;
			  Before += " " + std::to_string(BigMapMode) + " " + std::to_string(a.EndX - a.X + 1) + "x" + std::to_string(a.EndY - a.Y + 1) + " " + UI.StatusLine.Get();
		  },
		  [] { TapWith(SDLK_LCTRL, SDLK_b); }},
		 [] {
			 const CMapArea &a = UI.MapArea;
			 return Expected("0,10,191,169 1 320x240 Big map enabled 0,10,191,169 Returning to old map",
			                 Before + " " + std::to_string(a.X) + "," + std::to_string(a.Y) + "," + std::to_string(a.EndX) + "," + std::to_string(a.EndY) + " " + UI.StatusLine.Get());
		 }},
		{"x reaches the hook", nullptr, {[] { Tap(SDLK_x); }, [] { TapWith(SDLK_LCTRL, SDLK_x); }},
		 [] {
			 const std::vector<std::string> want = {"x false false false", "x true false false"};
			 return HookCalls() == want ? "" : "hook calls " + std::to_string(HookCalls().size());
		 }},
		{"with the chat line open 1 types, an arrow still scrolls", [] { ClearSelection(); },
		 {[] { Tap(SDLK_RETURN, '\r'); }, [] { Tap(SDLK_1); Press(SDLK_UP); }, [] { Before = std::to_string(KeyScrollState); Release(SDLK_UP); }},
		 [] { return Expected("1 1 [] MESSAGE:1~!_", std::to_string(ChatActive) + " " + Before + " " + Names(Selection()) + " " + UI.StatusLine.Get()); }},
		{"held Backspace repeats in the chat line",
		 [] {
			 for (const char *c = "abcdefghijklmn"; *c; ++c) {
				 Tap(static_cast<SDLKey>(*c));
			 }
		 },
		 Held(SDLK_BACKSPACE, '\b', 14),
		 [] {
			 // Pressed once, then repeated after 250 ms every 50 ms.
			 const size_t left = ChatInput.size();
			 Before = ChatInput;
			 return left < 14 && left > 0 ? "" : "left " + ChatInput;
		 }},
		{"nothing is deleted after the release; Escape closes the line", nullptr, {[] {}, [] {}, [] { Tap(SDLK_ESCAPE, 27); }},
		 [] { return Expected(Before + " 0", ChatInput + " " + std::to_string(ChatActive)); }},
		// The pad's stand-in reads the keypad while its keys reach the game.
		{"Pause lets the pad's key map run again", nullptr, {[] { Tap(SDLK_PAUSE); }},
		 [] { return Expected("0", std::to_string(GamePaused)); }},
		{"the pad moves the pointer from its keys; the key scrolls too",
		 [] { DpadAcceleration = 100; PadKeyMap = 0; Count = MouseX; },
		 {[] { Hold(SDLK_KP6, true); }, [] {}, [] { Before = std::to_string(KeyScrollState); }, [] { Hold(SDLK_KP6, false); }},
		 [] {
			 DpadAcceleration = 1;
			 return MouseX > Count ? Expected(std::to_string(ScrollRight), Before) : "the pointer stayed at " + std::to_string(MouseX);
		 }},
		{"the pad clicks", [] { ClearSelection(); ViewAway(); },
		 {[] { PushMotion(W1); }, [] { Hold(SDLK_KP5, true); }, [] { Hold(SDLK_KP5, false); }},
		 [] { return Expected(Names({W1}), Names(Selection())); }},
		{"the pad chooses a command button's slot and clicks it",
		 [] { PadButtonSlot = 0; Count = static_cast<int>(LoggedCommands().size()); },
		 {[] { Hold(SDLK_PAGEUP, true); }, [] { Hold(SDLK_PAGEUP, false); Before = UI.StatusLine.Get(); },
		  [] { Hold(SDLK_KP0, true); }, [] { Hold(SDLK_KP0, false); }},
		 [] {
			 const std::vector<std::string> logged = LoggedCommands();
			 const std::string last = logged.size() == static_cast<size_t>(Count) + 1 ? logged.back() : "";
			 const bool stop = last.find("Action=stop ") != std::string::npos &&
			                   last.find("UnitNumber=" + std::to_string(W1->Slot) + " ") != std::string::npos;
			 return Expected("1 ~!Stop stop", std::to_string(PadButtonSlot) + " " + Before + (stop ? " stop" : " " + last));
		 }},
	};
}

TEST(GameKeys, TheCommandKeysThroughThePump)
{
	Problems.clear();
	// From the real clock's time on, so that the frame clock is only
	// seconds ahead of it afterwards, and then back at it.
	UseTestClock(GetTicks());
	NextFrameTicks = GetTicks();
	const std::vector<KeyRow> rows = Rows();
	PlayDemoGameFrames(StepsOf(rows));
	UseRealClock();
	NextFrameTicks = GetTicks();
	GamePaused = false;
	ScrollSpeed = 4;
	PadButtonSlot = 0;
	RunScriptProtected(EnsureScriptHost(), "HandleCommandKey = nil KeyCalls = nil");
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

} // namespace
