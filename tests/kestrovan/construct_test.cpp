// DefineConstruction: its keys, the halved sizes, redefinition, the step
// shown at a progress, and the errors of malformed definitions.
#include "kestrovan/construct.h"

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "support/test_support.h"

namespace {

// Feeds DefineConstruction chunks to the script host and checks the CConstruction entries they
// leave in the shared Constructions table. Define runs a chunk that must succeed, ExpectError one
// that must fail, and Percents flattens a construction's linked steps so a whole list can be
// compared at once. Since the table outlives a test, it is emptied before and after each one,
// which lets tests rely on sizes and on index 0.
class ConstructionTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		L = EnsureScriptHost();
		CleanConstructions();
	}
	void TearDown() override { CleanConstructions(); }
	// A failed ASSERT here leaves only this helper, not the calling test, so callers still have to
	// guard the pointers they look up.
	void Define(const std::string &chunk) { ASSERT_EQ("", RunScriptProtected(L, chunk)) << chunk; }
	void ExpectError(const std::string &chunk, const std::string &error)
	{
		const std::string err = RunScriptProtected(L, chunk);
		// Looks for the text anywhere in the message, because the script library puts the chunk's
		// position in front of it.
		EXPECT_NE(std::string::npos, err.find(error)) << chunk << " gave: " << err;
	}
	static std::vector<int> Percents(const CConstruction &c)
	{
		std::vector<int> out;
		for (const CConstructionFrame *f = c.Frames; f; f = f->Next) {
			out.push_back(f->Percent);
		}
		return out;
	}

	lua_State *L = nullptr;
};

TEST_F(ConstructionTest, KeysFillTheConstructionAndSizesAreHalved)
{
	Define("DefineConstruction('construction-hall', {"
	       "  Files = {File = 'hall-site.png', Size = {101, 75}},"
	       "  ShadowFiles = {File = 'hall-shadow.png', Size = {64, 64}},"
	       "  Constructions = {{Percent = 10, File = 'construction', Frame = 2},"
	       "                   {Percent = 60, File = 'main', Frame = 1}, {}}})");
	const CConstruction *c = ConstructionByIdent("construction-hall");
	ASSERT_NE(nullptr, c);
	EXPECT_EQ("hall-site.png", c->File);
	// Odd sizes round up when halved: 101 gives 51 and 75 gives 38, while 64 gives exactly 32.
	EXPECT_EQ(51, c->FileWidth);
	EXPECT_EQ(38, c->FileHeight);
	EXPECT_EQ("hall-shadow.png", c->ShadowFile);
	EXPECT_EQ(32, c->ShadowFileWidth);
	// Steps stay in the order written and are not sorted by percentage, so the 0 comes last.
	EXPECT_EQ((std::vector<int>{10, 60, 0}), Percents(*c));
	EXPECT_EQ(ConstructionFileMain, c->Frames->Next->File);
	EXPECT_EQ(2, c->Frames->Frame);
	// A step with no keys: the construction image's frame 0 from 0 %.
	EXPECT_EQ(ConstructionFileConstruction, c->Frames->Next->Next->File);
	// One letter short of a defined name: a lookup must match the whole identifier.
	EXPECT_EQ(nullptr, ConstructionByIdent("construction-hal"));
}

TEST_F(ConstructionTest, ARedefinitionAddsItsStepsAfterTheFirst)
{
	Define("DefineConstruction('c', {Constructions = {{Percent = 0}, {Percent = 50}}})"
	       "DefineConstruction('c', {Constructions = {{Percent = 75}}})");
	ASSERT_EQ(1u, Constructions.size());
	const CConstruction &c = *Constructions[0];
	EXPECT_EQ((std::vector<int>{0, 50, 75}), Percents(c));
	// A step takes over exactly at its own percentage: 49 still shows the first step, 50 the
	// second, and 100 stays on the last, which began at 75.
	EXPECT_EQ(c.Frames, ConstructionFrameAt(c, 49));
	EXPECT_EQ(c.Frames->Next, ConstructionFrameAt(c, 50));
	EXPECT_EQ(c.Frames->Next->Next, ConstructionFrameAt(c, 100));
	// Indexes count from 0 along the joined list, so the step added by the second definition is 2.
	// Bad indexes give null, and a null step gives -1.
	EXPECT_EQ(2, ConstructionFrameIndex(c, c.Frames->Next->Next));
	EXPECT_EQ(c.Frames->Next, ConstructionFrameByIndex(c, 1));
	EXPECT_EQ(nullptr, ConstructionFrameByIndex(c, 3));
	EXPECT_EQ(nullptr, ConstructionFrameByIndex(c, -1));
	EXPECT_EQ(-1, ConstructionFrameIndex(c, nullptr));
}

TEST_F(ConstructionTest, TheFirstStepShowsBeforeItsPercentage)
{
	Define("DefineConstruction('late', {Constructions = {{Percent = 30, Frame = 4}}})");
	const CConstruction &c = *ConstructionByIdent("late");
	// Progress 0 is below the only step's 30, yet the lookup falls back to the first step instead
	// of returning null.
	EXPECT_EQ(4, ConstructionFrameAt(c, 0)->Frame);
}

TEST_F(ConstructionTest, MalformedDefinitionsRaiseErrors)
{
	const struct
	{
		const char *Chunk, *Error;
	} cases[] = {
		{"DefineConstruction('c')", "incorrect argument"},
		{"DefineConstruction('c', 5)", "incorrect argument"},
		{"DefineConstruction('c', {}, 1)", "incorrect argument"},
		{"DefineConstruction('c', {Files = 'x.png'})", "incorrect argument"},
		{"DefineConstruction('c', {Files = {Size = {1, 2, 3}}})", "incorrect argument"},
		{"DefineConstruction('c', {Files = {Name = 'x'}})", "Unsupported tag: Name"},
		{"DefineConstruction('c', {Constructions = {5}})", "incorrect argument"},
		{"DefineConstruction('c', {Constructions = {{File = 'roof'}}})", "Unsupported tag: roof"},
		{"DefineConstruction('c', {Constructions = {{Speed = 1}}})", "Unsupported tag: Speed"},
		{"DefineConstruction('c', {Sound = 'x'})", "Unsupported tag: Sound"},
	};
	// Nothing is cleaned between cases, so each must raise its error whatever the earlier ones
	// left under 'c'.
	for (const auto &c : cases) {
		ExpectError(c.Chunk, c.Error);
	}
}

TEST_F(ConstructionTest, AConstructionWithoutIdentifierIsNeverLoaded)
{
	Define("DefineConstruction('', {Files = {File = 'no-such-file.png', Size = {8, 8}}})");
	LoadConstructions(); // would end the program if it tried to load the file
	EXPECT_EQ(nullptr, Constructions[0]->Sprite);
}

} // namespace
