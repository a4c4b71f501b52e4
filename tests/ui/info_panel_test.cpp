// The info panel: the demo's panels for one worker, a hall training,
// several units and none, against stored pictures of our own
// (KESTROVAN_UPDATE_PICTURES=1 writes them anew); the bars, texts and
// conditions by pixel probes; DefinePanelContents' objects and errors.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "game/game.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "orders/commands.h"
#include "support/demo_game.h"
#include "support/test_pictures.h"
#include "support/test_screen.h"
#include "support/script_cases.h"
#include "support/test_support.h"
#include "ui/info_panel.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/panel_contents.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "video/font.h"
#include "video/video.h"
#include "video/video_support.h"

namespace {

// What the scenes inside the demo game found; empty when all matched.
std::vector<std::string> Differences;
// The info panel alone on a black screen, compared with the stored picture.
void PanelPicture(const std::string &name)
{
	// The screen is blanked before each picture, so that nothing an earlier scene drew can count
	// in the comparison.
	FillTestScreen(0);
	UI.InfoPanel.Draw();
	const std::string difference =
	    CompareScreenWithPicture("tests/ui/fixtures/info_panel_" + name + ".png");
	// A mismatch is noted instead of asserted, because the scene runs inside the demo game. The
	// test's body checks the list once the game has ended, and one bad picture does not keep the
	// later ones from being compared.
	if (!difference.empty()) {
		Differences.push_back(name + ": " + difference);
	}
}

void WorkerPanel()
{
	ClearSelection();
	CUnit *worker = DemoUnit("unit-worker");
	// A load of 25 of resource 1 gives the panel something carried to show. Both fields go back to
	// 0 after the picture, as the same game runs on into OtherPanels.
	worker->CurrentResource = 1;
	worker->ResourcesHeld = 25;
	AddUnitToSelection(*worker);
	PanelPicture("worker");
	worker->ResourcesHeld = 0;
	worker->CurrentResource = 0;
	// The hall begins to train in the next cycle.
	ClearSelection();
	CUnit *hall = DemoUnit("unit-hall");
	CommandTrain(*hall, *UnitTypeByIdent("unit-worker"), 1);
	// The hall stays selected when this step ends; OtherPanels relies on that for its first
	// picture.
	AddUnitToSelection(*hall);
}

void OtherPanels()
{
	// Draws the hall that WorkerPanel left selected, so this has to come before the selection is
	// cleared.
	PanelPicture("hall_training");

	// Eight units and six slots: six icons and "+2".
	ClearSelection();
	CUnitType &fighter = *UnitTypeByIdent("unit-fighter");
	// The five fighters stand at x 1 to 5 in row 8. The demo has to supply three more mobile units
	// of the player to make eight.
	for (int i = 0; i < 5; ++i) {
		MakeUnitAndPlace(1 + i, 8, fighter, ThisPlayer);
	}
	for (int i = 0; i < NumUnits; ++i) {
		if (Units[i]->Player == ThisPlayer && !Units[i]->Type->Building) {
			Selected[NumSelected++] = Units[i];
		}
	}
	// Tells a changed demo scene apart from a drawing fault, which would otherwise both show up as
	// a differing picture.
	if (NumSelected != 8) {
		Differences.push_back("the scene has " + std::to_string(NumSelected) + " units, not 8");
	}
	PanelPicture("eight_selected");
	// The units were written into Selected directly, and setting the count to 0 empties it the
	// same way.
	NumSelected = 0;

	// Nothing selected: the unit under the cursor, else the players.
	UnitUnderCursor = DemoUnit("unit-fighter");
	PanelPicture("under_cursor");
	// The unit under the cursor goes before the list of players, so it must be cleared for the
	// next picture to show the list.
	UnitUnderCursor = nullptr;
	CPlayer &ally = Players[2];
	const int savedType = ally.Type;
	ally.Type = PlayerComputer;
	ally.Name = "Ally";
	// Each player has one bit in the mask: player 2 has 1 << 2 = 4. The bit and the player's type
	// are put back after the picture.
	ThisPlayer->Allied |= 1 << 2;
	PanelPicture("player_list");
	ThisPlayer->Allied &= ~(1 << 2);
	ally.Type = savedType;
}

TEST(InfoPanel, TheDemoPanelsMatchTheirPictures)
{
	// The list is shared by the tests of this file, so each one starts by emptying it.
	Differences.clear();
	// The hall trains for 60 frames before the pictures of the rest.
	std::vector<std::function<void()>> steps(62, [] {});
	// Of the 62 steps, number 0 becomes WorkerPanel and number 61 OtherPanels, which leaves the 60
	// empty ones, 1 to 60, between them.
	steps.front() = WorkerPanel;
	steps.back() = OtherPanels;
	PlayDemoGame(steps);
	// Comparing with an empty list, not just testing for emptiness, makes a failure print the
	// differences themselves.
	EXPECT_EQ(std::vector<std::string>(), Differences);
}

// Pixels of one screen row, as the columns that are not black.
int FilledColumns(int y)
{
	// Counts across the whole screen width, so the result is a bar's length only if nothing else
	// was drawn on that row since the screen was blanked.
	int n = 0;
	for (int x = 0; x < Video.Width; ++x) {
		n += TestPixel(x, y) != 0;
	}
	return n;
}

void BarsAndTexts()
{
	CUnit &unit = *DemoUnit("unit-worker");
	const std::vector<CUnitVariable> saved = unit.Variable;
	// A reference into the unit's own vector, so each change below is seen by the next draw. The
	// copy taken above restores all the variables at once.
	CUnitVariable &hp = unit.Variable[HP_INDEX];
	// A completion bar at 50 of 200, 100 wide, fills 25 columns.
	CContentTypeCompleteBar complete;
	complete.Index = HP_INDEX;
	complete.Width = 100;
	complete.PosX = 10;
	complete.PosY = 10;
	hp.Max = 200;
	hp.Value = 50;
	UI.CompletedBarShadow = false;
	FillTestScreen(0);
	complete.Draw(unit, GameFont);
	// The probed row lies two rows below the bar's top at y 10. The expected length is 100 * 50 /
	// 200 = 25.
	if (FilledColumns(12) != 25) {
		Differences.push_back("complete bar: " + std::to_string(FilledColumns(12)) + " columns");
	}
	// The life bar's colour by the share of the maximum.
	CContentTypeLifeBar life;
	life.Index = HP_INDEX;
	life.Width = 100;
	life.PosX = 10;
	life.PosY = 10;
	// With a maximum of 100 and a width of 100, the value, the percentage and the number of filled
	// columns are the same number, so one field of the table serves for all three.
	hp.Max = 100;
	// The values sit on both sides of each limit: above 75 is green, above 50 up to 75 yellow,
	// above 25 up to 50 orange, and 25 red. A limit moved by one fails here.
	const struct {
		int percent;
		Uint32 colour;
	} shares[] = {{76, ColorDarkGreen}, {75, ColorYellow}, {51, ColorYellow},
	              {50, ColorOrange}, {26, ColorOrange}, {25, ColorRed}};
	for (const auto &share : shares) {
		hp.Value = share.percent;
		FillTestScreen(0);
		life.Draw(unit, GameFont);
		// The bar's first pixel gives the colour, and the same row gives the length.
		if (TestPixel(10, 10) != share.colour || FilledColumns(10) != share.percent) {
			Differences.push_back("life bar at " + std::to_string(share.percent));
		}
	}
	// A maximum of 0 draws no bar.
	hp.Max = 0;
	FillTestScreen(0);
	life.Draw(unit, GameFont);
	complete.Draw(unit, GameFont);
	if (!PixelsNotEqual(0).empty()) {
		Differences.push_back("a bar without a maximum");
	}
	unit.Variable = saved;

	// A statistic against its type's default: "2", "2" and "+2", "2" and "-1".
	CContentTypeText stat;
	stat.Index = ARMOR_INDEX;
	stat.Stat = true;
	CUnitVariable &byType = unit.Type->Variable[ARMOR_INDEX];
	CUnitVariable &byStats = unit.Stats->Variables[ARMOR_INDEX];
	// These two records belong to the type and to the stats, not to the unit, so restoring
	// unit.Variable does not cover them and they need copies of their own.
	const CUnitVariable savedType = byType, savedStats = byStats;
	// The part between ~< and ~> is the value in the stats minus the type's: 4 - 2 gives +2 and 1
	// - 2 gives -1. Equal values give the number alone.
	const struct {
		int stats;
		const char *text;
	} stats[] = {{2, "2"}, {4, "2~<+2~>"}, {1, "2~<-1~>"}};
	for (const auto &s : stats) {
		byType.Value = 2;
		byStats.Value = s.stats;
		FillTestScreen(0);
		stat.Draw(unit, GameFont);
		// The content's pixels are kept before the next fill wipes them, then compared with the
		// plain text drawn at 0, 0. The content's position is left at its default, which has to be
		// 0, 0 for the two sets to match.
		const PixelSet drawn = PixelsNotEqual(0);
		FillTestScreen(0);
		DrawText(0, 0, GameFont, s.text);
		if (drawn != PixelsNotEqual(0)) {
			Differences.push_back(std::string("stat text ") + s.text);
		}
	}
	byType = savedType;
	byStats = savedStats;

	// Hidden for an ally's unit, shown for one's own.
	ContentCondition hideAllied;
	hideAllied.HideAllied = 1;
	// Set for all three calls below, so a change in their results can only come from the alliance.
	hideAllied.ShowOpponent = 1;
	CUnit *enemy = nullptr;
	for (int i = 0; i < NumUnits; ++i) {
		// Keeps the last unit of player 1 it meets. The demo must have at least one, since the
		// pointer is used below without a check.
		if (Units[i]->Player->Index == 1) {
			enemy = Units[i];
		}
	}
	ThisPlayer->Allied |= 1 << 1;
	const bool own = CanShowContent(&hideAllied, unit), allied = CanShowContent(&hideAllied, *enemy);
	ThisPlayer->Allied &= ~(1 << 1);
	// By the third call the alliance bit is cleared again. The same unit is now shown, which
	// proves that the alliance hides it and not its owner.
	if (!own || allied || !CanShowContent(&hideAllied, *enemy)) {
		Differences.push_back("HideAllied");
	}
}

TEST(InfoPanel, BarsTextsAndConditions)
{
	Differences.clear();
	PlayDemoGame({BarsAndTexts});
	EXPECT_EQ(std::vector<std::string>(), Differences);
}

struct PanelDefinitions : testing::Test {
	void SetUp() override
	{
		l = EnsureScriptHost();
		// The vector holds plain pointers, so clearing it after the copy leaves the panels
		// themselves alive, and each test starts without any.
		saved = UI.InfoPanelContents;
		UI.InfoPanelContents.clear();
	}
	void TearDown() override
	{
		// Has to run before the saved pointers return, so that it meets only the panels the test
		// defined.
		DeleteInfoPanelContents();
		UI.InfoPanelContents = saved;
	}
	std::string Run(const std::string &chunk)
	{
		// Returns the error text, empty when the chunk succeeded. What was printed meanwhile is
		// left in the member for the check of the message's form.
		return RunScriptPrinting(l, chunk, printed);
	}
	lua_State *l = nullptr;
	std::vector<InfoPanelContent *> saved;
	std::string printed;
};

TEST_F(PanelDefinitions, PanelsPlaceTheirContentsAndReplaceTheirNamesakes)
{
	ASSERT_EQ("", Run(R"(DefinePanelContents(
	  {Ident = "a", Pos = {10, 20}, Contents = {{Pos = {5, 5}, More = {"Text", "hello"}}}},
	  {Ident = "b", Contents = {{More = {"LifeBar", {Variable = "HitPoints"}}}}}))"));
	ASSERT_EQ(2u, UI.InfoPanelContents.size());
	// The cast shows that the method's name in More chose the right class.
	const auto *text = dynamic_cast<const CContentTypeText *>(UI.InfoPanelContents[0]->Contents[0].get());
	ASSERT_NE(nullptr, text);
	// A content's position is added to its panel's: 10 + 5 = 15 and 20 + 5 = 25.
	EXPECT_EQ(15, text->PosX);
	EXPECT_EQ(25, text->PosY);
	ASSERT_TRUE(text->Text);
	EXPECT_EQ("hello", EvalStringExpr(*text->Text).value_or(""));
	const auto *bar = dynamic_cast<const CContentTypeLifeBar *>(UI.InfoPanelContents[1]->Contents[0].get());
	ASSERT_NE(nullptr, bar);
	// The definition gave no size, so these are the defaults.
	EXPECT_EQ(50, bar->Width);
	EXPECT_EQ(5, bar->Height);
	// The same name again: one panel, in the first one's place.
	ASSERT_EQ("", Run(R"(DefinePanelContents({Ident = "a", Contents = {
	  {More = {"FormattedText2", {Format = "%d/%d", Variable = "HitPoints", Component1 = "Max"}}}}}))"));
	ASSERT_EQ(2u, UI.InfoPanelContents.size());
	EXPECT_EQ("a", UI.InfoPanelContents[0]->Ident);
	const auto *two =
	    dynamic_cast<const CContentTypeFormattedText2 *>(UI.InfoPanelContents[0]->Contents[0].get());
	ASSERT_NE(nullptr, two);
	// Variable sets both indices, while Component1 changes the first component only and the second
	// keeps its default, the value.
	EXPECT_EQ(HP_INDEX, two->Index1);
	EXPECT_EQ(HP_INDEX, two->Index2);
	EXPECT_EQ(VariableMax, two->Component1);
	EXPECT_EQ(VariableValue, two->Component2);
	// A condition's switches and its flag and variable bytes.
	ASSERT_EQ("", Run(R"(DefinePanelContents({Ident = "c", Condition = {HideNeutral = true,
	  Building = "only", Mana = "false"}, Contents = {}}))"));
	const ContentCondition &c = *UI.InfoPanelContents[2]->Condition;
	EXPECT_EQ(1, c.HideNeutral);
	// There is one byte for each known flag, though the condition named just Building. "only" is
	// stored as 2 and "false" as 1.
	EXPECT_EQ(BoolFlagNames.size(), c.BoolFlags.size());
	EXPECT_EQ(2, c.BoolFlags[BUILDING_INDEX]);
	EXPECT_EQ(1, c.Variables[MANA_INDEX]);
}

TEST_F(PanelDefinitions, BadDefinitionsAndFormatsAreRefusedWithTheirMessages)
{
	// A refusal is printed as a single line: a source name without a colon, a line number, the
	// message and a line break.
	const std::regex prefix("^[^:\\n]+:[0-9]+: (.*)\\n$");
	// Wraps one More value in the smallest panel that can hold it, so content("5") becomes a panel
	// whose only content has More = 5.
	auto content = [](const std::string &more) {
		return "DefinePanelContents({Ident = 'x', Contents = {{More = " + more + "}}})";
	};
	const struct {
		std::string chunk;
		const char *message;
	} cases[] = {
		{"DefinePanelContents({Colour = 1})", "'Colour' invalid for DefinePanels"},
		{"DefinePanelContents({Contents = {{Size = 1}}})", "'Size' invalid for Contents in DefinePanels"},
		{content("{'Sketch', {}}"), "Invalid drawing method 'Sketch' in DefinePanels"},
		{content("{'Text', {Colour = 1}}"), "'Colour' invalid for method 'Text' in DefinePanels"},
		{content("{'Text', {Variable = 'Luck'}}"), "unknown variable 'Luck'"},
		{content("{'FormattedText', {Wide = 1}}"), "'Wide' invalid for method 'FormattedText' in DefinePanels"},
		{content("{'FormattedText2', {Wide = 1}}"), "'Wide' invalid for method 'FormattedText2' in DefinePanels"},
		{content("{'Icon', {Unit = 'Neighbour'}}"), "'Neighbour' is a invalid Unit reference"},
		{content("{'Icon', {Size = 1}}"), "'Size' invalid for method 'Icon' in DefinePanels"},
		{content("{'LifeBar', {}}"), "variable undefined for LifeBar"},
		{content("{'LifeBar', {Border = true}}"), "'Border' invalid for method 'LifeBar' in DefinePanels"},
		{content("{'CompleteBar', {Width = 3}}"), "variable undefined for CompleteBar"},
		{content("{'CompleteBar', {Colour = 3}}"), "'Colour' invalid for method 'CompleteBar' in DefinePanels"},
		{content("{'Text', {Variable = 'HitPoints', Component = 'Square'}}"), "'Square' is a invalid variable component"},
		{"DefinePanelContents({Condition = {Luck = 'only'}})", "'Luck' invalid for Condition in DefinePanels"},
		{"DefinePanelContents({Condition = {Mana = 'maybe'}})", "Bad condition result: maybe"},
		{"DefinePanelContents({Pos = 5})", "incorrect argument"},
		{"DefinePanelContents({Contents = 5})", "incorrect argument"},
		{"DefinePanelContents({Condition = 5})", "incorrect argument"},
		{"DefinePanelContents({Contents = {{Pos = {1, 2}}}})", "without \"More\""},
		{content("5"), "incorrect argument"},
		{content("{'LifeBar', 5}"), "incorrect argument"},
		{"DefinePanelContents(5)", "incorrect argument"},
	};
	for (const auto &c : cases) {
		const std::string err = Run(c.chunk);
		EXPECT_NE(std::string::npos, err.find(c.message)) << c.chunk << ": " << err;
		std::smatch m;
		EXPECT_TRUE(std::regex_match(printed, m, prefix)) << c.chunk << ": " << printed;
	}
	// A refused definition leaves no panel behind, not even where the fault lay deep in its
	// contents.
	EXPECT_TRUE(UI.InfoPanelContents.empty());

	// Formats: only the conversions the content gives, "%%" allowed.
	auto formatted = [&](const std::string &method, const std::string &format, const std::string &more) {
		// The extra text follows the variable directly, so it has to bring its own leading comma.
		return content("{'" + method + "', {Format = '" + format + "', Variable = 'HitPoints'" + more + "}}");
	};
	// The conversions must match the values in number and kind. "%s" passes only with the
	// component Name, since the plain value is a number, and "%%d %d" has a single conversion. The
	// width limit lies between 255 and 256.
	const struct {
		std::string method, format, more;
		bool accepted;
	} formats[] = {
		{"FormattedText", "%d", "", true},
		{"FormattedText", "HP %5d", "", true},
		{"FormattedText", "%s", ", Component = 'Name'", true},
		{"FormattedText", "%%d %d", "", true},
		{"FormattedText", "%n", "", false},
		{"FormattedText", "%d%d", "", false},
		{"FormattedText2", "%d%d", "", true},
		{"FormattedText2", "%s %d", ", Component1 = 'Name'", true},
		{"FormattedText2", "%d", "", false},
		{"FormattedText", "%s", "", false},
		{"FormattedText", "%d %", "", false},
		{"FormattedText", "%ld", "", false},
		{"FormattedText", "%*d", "", false},
		{"FormattedText", "%x", "", false},
		// A field wider than the drawn text's room would take seconds to
		// format, every frame.
		{"FormattedText", "%-255d", "", true},
		{"FormattedText", "%256d", "", false},
		{"FormattedText", "%.999999999d", "", false},
		{"FormattedText2", "%s %999999999d", ", Component1 = 'Name'", false},
	};
	for (const auto &f : formats) {
		const std::string err = Run(formatted(f.method, f.format, f.more));
		EXPECT_EQ(f.accepted, err.empty()) << f.method << " '" << f.format << "': " << err;
		// Looking for this text makes sure the format was refused, and not some other part of the
		// definition.
		if (!f.accepted) {
			EXPECT_NE(std::string::npos, err.find("invalid format")) << err;
		}
	}
}

} // namespace
