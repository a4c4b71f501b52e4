// DefineDecorations: the decorations the unit-type registration reads.
#include "unit/decoration.h"
#include "unittype_fixture.h"

// Feeds Lua decoration and sprite definitions to the script functions and inspects the objects
// they leave in two shared lists, DecoVarList and DecorationSprites. Decorations refer to
// variables and sprites by name, and those names are turned into indexes while the definition is
// read. The tests cover the conversion of sizes and offsets, the errors for malformed tables, and
// the shortcuts that define common decorations in one call. Because the lists outlive a script
// call, the order of definitions and switches matters, and tests clean up what they count.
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

	// The method word picks the class of the decoration, so the cast checks that 'bar' made a bar.
	const auto *bar = dynamic_cast<const CDecoVarBar *>(DecoVarList[0]);
	ASSERT_NE(nullptr, bar);
	EXPECT_EQ(0, bar->Index);
	// Pixel offsets are halved and rounded away from zero: 7 becomes 4 and -3 becomes -2. The
	// percentages below are kept as given.
	EXPECT_EQ(4, bar->OffsetX);
	EXPECT_EQ(-2, bar->OffsetY);
	EXPECT_EQ(50, bar->OffsetXPercent);
	EXPECT_EQ(100, bar->OffsetYPercent);
	EXPECT_TRUE(bar->CenterX && bar->ShowWhenMax && bar->HideNeutral);
	// Switches left out of the table stay off.
	EXPECT_FALSE(bar->CenterY || bar->ShowOpponent || bar->HideHalf);
	// The bar's size is halved in the same way: 31 becomes 16 and 5 becomes 3.
	EXPECT_EQ(16, bar->Width);
	EXPECT_EQ(3, bar->Height);
	EXPECT_TRUE(bar->IsVertical && bar->SEToNW && bar->ShowFullBackground);
	EXPECT_EQ(1, bar->BorderSize);

	// Common keys after "Method" still reach the decoration it made.
	const auto *text = dynamic_cast<const CDecoVarText *>(DecoVarList[1]);
	ASSERT_NE(nullptr, text);
	// An unknown variable name is not an error; the decoration is kept with index -1.
	EXPECT_EQ(-1, text->Index);
	EXPECT_TRUE(text->ShowOpponent);

	const auto *sprite = dynamic_cast<const CDecoVarStaticSprite *>(DecoVarList[2]);
	ASSERT_NE(nullptr, sprite);
	EXPECT_EQ(2, sprite->Index);
	// A static sprite accepts an unknown sprite name and stores -1, whereas the 'sprite' method
	// refuses one with an error.
	EXPECT_EQ(-1, sprite->NSprite);
	EXPECT_EQ(3, sprite->FrameNumber);

	// Clearing the unit types also empties the decoration list.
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
	// A refused definition leaves nothing behind, even when its Method part was well formed, as in
	// the CenterX and Offset cases.
	EXPECT_TRUE(DecoVarList.empty());
}

TEST_F(UnitTypeTest, DecorationSpritesAreDefinedByNameAndSizedHalved)
{
	// Start from no sprites, so that the count and the index of sprite-mana can be foretold.
	CleanDecorations();
	Define("DefineSprites({Name = 'sprite-health', File = 'a.png', Offset = {1, 2}, Size = {7, 8}},"
	       "{Name = 'sprite-mana', File = 'b.png'})");
	// Defining a known name again replaces that sprite in its place: the count stays at two and
	// sprite-mana keeps index 1.
	Define("DefineSprites({Name = 'sprite-health', File = 'c.png', Size = {-7, 0}})");
	ASSERT_EQ(2u, DecorationSprites.size());
	const DecorationSprite &health = DecorationSprites[GetSpriteIndex("sprite-health")];
	EXPECT_EQ("c.png", health.File);
	// The new definition has no Offset, so it falls back to 0 instead of keeping the 1 of the old
	// one.
	EXPECT_EQ(0, health.HotX);
	EXPECT_EQ(-4, health.Width); // odd sizes halve away from zero
	EXPECT_EQ(1, GetSpriteIndex("sprite-mana"));
	EXPECT_EQ(-1, GetSpriteIndex("sprite-none"));

	// The shortcut halves its numbers before DefineSprites halves the size
	// again; the file name stays as it is, quotes and all.
	Define("HealthSprite('f\"]] ..x', 2, 4, 9, 9)");
	const DecorationSprite &again = DecorationSprites[GetSpriteIndex("sprite-health")];
	EXPECT_EQ("f\"]] ..x", again.File);
	// Offsets are halved once, by the shortcut alone: 2 becomes 1 and 4 becomes 2.
	EXPECT_EQ(1, again.HotX);
	EXPECT_EQ(2, again.HotY);
	// The size is halved twice, rounding up each time: 9 becomes 5, then 3.
	EXPECT_EQ(3, again.Width);
	EXPECT_EQ(3, again.Height);
	Define("ManaSprite('m.png', 0, 0, 4, 4)");
	EXPECT_EQ(1, DecorationSprites[GetSpriteIndex("sprite-mana")].Width);

	// Besides bad tables, the list covers shortcuts and switches called with the wrong number of
	// arguments.
	const std::pair<const char *, const char *> errors[] = {
		{"DefineSprites({File = 'a.png'})", "VsfDefineSprites requires the Name flag for sprite."},
		{"DefineSprites({Name = 'x'})", "VsfDefineSprites requires the File flag for sprite."},
		{"DefineSprites({Name = 'x', File = 'a', Colour = 1})", "incorrect field 'Colour' for the DefineSprite."},
		{"DefineSprites({Name = 'x', File = 'a', Offset = {1}})", "incorrect argument"},
		{"HealthSprite('f', 1, 2, 3)", "incorrect argument"},
		{"DecorationOnTop(1)", "incorrect argument"},
		{"ShowFull(true)", "incorrect argument"},
	};
	for (const auto &e : errors) {
		ExpectError(e.first, e.second);
	}
	// A sprite refused for want of a file is not kept, nor does it replace
	// one of its name.
	EXPECT_EQ(-1, GetSpriteIndex("x"));
	// The refusal must come before the stored sprite is touched, so sprite-mana still has its
	// file.
	ExpectError("DefineSprites({Name = 'sprite-mana'})", "requires the File flag");
	EXPECT_EQ("m.png", DecorationSprites[GetSpriteIndex("sprite-mana")].File);
	CleanDecorations();
	EXPECT_TRUE(DecorationSprites.empty());
}

TEST_F(UnitTypeTest, ShortcutsDefineTheUsualDecorationsAndSwitchesChangeThoseDefined)
{
	CleanDecorations();
	// Switches change only the decorations already in the list; with none defined they have no
	// effect and add nothing.
	Define("ShowFull() DecorationOnTop()");
	EXPECT_TRUE(DecoVarList.empty());
	Define("ShowHealthBar()");
	ASSERT_EQ(1u, DecoVarList.size());
	const auto *bar = dynamic_cast<const CDecoVarBar *>(DecoVarList[0]);
	ASSERT_NE(nullptr, bar);
	EXPECT_EQ(GetVariableIndex("HitPoints"), bar->Index);
	EXPECT_TRUE(bar->IsVertical && bar->HideNeutral);
	EXPECT_FALSE(bar->ShowWhenMax); // ShowFull came before it
	EXPECT_EQ(-4, bar->OffsetX);
	EXPECT_EQ(2, bar->Width);
	EXPECT_EQ(1, bar->BorderSize);

	// Seven variables of which two show on neutral units too.
	Define("ShowManaHorizontal()");
	// The health bar from before plus seven new bars.
	ASSERT_EQ(8u, DecoVarList.size());
	int neutral = 0;
	// Starts at 1 to skip the health bar, which hides on neutral units and belongs to the earlier
	// call.
	for (size_t i = 1; i < DecoVarList.size(); ++i) {
		EXPECT_NE(nullptr, dynamic_cast<const CDecoVarBar *>(DecoVarList[i]));
		EXPECT_EQ(50, DecoVarList[i]->OffsetXPercent);
		// Adds one for each bar that does not hide on neutral units.
		neutral += !DecoVarList[i]->HideNeutral;
	}
	EXPECT_EQ(2, neutral);
	EXPECT_EQ(GetVariableIndex("CarryResource"), DecoVarList.back()->Index);

	// The sprite is defined ahead of the shortcut, which makes a decoration drawn from a sprite.
	Define("DefineSprites({Name = 'sprite-health', File = 'h.png'}) ShowHealthDot()");
	ASSERT_EQ(9u, DecoVarList.size());
	EXPECT_NE(nullptr, dynamic_cast<const CDecoVarSpriteBar *>(DecoVarList.back()));

	// With nine decorations now defined, the same switch that did nothing at the start reaches
	// each of them, whatever its class.
	Define("ShowFull() ShowEnergySelectedOnly()");
	for (const CDecoVar *deco : DecoVarList) {
		EXPECT_TRUE(deco->ShowWhenMax && deco->ShowOnlySelected);
	}
	// Turns ShowWhenMax off again for the whole list, undoing ShowFull.
	Define("ShowNoFull()");
	for (const CDecoVar *deco : DecoVarList) {
		EXPECT_FALSE(deco->ShowWhenMax);
	}
	// The lists are shared, and other tests count their entries from an empty start.
	DeleteDecorations();
	CleanDecorations();
}
