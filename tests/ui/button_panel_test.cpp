// The command button panel in the demo game: which buttons a selection
// shows, the usability checks, and clicks, hot keys pushed through the
// real pump and the pad's button leaving through the send functions into
// the command log (read back by the replay tests' Python reader); and the
// user interface's settings functions.
#include <algorithm>
#include <regex>
#include <string>

#include <SDL.h>
#include <gtest/gtest.h>

#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "platform/platform.h"
#include "support/demo_game.h"
#include "support/script_cases.h"
#include "support/test_support.h"
#include "ui/button_action.h"
#include "ui/button_panel.h"
#include "ui/game_screen.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/ui_script_functions.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"
#include "video/cursor.h"
#include "video/pad.h"
#include "video/video.h"
#include "video/video_support.h"

namespace {

// The slot (from 0) whose button has the action, or -1.
int SlotOf(int action)
{
	for (int i = 0; CurrentButtons && i < static_cast<int>(UI.ButtonPanel.Buttons.size()); ++i) {
		if (CurrentButtons[i].Pos != -1 && CurrentButtons[i].Action == action) {
			return i;
		}
	}
	return -1;
}

ButtonAction Definition(int action, const std::string &value, const std::string &allowed = "",
                        const std::string &allowArg = "")
{
	ButtonAction b;
	b.Action = action;
	b.ValueStr = value;
	b.Value = action == ButtonResearch ? UpgradeIdByIdent(value) : UnitTypeIdByIdent(value);
	b.Allowed = allowed.empty() ? nullptr : ButtonCheckByName(allowed);
	b.AllowArg = allowArg;
	return b;
}

void Checks()
{
	CUnit &worker = *DemoUnit("unit-worker");
	CUnit &hall = *DemoUnit("unit-hall");
	const ButtonAction harvest = Definition(ButtonHarvest, ""), back = Definition(ButtonReturn, "");
	// Carrying nothing, carrying what the type loses, carrying what it keeps.
	Expect(IsButtonAllowed(worker, harvest) && !IsButtonAllowed(worker, back), "empty worker");
	ResourceInfo &gold = *worker.Type->ResInfo[1];
	worker.CurrentResource = 1;
	worker.ResourcesHeld = 10;
	gold.LoseResources = 1;
	Expect(IsButtonAllowed(worker, harvest) && !IsButtonAllowed(worker, back), "a load it loses");
	gold.LoseResources = 0;
	Expect(!IsButtonAllowed(worker, harvest) && IsButtonAllowed(worker, back), "a load it keeps");
	worker.CurrentResource = 0;
	worker.ResourcesHeld = 0;
	// Training with the queue off hides train-unit until it ends.
	const ButtonAction train = Definition(ButtonTrain, "unit-worker");
	Expect(IsButtonAllowed(hall, train), "train while idle");
	CommandTrain(hall, *UnitTypeByIdent("unit-worker"), 1);
	hall.Orders[0]->Action = UnitActionTrain; // as the next cycle makes it
	const bool queue = EnableTrainingQueue;
	EnableTrainingQueue = false;
	Expect(!IsButtonAllowed(hall, train), "train with the queue off while training");
	EnableTrainingQueue = true;
	Expect(IsButtonAllowed(hall, train), "train with the queue on while training");
	EnableTrainingQueue = queue;
	hall.Orders[0]->Action = UnitActionStill;
	// Research: not once researched; a unit type only needs its dependency.
	CPlayer &owner = *hall.Player;
	const int sharp = UpgradeIdByIdent("upgrade-sharp-swords");
	const ButtonAction research = Definition(ButtonResearch, "upgrade-sharp-swords");
	Expect(IsButtonAllowed(hall, research), "research allowed");
	AllowUpgradeId(owner, sharp, 'R');
	Expect(!IsButtonAllowed(hall, research), "research researched");
	AllowUpgradeId(owner, sharp, 'A');
	Expect(IsButtonAllowed(hall, Definition(ButtonResearch, "unit-hall")), "research of a type");
	// One research of an upgrade at a time.
	const ButtonAction single = Definition(ButtonResearch, "upgrade-sharp-swords", "check-single-research");
	Expect(IsButtonAllowed(hall, single), "single research while none runs");
	owner.UpgradeTimers[sharp] = 5;
	Expect(!IsButtonAllowed(hall, single), "single research while another building researches");
	owner.UpgradeTimers[sharp] = 0;
	// Units of every or any listed type; the empty list.
	const std::string both = "unit-worker,unit-barracks";
	Expect(!IsButtonAllowed(hall, Definition(ButtonStop, "", "check-units-and", both)), "and of two");
	Expect(IsButtonAllowed(hall, Definition(ButtonStop, "", "check-units-or", both)), "or of two");
	Expect(IsButtonAllowed(hall, Definition(ButtonStop, "", "check-units-and", "")), "and of none");
	Expect(!IsButtonAllowed(hall, Definition(ButtonStop, "", "check-units-or", "")), "or of none");
	// Values that name nothing make the button unusable, never an index.
	ButtonAction unknown = Definition(ButtonTrain, "unit-none");
	unknown.Allowed = ButtonCheckByName("check-true");
	unknown.UnitMask = "*";
	unknown.Pos = 1;
	ButtonDefinitions.push_back(new ButtonAction(unknown));
	Select({&hall});
	// The slot keeps the demo's own train button, which it replaces only
	// when usable.
	Expect(CurrentButtons && CurrentButtons[0].Value == UnitTypeIdByIdent("unit-worker"),
	       "a train button of no type");
	delete ButtonDefinitions.back();
	ButtonDefinitions.pop_back();
}

TEST(ButtonPanel, TheChecksDecideWhatIsUsable)
{
	Problems.clear();
	PlayDemoGame({Checks});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

void Contents()
{
	CUnit &w1 = *DemoUnit("unit-worker"), &w2 = *DemoUnit("unit-worker", 1);
	CUnit &fighter = *DemoUnit("unit-fighter");
	CUnit *third = MakeUnitAndPlace(5, 8, *w1.Type, ThisPlayer);
	// A mixed selection shows the race group's buttons every unit allows.
	const std::string group = PlayerRaces.Race[ThisPlayer->Race].Name + "-group";
	const size_t defined = ButtonDefinitions.size();
	AddButton(1, 0, "icon-stop", ButtonStop, "", nullptr, "", 's', "Stop", "," + group + ",");
	AddButton(2, 0, "icon-repair", ButtonRepair, "", nullptr, "", 'r', "Repair", "," + group + ",");
	Select({&w1, &w2, third, &fighter});
	Expect(CurrentButtons && CurrentButtons[0].Action == ButtonStop, "the group's stop");
	Expect(CurrentButtons && CurrentButtons[1].Pos == -1, "repair is not for the fighter");
	Expect(SlotOf(ButtonMove) == -1, "no worker button for a group");
	while (ButtonDefinitions.size() > defined) {
		delete ButtonDefinitions.back();
		ButtonDefinitions.pop_back();
	}
	// An enemy shows nothing, and the panel does nothing.
	CUnit *enemy = nullptr;
	for (int i = 0; i < NumUnits; ++i) {
		if (Units[i]->Player->Index == 1) {
			enemy = Units[i];
		}
	}
	ClearSelection();
	Selected[NumSelected++] = enemy;
	UpdateButtonPanel();
	Expect(!CurrentButtons, "an enemy's buttons");
	ButtonPanelClick(0);
	NumSelected = 0;
	// Build: the submenu, the placement level with its cancel button.
	Select({&w1});
	ButtonPanelClick(SlotOf(ButtonButton));
	Expect(CurrentButtonLevel == 1 && SlotOf(ButtonBuild) == 0, "the build submenu");
	ButtonPanelClick(SlotOf(ButtonBuild));
	Expect(CurrentButtonLevel == 9 && CursorBuilding == UnitTypeByIdent("unit-hall"), "placing a hall");
	Expect(UI.StatusLine.Get() == "Select Location", "the placement's status: " + UI.StatusLine.Get());
	Expect(SlotOf(ButtonCancel) == 8, "the placement's cancel button");
	ButtonPanelClick(SlotOf(ButtonCancel));
	Expect(CurrentButtonLevel == 0 && !CursorBuilding && CursorState == CursorStatePoint &&
	           GameCursor == UI.Point.Cursor,
	       "cancelled");
	// Move starts targeting at level 9.
	ButtonPanelClick(SlotOf(ButtonMove));
	Expect(CursorState == CursorStateSelect && CursorAction == ButtonMove && CurrentButtonLevel == 9 &&
	           UI.StatusLine.Get() == "Select Target",
	       "targeting");
	CancelBuildingMode();
}

TEST(ButtonPanel, TheSelectionChoosesTheButtons)
{
	Problems.clear();
	PlayDemoGame({Contents});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

// The parsed log lines of an action.
std::vector<std::string> Logged(const std::string &action)
{
	std::vector<std::string> lines;
	for (const std::string &line : LoggedCommands()) {
		if (line.find("Action=" + action + " ") != std::string::npos) {
			lines.push_back(line);
		}
	}
	return lines;
}

void PushKey(SDLKey key, Uint16 unicode)
{
	PushKeyEventOf(SDL_KEYDOWN, key, unicode);
	PushKeyEventOf(SDL_KEYUP, key, unicode);
}

int GoldBeforeTraining = 0;

std::vector<std::function<void()>> ClickSteps()
{
	return {
		// A click on stop, then the hot key of stop through the pump.
		[] {
			Select({DemoUnit("unit-worker")});
			ButtonPanelClick(SlotOf(ButtonStop));
			Expect(Logged("stop").size() == 1, "stop clicked");
			// Targeting buttons log nothing until the target.
			for (int action : {ButtonMove, ButtonAttack, ButtonHarvest}) {
				ButtonPanelClick(SlotOf(action));
				Expect(CursorAction == action && CursorState == CursorStateSelect, "targeting");
				CancelBuildingMode();
			}
			Expect(LoggedCommands().size() == 1, "only the stop");
			PushKey(SDLK_s, 's');
		},
		[] {
			Expect(Logged("stop").size() == 2, "stop by its hot key");
			// The pad's button on the chosen slot clicks it.
			PadButtonSlot = SlotOf(ButtonStop);
			PlatformSetPadOverride(PadA);
		},
		[] {
			// Let go, and the desktop stand-in reads the keyboard again.
			PlatformClearPadOverride();
		},
		[] {
			const std::vector<std::string> stops = Logged("stop");
			Expect(stops.size() == 3 && stops[2] == stops[0], "stop by the pad");
			// Control-click on repair: on for the one that has it off, then
			// off for both.
			CUnit &w1 = *DemoUnit("unit-worker"), &w2 = *DemoUnit("unit-worker", 1);
			w1.AutoRepair = 1;
			w2.AutoRepair = 0;
			Select({&w1, &w2});
			KeyModifiers = ModifierControl;
			ButtonPanelClick(SlotOf(ButtonRepair));
		},
		[] {
			Expect(Logged("auto-repair").size() == 1, "one switched on");
			ButtonPanelClick(SlotOf(ButtonRepair));
			KeyModifiers = 0;
		},
		[] {
			Expect(Logged("auto-repair").size() == 3, "two switched off");
			// The hall trains a worker; its cost leaves the stock.
			CUnit &hall = *DemoUnit("unit-hall");
			Select({&hall});
			GoldBeforeTraining = hall.Player->Resources[1];
			ButtonPanelClick(SlotOf(ButtonTrain));
		},
		[] {
			CUnit &hall = *DemoUnit("unit-hall");
			Expect(Logged("train").size() == 1, "trained");
			Expect(hall.Player->Resources[1] == GoldBeforeTraining - 50, "the worker's cost");
			// With the queue off while it trains, a shown train button says so
			// and sends nothing.
			AddButton(2, 0, "icon-worker", ButtonTrain, "unit-worker", ButtonCheckByName("check-true"), "",
			          'x', "", ",,unit-hall,,");
			UpdateButtonPanel();
			const bool queue = EnableTrainingQueue;
			EnableTrainingQueue = false;
			testing::internal::CaptureStdout();
			ButtonPanelClick(1);
			const std::string said = testing::internal::GetCapturedStdout();
			EnableTrainingQueue = queue;
			Expect(said.find("Unit training queue is full") != std::string::npos, "the full queue: " + said);
			Expect(Logged("train").size() == 1, "nothing more trained");
			delete ButtonDefinitions.back();
			ButtonDefinitions.pop_back();
		},
	};
}

TEST(ButtonPanel, ClicksHotKeysAndThePadLeaveThroughTheSendFunctions)
{
	Problems.clear();
	PlayDemoGame(ClickSteps());
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

// A script that empties the selection (a trigger, a saved game's
// Selection) leaves the set as it was until the next rebuild: the frames
// drawn meanwhile show no buttons instead of reading a unit that is gone.
TEST(ButtonPanel, AnEmptiedSelectionDrawsNoButtons)
{
	Problems.clear();
	PlayDemoGame({
	    [] {
		    Select({DemoUnit("unit-worker")});
		    Expect(CurrentButtons != nullptr, "the worker's buttons");
		    Expect(RunScriptProtected(Lua, "Selection(0, {})").empty(), "Selection(0, {})");
		    Expect(NumSelected == 0 && CurrentButtons != nullptr, "a stale set");
	    },
	    [] { DrawButtonPanel(); },
	});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

// A script that lays the panel out anew with more slots leaves the set as
// long as it was built: the new slots are empty until the next rebuild.
TEST(ButtonPanel, SlotsAddedAfterTheRebuildStayEmpty)
{
	Problems.clear();
	PlayDemoGame({[] {
		Select({DemoUnit("unit-worker")});
		const std::vector<CUIButton> saved = UI.ButtonPanel.Buttons;
		const int slots = static_cast<int>(saved.size());
		UI.ButtonPanel.Buttons.resize(slots + 64, saved[0]);
		bool empty = true;
		for (int i = slots; i < slots + 64; ++i) {
			empty = empty && ButtonSlotEmpty(i);
		}
		Expect(empty, "the added slots are empty");
		Expect(!ButtonPanelHotKey('~'), "no button takes an unused key");
		ButtonPanelClick(slots + 3);
		DrawButtonPanel();
		UI.ButtonPanel.Buttons = saved;
		UpdateButtonPanel();
	}});
	EXPECT_EQ(std::vector<std::string>(), Problems);
}

TEST(ButtonPanel, SlotsOutsideThePanelAndEmptySetsDoNothing)
{
	delete[] CurrentButtons;
	CurrentButtons = nullptr;
	ButtonPanelClick(0);
	ButtonPanelClick(-1);
	EXPECT_FALSE(ButtonPanelHotKey('s'));
	const std::vector<CUIButton> saved = UI.ButtonPanel.Buttons;
	UI.ButtonPanel.Buttons.clear();
	CurrentButtons = new ButtonAction[1];
	ButtonPanelClick(0);
	ButtonPanelClick(5);
	delete[] CurrentButtons;
	CurrentButtons = nullptr;
	UI.ButtonPanel.Buttons = saved;
}

TEST(InterfaceFunctions, SettingsAndTheirErrors)
{
	lua_State *l = EnsureScriptHost();
	const std::regex prefix("^[^:\\n]+:[0-9]+: (.*)\\n$");
	const struct {
		const char *chunk, *error;
	} refused[] = {
		{"SetGroupKeys('0123456789')", "incorrect argument"},
		{"SetGroupKeys('0123456789`x')", "incorrect argument"},
		{"SetClickMissile({})", "incorrect argument"},
		{"SetClickMissile('a', 'b')", "incorrect argument"},
		{"SetDamageMissile(true)", "incorrect argument"},
		{"AddMessage()", "incorrect argument"},
		{"GetVideoResolution(1)", "incorrect argument"},
		{"SetSelectionStyle('stars')", "Unsupported selection style"},
		{"RightButtonAttacks(1)", "incorrect argument"},
	};
	for (const auto &c : refused) {
		std::string printed;
		const std::string err = RunScriptPrinting(l, c.chunk, printed);
		EXPECT_NE(std::string::npos, err.find(c.error)) << c.chunk << ": " << err;
		std::smatch m;
		EXPECT_TRUE(std::regex_match(printed, m, prefix) && m[1] == c.error) << c.chunk << ": " << printed;
	}
	const std::string savedKeys = GroupKeys, savedClick = ClickMissileName;
	EXPECT_EQ("", RunScriptProtected(l, "SetGroupKeys('abcdefghijk')"));
	EXPECT_EQ("abcdefghijk", GroupKeys);
	GroupKeys = savedKeys;
	for (const char *empty : {"SetClickMissile()", "SetClickMissile(nil)"}) {
		EXPECT_EQ("", RunScriptProtected(l, "SetClickMissile('missile-click')"));
		EXPECT_EQ("missile-click", ClickMissileName);
		EXPECT_EQ("", RunScriptProtected(l, empty));
		EXPECT_EQ("", ClickMissileName) << empty;
	}
	EXPECT_EQ("", RunScriptProtected(l, "SetClickMissile(12)"));
	EXPECT_EQ("12", ClickMissileName);
	ClickMissileName = savedClick;
	// After the start script the video mode is the screen's.
	const int w = Video.Width, h = Video.Height;
	const bool full = Video.FullScreen;
	EXPECT_EQ("", RunScriptProtected(l, "SetVideoResolution(640, 480) SetVideoFullScreen(not GetVideoFullScreen())"
	                                    " result = table.concat({GetVideoResolution()}, 'x')"));
	EXPECT_EQ(w, Video.Width);
	EXPECT_EQ(h, Video.Height);
	EXPECT_EQ(full, Video.FullScreen);
	lua_getglobal(l, "result");
	EXPECT_EQ(std::to_string(w) + "x" + std::to_string(h), lua_tostring(l, -1));
	lua_pop(l, 1);
	EXPECT_EQ("", RunScriptProtected(l, "RightButtonAttacks()"));
	EXPECT_TRUE(RightButtonAttacks);
	EXPECT_EQ("", RunScriptProtected(l, "RightButtonMoves()"));
	EXPECT_FALSE(RightButtonAttacks);
}

} // namespace
