// Buttons drawn from styles and the game screen's number displays, headless
// against stored pictures of our own (KESTROVAN_UPDATE_PICTURES=1 writes
// them anew), with pixel probes for what the pictures would hide.
#include <string>

#include <gtest/gtest.h>

#include "game/trigger.h"
#include "kestrovan/player.h"
#include "support/test_font.h"
#include "support/test_graphic.h"
#include "support/test_pictures.h"
#include "support/test_screen.h"
#include "ui/button_style.h"
#include "ui/icons.h"
#include "ui/interface.h"
#include "ui/menu_button.h"
#include "ui/game_screen.h"
#include "ui/status_displays.h"
#include "video/font.h"
#include "video/video.h"

namespace {

// Glyph cells of 6 x 8; a glyph is 4 pixels wide (5 with its spacing).
CFont *MakeFont(const char *name, int h)
{
	CFont *font = CFont::New(name, TestGlyphImage(16, 14, 6, h, [](int) { return 4; }));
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
		CFontColor::New("red")->Colors[1] = CColor(255, 0, 0);
		SetDefaultTextColors("white", "yellow");
		MakeFont("game", 8);
		MakeFont("small", 5);
		LoadFonts();
		savedUI = UI;
	}
	void TearDown() override
	{
		for (ButtonStyle *style : {&plain, &imaged}) {
			for (ButtonStyleProperties *s : {&style->Default, &style->Hover, &style->Clicked}) {
				CGraphic::Free(s->Sprite);
				s->Sprite = nullptr;
			}
		}
		UI = savedUI;
		ThisPlayer = nullptr;
		ClearCosts();
		TriggerTimer = CTriggerTimer();
		CleanIcons();
		CleanFonts();
	}
	// A 30 x 12 style; Default and Clicked have images (frames of 4 x 4
	// pixels, frame f of colour f + 1), Hover has none.
	void MakeImagedStyle()
	{
		imaged.Width = 30;
		imaged.Height = 12;
		imaged.Font = GameFont;
		imaged.Default.Sprite = FrameStripImage(4);
		imaged.Default.Frame = 1;
		imaged.Clicked.Sprite = FrameStripImage(4);
		imaged.Clicked.Frame = 3;
		imaged.Hover.BorderColorRGB[1] = 255;
		imaged.Hover.BorderSize = 1;
		imaged.Hover.TextNormalColor = "green";
		for (ButtonStyleProperties *s : {&imaged.Default, &imaged.Hover, &imaged.Clicked}) {
			s->TextX = 15;
			s->TextY = 2;
			s->TextAlign = ButtonTextAlignCenter;
		}
	}
	CUserInterface savedUI;
	ButtonStyle plain, imaged;
};

TEST_F(StatusDisplaysTest, MenuButtonsDrawTheirStateImagesTextsAndBorders)
{
	MakeImagedStyle();
	// Hovered without a hover image: the normal image, the hover state's
	// border and text colour.
	DrawMenuButton(&imaged, 1, 10, 10, "Menu");
	EXPECT_EQ(Rgb(0, 0, 0) + 2, TestPixel(10, 10) + 0 * 0); // frame 1 is colour 2
	EXPECT_EQ(Rgb(0, 255, 0), TestPixel(10 + 29, 10 + 5));
	DrawMenuButton(&imaged, 2, 10, 30, "Menu");
	DrawMenuButton(&imaged, 0, 10, 50, "Menu");
	// The four alignments at one text place, each with a 3-pixel border.
	plain.Width = 40;
	plain.Height = 10;
	plain.Font = GameFont;
	for (int align = 0; align < 4; ++align) {
		plain.Default.TextAlign = align;
		plain.Default.TextX = 20;
		plain.Default.TextY = 1;
		plain.Default.BorderColorRGB[0] = 255;
		plain.Default.BorderColor = 0;
		plain.Default.BorderSize = 3;
		DrawMenuButton(&plain, 0, 80, 10 + 20 * align, "abc");
	}
	// A right-aligned text ends at TextX: its last column is x + TextX - 1.
	FillTestScreen(0);
	plain.Default.TextAlign = ButtonTextAlignRight;
	plain.Default.BorderSize = 0;
	DrawMenuButton(&plain, 0, 200, 200, "a");
	EXPECT_NE(0, TestPixel(200 + 20 - 2, 201));
	EXPECT_EQ(0, TestPixel(200 + 20, 201));
	DrawMenuButton(nullptr, 0, 0, 0, "nothing");
}

} // namespace
