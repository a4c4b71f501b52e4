// Drawing units: the order in which a viewport draws them, selection marks,
// decorations with their rules, group numbers and order lines. The types
// here have no image, so only what is drawn over units shows.
#include <climits>

#include <gtest/gtest.h>

#include "kestrovan/selection.h"
#include "map/map_draw.h"
#include "map/viewport.h"
#include "orders/order.h"
#include "support/test_font.h"
#include "support/test_graphic.h"
#include "support/test_screen.h"
#include "video/video_support.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "unit/decoration.h"
#include "unit/unit_draw.h"
#include "unit/unit_world.h"
#include "unit/unittype_script.h"
#include "video/cursor.h"
#include "video/font.h"
#include "video/video.h"

namespace {

struct UnitDrawTest : UnitWorld {
	void SetUp() override
	{
		EnsureScreen(); // with the named colours
		SetClipping(0, 0, 319, 239);
		FillTestScreen(0);
		TilePixelWidth = TilePixelHeight = 16;
		MakeWorld(10, 10);
		vp.X = vp.Y = 0;
		vp.EndX = vp.EndY = 159;
		vp.ViewWidth = vp.ViewHeight = 10;
		CurrentViewport = &vp;
		TestTypeShape shape;
		shape.Sight = 3;
		type = &MakeType(shape);
		type->Width = type->Height = 16;
		type->BoxWidth = type->BoxHeight = 12;
		type->DrawLevel = 40;
		type->Variable[HP_INDEX].Max = 100;
		DrawSelection = DrawSelectionRectangle;
	}
	void TearDown() override
	{
		ClearSelection();
		DeleteDecorations();
		CleanFonts();
		DrawSelection = DrawSelectionNone;
		CurrentViewport = nullptr;
		UnitWorld::TearDown();
	}
	CUnit *Place(int x, int y, int player = 0, int hp = 50)
	{
		CUnit *unit = MakeUnitAndPlace(x, y, *type, &Players[player]);
		unit->Variable[HP_INDEX].Max = 100;
		unit->Variable[HP_INDEX].Value = hp;
		unit->Variable[HP_INDEX].Enable = 1;
		return unit;
	}
	CDecoVarBar *AddBar()
	{
		auto *bar = new CDecoVarBar;
		bar->Index = HP_INDEX;
		bar->Width = 10;
		bar->Height = 2;
		DecoVarList.push_back(bar);
		return bar;
	}
	CViewport vp;
	CUnitType *type = nullptr;
};

} // namespace

TEST_F(UnitDrawTest, UnitsOfOneLevelAreDrawnTopToBottomThenLeftToRightThenBySlot)
{
	CUnit *low = Place(1, 5);
	CUnit *high = Place(3, 2);
	CUnit *left = Place(2, 2);
	CUnitType &ground = MakeType(TestTypeShape());
	ground.DrawLevel = 10;
	ground.Width = ground.Height = 16;
	CUnit *under = MakeUnitAndPlace(6, 6, ground, &Players[0]);
	CUnit *mover = Place(4, 6);
	mover->IY = -20; // moving up from the field below: drawn above low
	std::vector<CUnit *> table;
	ASSERT_EQ(5, CollectUnitsToDraw(vp, table));
	EXPECT_EQ(under, table[0]);
	EXPECT_EQ(left, table[1]);
	EXPECT_EQ(high, table[2]);
	EXPECT_EQ(mover, table[3]);
	EXPECT_EQ(low, table[4]);
	// Units beyond the view and its one-field margin are not collected.
	vp.MapX = 6;
	vp.ViewWidth = vp.ViewHeight = 2;
	EXPECT_EQ(0, CollectUnitsToDraw(vp, table));
	vp.MapX = 0;
}

TEST_F(UnitDrawTest, RevealersAndUnitsNeverSeenAreNotDrawn)
{
	AddBar();
	CUnit *revealer = Place(2, 2);
	CUnitType &revealing = MakeType(TestTypeShape());
	revealing.Revealer = true;
	revealer->Type = &revealing;
	DrawUnit(*revealer);
	revealer->Type = type;
	// An enemy far from the own units, never seen.
	CUnit *enemy = Place(8, 8, 1);
	for (CUnit *u : {revealer, enemy}) {
		u->Selected = 0;
	}
	revealer->Type = &revealing;
	FillTestScreen(0);
	DrawUnit(*revealer);
	DrawUnit(*enemy);
	EXPECT_EQ(enemy->SeenState.Frame, INT_MAX);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	revealer->Type = type;
}

TEST_F(UnitDrawTest, BarColoursFollowTheFillInQuarters)
{
	CDecoVarBar bar;
	bar.Width = 100;
	bar.Height = 1;
	const struct {
		int value;
		Uint32 color;
	} cases[] = {{25, ColorRed}, {26, ColorOrange}, {50, ColorOrange}, {51, ColorYellow},
	             {75, ColorYellow}, {76, ColorGreen}, {100, ColorGreen}};
	for (const auto &c : cases) {
		FillTestScreen(0);
		CUnitVariable var;
		var.Max = 100;
		var.Value = c.value;
		bar.Draw(10, 10, *type, var);
		EXPECT_EQ(c.color, TestPixel(10, 10)) << c.value;
		EXPECT_EQ(c.color, TestPixel(10 + c.value - 1, 10)) << c.value;
		EXPECT_EQ(0, TestPixel(10 + c.value, 10)) << c.value;
	}
}

TEST_F(UnitDrawTest, BarsWithBordersFillFromEitherEnd)
{
	CDecoVarBar bar;
	bar.Width = 10;
	bar.Height = 4;
	bar.IsVertical = true;
	bar.BorderSize = 1;
	CUnitVariable var;
	var.Max = 4;
	var.Value = 1; // a quarter: one row of four
	bar.Draw(20, 20, *type, var);
	EXPECT_EQ(ColorRed, TestPixel(20, 20));
	EXPECT_EQ(0, TestPixel(20, 21)); // the black border below the bar
	EXPECT_EQ(0, TestPixel(19, 19));
	FillTestScreen(0xFFFF);
	bar.SEToNW = true;
	bar.ShowFullBackground = true;
	bar.Draw(20, 20, *type, var);
	EXPECT_EQ(0, TestPixel(20, 20)); // background over the whole bar
	EXPECT_EQ(0, TestPixel(19, 24));
	EXPECT_EQ(ColorRed, TestPixel(20, 23)); // filled at the bottom end
	EXPECT_EQ(0xFFFF, TestPixel(31, 20));
}

TEST_F(UnitDrawTest, DecorationsShowByTheirRules)
{
	CDecoVarBar *bar = AddBar();
	CUnit *unit = Place(2, 2);
	CUnit *enemy = Place(3, 2, 1);
	Players[0].Enemy = 1 << 1;
	CUnit *neutral = Place(4, 2, PlayerNumNeutral);
	Players[PlayerNumNeutral].Type = PlayerNeutral;
	const struct {
		const char *name;
		CUnit *who;
		int hp;
		void (*set)(CDecoVarBar &);
		bool shown;
	} cases[] = {
		{"half full", unit, 50, [](CDecoVarBar &) {}, true},
		{"empty", unit, 0, [](CDecoVarBar &) {}, false},
		{"empty, shown when null", unit, 0, [](CDecoVarBar &b) { b.ShowWhenNull = true; }, false},
		{"full", unit, 100, [](CDecoVarBar &) {}, false},
		{"full, shown when full", unit, 100, [](CDecoVarBar &b) { b.ShowWhenMax = true; }, true},
		{"above the maximum", unit, 250, [](CDecoVarBar &) {}, false},
		{"above the maximum, shown full", unit, 250, [](CDecoVarBar &b) { b.ShowWhenMax = true; }, true},
		{"below 0, shown when null", unit, -5, [](CDecoVarBar &b) { b.ShowWhenNull = true; }, false},
		{"half, hidden at half", unit, 50, [](CDecoVarBar &b) { b.HideHalf = true; }, false},
		{"not selected", unit, 50, [](CDecoVarBar &b) { b.ShowOnlySelected = true; }, false},
		{"enemy", enemy, 50, [](CDecoVarBar &) {}, false},
		{"enemy, shown to opponents", enemy, 50, [](CDecoVarBar &b) { b.ShowOpponent = true; }, true},
		{"neutral", neutral, 50, [](CDecoVarBar &) {}, true},
		{"neutral, hidden", neutral, 50, [](CDecoVarBar &b) { b.HideNeutral = true; }, false},
		{"no variable", unit, 50, [](CDecoVarBar &b) { b.Index = -1; }, false},
	};
	for (const auto &c : cases) {
		*bar = CDecoVarBar();
		bar->Index = HP_INDEX;
		bar->Width = 10;
		bar->Height = 2;
		c.set(*bar);
		c.who->Variable[HP_INDEX].Value = c.hp;
		FillTestScreen(0);
		DrawUnit(*c.who);
		const int x = c.who->X * 16;
		EXPECT_EQ(c.shown, TestPixel(x, 32) != 0) << c.name;
		if (c.shown && c.hp > 100) {
			EXPECT_EQ(ColorGreen, TestPixel(x + 9, 32)) << c.name;
		}
	}
	// The empty case that is shown: ShowWhenNull draws a bar of no length.
	*bar = CDecoVarBar();
	bar->Index = HP_INDEX;
	bar->Width = 10;
	bar->Height = 2;
	bar->ShowWhenNull = true;
	bar->BorderSize = 1;
	unit->Variable[HP_INDEX].Value = 0;
	FillTestScreen(0xFFFF);
	DrawUnit(*unit);
	EXPECT_EQ(0, TestPixel(31, 31)); // the border of an empty bar
}

TEST_F(UnitDrawTest, DecorationsWithoutFontOrSpriteDrawNothing)
{
	auto *text = new CDecoVarText;
	text->Index = HP_INDEX;
	DecoVarList.push_back(text);
	auto *sprite = new CDecoVarStaticSprite;
	sprite->Index = HP_INDEX;
	DecoVarList.push_back(sprite);
	CUnit *unit = Place(2, 2);
	DrawUnit(*unit);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
}

TEST_F(UnitDrawTest, AnyIntAScriptGivesADecorationDrawsWithinInts)
{
	// A value near the largest of the largest maximum, on a bar of the
	// largest halved size centred on (10, 10): nearly full, so green over
	// the whole screen.
	CUnitVariable var;
	var.Max = INT_MAX;
	var.Value = INT_MAX - 1;
	CDecoVarBar bar;
	bar.Width = bar.Height = HalveAwayFromZero(INT_MAX);
	bar.BorderSize = 255;
	bar.CenterX = bar.CenterY = true;
	bar.Draw(10, 10, *type, var);
	EXPECT_EQ(ColorGreen, TestPixel(0, 0));
	EXPECT_EQ(ColorGreen, TestPixel(319, 239));

	// Offsets that put a bar beyond the screen draw nothing, also where a
	// 16-bit position would wrap onto it (65536 + 32).
	CUnit *unit = Place(2, 2);
	CDecoVarBar *far = AddBar();
	const struct {
		int offset, percent;
	} offsets[] = {{HalveAwayFromZero(INT_MAX), INT_MAX}, {HalveAwayFromZero(INT_MIN), INT_MIN}, {65536, 0}};
	for (const auto &o : offsets) {
		far->OffsetX = far->OffsetY = o.offset;
		far->OffsetXPercent = far->OffsetYPercent = o.percent;
		FillTestScreen(0);
		DrawUnit(*unit);
		EXPECT_TRUE(PixelsNotEqual(0).empty()) << o.offset;
	}

	// A sprite bar of three frames shows the middle one for that value.
	DecorationSprite sprite;
	sprite.Name = "strip";
	sprite.Sprite = FrameStripImage(3);
	DecorationSprites.push_back(sprite);
	CDecoVarSpriteBar dots;
	dots.NSprite = static_cast<int>(DecorationSprites.size()) - 1;
	FillTestScreen(0);
	dots.Draw(0, 0, *type, var);
	EXPECT_EQ(2, TestPixel(0, 0));
	DecorationSprites.back().HotX = INT_MAX;
	FillTestScreen(0);
	dots.Draw(10, 0, *type, var);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	CleanDecorations();
}

TEST_F(UnitDrawTest, AUnitSelectedAloneShowsItsSightRangeOfAnySize)
{
	Preference.ShowSightRange = true;
	DrawSelection = DrawSelectionNone;
	CUnit *unit = Place(4, 4);
	AddUnitToSelection(*unit);
	// Sight 3 from a one-field unit: 16 * 3 - 1 pixels around its centre.
	DrawUnit(*unit);
	EXPECT_EQ(ColorGreen, TestPixel(72 + 47, 72));
	FillTestScreen(0);
	for (CUnitStats &stats : type->Stats) {
		stats.Variables[SIGHTRANGE_INDEX].Max = INT_MAX;
	}
	DrawUnit(*unit);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	Preference.ShowSightRange = false;
}

TEST_F(UnitDrawTest, TheDisplayLeavesTheUnitsVariablesAlone)
{
	AddBar();
	CUnit *unit = Place(2, 2);
	unit->Variable[POSX_INDEX] = CUnitVariable();
	const std::vector<CUnitVariable> before = unit->Variable;
	DrawUnit(*unit);
	ASSERT_EQ(before.size(), unit->Variable.size());
	for (size_t i = 0; i < before.size(); ++i) {
		EXPECT_EQ(before[i].Value, unit->Variable[i].Value) << i;
		EXPECT_EQ(before[i].Max, unit->Variable[i].Max) << i;
	}
}

TEST_F(UnitDrawTest, SelectedUnitsShowTheirLowestGroup)
{
	// Digits 0-9 of the font are 3 pixels wide and 5 high.
	CFont *font = CFont::New("game", TestGlyphImage(16, 6, 4, 5, [](int) { return 3; }));
	CFontColor::New("white")->Colors[1] = CColor(255, 255, 255);
	SetDefaultTextColors("white", "white");
	LoadFonts();
	ASSERT_EQ(font, GameFont);
	DrawSelection = DrawSelectionNone;
	CUnit *unit = Place(2, 2);
	unit->GroupId = (1 << 3) | (1 << 5);
	DrawUnit(*unit);
	EXPECT_TRUE(PixelsNotEqual(0).empty()); // not selected
	AddUnitToSelection(*unit);
	DrawUnit(*unit);
	// "3" ends at x + (12 + 16) / 2 = 46 less its width of 4 (the glyph and
	// its gap) and at the same height less the font's 5 rows.
	PixelSet digit;
	for (int x = 42; x <= 44; ++x) {
		for (int y = 41; y <= 45; ++y) {
			digit.insert({x, y, 0xFFFF});
		}
	}
	EXPECT_EQ(digit, PixelsNotEqual(0));
	// A dying unit shows no group number.
	FillTestScreen(0);
	unit->CurrentOrder()->Action = UnitActionDie;
	DrawUnit(*unit);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	unit->CurrentOrder()->Action = UnitActionStill;
}

TEST_F(UnitDrawTest, SelectionStylesDrawTheirMarks)
{
	CUnit *unit = Place(2, 2);
	AddUnitToSelection(*unit);
	// The box: 34, 34 to 46, 46.
	DrawSelection = DrawSelectionNone;
	DrawUnitSelection(*unit);
	EXPECT_TRUE(PixelsNotEqual(0).empty());
	DrawSelection = DrawSelectionCorners;
	DrawUnitSelection(*unit);
	const Uint16 g = static_cast<Uint16>(ColorGreen);
	PixelSet corners;
	for (int i = 0; i < 6; ++i) {
		for (auto p : {std::pair{34, 34 + i}, {46, 34 + i}, {34, 41 + i}, {46, 41 + i}}) {
			corners.insert({p.first, p.second, g});
		}
	}
	for (int i = 0; i < 5; ++i) {
		for (auto p : {std::pair{35 + i, 34}, {41 + i, 34}, {34 + i, 46}, {41 + i, 46}}) {
			corners.insert({p.first, p.second, g});
		}
	}
	EXPECT_EQ(corners, PixelsNotEqual(0));
	// An enemy's mark is red, a team selection's the selecting player's.
	FillTestScreen(0);
	DrawSelection = DrawSelectionRectangle;
	CUnit *enemy = Place(5, 5, 1);
	Players[1].Team = 1;
	Players[0].Enemy = 1 << 1;
	enemy->Selected = 1;
	DrawUnitSelection(*enemy);
	EXPECT_EQ(ColorRed, TestPixel(5 * 16 + 2, 5 * 16 + 2));
	enemy->Selected = 0;
	Players[0].Enemy = 0;
	Players[2].Color = 0x1234;
	enemy->TeamSelectedMask = 1 << 2;
	DrawUnitSelection(*enemy);
	EXPECT_EQ(0x1234, TestPixel(5 * 16 + 2, 5 * 16 + 2));
	enemy->TeamSelectedMask = 0;
}

TEST_F(UnitDrawTest, OrdersAreLinesFromTheUnitToEachGoal)
{
	CUnit *unit = Place(2, 2);
	COrder &order = *unit->CurrentOrder();
	order.Action = UnitActionMove;
	order.X = 6;
	order.Y = 2;
	ShowOrder(*unit);
	// A line along row 40 from the unit's centre (40) to the tile's (104).
	// Without a move animation the unit also shows the order it gives the
	// units it trains, none: a grey dot at the last end point.
	const Uint16 g = static_cast<Uint16>(ColorGreen);
	for (int x = 40; x <= 101; ++x) {
		EXPECT_EQ(g, TestPixel(x, 40)) << x;
	}
	EXPECT_EQ(ColorGray, TestPixel(104, 40));
	EXPECT_EQ(g, TestPixel(104, 43)); // the end dot of radius 3
	EXPECT_EQ(0, TestPixel(40, 43));  // the start dot of radius 2
	EXPECT_EQ(g, TestPixel(40, 42));
	// Stand-ground is a dot only.
	FillTestScreen(0);
	order.Action = UnitActionStandGround;
	ShowOrder(*unit);
	EXPECT_EQ(0, TestPixel(60, 40));
	EXPECT_EQ(g, TestPixel(40, 42));
	order.Action = UnitActionStill;
	order.X = order.Y = -1;
}

namespace {

// Whether a preview square's blend of the field's black leans to red or
// to green.
bool Reddish(Uint16 p)
{
	return ((p >> 11) & 31) * 2 > ((p >> 5) & 63);
}

bool Greenish(Uint16 p)
{
	return ((p >> 5) & 63) > ((p >> 11) & 31) * 2;
}

} // namespace

TEST_F(UnitDrawTest, ThePreviewOfABuildingColoursTheFieldsItWouldTake)
{
	Place(2, 2); // sees the fields around it
	CUnit *blocker = Place(4, 4);
	TestTypeShape shape;
	shape.Width = shape.Height = 2;
	shape.Building = true;
	CUnitType &hall = MakeType(shape);
	CursorBuilding = &hall;
	UI.MouseViewport = &vp;
	CursorOn = CursorOnMap;
	CursorX = CursorY = 50; // snapped to field (3, 3)
	DrawCursor();
	EXPECT_TRUE(Greenish(TestPixel(3 * 16 + 8, 3 * 16 + 8)));
	EXPECT_TRUE(Greenish(TestPixel(4 * 16 + 8, 3 * 16 + 8)));
	EXPECT_TRUE(Greenish(TestPixel(3 * 16 + 8, 4 * 16 + 8)));
	EXPECT_TRUE(Reddish(TestPixel(4 * 16 + 8, 4 * 16 + 8))); // the blocker's field
	EXPECT_EQ(0, TestPixel(5 * 16 + 8, 3 * 16 + 8));
	// Fields never explored are refused.
	FillTestScreen(0);
	CursorX = CursorY = 8 * 16 + 1;
	DrawCursor();
	EXPECT_TRUE(Reddish(TestPixel(8 * 16 + 8, 8 * 16 + 8)));
	// Only the fields the viewport shows get a square.
	FillTestScreen(0);
	vp.ViewWidth = 4;
	CursorX = CursorY = 50;
	DrawCursor();
	EXPECT_TRUE(Greenish(TestPixel(3 * 16 + 8, 3 * 16 + 8)));
	EXPECT_EQ(0, TestPixel(4 * 16 + 8, 3 * 16 + 8));
	EXPECT_EQ(0, TestPixel(4 * 16 + 8, 4 * 16 + 8));
	vp.ViewWidth = 10;
	blocker->Selected = 0;
	CursorBuilding = nullptr;
	UI.MouseViewport = nullptr;
	CursorOn = -1;
}
