// The bound interface: its messages, checks and constants (the cases are a
// script), the conversions of the hand-written wrappers, the embedded-chunk
// runner.
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <stdexcept>

#include <guichan/exception.hpp>

#include "bindings/binding_checks.h"
#include "bindings/binding_guard.h"
#include "bindings/case_scripts.h"

#include <tolua++.h>
#include "bindings/bindings.h"
#include "game/game.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "network/network.h"
#include "network/setup_messages.h"
#include "sound/sound_fixture.h"
#include "unit/unit.h"
#include "unit/upgrade.h"
#include "support/test_screen.h"
#include "support/test_support.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/lua_action_listener.h"
#include "video/events.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/image_fixtures.h"
#include "video/video.h"
#include "video/video_support.h"
#include "ui/menu_widgets.h"

extern "C" {
#include <lauxlib.h>
#include <lualib.h>
}

namespace {

TEST(Bindings, MisuseRaisesTheWrappersMessagesAndConstantsHoldTheirValues)
{
	// Hot keys by name need the video start-up's key names; the picture
	// widget cases an image ImageMagick wrote.
	EnsureScreen();
	// The sound cases are those of a program without a device: channels as
	// the start leaves them, which an earlier test's mixing changed (the
	// server's opening resets them, its closing keeps them).
	if (OpenTestSoundServer() == 0) {
		ShutdownSoundServer();
	}
	const std::string picture = MakeTempDir() + "/picture.png";
	ASSERT_EQ(0, std::system(("convert -size 37x21 xc:'#3060c0' '" + picture + "'").c_str()));
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	OpenScriptApiBindings(l);
	lua_pushstring(l, picture.c_str());
	lua_setglobal(l, "WidgetPicture");
	const Settings saved = GameSettings;
	Map.Info.MapWidth = 0;
	CleanPlayers();
	for (int i = 0; i < PlayerMax; ++i) {
		Players[i].Index = i;
	}
	CUnit unit;
	unit.Player = &Players[1];
	unit.X = 4;
	Players[0].Units[0] = &unit;
	Players[0].TotalNumUnits = 1;
	Players[0].Enemy = 1u << 1;

	const CPreference savedPreference = Preference;
	CPreference other;
	other.ShowReactionRange = other.ShowAttackRange = true;
	other.ShowOrders = 9;
	tolua_pushusertype(l, &other, "CPreference");
	lua_setglobal(l, "OtherPreference");

	EXPECT_EQ(RunScriptProtected(l, ReadCases()), "");
	// Both listeners of the button outlive collections and hear its action
	// (a replaced one stays registered with the widget).
	EXPECT_EQ(RunScriptProtected(l, "collectgarbage() collectgarbage()"), "");
	lua_getglobal(l, "WidgetWithCallbacks");
	auto *pushed = static_cast<ButtonWidget *>(tolua_tousertype(l, -1, nullptr));
	lua_pop(l, 1);
	ASSERT_NE(nullptr, pushed);
	pushed->onHotKeyDown();
	pushed->onHotKeyUp();
	EXPECT_EQ(RunScriptProtected(l, "assert(CallbackCalls() == 11, CallbackCalls())"), "");
	EXPECT_EQ(9, Preference.ShowOrders);
	EXPECT_TRUE(Preference.ShowReactionRange);
	Preference = savedPreference;
	// What the unit pool keeps was refused.
	EXPECT_EQ(unit.X, 4);
	EXPECT_EQ(unit.Player, &Players[1]);
	EXPECT_EQ(Players[3].Name, "Third");
	EXPECT_EQ(ThisPlayer, &Players[0]);
	EXPECT_EQ(nullptr, Players[5].Units[0]);
	EXPECT_EQ(0, Players[5].TotalNumUnits);
	EXPECT_EQ(1, Players[0].TotalNumUnits);
	ASSERT_NE(CUpgrade::Get("upgrade-bound-later"), nullptr);
	EXPECT_EQ(CUpgrade::Get("upgrade-bound-later")->Costs[0], 90);
	CleanUpgrades();
	CleanPlayers();
	// A read-only member assigned from a script keeps the engine's value.
	EXPECT_EQ(Map.Info.MapWidth, 0);
	EXPECT_EQ(GameSettings.Presets[4].Type, 5);

	GameSettings = saved;

	// The interface as the script left it.
	EXPECT_EQ(10, UI.MapArea.X);
	EXPECT_EQ(50, UI.Minimap.W);
	EXPECT_EQ(1, UI.CompletedBarColorRGB.R);
	EXPECT_EQ(40, UI.Resources[7].TextX);
	ASSERT_EQ(1u, UI.ButtonPanel.Buttons.size());
	EXPECT_EQ(30, UI.ButtonPanel.Buttons[0].X);
	ASSERT_NE(nullptr, UI.SingleSelectedButton);
	EXPECT_EQ(77, UI.SingleSelectedButton->X);
	EXPECT_FALSE(UI.MouseScroll);
	// Clicks 400 ms apart are a double click with the script's delay of 500.
	EXPECT_EQ(500, DoubleClickDelay);
	static std::vector<unsigned> pressed;
	pressed.clear();
	EventCallbacks record = {};
	record.ButtonPressed = [](unsigned b) { pressed.push_back(b); };
	ResetInputFilters();
	InputMouseButtonPress(&record, 1000, 1);
	InputMouseButtonRelease(&record, 1040, 1);
	InputMouseButtonPress(&record, 1400, 1);
	InputMouseButtonRelease(&record, 1440, 1);
	EXPECT_EQ((std::vector<unsigned>{1, 0x101}), pressed);
	SetDoubleClickDelay(300);
	ResetInputFilters();

	// The engine's listeners go with the state, and no slot names them.
	ASSERT_NE(nullptr, UI.MenuButton.Callback);
	lua_close(l);
	EXPECT_EQ(nullptr, UI.MenuButton.Callback);
	EXPECT_EQ(nullptr, UI.ButtonPanel.Buttons[0].Callback);
	CleanUserInterface();
	EXPECT_EQ(nullptr, UI.SingleSelectedButton);
	UI.ButtonPanel = CButtonPanel();
	UI.MapArea = CMapArea();
	UI.MenuButton = CUIButton();
	UI.Minimap.W = 0;
	UI.Resources[7] = UI.Resources[8] = CResourceInfo();
	UI.CompletedBarColorRGB = CColor();
	UI.PieMenu = CPieMenu();
	UI.StatusLine = CStatusLine();
}

// A listener the script's collector owned, stored in a button slot, is
// still there to call when the script has dropped its value; it goes, once,
// with the state.
TEST(Bindings, AListenerInAButtonSlotOutlivesTheScriptsValue)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	OpenScriptApiBindings(l);
	ASSERT_EQ(RunScriptProtected(l, R"(
	  UI.MenuButton.Callback = LuaActionListener(function(id) heard = id end)
	  UI.NetworkMenuButton.Callback = UI.MenuButton.Callback
	  UI.NetworkDiplomacyButton.Callback = LuaActionListener:new_local(function() end)
	  UI.NetworkDiplomacyButton.Callback = nil
	  collectgarbage()
	  collectgarbage())"),
	          "");
	ASSERT_NE(nullptr, UI.MenuButton.Callback);
	EXPECT_EQ(UI.MenuButton.Callback, UI.NetworkMenuButton.Callback);
	EXPECT_EQ(nullptr, UI.NetworkDiplomacyButton.Callback);
	UI.MenuButton.Callback->action("released");
	EXPECT_EQ(RunScriptProtected(l, "assert(heard == 'released', tostring(heard))"), "");
	lua_close(l);
	EXPECT_EQ(nullptr, UI.MenuButton.Callback);
	EXPECT_EQ(nullptr, UI.NetworkMenuButton.Callback);
	UI.MenuButton = UI.NetworkMenuButton = UI.NetworkDiplomacyButton = CUIButton();
}

// A script state with the bound interface, the screen open and Frames set
// to the file of a 96 x 64 image.
lua_State *VideoScriptState(const std::string &frames)
{
	OpenTestScreen();
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	OpenScriptApiBindings(l);
	lua_pushstring(l, frames.c_str());
	lua_setglobal(l, "Frames");
	return l;
}

TEST(Bindings, TheScreenImagesColoursAndFontsFromAScript)
{
	const std::string frames = ImageFixture("frames96x64.png");
	lua_State *l = VideoScriptState(frames);
	const CMinimap savedMinimap = UI.Minimap;

	EXPECT_EQ(RunScriptProtected(l, ReadCases("video_binding_cases.lua")), "");
	// New halves the sizes it is given (63 to 32, 64 to 32); one Free of two
	// News leaves the image, which Load read and Resize scaled.
	CGraphic *image = GraphicCache.at(frames);
	EXPECT_EQ(1, image->RefCount);
	EXPECT_EQ(48, image->ImageWidth);
	EXPECT_EQ(32, image->ImageHeight);
	ASSERT_TRUE(image->IsLoaded());
	// A player-colour image keeps the sizes it is given.
	CGraphic *pc = GraphicCache.at("pc.png");
	EXPECT_EQ(65, pc->Width);
	EXPECT_EQ(40, pc->Height);
	EXPECT_EQ(1, pc->RefCount);
	// Free reached through the player-colour class freed nothing.
	CGraphic *kept = GraphicCache.at("pc-kept.png");
	EXPECT_EQ(1, kept->RefCount);
	// Colours reached the engine's set, the minimap its settings.
	const CColor &set = CFontColor::Get("set")->Colors[8];
	EXPECT_EQ(1, set.R);
	EXPECT_EQ(9, set.G);
	EXPECT_EQ(4, set.A);
	EXPECT_EQ(224, UI.Minimap.X);
	EXPECT_EQ(48, UI.Minimap.H);
	EXPECT_TRUE(UI.Minimap.WithTerrain);
	lua_getglobal(l, "FullScreenAfterToggle");
	EXPECT_EQ((ScreenSurface->flags & SDL_FULLSCREEN) != 0, lua_toboolean(l, -1) != 0);
	EXPECT_EQ(Video.FullScreen, lua_toboolean(l, -1) != 0);

	lua_close(l);
	CleanFonts();
	CGraphic::Free(image);
	CGraphic::Free(pc);
	CGraphic::Free(kept);
	UI.Minimap = savedMinimap;
	Video.FullScreen = false;
}

TEST(Bindings, AScriptGivesBackOnlyTheImagesItHoldsAndNamesNoImageGone)
{
	const std::string frames = ImageFixture("frames96x64.png");
	lua_State *l = VideoScriptState(frames);

	EXPECT_EQ(RunScriptProtected(l, ReadCases("image_reference_cases.lua")), "");
	// Each font holds one reference, and nothing else does.
	CGraphic *image = GraphicCache.at(frames);
	EXPECT_EQ(2, image->RefCount);
	EXPECT_EQ(0, image->ScriptRefCount);
	lua_close(l);
	CleanFonts();
	EXPECT_EQ(0u, GraphicCache.count(frames));
}

TEST(Bindings, ScriptNumbersConvertTruncatedAndSaturatedAtTheTypesRange)
{
	const double inf = INFINITY;
	const struct {
		double value;
		long long asInt, asUnsigned, asByte, asShort, asIndex;
	} cases[] = {
		{7.8, 7, 7, 7, 7, 7},
		{-7.8, -7, 0, 0, -7, -7},
		{-0.5, 0, 0, 0, 0, 0},
		{NAN, 0, 0, 0, 0, -1},
		{inf, INT_MAX, UINT_MAX, 255, 32767, INT_MAX},
		{-inf, INT_MIN, 0, 0, -32768, INT_MIN},
		{1e300, INT_MAX, UINT_MAX, 255, 32767, INT_MAX},
		{2147483647.5, INT_MAX, 2147483647, 255, 32767, INT_MAX},
		{2147483648.0, INT_MAX, 2147483648, 255, 32767, INT_MAX},
		{-2147483649.0, INT_MIN, 0, 0, -32768, INT_MIN},
		{4294967296.0, INT_MAX, UINT_MAX, 255, 32767, INT_MAX},
		{300, 300, 300, 255, 300, 300},
	};
	for (const auto &c : cases) {
		EXPECT_EQ(ScriptNumberTo<int>(c.value), c.asInt) << c.value;
		EXPECT_EQ(ScriptNumberTo<unsigned>(c.value), c.asUnsigned) << c.value;
		EXPECT_EQ(ScriptNumberTo<unsigned char>(c.value), c.asByte) << c.value;
		EXPECT_EQ(ScriptNumberTo<short>(c.value), c.asShort) << c.value;
		EXPECT_EQ(BoundIndexNumber(c.value), c.asIndex) << c.value;
	}
	// 64-bit and enumeration targets; a float keeps to its finite range.
	EXPECT_EQ(ScriptNumberTo<long long>(1e19), LLONG_MAX);
	EXPECT_EQ(ScriptNumberTo<long long>(-1e19), LLONG_MIN);
	EXPECT_EQ(ScriptNumberTo<unsigned long long>(1e20), ULLONG_MAX);
	EXPECT_EQ(ScriptNumberTo<GameResults>(NAN), GameNoResult);
	EXPECT_EQ(ScriptNumberTo<GameResults>(3.7), GameDraw);
	EXPECT_EQ(ScriptNumberTo<float>(1e300), FLT_MAX);
	EXPECT_EQ(ScriptNumberTo<double>(-inf), -inf);
	EXPECT_TRUE(std::isnan(ScriptNumberTo<float>(NAN)));
}

TEST(Bindings, TextIntoACharacterArrayIsCutAndTerminated)
{
	lua_State *l = luaL_newstate();
	const struct {
		bool nil;
		const char *text;
		const char *stored;
	} cases[] = {{false, "abc", "abc"}, {false, "abcdefgh", "abcde"}, {true, "", ""},
	             {false, "", ""}};
	for (const auto &c : cases) {
		char member[6];
		memset(member, 'x', sizeof(member));
		if (c.nil) {
			lua_pushnil(l);
		} else {
			lua_pushstring(l, c.text);
		}
		BoundSetText(l, -1, member, sizeof(member));
		lua_pop(l, 1);
		EXPECT_STREQ(member, c.stored) << c.text;
	}
	lua_pushnumber(l, 12);
	char number[6];
	BoundSetText(l, -1, number, sizeof(number));
	EXPECT_STREQ(number, "12");
	lua_close(l);
}

TEST(Bindings, AFailingEmbeddedChunkReportsItsError)
{
	lua_State *l = luaL_newstate();
	char bad[] = "x = = 1";
	char good[] = "y = 2";
	testing::internal::CaptureStderr();
	EXPECT_NE(BoundRunChunk(l, bad, sizeof(bad) - 1, "chunk 9"), 0);
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(err.find("chunk 9"), std::string::npos) << err;
	EXPECT_EQ(lua_gettop(l), 0);
	EXPECT_EQ(BoundRunChunk(l, good, sizeof(good) - 1, "chunk 10"), 0);
	lua_close(l);
}

} // namespace

namespace {

int ThrowToolkit(lua_State *)
{
	throw gcn::Exception("Unknown alignment.");
}

int ThrowStandard(lua_State *)
{
	throw std::runtime_error("bad thing");
}

int ReturnTwo(lua_State *l)
{
	lua_pushnumber(l, 2);
	return 1;
}

TEST(Bindings, ExceptionsBecomeScriptErrors)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	lua_newtable(l);
	const luaL_Reg functions[] = {
		{"toolkit", ThrowToolkit}, {"standard", ThrowStandard}, {"fine", ReturnTwo}};
	for (const luaL_Reg &f : functions) {
		lua_pushcfunction(l, f.func);
		lua_setfield(l, -2, f.name);
	}
	GuardTableFunctions(l, -1);
	lua_setglobal(l, "T");
	const std::string script = R"(
	  local ok, err = pcall(T.toolkit)
	  assert(not ok and string.find(err, "Unknown alignment.", 1, true), err)
	  ok, err = pcall(T.standard)
	  assert(not ok and string.find(err, "bad thing", 1, true), err)
	  assert(T.fine() == 2)
	)";
	EXPECT_EQ(RunScriptProtected(l, script), "");
	lua_close(l);
}

TEST(Bindings, TheBoundInterfaceIsGuardedButTheLibraryIsNot)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	const lua_CFunction print = [&] {
		lua_getglobal(l, "print");
		const lua_CFunction f = lua_tocfunction(l, -1);
		lua_pop(l, 1);
		return f;
	}();
	OpenScriptApiBindings(l);
	lua_getglobal(l, "print");
	EXPECT_EQ(lua_tocfunction(l, -1), print);
	lua_getglobal(l, "StopGame");
	EXPECT_NE(lua_tocfunction(l, -1), nullptr);
	// The guard holds the wrapper as its upvalue.
	EXPECT_NE(lua_getupvalue(l, -1, 1), nullptr);
	lua_close(l);
}

} // namespace

namespace {

struct Thing {
	static int Destroyed;
	~Thing() { ++Destroyed; }
};
int Thing::Destroyed = 0;
Thing EngineThing;

int DeleteThing(lua_State *l)
{
	return BoundDeleteOwned(l, "Thing", [](void *p) { delete static_cast<Thing *>(p); });
}

int CollectThing(lua_State *l)
{
	delete static_cast<Thing *>(tolua_tousertype(l, 1, nullptr));
	return 0;
}

int NewLocalThing(lua_State *l)
{
	tolua_pushusertype_and_takeownership(l, new Thing, "Thing");
	return 1;
}

int EngineThingGetter(lua_State *l)
{
	tolua_pushusertype(l, &EngineThing, "Thing");
	return 1;
}

TEST(Bindings, DeleteTakesOnlyWhatTheScriptOwnsAndOnlyOnce)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	tolua_open(l);
	tolua_usertype(l, "Thing");
	tolua_module(l, nullptr, 0);
	tolua_beginmodule(l, nullptr);
	tolua_cclass(l, "Thing", "Thing", "", CollectThing);
	tolua_beginmodule(l, "Thing");
	tolua_function(l, "delete", DeleteThing);
	tolua_endmodule(l);
	tolua_function(l, "NewLocalThing", NewLocalThing);
	tolua_function(l, "EngineThing", EngineThingGetter);
	tolua_endmodule(l);
	Thing::Destroyed = 0;
	const std::string script = R"(
	  local engine = EngineThing()
	  local ok, err = pcall(engine.delete, engine)
	  assert(not ok and string.find(err, "not owned by the script", 1, true), err)
	  ok, err = pcall(engine.delete, engine, 1)
	  assert(not ok and string.find(err, "error in function 'delete'.", 1, true), err)

	  local mine = NewLocalThing()
	  mine:delete()
	  ok, err = pcall(mine.delete, mine)
	  assert(not ok and string.find(err, "invalid 'self' in function 'delete'", 1, true), err)
	  mine = nil
	  collectgarbage()
	  collectgarbage()
	  -- A new object at the freed address is a new Lua value.
	  local again = NewLocalThing()
	  again:delete()
	)";
	EXPECT_EQ(RunScriptProtected(l, script), "");
	EXPECT_EQ(Thing::Destroyed, 2);
	lua_close(l);
	EXPECT_EQ(Thing::Destroyed, 2);
}

TEST(Bindings, NetworkSetupRecordsAndFunctions)
{
	lua_State *l = luaL_newstate();
	luaL_openlibs(l);
	OpenScriptApiBindings(l);
	CleanNetworkSetup();
	const std::string savedName = LocalPlayerName;
	SetLocalPlayerNameText("server name");

	// A refused slot count reaches nothing.
	ServerSetupState.CompOpt[0] = 7;
	EXPECT_EQ(RunScriptProtected(l, "assert(not pcall(NetworkInitServerConnect, -1))\n"
	                                "assert(not pcall(NetworkInitServerConnect, 1/0))\n"),
	          "");
	EXPECT_EQ(SetupRole, SetupNone);
	EXPECT_EQ(ServerSetupState.CompOpt[0], 7);
	EXPECT_STREQ(Hosts[0].PlyName, "");

	EXPECT_EQ(RunScriptProtected(l, ReadCases("network_binding_cases.lua")), "");
	// The name field is zero after the 15 bytes kept, up to its end.
	for (size_t i = strlen(Hosts[1].PlyName); i < sizeof(Hosts[1].PlyName); ++i) {
		EXPECT_EQ(Hosts[1].PlyName[i], '\0');
	}
	EXPECT_EQ(SetupRole, SetupClient);
	CleanNetworkSetup();
	SetLocalPlayerNameText(savedName.c_str());
	lua_close(l);
}

} // namespace
