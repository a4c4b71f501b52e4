// The missiles section of saved games: written, read back into a fresh game
// and written again to the same bytes; and what the loader refuses.
#include "kestrovan/missile.h"

#include <cstdio>

#include "kestrovan/iolib.h"
#include "kestrovan/script.h"
#include "orders/combat_world.h"
#include "support/test_support.h"

namespace {

// Checks that what SaveMissiles writes can be run as a script to bring back the same missiles, and
// that bad input is refused or ignored. SetUp makes two missile types and 19 units; a test puts
// missiles into the global and local lists, takes their text with Save, empties the lists and runs
// the text through Load. Types and units stay in place meanwhile, because the text refers to them
// by name and slot number.
class MissileSaveTest : public CombatWorld
{
protected:
	void SetUp() override
	{
		Build(std::vector<std::string>(8, std::string(8, '.')));
		L = EnsureScriptHost();
		CleanMissileTypes();
		arrow_ = NewMissileTypeSlot("missile-\"arrow\"");
		arrow_->Class = MissileClassPointToPoint;
		number_ = NewMissileTypeSlot("missile-number");
		number_->Class = MissileClassHit;
		SoldierShape post;
		post.Moves = post.Attacks = false;
		CUnitType &type = Soldier(post);
		// Nineteen units reach slot 18, written U0012 in hexadecimal; with ten or fewer, decimal
		// slot numbers would pass too.
		for (int i = 0; i < 19; ++i) {
			units_.push_back(&Place(type, i % 8, i / 8, 1 + i % 2));
		}
	}
	void TearDown() override
	{
		SaveGameLoading = 0;
		// Missiles point at their types and units, so they go before either is torn down.
		FreeAllMissiles();
		CleanMissileTypes();
		CombatWorld::TearDown();
	}

	std::string Save() { return WrittenText(SaveMissiles); }
	// Returns the script error, or an empty string on success. The loading flag comes down again
	// in both cases.
	std::string Load(const std::string &text)
	{
		SaveGameLoading = 1;
		const std::string err = RunScriptProtected(L, text);
		SaveGameLoading = 0;
		return err;
	}

	lua_State *L = nullptr;
	MissileType *arrow_ = nullptr;
	MissileType *number_ = nullptr;
	std::vector<CUnit *> units_;
};

TEST_F(MissileSaveTest, TheSectionReadsBackToTheSameBytes)
{
	Missile &flying = *CreateMissile(*arrow_, 20, 30, 100, 60);
	flying.Frame = -3;
	flying.State = 1;
	flying.AnimWait = 2;
	flying.Wait = 1;
	flying.Delay = 4;
	flying.TTL = 55;
	flying.CurrentStep = 16;
	flying.TotalStep = 86;
	// Setting SourceUnit counts nothing by itself, so the test takes the missile's reference by
	// hand.
	units_[3]->IncreaseRefs();
	flying.SourceUnit = units_[3];
	units_[18]->IncreaseRefs();
	flying.TargetUnit = units_[18];
	Missile &hidden = *CreateMissile(*arrow_, 5, 5, 5, 5);
	hidden.Hidden = 1;
	hidden.Damage = 12;
	CreateLocalMissile(*number_, 40, 40, 43, 30)->Damage = -7;

	const std::string first = Save();
	EXPECT_NE(std::string::npos, first.find("--- MODULE: missiles"));
	EXPECT_NE(std::string::npos,
	          first.find("Missile(\"type\", \"missile-\\\"arrow\\\"\", \"global\", \"pos\", {20, 30},"
	                     " \"origin-pos\", {20, 30}, \"goal\", {100, 60},\n"
	                     "  \"frame\", -3, \"state\", 1, \"anim-wait\", 2, \"wait\", 1, \"delay\", 4,\n"
	                     "  \"source\", \"U0003\", \"target\", \"U0012\", \"damage\", 0, \"ttl\", 55,"
	                     " \"step\", {16, 86})\n"));
	// The key hidden stands without a value, and the two spaces after it belong to the expected
	// bytes. The test never set the TTL: -1 is what a new missile has.
	EXPECT_NE(std::string::npos, first.find(" \"damage\", 12, \"ttl\", -1, \"hidden\",  \"step\", {0, 0})\n"));
	EXPECT_NE(std::string::npos, first.find("Missile(\"type\", \"missile-number\", \"local\","));
	// Noted while the first missile flies; after freeing and loading, the counts must be the same
	// again.
	const unsigned sourceRefs = units_[3]->Refs, targetRefs = units_[18]->Refs;

	// A fresh game: no missile in flight, the units' counts as saved.
	FreeAllMissiles();
	ASSERT_EQ("", Load(first));
	ASSERT_EQ(2u, GlobalMissiles.size());
	ASSERT_EQ(1u, LocalMissiles.size());
	EXPECT_EQ(units_[3], GlobalMissiles[0]->SourceUnit);
	EXPECT_EQ(sourceRefs, units_[3]->Refs);
	EXPECT_EQ(targetRefs, units_[18]->Refs);
	EXPECT_TRUE(LocalMissiles[0]->Local);
	// A field the loader forgot would come back at its default and change the text, for example
	// step {16, 86} to {0, 0}. A field that SaveMissiles leaves out would go unnoticed.
	EXPECT_EQ(first, Save());
}

TEST_F(MissileSaveTest, TheLoaderRefusesWhatNamesNothing)
{
	// An unknown type is a script error.
	EXPECT_NE(std::string::npos,
	          Load("Missile('type', 'missile-none-such', 'global')").find("missile-none-such"));
	EXPECT_TRUE(GlobalMissiles.empty());
	// Neither "local" nor "global": nothing is made and nothing is touched.
	EXPECT_EQ("", Load("Missile('type', 'missile-number', 'pos', {1, 2}, 'frame', 3, 'hidden',"
	                   " 'source', 'U0001', 'step', {1, 2})"));
	EXPECT_TRUE(GlobalMissiles.empty());
	EXPECT_TRUE(LocalMissiles.empty());
	EXPECT_EQ("", Load("Missile()"));
	// References to empty slots are dropped, and local missiles take none.
	const unsigned refs = units_[1]->Refs;
	// U7FFF is slot 32767, far beyond the units made here, and Ux has no digits; neither may end
	// up as some other unit.
	EXPECT_EQ("", Load("Missile('type', 'missile-number', 'global', 'source', 'U7FFF', 'target', 'Ux')"
	                   "Missile('type', 'missile-number', 'local', 'source', 'U0001', 'target', 'U0001')"));
	ASSERT_EQ(1u, GlobalMissiles.size());
	EXPECT_EQ(nullptr, GlobalMissiles[0]->SourceUnit);
	EXPECT_EQ(nullptr, GlobalMissiles[0]->TargetUnit);
	ASSERT_EQ(1u, LocalMissiles.size());
	EXPECT_EQ(nullptr, LocalMissiles[0]->SourceUnit);
	EXPECT_EQ(refs, units_[1]->Refs);
	// Positions must be pairs of numbers.
	EXPECT_NE(std::string::npos,
	          Load("Missile('type', 'missile-number', 'pos', {1, 2, 3}, 'global')").find("incorrect argument"));
	// Positions come last, whatever the order of the keys.
	FreeAllMissiles();
	// An origin of 1 beside an X of 7 shows that origin-pos is applied after pos has placed the
	// missile. The unknown key colour is skipped without an error.
	EXPECT_EQ("", Load("Missile('type', 'missile-number', 'global', 'pos', {7, 8}, 'goal', {9, 10},"
	                   " 'origin-pos', {1, 2}, 'colour', 'red')"));
	ASSERT_EQ(1u, GlobalMissiles.size());
	const Missile &m = *GlobalMissiles[0];
	EXPECT_EQ(7, m.X);
	EXPECT_EQ(8, m.Y);
	EXPECT_EQ(1, m.OriginX);
	EXPECT_EQ(10, m.GoalY);
}

TEST_F(MissileSaveTest, TheLoaderRefusesNumbersNoGameWrites)
{
	const struct
	{
		// Pair is one key with its bad value, as script text. Key keeps its quotes, so that an
		// error about "origin-pos" cannot pass for one about "pos".
		const char *Pair, *Key;
	} refused[] = {
		{"'pos', {2147483647, 0}", "\"pos\""},
		{"'origin-pos', {0, -1e10}", "\"origin-pos\""},
		{"'goal', {16777217, 0}", "\"goal\""},
		{"'step', {-1, 10}", "\"step\""},
		{"'step', {0, 46341}", "\"step\""},
		{"'frame', -2147483648", "\"frame\""},
		{"'wait', 1e10", "\"wait\""},
		{"'damage', -1e10", "\"damage\""},
	};
	for (const auto &c : refused) {
		const std::string err =
			Load(std::string("Missile('type', 'missile-number', 'global', ") + c.Pair + ")");
		EXPECT_NE(std::string::npos, err.find(std::string(c.Key) + " out of range")) << c.Pair << ": " << err;
	}
	// The widest values a game writes read back.
	FreeAllMissiles();
	// 16777216 passes as a position where 16777217 was refused, and 46340 total steps pass where
	// 46341 did not. The current step may exceed the total, but not be negative.
	EXPECT_EQ("", Load("Missile('type', 'missile-number', 'global', 'pos', {-16777216, 16777216},"
	                   " 'ttl', 16777216, 'step', {2147483647, 46340})"));
	ASSERT_EQ(1u, GlobalMissiles.size());
	EXPECT_EQ(2147483647, GlobalMissiles[0]->CurrentStep);
}

} // namespace
