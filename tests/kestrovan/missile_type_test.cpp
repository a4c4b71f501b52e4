// Missile types: DefineMissileType's keys, redefinition, the burning-building
// table and the frame layout of a type's image.
#include "kestrovan/missile.h"

#include <climits>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "support/test_support.h"

namespace {

// Runs small Lua chunks through the script host and checks the missile types and the
// burning-building table they leave behind. Define is for chunks that must succeed, ExpectError
// for those that must fail, and the tests then look types up by name. Types and table are global,
// so they are emptied before and after each test.
class MissileTypeTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		L = EnsureScriptHost();
		CleanMissileTypes();
	}
	void TearDown() override { CleanMissileTypes(); }

	// A failed ASSERT_EQ leaves this helper but not the calling test, which goes on and may then
	// look up a type that is not there.
	void Define(const std::string &chunk)
	{
		const std::string err = RunScriptProtected(L, chunk);
		ASSERT_EQ("", err) << chunk;
	}
	void ExpectError(const std::string &chunk, const std::string &error)
	{
		const std::string err = RunScriptProtected(L, chunk);
		EXPECT_NE(std::string::npos, err.find(error)) << chunk << " gave: " << err;
	}

	lua_State *L = nullptr;
};

TEST_F(MissileTypeTest, EveryKeyReachesItsField)
{
	Define("DefineMissileType('missile-arrow', {Size = {33, 15}, Frames = 10, NumDirections = 8,"
	       " transparency = 50, FiredSound = 'bow', ImpactSound = 'thud',"
	       " Class = 'missile-class-point-to-point-bounce', NumBounces = 3, Delay = 4, Sleep = 2,"
	       " Speed = 12.9, DrawLevel = 50, Range = 2, ImpactMissile = 'missile-hit',"
	       " SmokeMissile = 'missile-smoke', CanHitOwner = true, FriendlyFire = true,"
	       " SplashFactor = 7, Flip = false})");
	const MissileType *t = MissileTypeByName("missile-arrow");
	ASSERT_NE(nullptr, t);
	EXPECT_EQ(17, t->Width); // half of 33, rounded up
	EXPECT_EQ(8, t->Height);
	EXPECT_EQ(10, t->SpriteFrames);
	EXPECT_EQ(8, t->NumDirections);
	EXPECT_EQ(50, t->Transparency);
	EXPECT_EQ("bow", t->FiredSoundName);
	EXPECT_EQ("thud", t->ImpactSoundName);
	EXPECT_EQ(MissileClassPointToPointBounce, t->Class);
	EXPECT_EQ(3, t->NumBounces);
	EXPECT_EQ(4, t->StartDelay);
	EXPECT_EQ(2, t->Sleep);
	EXPECT_EQ(12, t->Speed);
	EXPECT_EQ(50, t->DrawLevel);
	EXPECT_EQ(2, t->Range);
	EXPECT_EQ("missile-hit", t->ImpactMissile.Name);
	EXPECT_EQ("missile-smoke", t->SmokeMissile.Name);
	EXPECT_TRUE(t->CanHitOwner);
	EXPECT_TRUE(t->FriendlyFire);
	EXPECT_EQ(7, t->SplashFactor);
	EXPECT_FALSE(t->Flip);
	EXPECT_EQ(nullptr, t->Sprite);

	// Names resolve before a game; missing ones stay null.
	Define("DefineMissileType('missile-hit', {Class = 'missile-class-stay'})");
	// t is read again after a second type was defined, so a type has to keep its address while
	// others are added.
	ResolveMissileTypeLinks();
	EXPECT_EQ(MissileTypeByName("missile-hit"), t->ImpactMissile.Missile);
	EXPECT_EQ(nullptr, t->SmokeMissile.Missile);
}

TEST_F(MissileTypeTest, RedefinitionResetsFlipSplashAndDirectionsOnly)
{
	Define("DefineMissileType('m', {Flip = false, SplashFactor = 5, NumDirections = 8, Speed = 3,"
	       " Class = 'missile-class-hit'})");
	MissileType *t = MissileTypeByName("m");
	// Flip, SplashFactor and NumDirections are not named here and fall back to their defaults,
	// while Speed and Class stay. A script has to repeat those three in each redefinition that
	// needs them.
	Define("DefineMissileType('m', {DrawLevel = 9})");
	EXPECT_EQ(t, MissileTypeByName("m"));
	EXPECT_EQ(1u, MissileTypeList.size());
	EXPECT_TRUE(t->Flip);
	EXPECT_EQ(100, t->SplashFactor);
	EXPECT_EQ(1, t->NumDirections);
	EXPECT_EQ(3, t->Speed);
	EXPECT_EQ(MissileClassHit, t->Class);
	EXPECT_EQ(9, t->DrawLevel);
}

TEST_F(MissileTypeTest, BadDefinitionsAreRefused)
{
	ExpectError("DefineMissileType('m', {Size = {1, 2, 3}})", "incorrect argument");
	ExpectError("DefineMissileType('m', {Class = 'missile-class-cannon'})",
	            "Unsupported class: missile-class-cannon");
	ExpectError("DefineMissileType('m', {Colour = 3})", "Unsupported tag: Colour");
	ExpectError("DefineMissileType('m')", "incorrect argument");
	ExpectError("DefineMissileType('m', 5)", "incorrect argument");
	ExpectError("DefineBurningBuilding(5)", "incorrect argument");
	// Impacts act in the pass that made them: a ring of them is refused, a
	// chain is not.
	Define("DefineMissileType('a', {ImpactMissile = 'b'}) DefineMissileType('b', {ImpactMissile = 'c'})");
	// a leads to b and b to c, so c to a would close the ring. The names alone must reveal it, as
	// no links have been resolved here.
	ExpectError("DefineMissileType('c', {ImpactMissile = 'a'})",
	            "DefineMissileType: the impact missiles of c lead back to it");
	// The refused call still leaves a type c behind, but without an impact missile. In the same
	// way a keeps its earlier link to b below.
	EXPECT_EQ("", MissileTypeByName("c")->ImpactMissile.Name);
	ExpectError("DefineMissileType('a', {ImpactMissile = 'a'})",
	            "DefineMissileType: the impact missiles of a lead back to it");
	EXPECT_EQ("b", MissileTypeByName("a")->ImpactMissile.Name);
	Define("DefineMissileType('c', {ImpactMissile = 'd'})");
	// Every class word is known, in the order of the class table.
	for (int i = 0; i < MissileClassCount; ++i) {
		Define(std::string("DefineMissileType('c', {Class = '") + MissileClasses[i].Name + "'})");
		EXPECT_EQ(i, MissileTypeByName("c")->Class);
	}
}

TEST_F(MissileTypeTest, BurningBuildingTableIsTestedInReverseOfItsArguments)
{
	// An entry matches when the percentage is above its own, and the last entry is tried first, so
	// they are listed in rising order. At 80 the entry for 75 matches and, having no missile, ends
	// the search with null; at 75 it fails and the entry for 50 gives small-fire.
	Define("DefineMissileType('big-fire', {}) DefineMissileType('small-fire', {})"
	       "DefineBurningBuilding({'percent', 0, 'missile', 'big-fire'},"
	       " {'percent', 50, 'missile', 'small-fire'}, {'percent', 75, 'colour', 'red'})");
	const MissileType *big = MissileTypeByName("big-fire");
	const MissileType *small = MissileTypeByName("small-fire");
	struct Case
	{
		int Percent;
		const MissileType *Fire;
	} cases[] = {{100, nullptr}, {80, nullptr}, {75, small}, {60, small}, {50, big}, {30, big},
	             {1, big}, {0, nullptr}};
	for (const Case &c : cases) {
		EXPECT_EQ(c.Fire, BurningBuildingMissile(c.Percent)) << c.Percent;
	}
	// A second call replaces the table entirely.
	Define("DefineBurningBuilding({'percent', 10, 'missile', 'small-fire'})");
	EXPECT_EQ(small, BurningBuildingMissile(60));
	// The old table would have given big-fire here, from its entry at 0.
	EXPECT_EQ(nullptr, BurningBuildingMissile(10));
	Define("DefineBurningBuilding()");
	EXPECT_EQ(nullptr, BurningBuildingMissile(60));
}

TEST_F(MissileTypeTest, CleaningTheTypesEmptiesTheBurningTable)
{
	Define("DefineMissileType('fire', {}) DefineBurningBuilding({'percent', 50, 'missile', 'fire'})");
	ASSERT_NE(nullptr, BurningBuildingMissile(60));
	// Lookups hand out pointers to types, so a table entry that outlived its type would lead to
	// one that is gone.
	CleanMissileTypes();
	EXPECT_EQ(nullptr, BurningBuildingMissile(60));
	EXPECT_TRUE(BurningBuildingTable.empty());
	// A second game defines its own and works with them.
	Define("DefineMissileType('fire', {}) DefineBurningBuilding({'percent', 50, 'missile', 'fire'})");
	EXPECT_EQ(MissileTypeByName("fire"), BurningBuildingMissile(60));
}

// Directions are kept within a turn's 256 headings when defined, and the
// frame arithmetic of the extreme frames stays within its numbers.
TEST_F(MissileTypeTest, DirectionsAreKeptWithinATurn)
{
	const struct {
		const char *given;
		int kept;
	} cases[] = {{"1e9", 256}, {"257", 256}, {"256", 256}, {"8", 8}, {"0", 1}, {"-5", 1}};
	for (const auto &c : cases) {
		// Flip = false is repeated in each round, because a redefinition without it would turn
		// flipping back on.
		Define(std::string("DefineMissileType('m', {Flip = false, NumDirections = ") + c.given + "})");
		const MissileType &t = *MissileTypeByName("m");
		EXPECT_EQ(c.kept, t.NumDirections) << c.given;
		bool mirrored;
		// The results are dropped: these calls are made for their arithmetic, since INT_MIN, for
		// one, has no positive counterpart in an int.
		for (const int frame : {INT_MAX, INT_MIN, -1, 0}) {
			t.ImageFrame(frame, &mirrored);
		}
	}
}

TEST_F(MissileTypeTest, ImageFramesByHeading)
{
	MissileType t;
	t.NumDirections = 8; // five headings a step
	bool mirrored;
	t.Flip = false;
	// Frame 7 is heading 2 of the second step, as 7 = 1 * 5 + 2. Without flipping, the image holds
	// all eight headings a step, which gives 1 * 8 + 2 = 10.
	EXPECT_EQ(10u, t.ImageFrame(7, &mirrored));
	EXPECT_FALSE(mirrored);
	// A negative frame f mirrors frame -f - 1, so -3 mirrors heading 2, and the unflipped image
	// has that at 8 - 2 = 6.
	EXPECT_EQ(6u, t.ImageFrame(-3, &mirrored));
	EXPECT_FALSE(mirrored);
	t.Flip = true;
	EXPECT_EQ(7u, t.ImageFrame(7, &mirrored));
	EXPECT_FALSE(mirrored);
	// With flipping, the image holds five headings a step, so -3 becomes frame 2 drawn mirrored.
	EXPECT_EQ(2u, t.ImageFrame(-3, &mirrored));
	EXPECT_TRUE(mirrored);
}

} // namespace
