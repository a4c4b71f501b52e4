// Buttons drawn from styles and the game screen's number displays, headless
// against stored pictures of our own (KESTROVAN_UPDATE_PICTURES=1 writes
// them anew), with pixel probes for what a picture would not explain.
#include <string>

#include <gtest/gtest.h>

#include "game/trigger.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "support/test_font.h"
#include "support/test_graphic.h"
#include "support/test_pictures.h"
#include "support/test_screen.h"
#include "ui/button_style.h"
#include "ui/game_screen.h"
#include "ui/icons.h"
#include "ui/interface.h"
#include "ui/menu_button.h"
#include "ui/status_displays.h"
#include "video/font.h"
#include "video/video.h"

namespace {

// A font of cells w x h whose glyphs are w - 2 pixels wide.
CFont *MakeFont(const char *name, int w, int h)
{
	static int glyph;
	glyph = w - 2;
	CFont *font = CFont::New(name, TestGlyphImage(16, 14, w, h, [](int) { return glyph; }));
	font->Load();
	return font;
}

Uint16 Rgb(Uint8 r, Uint8 g, Uint8 b)
{
	return static_cast<Uint16>(SDL_MapRGB(ScreenSurface->format, r, g, b));
}

struct StatusDisplaysTest : testing::Test {
	void SetUp() override
	{
		OpenTestScreen();
		FillTestScreen(0);
		CFontColor::New("white")->Colors[1] = CColor(255, 255, 255);
		CFontColor::New("yellow")->Colors[1] = CColor(255, 255, 0);
		CFontColor::New("green")->Colors[1] = CColor(0, 255, 0);
		SetDefaultTextColors("white", "yellow");
		MakeFont("game", 6, 8);
		MakeFont("small", 4, 5);
		LoadFonts();
		savedUI = UI;
	}
	void TearDown() override
	{
		for (CGraphic *image : images) {
			CGraphic::Free(image);
		}
		UI = savedUI;
		ThisPlayer = nullptr;
		ClearCosts();
		TriggerTimer = CTriggerTimer();
		CleanIcons();
		CleanFonts();
	}
	CGraphic *Strip(int frames)
	{
		images.push_back(FrameStripImage(frames));
		return images.back();
	}
	// A 30 x 12 style with a 3-pixel border whose normal and pressed states
	// have images (4 x 4 frames, frame f of colour f + 1); hovering has
	// none, but its own green text and border.
	ButtonStyle ImagedStyle()
	{
		ButtonStyle style;
		style.Width = 30;
		style.Height = 12;
		style.Font = GameFont;
		style.Default.Sprite = Strip(4);
		style.Default.Frame = 1;
		style.Clicked.Sprite = Strip(4);
		style.Clicked.Frame = 3;
		style.Hover.TextNormalColor = "green";
		style.Hover.BorderColorRGB[1] = 255;
		for (ButtonStyleProperties *s : {&style.Default, &style.Hover, &style.Clicked}) {
			s->TextX = 15;
			s->TextY = 2;
			s->TextAlign = ButtonTextAlignCenter;
			s->BorderSize = 3;
			s->BorderColorRGB[2] = 255;
		}
		style.Hover.BorderColorRGB[2] = 0;
		return style;
	}
	CUserInterface savedUI;
	std::vector<CGraphic *> images;
};

TEST_F(StatusDisplaysTest, MenuButtonsDrawTheirStateImagesTextsAndBorders)
{
	ButtonStyle style = ImagedStyle();
	DrawMenuButton(&style, 0, 10, 10, "Ok");
	// Hovered without an image of its own: the normal image, hovering's
	// text colour and border.
	DrawMenuButton(&style, 1, 10, 40, "Ok");
	DrawMenuButton(&style, 3, 10, 70, "Ok");
	EXPECT_EQ(2, TestPixel(11, 41)); // frame 1 of the normal image, inside the border
	EXPECT_EQ(Rgb(0, 255, 0), TestPixel(10 - 2, 40 - 2)); // the outermost outline
	EXPECT_EQ(Rgb(0, 255, 0), TestPixel(10 + 29 + 2, 40 + 11 + 2));
	EXPECT_EQ(0, TestPixel(10 - 3, 40 - 3));
	EXPECT_EQ(4, TestPixel(11, 71)); // pressed: its own image
	// The four alignments at one text place (x + 20).
	ButtonStyle plain;
	plain.Width = 40;
	plain.Height = 10;
	plain.Font = GameFont;
	plain.Default.TextX = 20;
	plain.Default.TextY = 1;
	plain.Default.BorderSize = 1;
	plain.Default.BorderColorRGB[0] = 255;
	for (int align = 0; align < 4; ++align) {
		plain.Default.TextAlign = align;
		DrawMenuButton(&plain, 0, 100, 10 + 20 * align, "abc");
	}
	EXPECT_EQ("", CompareScreenWithPicture("tests/ui/fixtures/menu_buttons.png"));
	// A right-aligned text's last column is x + TextX - 1; the glyph's own
	// spacing column is blank.
	FillTestScreen(0);
	plain.Default.TextAlign = ButtonTextAlignRight;
	plain.Default.BorderSize = 0;
	DrawMenuButton(&plain, 0, 200, 200, "a");
	EXPECT_NE(0, TestPixel(200 + 20 - 2, 201));
	EXPECT_EQ(0, TestPixel(200 + 20 - 1, 201));
	EXPECT_EQ(0, TestPixel(200 + 20, 201));
	// A border that maps to black is mapped again each time, alike.
	plain.Default.BorderSize = 1;
	plain.Default.BorderColorRGB[0] = 0;
	plain.Default.BorderColor = 0;
	DrawMenuButton(&plain, 0, 200, 200, "");
	DrawMenuButton(&plain, 0, 200, 200, "");
	EXPECT_EQ(0u, plain.Default.BorderColor);
	DrawMenuButton(nullptr, 1, 0, 0, "nothing");
}

TEST_F(StatusDisplaysTest, IconButtonsShowTheAutoCastBorderUnlessActive)
{
	CIcon *icon = CIcon::New("icon-test");
	icon->G = Strip(4);
	++icon->G->RefCount; // the icon's reference; CleanIcons gives it back
	icon->Frame = 2;
	ButtonStyle style = ImagedStyle();
	style.Width = style.Height = 4;
	UI.ButtonPanel.AutoCastBorderColorRGB = CColor(255, 0, 255);
	DrawUIButton(icon, 0, &style, 0x10, 20, 20, "");
	DrawUIButton(icon, 0, &style, 0x14, 60, 20, "");
	DrawUIButton(nullptr, 0, &style, 0, 100, 20, "");
	DrawUIButton(icon, 0, nullptr, 0, 100, 20, "");
	EXPECT_EQ(3, TestPixel(21, 21)); // the icon's frame, inside the border
	EXPECT_EQ(Rgb(255, 0, 255), TestPixel(18, 18));
	EXPECT_EQ(Rgb(0, 0, 255), TestPixel(58, 18));
	// The style itself is not changed.
	EXPECT_EQ(1, style.Default.Frame);
	EXPECT_EQ(0, style.Default.BorderColorRGB[0]);
	EXPECT_EQ("", CompareScreenWithPicture("tests/ui/fixtures/icon_buttons.png"));
}

TEST_F(StatusDisplaysTest, TheResourceBarAndTheCostLine)
{
	CPlayer &player = Players[0];
	ThisPlayer = &player;
	const int saved[3] = {player.Resources[1], player.Resources[2], player.Demand};
	const int savedSupply = player.Supply;
	player.Resources[1] = 123456;
	player.Resources[2] = 250;
	player.Demand = 5;
	player.Supply = 4;
	CGraphic *sheet = Strip(4);
	for (int i : {1, 2}) {
		UI.Resources[i].G = sheet;
		UI.Resources[i].IconFrame = i;
		UI.Resources[i].IconX = 10 + 80 * (i - 1);
		UI.Resources[i].IconY = 2;
		UI.Resources[i].TextX = 16 + 80 * (i - 1);
		UI.Resources[i].TextY = 2;
	}
	UI.Resources[FoodCost].TextX = 180;
	UI.Resources[FoodCost].TextY = 2;
	DrawResources();
	// 123456 is drawn in the small font, 3 pixels lower.
	EXPECT_EQ(0, TestPixel(16, 2));
	EXPECT_NE(0, TestPixel(16, 5));
	UI.StatusLine.TextX = 2;
	UI.StatusLine.TextY = 200;
	UI.StatusLine.Width = 100;
	UI.StatusLine.Font = GameFont;
	UI.StatusLine.Set("Train a worker");
	DrawStatusLine();
	UI.StatusLine.Clear();
	const int costs[MaxCosts] = {0, 400, 0, 0, 0, 0, 0};
	SetCosts(50, 1, costs);
	// Scaled to the test screen: the line starts at TextX + 268 minus the
	// screen's extra width.
	UI.StatusLine.TextX = -250;
	DrawCosts();
	player.Resources[1] = saved[0];
	player.Resources[2] = saved[1];
	player.Demand = saved[2];
	player.Supply = savedSupply;
	EXPECT_EQ("", CompareScreenWithPicture("tests/ui/fixtures/resources_and_costs.png"));
	// Without an image for the mana entry no mana icon is drawn.
	FillTestScreen(0);
	UI.Resources[1].G = nullptr;
	SetCosts(50, 0, nullptr);
	DrawCosts();
	for (const auto &[x, y, pixel] : PixelsNotEqual(0)) {
		EXPECT_GE(x, 18 + 15) << y; // only the number
	}
}

TEST_F(StatusDisplaysTest, TheTimerCountsInMinutesAndHours)
{
	const struct {
		uint32_t seconds;
		const char *text;
	} cases[] = {{0, "0:00"}, {59, "0:59"}, {3599, "59:59"}, {3600, "1:00:00"}, {36000 + 61, "10:01:01"}};
	for (const auto &c : cases) {
		EXPECT_EQ(c.text, TimerText(c.seconds * 30)) << c.seconds;
	}
	// A count-down stops at 0.
	TriggerTimer.Set = TriggerTimer.Running = 1;
	TriggerTimer.CountsUp = 0;
	TriggerTimer.Cycles = 40;
	TriggerTimer.LastCycle = GameCycle;
	GameCycle += 100;
	UpdateTimer();
	GameCycle -= 100;
	EXPECT_EQ(0u, TriggerTimer.Cycles);
	EXPECT_EQ("0:00", TimerText(TriggerTimer.Cycles));
	UI.Timer.X = 5;
	UI.Timer.Y = 5;
	UI.Timer.Font = GameFont;
	DrawTimer();
	EXPECT_FALSE(PixelsNotEqual(0).empty());
	FillTestScreen(0);
	TriggerTimer.Set = 0;
	DrawTimer();
	EXPECT_TRUE(PixelsNotEqual(0).empty());
}

} // namespace
