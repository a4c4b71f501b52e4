// The widget gui: its objects, hot keys, translucent fills, the menus' input
// record, menu screens and the menu stack, and UTF-8 editing in the text
// widgets. Events go through the real event pump under the test clock.
#include <guichan.hpp>
#include <guichan/sdl/sdlgraphics.hpp>
#include <guichan/sdl/sdlinput.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

extern "C" {
#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>
}

#include "kestrovan/mainloop.h"
#include "network/setup_messages.h"
#include "platform/platform.h"
#include "ui/guichan.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/lua_action_listener.h"
#include "ui/menu_screen.h"
#include "ui/text_widgets.h"
#include "ui/widget_gui.h"
#include "ui/widget_hotkeys.h"
#include "ui/widget_keys.h"
#include "video/pad.h"
#include "video/video_support.h"
#include "ui/gui_frames.h"

namespace {

TEST(Guichan, ObjectsDrawIntoTheScreenAndAreFreed)
{
	EnsureScreen();
	InitGuichan();
	ASSERT_NE(nullptr, Gui);
	EXPECT_EQ(static_cast<gcn::Graphics *>(GuichanGraphics), Gui->getGraphics());
	EXPECT_EQ(static_cast<gcn::Input *>(GuichanInput), Gui->getInput());
	EXPECT_EQ(ScreenSurface, GuichanGraphics->getTarget());
	// No top widget until the menus make one; frames without one pass.
	EXPECT_EQ(nullptr, Gui->getTop());
	HandleGuichanInput(nullptr);
	DrawGuichanWidgets();
	FreeGuichan();
	EXPECT_EQ(nullptr, Gui);
	EXPECT_EQ(nullptr, GuichanGraphics);
	EXPECT_EQ(nullptr, GuichanInput);
	// Before and after the gui's life (title screens) frames do nothing.
	SDL_Event event = {};
	event.type = SDL_KEYDOWN;
	HandleGuichanInput(&event);
	HandleGuichanInput(nullptr);
	DrawGuichanWidgets();
}

TEST(WidgetKeys, SdlKeysBecomeToolkitKeyValues)
{
	struct Case {
		int Sym;
		unsigned Character;
		int Value;
	};
	const Case cases[] = {
		{SDLK_a, 'a', 97},          {SDLK_a, 'A', 65},
		{SDLK_a, 1, 1},             // Control-A
		{SDLK_TAB, 9, 9},           {SDLK_RETURN, 13, 10},
		{SDLK_KP_ENTER, 13, 10},    {SDLK_SPACE, ' ', 32},
		{SDLK_BACKSPACE, 8, 1018},  {SDLK_DELETE, 127, 1013},
		{SDLK_ESCAPE, 27, 1016},    {SDLK_LSHIFT, 0, 1002},
		{SDLK_RSUPER, 0, 1009},     {SDLK_F1, 0, 1019},
		{SDLK_F15, 0, 1033},        {SDLK_PRINT, 0, 1034},
		{SDLK_MODE, 0, 1038},       {SDLK_LEFT, 0, 1039},
		{SDLK_DOWN, 0, 1042},       {SDLK_KP0, 0, 256},   // no character: the symbol
		{SDLK_SYSREQ, 0, 317},      {233, 233, 233},      // é
		{SDLK_a, 254, 254},         {SDLK_a, 255, 0},     // beyond: no key
		{SDLK_a, 300, 0},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.Value, SdlKeyToKeyValue(c.Sym, c.Character)) << c.Sym << " " << c.Character;
	}
}

TEST(WidgetKeys, KeyValuesInUtf8)
{
	struct Case {
		int Key;
		const char *Bytes;
	};
	const Case cases[] = {
		{'A', "A"},         {127, "\x7F"},          {233, "\xC3\xA9"},         {0x7FF, "\xDF\xBF"},
		{0x800, "\xE0\xA0\x80"}, {0xFFFF, "\xEF\xBF\xBF"}, {0x10000, ""}, {-1, ""},
	};
	for (const Case &c : cases) {
		EXPECT_EQ(c.Bytes, KeyValueToUtf8(c.Key)) << c.Key;
	}
	for (int key : {9, 32, 126, 162, 255}) {
		EXPECT_TRUE(IsCharacterKey(key)) << key;
	}
	for (int key : {8, 10, 31, 127, 161, 256, 1013}) {
		EXPECT_FALSE(IsCharacterKey(key)) << key;
	}
}

TEST(WidgetKeys, CharacterStartsAndPastedBytes)
{
	const std::string row = "a\xC3\xA9z";
	struct Case {
		int From;
		int Start;
	};
	const Case cases[] = {{-3, 0}, {0, 0}, {1, 1}, {2, 3}, {3, 3}, {4, 4}, {9, 4}};
	for (const Case &c : cases) {
		EXPECT_EQ(c.Start, Utf8CharStartAtOrAfter(row, c.From)) << c.From;
	}
	EXPECT_EQ(2, Utf8CharStartAtOrAfter("\x80\x80", 0));
	// A pasted Control-V would paste again; no control byte but Tab goes in.
	EXPECT_EQ("ab\tc\xC3\xA9", PastableBytes("a\x16" "b\tc\x01\n\r\x1F\xC3\xA9"));
}

// A widget that counts its drawings and logic steps, and can make either
// throw the toolkit's exception.
class Probe : public gcn::Widget
{
public:
	Probe() { setDimension(gcn::Rectangle(0, 0, 4, 4)); }
	void draw(gcn::Graphics *) override
	{
		++Draws;
		if (ThrowInDraw) {
			ThrowInDraw = false;
			throw GCN_EXCEPTION("Unknown alignment.");
		}
	}
	void logic() override
	{
		++Logics;
		if (ThrowInLogic) {
			throw GCN_EXCEPTION("Invalid UTF8.");
		}
	}
	int Draws = 0;
	int Logics = 0;
	bool ThrowInDraw = false;
	bool ThrowInLogic = false;
};

// A white fill at the given alpha over a rectangle larger than the widget.
class Fill : public gcn::Widget
{
public:
	explicit Fill(int alpha) : Alpha(alpha) { setDimension(gcn::Rectangle(0, 0, 10, 10)); }
	void draw(gcn::Graphics *graphics) override
	{
		graphics->setColor(gcn::Color(255, 255, 255, Alpha));
		graphics->fillRectangle(gcn::Rectangle(-5, -5, 30, 30));
	}
	int Alpha;
};

TEST_F(GuiFrames, HotKeysAreStoredLowerCasedAndAnswerBothCases)
{
	HotKeyButton button("OK");
	ActionCount count;
	button.addActionListener(&count);
	MenuScreen screen;
	screen.add(&button, 10, 10);

	setHotKey(&button, 65);
	EXPECT_EQ(97, getHotKey(&button));
	Tap(SDLK_a, 'a');
	EXPECT_EQ(1, count.Count);
	Tap(SDLK_a, 'A', KMOD_LSHIFT);
	EXPECT_EQ(2, count.Count);

	// Beyond 127 the value is kept and only that value answers.
	setHotKey(&button, 1040);
	EXPECT_EQ(1040, getHotKey(&button));
	Tap(SDLK_a, 'a');
	EXPECT_EQ(2, count.Count);
	Tap(SDLK_RIGHT);
	EXPECT_EQ(3, count.Count);

	// By name, as the SDL input gives the key's press without a character.
	struct Named {
		const char *Name;
		int Key;
	};
	const Named names[] = {{"a", 97},      {"f1", 1019},    {"escape", 1016}, {"return", 10},
	                       {"print", 1034}, {"sysreq", 317}, {"kp_0", 256},    {"left", 1039}};
	for (const Named &n : names) {
		setHotKey(&button, n.Name);
		EXPECT_EQ(n.Key, getHotKey(&button)) << n.Name;
	}
	setHotKey(&button, static_cast<const char *>(nullptr));
	EXPECT_EQ(1039, getHotKey(&button));
	try {
		setHotKey(&button, "no-such-key");
		ADD_FAILURE() << "an unknown key name was taken";
	} catch (const gcn::Exception &e) {
		EXPECT_EQ("Could not parse hot key", e.getMessage());
	}
	EXPECT_EQ(0, getHotKey(&button));
	Tap(SDLK_LEFT);
	EXPECT_EQ(3, count.Count);
}

TEST_F(GuiFrames, HotKeysGoWithTheirWidgets)
{
	auto *button = new HotKeyButton("x");
	setHotKey(button, 'q');
	delete button;
	// Another widget, perhaps at the same address, starts without one.
	HotKeyButton other("y");
	EXPECT_EQ(0, getHotKey(&other));
}

TEST_F(GuiFrames, KeysAFocusedWidgetUsesFireNoHotKey)
{
	TextField field;
	field.setWidth(100);
	HotKeyButton letter("a"), escape("esc");
	ActionCount letterCount, escapeCount;
	letter.addActionListener(&letterCount);
	escape.addActionListener(&escapeCount);
	setHotKey(&letter, 'a');
	setHotKey(&escape, "escape");
	MenuScreen screen;
	screen.add(&field, 0, 0);
	screen.add(&letter, 0, 30);
	screen.add(&escape, 0, 60);
	field.requestFocus();

	Tap(SDLK_a, 'a');
	EXPECT_EQ("a", field.getText());
	EXPECT_EQ(0, letterCount.Count);
	// The field has no use for Escape: it goes to the hot keys.
	Tap(SDLK_ESCAPE, 27);
	EXPECT_EQ(1, escapeCount.Count);
	EXPECT_EQ("a", field.getText());
}

TEST_F(GuiFrames, TabMovesTheFocusOnly)
{
	HotKeyButton first("1"), second("2");
	ActionCount count;
	second.addActionListener(&count);
	setHotKey(&second, 9);
	MenuScreen screen;
	screen.add(&first, 0, 0);
	screen.add(&second, 0, 30);
	first.requestFocus();
	Tap(SDLK_TAB, 9);
	EXPECT_TRUE(second.isFocused());
	EXPECT_EQ(0, count.Count);
	Tap(SDLK_TAB, 9, KMOD_LSHIFT);
	EXPECT_TRUE(first.isFocused());
	EXPECT_EQ(0, count.Count);
}

TEST_F(GuiFrames, OfTwoWidgetsOnOneKeyTheFirstFires)
{
	HotKeyButton first("1"), second("2");
	ActionCount firstCount, secondCount;
	first.addActionListener(&firstCount);
	second.addActionListener(&secondCount);
	setHotKey(&first, 'q');
	setHotKey(&second, 'q');
	MenuScreen screen;
	screen.add(&first, 0, 0);
	screen.add(&second, 0, 30);
	Tap(SDLK_q, 'q');
	EXPECT_EQ(1, firstCount.Count);
	EXPECT_EQ(0, secondCount.Count);
}

TEST_F(GuiFrames, AHotKeyPressSendsOneActionOnItsRelease)
{
	HotKeyButton button("q");
	TextField field;
	field.setSize(60, 12);
	ActionCount count;
	button.addActionListener(&count);
	setHotKey(&button, 'q');
	MenuScreen screen;
	screen.add(&button, 0, 0);
	screen.add(&field, 0, 100);

	Press(SDLK_q, 'q');
	EXPECT_EQ(0, count.Count);
	EXPECT_TRUE(button.isPressed());
	EXPECT_TRUE(button.isFocused());
	Release(SDLK_q);
	EXPECT_EQ(1, count.Count);
	EXPECT_FALSE(button.isPressed());

	// Another key while it is held cancels the press.
	Press(SDLK_q, 'q');
	Tap(SDLK_x, 'x');
	Release(SDLK_q);
	EXPECT_EQ(1, count.Count);

	// So does the focus going elsewhere.
	Press(SDLK_q, 'q');
	Click(5, 105);
	EXPECT_TRUE(field.isFocused());
	EXPECT_FALSE(button.isPressed());
	Release(SDLK_q);
	EXPECT_EQ(1, count.Count);
}

TEST_F(GuiFrames, DisabledAndHiddenWidgetsFireNoHotKey)
{
	HotKeyButton disabled("d"), hidden("h"), inside("i"), shown("s");
	ActionCount disabledCount, hiddenCount, insideCount, shownCount;
	disabled.addActionListener(&disabledCount);
	hidden.addActionListener(&hiddenCount);
	inside.addActionListener(&insideCount);
	shown.addActionListener(&shownCount);
	gcn::Container box;
	box.setDimension(gcn::Rectangle(100, 0, 100, 100));
	box.add(&inside, 0, 0);
	for (HotKeyButton *b : {&disabled, &hidden, &inside, &shown}) {
		setHotKey(b, 'z');
	}
	disabled.setEnabled(false);
	hidden.setVisible(false);
	box.setVisible(false);
	MenuScreen screen;
	screen.add(&disabled, 0, 0);
	screen.add(&hidden, 0, 30);
	screen.add(&box);
	screen.add(&shown, 0, 60);

	Tap(SDLK_z, 'z');
	EXPECT_EQ(0, disabledCount.Count);
	EXPECT_EQ(0, hiddenCount.Count);
	EXPECT_EQ(0, insideCount.Count);
	// The key reaches the one widget with it that the user can use.
	EXPECT_EQ(1, shownCount.Count);
}

// Reads the screen pixel at (x, y) as 8-bit red, green and blue.
void ScreenRgb(int x, int y, Uint8 *r, Uint8 *g, Uint8 *b)
{
	SDL_LockSurface(ScreenSurface);
	const Uint8 *p = static_cast<const Uint8 *>(ScreenSurface->pixels) + y * ScreenSurface->pitch +
	                 x * ScreenSurface->format->BytesPerPixel;
	Uint32 pixel = 0;
	if (ScreenSurface->format->BytesPerPixel == 2) {
		pixel = *reinterpret_cast<const Uint16 *>(p);
	} else {
		pixel = *reinterpret_cast<const Uint32 *>(p);
	}
	SDL_UnlockSurface(ScreenSurface);
	SDL_GetRGB(pixel, ScreenSurface->format, r, g, b);
}

TEST_F(GuiFrames, TranslucentFillsBlendIntoTheScreen)
{
	Fill clear(0), half(128), opaque(255);
	MenuScreen screen;
	screen.add(&clear, 0, 0);
	screen.add(&half, 40, 0);
	screen.add(&opaque, 80, 0);
	Video.ClearScreen();
	DrawGuichanWidgets();
	Uint8 r, g, b;
	ScreenRgb(5, 5, &r, &g, &b);
	EXPECT_EQ(0, r + g + b);
	ScreenRgb(45, 5, &r, &g, &b);
	for (Uint8 channel : {r, g, b}) {
		EXPECT_GT(channel, 64);
		EXPECT_LT(channel, 192);
	}
	ScreenRgb(85, 5, &r, &g, &b);
	EXPECT_EQ(255, r);
	EXPECT_EQ(255, g);
	EXPECT_EQ(255, b);
	// Each fill stays inside its widget.
	for (int x : {15, 55, 95}) {
		ScreenRgb(x, 5, &r, &g, &b);
		EXPECT_EQ(0, r + g + b) << x;
	}
	ScreenRgb(85, 15, &r, &g, &b);
	EXPECT_EQ(0, r + g + b);
}

TEST_F(GuiFrames, WidgetErrorsInAFrameAreReportedOnceAndGoNoFurther)
{
	Probe probe;
	Fill opaque(255);
	MenuScreen screen;
	screen.add(&probe, 0, 0);
	screen.add(&opaque, 100, 100);
	probe.ThrowInLogic = true;
	testing::internal::CaptureStderr();
	EXPECT_NO_THROW(Frame());
	EXPECT_NO_THROW(Frame());
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_EQ(2, probe.Logics);
	EXPECT_NE(std::string::npos, err.find("Invalid UTF8.")) << err;
	EXPECT_EQ(err.find("Invalid UTF8."), err.rfind("Invalid UTF8.")) << err;

	// A drawing cut short leaves the next one whole, and the screen to the
	// engine's drawing in between.
	SDL_FillRect(ScreenSurface, nullptr, SDL_MapRGB(ScreenSurface->format, 64, 64, 64));
	probe.ThrowInDraw = true;
	testing::internal::CaptureStderr();
	EXPECT_NO_THROW(DrawGuichanWidgets());
	testing::internal::GetCapturedStderr();
	Video.ClearScreen();
	DrawGuichanWidgets();
	Uint8 r, g, b;
	ScreenRgb(105, 105, &r, &g, &b);
	EXPECT_EQ(255, r);
	ScreenRgb(115, 105, &r, &g, &b);
	EXPECT_EQ(0, r);

	// An event the toolkit's input cannot take is dropped.
	SDL_Event odd = {};
	odd.button.type = SDL_MOUSEBUTTONDOWN;
	odd.button.button = 99;
	EXPECT_NO_THROW(HandleGuichanInput(&odd));
}

TEST_F(GuiFrames, TheMenuCursorStaysOnTheScreen)
{
	MenuScreen screen;
	// The pad moves the pointer 54 pixels left of x 4, at y 400.
	MouseX = 4;
	MouseY = 400;
	PadVelocityX = PadVelocityY = 0;
	PadLastTicks = 0;
	DpadAcceleration = 552;
	PlatformSetPadOverride(PadLeft);
	Frame();
	PlatformSetPadOverride(0);
	DpadAcceleration = 1;
	EXPECT_EQ(0, CursorX);
	EXPECT_EQ(239, CursorY);

	SDL_Event motion = {};
	motion.motion.type = SDL_MOUSEMOTION;
	motion.motion.x = 400;
	motion.motion.y = 100;
	SDL_PushEvent(&motion);
	Frame();
	EXPECT_EQ(319, CursorX);
	EXPECT_EQ(100, CursorY);
}

// A script function as logic callback: counts its calls, keeps the event
// id and stops its screen at the third.
MenuScreen *StoppedScreen = nullptr;
int CallbackCalls = 0;
std::string CallbackId;

int StopOnThirdCall(lua_State *l)
{
	++CallbackCalls;
	CallbackId = luaL_checkstring(l, 1);
	if (CallbackCalls == 3) {
		StoppedScreen->stop(42);
	}
	return 0;
}

TEST_F(GuiFrames, ALoopedScreenReturnsTheStopCodeAndDrawsNoFurtherFrame)
{
	lua_State *l = luaL_newstate();
	{
		gcn::Container menus;
		Gui->setTop(&menus);
		SetCallbacks(&RecordingCallbacks);
		Probe probe;
		MenuScreen screen;
		screen.add(&probe);
		lua_pushcfunction(l, StopOnThirdCall);
		LuaActionListener callback(l, -1);
		lua_pop(l, 1);
		screen.addLogicCallback(&callback);
		StoppedScreen = &screen;
		CallbackCalls = 0;

		EXPECT_EQ(42, screen.run());
		EXPECT_EQ(3, CallbackCalls);
		EXPECT_EQ("", CallbackId);
		// Drawn once before each of the three frames' logic, not after.
		EXPECT_EQ(3, probe.Draws);
		EXPECT_EQ(3, probe.Logics);
		EXPECT_EQ(&RecordingCallbacks, GetCallbacks());
		EXPECT_EQ(&menus, Gui->getTop());

		// Run again and stopped with no code: 0.
		CallbackCalls = 2;
		screen.addLogicCallback(nullptr);
		MenuScreen again;
		Probe stopper;
		struct StopAtOnce : gcn::Widget {
			MenuScreen *Screen = nullptr;
			void draw(gcn::Graphics *) override {}
			void logic() override { Screen->stop(); }
		} stopAtOnce;
		stopAtOnce.Screen = &again;
		again.add(&stopAtOnce);
		EXPECT_EQ(0, again.run(true));
		EXPECT_EQ(&menus, Gui->getTop());
		Gui->setTop(nullptr);
	}
	lua_close(l);
}

TEST_F(GuiFrames, TheNetworkSetUpAdvancesWhileAMenuScreenIsOnTop)
{
	gcn::Container gameTop;
	Gui->setTop(&gameTop);
	SetupRole = SetupClient;
	NetClientStatusText[0] = '\0';
	Frame();
	// A game's container on top: no set-up step.
	EXPECT_STREQ("", NetClientStatusText);
	{
		MenuScreen screen;
		Frame();
		EXPECT_STRNE("", NetClientStatusText);
	}
	EXPECT_EQ(&gameTop, Gui->getTop());
	CleanNetworkSetup();
	Gui->setTop(nullptr);
}

// The game as a stacked menu sees it: its transparent container on top and
// its record installed.
class StackedMenus : public GuiFrames
{
protected:
	void SetUp() override
	{
		GuiFrames::SetUp();
		GameTop.setDimension(gcn::Rectangle(0, 0, Video.Width, Video.Height));
		GameTop.setOpaque(false);
		Gui->setTop(&GameTop);
		GameRunning = true;
		GamePaused = true;
		SetCallbacks(&GameCallbacks);
	}
	void TearDown() override
	{
		Gui->setTop(nullptr);
		GuiFrames::TearDown();
	}
	gcn::Container GameTop;
};

TEST_F(StackedMenus, TheLastStopGivesTheGameItsRecordBack)
{
	MenuScreen menu;
	EXPECT_EQ(&menu, Gui->getTop());
	EXPECT_EQ(0, menu.run(false));
	EXPECT_EQ(&GuichanCallbacks, GetCallbacks());
	ASSERT_EQ(1u, MenuStack.size());
	// The game's loop goes on drawing frames under the menus' record.
	Frame();
	DrawGuichanWidgets();
	EXPECT_EQ(&GuichanCallbacks, GetCallbacks());
	EXPECT_TRUE(GamePaused);
	UI.StatusLine.Set("Game paused");

	menu.stop(5);
	EXPECT_EQ(&GameCallbacks, GetCallbacks());
	EXPECT_FALSE(GamePaused);
	EXPECT_EQ("", UI.StatusLine.Get());
	EXPECT_EQ(&GameTop, Gui->getTop());
	EXPECT_TRUE(MenuStack.empty());
}

TEST_F(StackedMenus, KeysOfAnInGameMenuKeepTheModifiersGoing)
{
	TextField field;
	field.setSize(100, 12);
	MenuScreen menu;
	menu.add(&field);
	menu.run(false);
	field.requestFocus();
	KeyModifiers = 0;
	Press(SDLK_LSHIFT, 0, KMOD_LSHIFT);
	EXPECT_EQ(ModifierShift, KeyModifiers);
	Tap(SDLK_a, 'A', KMOD_LSHIFT);
	EXPECT_EQ("A", field.getText());
	// The game's handlers are not installed while the menu is open.
	EXPECT_EQ(&GuichanCallbacks, GetCallbacks());
	Release(SDLK_LSHIFT);
	EXPECT_EQ(0, KeyModifiers);
	menu.stop();
	EXPECT_EQ(&GameCallbacks, GetCallbacks());
}

TEST_F(GuiFrames, PrintHeldInAMenuWritesOneScreenshot)
{
	char dir[] = "/tmp/kv-guichan-XXXXXX";
	ASSERT_NE(nullptr, mkdtemp(dir));
	char previous[4096];
	ASSERT_NE(nullptr, getcwd(previous, sizeof(previous)));
	ASSERT_EQ(0, chdir(dir));
	MenuScreen menu;
	Press(SDLK_PRINT);
	// Held for 600 ms: the key repeats from 250 ms on, every 50 ms.
	for (int i = 0; i < 18; ++i) {
		Frame();
	}
	Release(SDLK_PRINT);
	struct stat st;
	EXPECT_EQ(0, stat("screen01.png", &st));
	EXPECT_NE(0, stat("screen02.png", &st));
	unlink("screen01.png");
	unlink("screen02.png");
	EXPECT_EQ(0, chdir(previous));
	rmdir(dir);
}

TEST_F(StackedMenus, StoppingScreensOfTwo)
{
	struct Case {
		const char *What;
		void (*Stop)(MenuScreen &lower, MenuScreen &upper);
		size_t Left;       // stack entries left
		bool LowerOnTop;   // else the game's container
	};
	const Case cases[] = {
		{"upper.stop", [](MenuScreen &, MenuScreen &upper) { upper.stop(); }, 1, true},
		{"upper.stopAll", [](MenuScreen &, MenuScreen &upper) { upper.stopAll(); }, 0, false},
		{"lower.stop", [](MenuScreen &lower, MenuScreen &) { lower.stop(); }, 0, false},
		{"lower.stopAll", [](MenuScreen &lower, MenuScreen &) { lower.stopAll(); }, 0, false},
	};
	for (const Case &c : cases) {
		Gui->setTop(&GameTop);
		SetCallbacks(&GameCallbacks);
		GamePaused = true;
		MenuScreen lower;
		lower.run(false);
		MenuScreen upper;
		upper.run(false);
		ASSERT_EQ(2u, MenuStack.size());
		c.Stop(lower, upper);
		EXPECT_EQ(c.Left, MenuStack.size()) << c.What;
		EXPECT_EQ(c.LowerOnTop ? static_cast<gcn::Widget *>(&lower) : &GameTop, Gui->getTop())
		    << c.What;
		EXPECT_EQ(c.Left ? &GuichanCallbacks : &GameCallbacks, GetCallbacks()) << c.What;
		EXPECT_EQ(c.Left != 0, GamePaused) << c.What;
		MenuStack.clear();
	}
}

TEST_F(StackedMenus, ScreensBelowAreDrawnAndTheUpperOneTakesInput)
{
	Probe under, over;
	MenuScreen lower;
	lower.add(&under, 200, 200);
	lower.run(false);
	MenuScreen upper;
	gcn::CheckBox box("x");
	box.setSize(20, 20);
	upper.add(&box, 50, 50);
	upper.add(&over, 0, 0);
	upper.setDrawMenusUnder(true);
	upper.run(false);

	DrawGuichanWidgets();
	EXPECT_EQ(1, under.Draws);
	EXPECT_EQ(1, over.Draws);
	EXPECT_EQ(&upper, Gui->getTop());

	Click(55, 55);
	EXPECT_TRUE(box.isSelected());
	EXPECT_TRUE(box.isFocused());
	DrawGuichanWidgets();
	Frame();
	EXPECT_EQ(2, under.Draws);
	EXPECT_EQ(2, over.Draws);
	EXPECT_TRUE(box.isFocused());
	EXPECT_EQ(&upper, Gui->getTop());
	Click(55, 55);
	EXPECT_FALSE(box.isSelected());
}

TEST_F(GuiFrames, TheTextFieldEditsWholeCharacters)
{
	TextField field("a\xC3\xA9");
	field.setWidth(100);
	HotKeyButton left("<"), paste("v");
	ActionCount leftCount, pasteCount;
	left.addActionListener(&leftCount);
	paste.addActionListener(&pasteCount);
	setHotKey(&left, "left");
	setHotKey(&paste, 22);
	MenuScreen screen;
	screen.add(&field, 0, 0);
	screen.add(&left, 0, 30);
	screen.add(&paste, 0, 60);
	field.requestFocus();
	field.setCaretPosition(0);

	std::vector<unsigned> carets;
	for (int i = 0; i < 2; ++i) {
		Tap(SDLK_RIGHT);
		carets.push_back(field.getCaretPosition());
	}
	for (int i = 0; i < 2; ++i) {
		Tap(SDLK_LEFT);
		carets.push_back(field.getCaretPosition());
	}
	EXPECT_EQ((std::vector<unsigned>{1, 3, 1, 0}), carets);
	// Left at the start is the field's no more: the hot key has it.
	EXPECT_EQ(0, leftCount.Count);
	Tap(SDLK_LEFT);
	EXPECT_EQ(1, leftCount.Count);
	left.setVisible(false);
	field.requestFocus();

	field.setCaretPosition(3);
	Tap(SDLK_BACKSPACE, 8);
	EXPECT_EQ("a", field.getText());
	EXPECT_EQ(1u, field.getCaretPosition());
	field.setText("a\xC3\xA9");
	field.setCaretPosition(1);
	Tap(SDLK_DELETE, 127);
	EXPECT_EQ("a", field.getText());

	// A typed é goes in as its two bytes; a character beyond 254 is no key.
	Tap(233, 233);
	EXPECT_EQ("a\xC3\xA9", field.getText());
	EXPECT_EQ(3u, field.getCaretPosition());
	Tap(SDLK_a, 300);
	EXPECT_EQ("a\xC3\xA9", field.getText());
	EXPECT_FALSE(field.keyPress(300));

	Tap(SDLK_a, 1, KMOD_LCTRL);
	EXPECT_EQ(0u, field.getCaretPosition());
	Tap(SDLK_e, 5, KMOD_LCTRL);
	EXPECT_EQ(3u, field.getCaretPosition());
	// There is no clipboard: Control-V is not the field's and reaches the
	// hot key of its value.
	Tap(SDLK_v, 22, KMOD_LCTRL);
	EXPECT_EQ("a\xC3\xA9", field.getText());
	EXPECT_EQ(1, pasteCount.Count);
	EXPECT_TRUE(field.isFocused() || paste.isFocused());
	field.requestFocus();
	Tap(SDLK_u, 21, KMOD_LCTRL);
	EXPECT_EQ("", field.getText());
	EXPECT_EQ(0u, field.getCaretPosition());

	// A click at the field's left edge puts the caret at the start, one
	// beyond the text at its end.
	field.setText("a\xC3\xA9");
	field.setHeight(12);
	Click(0, 5);
	EXPECT_EQ(0u, field.getCaretPosition());
	Click(90, 5);
	EXPECT_EQ(3u, field.getCaretPosition());
}

TEST_F(GuiFrames, TheTextBoxEditsWholeCharacters)
{
	TextBox box("a\xC3\xA9\nxy");
	HotKeyButton left("<");
	ActionCount leftCount;
	left.addActionListener(&leftCount);
	setHotKey(&left, "left");
	MenuScreen screen;
	screen.add(&box, 0, 0);
	screen.add(&left, 0, 100);
	box.requestFocus();
	// Tab is the box's, not the focus's.
	Gui->setTabbingEnabled(false);

	struct Step {
		int Sym;
		Uint16 Unicode;
		int Row, Column; // before the key
		const char *Text;
		int RowAfter, ColumnAfter;
	};
	const Step steps[] = {
		{SDLK_RIGHT, 0, 0, 1, "a\xC3\xA9\nxy", 0, 3},
		{SDLK_RIGHT, 0, 0, 3, "a\xC3\xA9\nxy", 1, 0},  // on to the next row
		{SDLK_RIGHT, 0, 1, 2, "a\xC3\xA9\nxy", 1, 2},  // the end of the last row
		{SDLK_LEFT, 0, 1, 0, "a\xC3\xA9\nxy", 0, 3},   // back to the previous row
		{SDLK_LEFT, 0, 0, 0, "a\xC3\xA9\nxy", 0, 0},   // used, stays at the start
		{SDLK_UP, 0, 1, 2, "a\xC3\xA9\nxy", 0, 3},     // lands on a character start
		{SDLK_DOWN, 0, 0, 3, "a\xC3\xA9\nxy", 1, 2},
		{SDLK_END, 0, 0, 0, "a\xC3\xA9\nxy", 0, 3},
		{SDLK_HOME, 0, 0, 3, "a\xC3\xA9\nxy", 0, 0},
		{SDLK_BACKSPACE, 8, 0, 3, "a\nxy", 0, 1},
		{SDLK_BACKSPACE, 8, 1, 0, "a\xC3\xA9xy", 0, 3}, // joins the rows
		{SDLK_DELETE, 127, 0, 1, "a\nxy", 0, 1},
		{SDLK_DELETE, 127, 0, 3, "a\xC3\xA9xy", 0, 3},  // joins the rows
		{SDLK_RETURN, 13, 0, 1, "a\n\xC3\xA9\nxy", 1, 0},
		{SDLK_TAB, 9, 1, 1, "a\xC3\xA9\nx    y", 1, 5},
		{233, 233, 0, 1, "a\xC3\xA9\xC3\xA9\nxy", 0, 3},
		{SDLK_a, 300, 0, 1, "a\xC3\xA9\nxy", 0, 1},
	};
	for (const Step &s : steps) {
		box.setText("a\xC3\xA9\nxy");
		box.setCaretRowColumn(s.Row, s.Column);
		Tap(s.Sym, s.Unicode);
		EXPECT_EQ(s.Text, box.getText()) << s.Sym << " at " << s.Row << "," << s.Column;
		EXPECT_EQ(s.RowAfter, static_cast<int>(box.getCaretRow())) << s.Sym;
		EXPECT_EQ(s.ColumnAfter, static_cast<int>(box.getCaretColumn())) << s.Sym;
	}
	EXPECT_EQ(0, leftCount.Count);

	// Inside é the column moves on to the next character start.
	box.setText("a\xC3\xA9\nxy");
	box.setCaretRowColumn(0, 2);
	EXPECT_EQ(3u, box.getCaretColumn());

	// Not editable: the caret moves, the text stays.
	box.setEditable(false);
	box.setCaretRowColumn(0, 3);
	Tap(SDLK_BACKSPACE, 8);
	Tap(233, 233);
	Tap(SDLK_LEFT);
	EXPECT_EQ("a\xC3\xA9\nxy", box.getText());
	EXPECT_EQ(1u, box.getCaretColumn());
	EXPECT_TRUE(box.isFocused());
	Gui->setTabbingEnabled(true);
}

} // namespace
