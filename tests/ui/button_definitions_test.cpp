// Command-button definitions and button styles as the start script makes
// them: the stored fields, the masks, the values by action, the halved
// sizes, styles changed in place, and the exact errors.
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "support/test_screen.h"
#include "support/script_cases.h"
#include "support/test_support.h"
#include "ui/button_action.h"
#include "ui/button_style.h"
#include "ui/interface.h"
#include "ui/menu_button.h"
#include "unit/unittype.h"
#include "video/video.h"

namespace {

// Nine blank slots stand in for the panel's own during each test, so the range of valid positions
// does not depend on what the start script laid out. The tests also count on ButtonDefinitions
// being empty when they begin.
struct ButtonDefinitionsTest : testing::Test {
	void SetUp() override
	{
		l = EnsureScriptHost();
		savedSlots = UI.ButtonPanel.Buttons;
		UI.ButtonPanel.Buttons.assign(9, CUIButton());
	}
	void TearDown() override
	{
		CleanButtons();
		UI.ButtonPanel.Buttons = savedSlots;
	}
	// Runs the chunk; the error text, with what it printed on standard
	// output, or empty.
	std::string Run(const std::string &chunk)
	{
		return RunScriptPrinting(l, chunk, printed);
	}
	lua_State *l = nullptr;
	std::vector<CUIButton> savedSlots;
	// Standard output of the latest Run, kept apart from the returned text so that a test can
	// match the printed line exactly.
	std::string printed;
};

TEST_F(ButtonDefinitionsTest, DefinitionsStoreTheirFieldsAndMasks)
{
	ASSERT_EQ("", Run("DefineButton({Pos = 2, Level = 1, Icon = 'icon-stop', Action = 'stop', "
	                  "Value = 3.7, Key = 's', Hint = 'Stop', Allowed = 'check-units-or', "
	                  "AllowArg = {'unit-a', 'unit-b'}, ForUnit = {'unit-a', 'unit-b'}})"));
	ASSERT_EQ(1u, ButtonDefinitions.size());
	const ButtonAction &b = *ButtonDefinitions.back();
	EXPECT_EQ(2, b.Pos);
	EXPECT_EQ(1, b.Level);
	EXPECT_EQ(ButtonStop, b.Action);
	// The fraction of 3.7 is cut, not rounded, in both the text and the number.
	EXPECT_EQ("3", b.ValueStr);
	EXPECT_EQ(3, b.Value);
	EXPECT_EQ('s', b.Key);
	EXPECT_EQ("Stop", b.Hint);
	EXPECT_EQ("icon-stop", b.Icon.Name);
	EXPECT_EQ(ButtonCheckByName("check-units-or"), b.Allowed);
	EXPECT_EQ("unit-a,unit-b", b.AllowArg);
	// Names are joined by single commas and the list has two at each end. A match needs a whole
	// name, so "unit" fails although both entries begin with it.
	EXPECT_EQ(",,unit-a,unit-b,,", b.UnitMask);
	EXPECT_TRUE(ButtonMaskMatches(b.UnitMask, "unit-a"));
	EXPECT_FALSE(ButtonMaskMatches(b.UnitMask, "unit"));

	// "*" first is every type; "*" later is only a name; no list, none.
	struct {
		const char *forUnit;
		const char *mask;
		bool matchesA, matchesOther;
	} masks[] = {
		{"{'*'}", "*", true, true},
		{"{'unit-a', '*'}", ",,unit-a,*,,", true, false},
		{"nil", ",,", false, false},
	};
	for (const auto &m : masks) {
		// The list is pasted in as Lua source. With "nil" the table has no ForUnit entry at all,
		// which is how the case without a list is made.
		ASSERT_EQ("", Run(std::string("DefineButton({Pos = 1, Key = '', ForUnit = ") + m.forUnit + "})"));
		const ButtonAction &d = *ButtonDefinitions.back();
		EXPECT_EQ(m.mask, d.UnitMask) << m.forUnit;
		EXPECT_EQ(m.matchesA, ButtonMaskMatches(d.UnitMask, "unit-a")) << m.forUnit;
		EXPECT_EQ(m.matchesOther, ButtonMaskMatches(d.UnitMask, "unit-other")) << m.forUnit;
		// An empty Key gives 0, and a definition that names no Action is a move button.
		EXPECT_EQ(0, d.Key);
		EXPECT_EQ(ButtonMove, d.Action);
	}
}

TEST_F(ButtonDefinitionsTest, ValuesAreReadByAction)
{
	// Each value carries its own Lua quotes, so 7 is passed as a number and the rest as texts.
	// Names that are not found give -1, while number texts are read up to the first character that
	// does not fit: '12abc' gives 12, and 'abc' and '' give 0.
	struct {
		const char *action, *value;
		int expected;
	} cases[] = {
		{"train-unit", "'no-such-type'", -1},
		{"research", "'no-such-upgrade'", -1},
		{"button", "'12abc'", 12},
		{"button", "'-4'", -4},
		{"button", "'abc'", 0},
		{"attack", "7", 7},
		{"move", "''", 0},
	};
	for (const auto &c : cases) {
		ASSERT_EQ("", Run(std::string("DefineButton({Pos = 1, Action = '") + c.action +
		                  "', Value = " + c.value + "})"));
		EXPECT_EQ(c.expected, ButtonDefinitions.back()->Value) << c.action << " " << c.value;
	}
}

TEST_F(ButtonDefinitionsTest, BadDefinitionsAreRefusedWithTheirMessageAndStoreNothing)
{
	// Matches exactly one printed line made of a source name, a line number and the message, which
	// is group 1. The dot does not match a newline, so a second line of output would fail the
	// match.
	const std::regex prefix("^[^:\\n]+:[0-9]+: (.*)\\n$");
	// Positions count from 1, so with the fixture's nine slots 0 and 10 are the nearest values
	// outside on either side.
	struct {
		const char *chunk, *message;
	} cases[] = {
		{"DefineButton()", "incorrect argument"},
		{"DefineButton({}, {})", "incorrect argument"},
		{"DefineButton('x')", "incorrect argument"},
		{"DefineButton({Pos = 1, Action = 'dance'})", "Unsupported button action: dance"},
		{"DefineButton({Pos = 1, Allowed = 'check-luck'})", "Unsupported action: check-luck"},
		{"DefineButton({Pos = 1, Colour = 1})", "Unsupported tag: Colour"},
		{"DefineButton({Pos = 1, ForUnit = 'unit-a'})", "incorrect argument"},
		{"DefineButton({Pos = 1, AllowArg = 'a'})", "incorrect argument"},
		{"DefineButton({Pos = 1, Value = {}})", "incorrect argument"},
		{"DefineButton({Pos = 1, Action = 'cast-spell', Value = 'spell-none'})", "Unknown spell: spell-none"},
		{"DefineButton({Pos = 10})", "outside the button panel"},
		{"DefineButton({Pos = 0})", "outside the button panel"},
		{"DefineButtonStyle('s')", "incorrect argument"},
		{"DefineButtonStyle('s', {Size = {1}})", "incorrect argument"},
		{"DefineButtonStyle('s', {TextAlign = 'Middle'})", "Invalid text alignment: Middle"},
		{"DefineButtonStyle('s', {Shade = 1})", "Unsupported tag: Shade"},
		{"DefineButtonStyle('s', {Default = 1})", "incorrect argument"},
		{"DefineButtonStyle('s', {Hover = {Border = {Color = {1, 2}}}})", "incorrect argument"},
		{"DefineButtonStyle('s', {Hover = {Border = {Width = 1}}})", "Unsupported tag: Width"},
		{"DefineButtonStyle('s', {Clicked = {TextAlign = 'Up'}})", "Invalid text alignment: Up"},
		{"DefineButtonStyle('s', {Clicked = {Glow = 1}})", "Unsupported tag: Glow"},
	};
	for (const auto &c : cases) {
		const std::string err = Run(c.chunk);
		EXPECT_NE(std::string::npos, err.find(c.message)) << c.chunk << ": " << err;
		std::smatch m;
		// This has to be an ASSERT, since m[1] below means nothing without a match.
		ASSERT_TRUE(std::regex_match(printed, m, prefix)) << c.chunk << ": " << printed;
		EXPECT_NE(std::string::npos, m[1].str().find(c.message)) << printed;
	}
	// Checked once after the loop: a definition kept by any of the refused DefineButton calls
	// would still be in the list.
	EXPECT_TRUE(ButtonDefinitions.empty());
	// A text, number or boolean of another type is the argument error.
	EXPECT_NE(std::string::npos, Run("DefineButton({Pos = '1'})").find("bad argument"));
	// Lua itself would turn '1' into a number and 5 into a text, so these two cases show that no
	// such conversion is accepted here.
	EXPECT_NE(std::string::npos, Run("DefineButton({Pos = 1, Hint = 5})").find("bad argument"));
}

TEST_F(ButtonDefinitionsTest, StylesHalveSizesAndChangeInPlace)
{
	ASSERT_EQ("", Run("DefineButtonStyle('test-style', {Size = {45, 30}, Font = 'no-font', "
	                  "TextNormalColor = 'yellow', TextPos = {7, 3}, TextAlign = 'Right', "
	                  "Default = {Size = {92, 76}, Frame = 2, Border = {Color = {1, 2, 300}, Size = 3}}, "
	                  "Hover = {TextPos = {1, 1}, TextAlign = 'Left'}})"));
	ButtonStyle *style = FindButtonStyle("test-style");
	ASSERT_NE(nullptr, style);
	EXPECT_EQ(23, style->Width);
	EXPECT_EQ(15, style->Height);
	// A font name that is not known leaves a null font and raises no error.
	EXPECT_EQ(nullptr, style->Font);
	EXPECT_EQ("yellow", style->TextNormalColor);
	EXPECT_EQ(2, style->Default.Frame);
	// The border size is stored as given, unlike the style's Size, which is halved.
	EXPECT_EQ(3, style->Default.BorderSize);
	EXPECT_EQ(1, style->Default.BorderColorRGB[0]);
	// A colour part keeps only its low byte, so 300 becomes 44.
	EXPECT_EQ(300 % 256, style->Default.BorderColorRGB[2]);
	// States without their own text place and alignment take the style's.
	EXPECT_EQ(7, style->Default.TextX);
	// Clicked is not mentioned in the definition, yet it has the style's values. Text places are
	// not halved: {7, 3} stays 7 and 3.
	EXPECT_EQ(3, style->Clicked.TextY);
	EXPECT_EQ(ButtonTextAlignRight, style->Clicked.TextAlign);
	EXPECT_EQ(1, style->Hover.TextX);
	EXPECT_EQ(ButtonTextAlignLeft, style->Hover.TextAlign);
	// Sizes halve with odd values rounded up.
	const int sizes[][2] = {{45, 23}, {46, 23}, {47, 24}};
	// 45 and 46 both give 23, which tells rounding up from cutting, where 45 would give 22.
	for (const auto &s : sizes) {
		ASSERT_EQ("", Run("DefineButtonStyle('sized', {Size = {" + std::to_string(s[0]) + ", 2}})"));
		EXPECT_EQ(s[1], FindButtonStyle("sized")->Width) << s[0];
	}
	// A second call with only Hover keeps the rest.
	ASSERT_EQ("", Run("DefineButtonStyle('test-style', {Hover = {TextNormalColor = 'red'}})"));
	// The pointer taken before the second call must still be the style's address, so code that
	// holds a style sees the change.
	EXPECT_EQ(style, FindButtonStyle("test-style"));
	EXPECT_EQ(23, style->Width);
	EXPECT_EQ(2, style->Default.Frame);
	// The new colour was given inside Hover, so the style's own colour stays yellow.
	EXPECT_EQ("yellow", style->TextNormalColor);
	EXPECT_EQ("red", style->Hover.TextNormalColor);
	EXPECT_EQ(nullptr, FindButtonStyle("never-defined"));
}

// A style drawn once keeps its border as a screen pixel; a later
// definition of another border colour is drawn in that colour.
TEST_F(ButtonDefinitionsTest, ARedefinedBorderColourIsDrawnInTheNewColour)
{
	OpenTestScreen();
	// Clears the screen so that the first pixel read can only come from the button drawn next.
	FillTestScreen(0);
	ASSERT_EQ("", Run("DefineButtonStyle('bordered', {Size = {20, 20}, "
	                  "Default = {Border = {Color = {255, 0, 0}, Size = 1}}})"));
	ButtonStyle *style = FindButtonStyle("bordered");
	ASSERT_NE(nullptr, style);
	DrawMenuButton(style, 0, 10, 10, "");
	EXPECT_EQ(SDL_MapRGB(ScreenSurface->format, 255, 0, 0), TestPixel(10, 10));
	// Only the colour is given again, so the border size of 1 has to survive from the first
	// definition for a border to be drawn. The screen is not cleared in between: a border left
	// undrawn, or drawn with the kept pixel, would leave (10, 10) red and fail the check below.
	ASSERT_EQ("", Run("DefineButtonStyle('bordered', {Default = {Border = {Color = {0, 0, 255}}}})"));
	DrawMenuButton(style, 0, 10, 10, "");
	EXPECT_EQ(SDL_MapRGB(ScreenSurface->format, 0, 0, 255), TestPixel(10, 10));
	FillTestScreen(0);
}

} // namespace
