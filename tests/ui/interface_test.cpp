// The user-interface object: its defaults, the button slots' hit boxes,
// the pie menu's slots, and the images that set-up loads and clean-up
// gives back.
#include <gtest/gtest.h>

#include "support/test_graphic.h"
#include "ui/button_style.h"
#include "ui/interface.h"
#include "video/graphic.h"
#include "video/video_support.h"

TEST(UserInterface, DefaultsAreThoseScriptsStartFrom)
{
	// A fresh object, because other tests change the global UI.
	const CUserInterface &ui = *new CUserInterface;
	EXPECT_FALSE(ui.MouseScroll);
	EXPECT_FALSE(ui.KeyScroll);
	EXPECT_EQ("light-blue", ui.NormalFontColor);
	EXPECT_EQ("yellow", ui.ReverseFontColor);
	for (const CResourceInfo &info : ui.Resources) {
		EXPECT_EQ(nullptr, info.G);
		EXPECT_EQ(-1, info.TextX);
		EXPECT_EQ(-1, info.TextY);
		EXPECT_EQ(0, info.IconFrame);
	}
	EXPECT_TRUE(ui.ButtonPanel.ShowCommandKey);
	EXPECT_EQ(0, ui.MapArea.EndX);
	EXPECT_EQ(0, ui.MapArea.ScrollPaddingBottom);
	EXPECT_EQ(nullptr, ui.MenuButton.Style);
	EXPECT_EQ(0, ui.MenuButton.X);
	EXPECT_EQ("cursor-point", ui.Point.Name);
	EXPECT_EQ("cursor-arrow-se", ui.ArrowSE.Name);
	delete &ui;
	// These are globals outside the object, so the checks hold only while no earlier test has left
	// them changed.
	EXPECT_EQ(-1, ButtonUnderCursor);
	EXPECT_FALSE(LeaveStops);
	EXPECT_FALSE(MenuButtonClicked);
}

TEST(UserInterface, AButtonSlotWithoutAStyleOrAtXMinusOneIsAbsent)
{
	ButtonStyle style;
	style.Width = 20;
	style.Height = 10;
	CUIButton button;
	button.X = 100;
	button.Y = 50;
	// The hit box takes its size from the style, so a position alone does not make a button.
	EXPECT_FALSE(button.Present());
	EXPECT_FALSE(button.Contains(100, 50));
	button.Style = &style;
	EXPECT_TRUE(button.Present());
	// The far edges are exclusive: from 100, a width of 20 ends at 119, and from 50, a height of
	// 10 ends at 59.
	const struct {
		int X, Y;
		bool In;
	} points[] = {{100, 50, true}, {119, 59, true}, {120, 59, false}, {119, 60, false}, {99, 55, false}};
	for (const auto &p : points) {
		EXPECT_EQ(p.In, button.Contains(p.X, p.Y)) << p.X << ", " << p.Y;
	}
	button.X = -1;
	EXPECT_FALSE(button.Present());
	// The point is the slot's own corner, which would be a hit if x -1 were an ordinary position.
	EXPECT_FALSE(button.Contains(-1, 50));
}

TEST(UserInterface, FindButtonStyleFindsOnlyDefinedStyles)
{
	// A failed lookup gives null.
	EXPECT_EQ(nullptr, FindButtonStyle("style-never-defined"));
	ButtonStyle *made = DefineButtonStyleRecord("style-test");
	EXPECT_EQ(made, FindButtonStyle("style-test"));
	// Defining a name again returns the same record, so pointers already held stay good.
	EXPECT_EQ(made, DefineButtonStyleRecord("style-test"));
	EXPECT_EQ(0xFFFFFF, made->Hover.TextX);
	EXPECT_EQ(0, made->Width);
}

TEST(UserInterface, LoadHoldsEachImageOnceAndCleanUpGivesItBack)
{
	EnsureScreen();
	CGraphic *filler = FrameStripImage(1);
	CGraphic *panel = FrameStripImage(2);
	UI.Fillers.push_back({filler, 1, 2});
	UI.Fillers.push_back({filler, 3, 4});
	UI.Resources[8].G = panel;
	UI.InfoPanel.G = panel;
	UI.SingleSelectedButton = new CUIButton;
	UI.TrainingButtons.resize(3);
	UI.TrainingText = "Training:";
	UI.Load();
	UI.Load();
	// One reference is the test's own and one the interface's, despite two places using the image
	// and two calls of Load.
	EXPECT_EQ(2, filler->RefCount);
	EXPECT_EQ(2, panel->RefCount);
	CleanUserInterface();
	EXPECT_EQ(1, filler->RefCount);
	EXPECT_EQ(1, panel->RefCount);
	EXPECT_TRUE(UI.Fillers.empty());
	EXPECT_EQ(nullptr, UI.Resources[8].G);
	EXPECT_EQ(nullptr, UI.InfoPanel.G);
	EXPECT_EQ(nullptr, UI.SingleSelectedButton);
	EXPECT_TRUE(UI.TrainingButtons.empty());
	EXPECT_EQ("", UI.TrainingText);
	// Gives up the test's own reference, the last one left.
	CGraphic::Free(filler);
	CGraphic::Free(panel);
}
