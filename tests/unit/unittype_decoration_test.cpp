// DefineDecorations: the decorations the unit-type registration reads.
#include "unit/decoration.h"
#include "unittype_fixture.h"

TEST_F(UnitTypeTest, DecorationsAreReadInDefinitionOrder)
{
	Define("DefineDecorations("
	       "{Index = 'HitPoints', Offset = {7, -3}, OffsetPercent = {50, 100}, CenterX = true,"
	       " ShowWhenMax = true, HideNeutral = true,"
	       " Method = {'bar', {Width = 31, Height = 5, Orientation = 'vertical', SEToNW = true,"
	       " BorderSize = 1, ShowFullBackground = true}}},"
	       "{Method = {'text', {'game'}}, Index = 'NoSuchVariable', ShowOpponent = true},"
	       "{Index = 'Mana', Method = {'static-sprite', {'sprite-none', 3}}})");
	ASSERT_EQ(3u, DecoVarList.size());

	const auto *bar = dynamic_cast<const CDecoVarBar *>(DecoVarList[0]);
	ASSERT_NE(nullptr, bar);
	EXPECT_EQ(0, bar->Index);
	EXPECT_EQ(4, bar->OffsetX);
	EXPECT_EQ(-2, bar->OffsetY);
	EXPECT_EQ(50, bar->OffsetXPercent);
	EXPECT_EQ(100, bar->OffsetYPercent);
	EXPECT_TRUE(bar->CenterX && bar->ShowWhenMax && bar->HideNeutral);
	EXPECT_FALSE(bar->CenterY || bar->ShowOpponent || bar->HideHalf);
	EXPECT_EQ(16, bar->Width);
	EXPECT_EQ(3, bar->Height);
	EXPECT_TRUE(bar->IsVertical && bar->SEToNW && bar->ShowFullBackground);
	EXPECT_EQ(1, bar->BorderSize);

	// Common keys after "Method" still reach the decoration it made.
	const auto *text = dynamic_cast<const CDecoVarText *>(DecoVarList[1]);
	ASSERT_NE(nullptr, text);
	EXPECT_EQ(-1, text->Index);
	EXPECT_TRUE(text->ShowOpponent);

	const auto *sprite = dynamic_cast<const CDecoVarStaticSprite *>(DecoVarList[2]);
	ASSERT_NE(nullptr, sprite);
	EXPECT_EQ(2, sprite->Index);
	EXPECT_EQ(-1, sprite->NSprite);
	EXPECT_EQ(3, sprite->FrameNumber);

	CleanUnitTypes();
	EXPECT_TRUE(DecoVarList.empty());
}

TEST_F(UnitTypeTest, MalformedDecorationsRaiseTheirErrors)
{
	const std::pair<const char *, const char *> cases[] = {
		{"{Colour = 1, Method = {'text', {'game'}}}", "invalid key 'Colour' for DefineDecorations"},
		{"{Method = {'pie', {}}}", "invalid method 'pie' for Method in DefineDecorations"},
		{"{Method = {'bar', {Orientation = 'diagonal'}}}", "invalid Orientation 'diagonal' for bar"},
		{"{Method = {'bar', {Thickness = 2}}}", "'Thickness' invalid for Method bar"},
		{"{Method = {'sprite', {'sprite-none'}}}", "invalid sprite-name 'sprite-none' for Method"},
		{"{Offset = {1}, Method = {'text', {'game'}}}", "incorrect argument"},
		{"{CenterX = 1, Method = {'text', {'game'}}}", "boolean expected, got number"},
		{"{Index = 'Mana'}", "Method missing in DefineDecorations"},
		{"5", "incorrect argument"},
	};
	for (const auto &c : cases) {
		ExpectError(std::string("DefineDecorations(") + c.first + ")", c.second);
	}
	EXPECT_TRUE(DecoVarList.empty());
}
