// Animation definitions: DefineAnimations and its step lists.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "support/test_support.h"
#include "unit/animation.h"

namespace {

class AnimationTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// The animation tables are global and the tests count their entries, so they are emptied
		// both before and after each test.
		l = EnsureScriptHost();
		AnimationScriptRegister(l);
		CleanAnimations();
	}
	void TearDown() override { CleanAnimations(); }

	// The steps of a list up to its terminating step.
	static std::vector<CAnimationStep *> Steps(CAnimationStep *first)
	{
		std::vector<CAnimationStep *> steps;
		for (CAnimationStep *step = first; step->Type != AnimationNone; ++step) {
			steps.push_back(step);
		}
		return steps;
	}

	lua_State *l = nullptr;
};

} // namespace

TEST_F(AnimationTest, EveryStepKindParses)
{
	// All texts go into one list, so a row's place is also the index of its step. Numbers may have
	// extra spaces, a plus sign or trailing letters, and one that is too large stops at the
	// largest int. A sound keeps the spaces inside its single name, while a random sound splits
	// its names at them and may have none.
	const struct {
		const char *text;
		int type;
		int data1;
		int data2;
		std::vector<std::string> sounds;
	} cases[] = {
		{"frame 0", AnimationFrame, 0, 0, {}},
		{"frame    12", AnimationFrame, 12, 0, {}},
		{"frame +7", AnimationFrame, 7, 0, {}},
		{"exact-frame 3", AnimationExactFrame, 3, 0, {}},
		{"wait 4", AnimationWait, 4, 0, {}},
		{"wait 3x", AnimationWait, 3, 0, {}},
		{"random-wait 5  10", AnimationRandomWait, 5, 10, {}},
		{"random-wait 2 2", AnimationRandomWait, 2, 2, {}},
		{"sound  unit-voice ready", AnimationSound, 0, 0, {"unit-voice ready"}},
		{"random-sound a b  c ", AnimationRandomSound, 0, 0, {"a", "b", "c"}},
		{"random-sound", AnimationRandomSound, 0, 0, {}},
		{"attack", AnimationAttack, 0, 0, {}},
		{"rotate -2", AnimationRotate, -2, 0, {}},
		{"random-rotate 1", AnimationRandomRotate, 1, 0, {}},
		{"move 4", AnimationMove, 4, 0, {}},
		{"unbreakable begin", AnimationUnbreakable, 1, 0, {}},
		{"unbreakable end", AnimationUnbreakable, 0, 0, {}},
		{"wait 99999999999", AnimationWait, 2147483647, 0, {}},
	};
	// Each text is put between single quotes in the script, so a new row must not contain one
	// itself.
	std::string chunk = "DefineAnimations('animations-all', {Still = {";
	for (const auto &c : cases) {
		chunk += std::string("'") + c.text + "', ";
	}
	chunk += "}})";
	ASSERT_EQ("", RunScriptProtected(l, chunk));

	CAnimations *set = AnimationsByIdent("animations-all");
	ASSERT_NE(nullptr, set);
	const std::vector<CAnimationStep *> steps = Steps(set->Still);
	ASSERT_EQ(sizeof(cases) / sizeof(*cases), steps.size());
	for (size_t i = 0; i < steps.size(); ++i) {
		const auto &c = cases[i];
		EXPECT_EQ(c.type, steps[i]->Type) << c.text;
		EXPECT_EQ(c.data1, steps[i]->Data1) << c.text;
		EXPECT_EQ(c.data2, steps[i]->Data2) << c.text;
		EXPECT_EQ(c.sounds, steps[i]->SoundNames) << c.text;
		// Each name has an entry in Sounds, so the two lists can be walked by the same index.
		EXPECT_EQ(c.sounds.size(), steps[i]->Sounds.size()) << c.text;
		// Next is null on the last real step even though the terminating step follows it in
		// memory. Code that follows Next never gets to that step.
		EXPECT_EQ(i + 1 < steps.size() ? steps[i + 1] : nullptr, steps[i]->Next) << c.text;
	}
	EXPECT_EQ(AnimationNone, steps.back()[1].Type); // the terminating step
	EXPECT_EQ(nullptr, set->Move);
}

TEST_F(AnimationTest, HarvestKeysNameTheirResource)
{
	// The resource name is global and the key Harvest_wood is looked up by it. It is put back
	// before the first ASSERT, because a failing ASSERT leaves the test at once and would leave
	// the changed name to later tests.
	const std::string saved = DefaultResourceNames[2];
	DefaultResourceNames[2] = "wood";
	const std::string err = RunScriptProtected(l,
		"DefineAnimations('animations-peon', {Harvest_wood = {'wait 3'}})");
	DefaultResourceNames[2] = saved;
	ASSERT_EQ("", err);
	const CAnimations *set = AnimationsByIdent("animations-peon");
	ASSERT_NE(nullptr, set);
	ASSERT_NE(nullptr, set->Harvest[2]);
	EXPECT_EQ(3, set->Harvest[2]->Data1);
	EXPECT_EQ(nullptr, set->Harvest[1]);
}

TEST_F(AnimationTest, GotosResolveToTheirLabels)
{
	const std::string longName(300, 'x');
	ASSERT_EQ("", RunScriptProtected(l,
		"local long = string.rep('x', 300)\n"
		"DefineAnimations('animations-loop', {Move = {\n"
		"  'label start', 'frame 1', 'goto end', 'wait 1', 'label end',\n"
		"  'goto start', 'random-goto 30 start', 'goto ' .. long .. 'b',\n"
		"  'label ' .. long .. 'a', 'label ' .. long .. 'b', 'goto start'}})"));
	const std::vector<CAnimationStep *> s = Steps(AnimationsByIdent("animations-loop")->Move);
	// Labels stay in the list as steps of their own, so the indexes below are simply the places in
	// the script: 0 is 'label start', 4 is 'label end', and 8 and 9 are the two long labels.
	ASSERT_EQ(11u, s.size());
	EXPECT_EQ(AnimationGoto, s[2]->Type);
	EXPECT_EQ(s[4], s[2]->Target); // forwards
	EXPECT_EQ(s[0], s[5]->Target); // backwards
	EXPECT_EQ(AnimationRandomGoto, s[6]->Type);
	EXPECT_EQ(30, s[6]->Data1);
	EXPECT_EQ(s[0], s[6]->Target);
	// The two long names share their first 300 characters and differ only in the last one. A
	// comparison that stopped earlier would pick s[8], the first of the two.
	EXPECT_EQ(s[9], s[7]->Target); // long names are compared whole
	EXPECT_EQ(nullptr, s[0]->Target);
}

// A definition of the set "animations-bad" whose Still animation has steps.
#define STILL(steps) "DefineAnimations('animations-bad', {Still = {" steps "}})"

TEST_F(AnimationTest, MalformedDefinitionsAreScriptErrorsNamingTheAnimation)
{
	// The error text is only a part of the message. The first two rows also check the ending that
	// names the set and the animation. The last five rows are wrong in the call or its keys, not
	// in a step.
	const struct {
		const char *chunk;
		const char *error;
	} cases[] = {
		{STILL("'jump 3'"), "Unknown animation: jump (in animation 'animations-bad' Still)"},
		{STILL("'frame'"), "Missing number in animation step: frame (in animation 'animations-bad' Still)"},
		{STILL("'wait abc'"), "Missing number in animation step: wait abc"},
		{STILL("'random-wait 5'"), "Missing number in animation step: random-wait 5"},
		{STILL("'random-wait 10 5'"), "Random wait maximum below its minimum: random-wait 10 5"},
		{STILL("'sound'"), "Missing sound name: sound"},
		{STILL("'unbreakable maybe'"), "Unbreakable must be 'begin' or 'end'.  Found: maybe"},
		{STILL("'label a', 'goto nowhere'"), "Label not found: nowhere"},
		{STILL("'label a', 'random-goto 50'"), "Missing random-goto label"},
		{STILL("'random-goto x a'"), "Missing number in animation step: random-goto x a"},
		{STILL("5"), "string expected"},
		{"DefineAnimations('a')", "incorrect argument"},
		{"DefineAnimations('a', 5)", "incorrect argument"},
		{"DefineAnimations('a', {Still = 5})", "incorrect argument"},
		{"DefineAnimations('a', {Walk = {}})", "Unsupported animation: Walk"},
		{"DefineAnimations('a', {Harvest_nosuchresource = {}})", "Resource not found: nosuchresource"},
	};
	for (const auto &c : cases) {
		const std::string err = RunScriptProtected(l, c.chunk);
		// Searches instead of comparing, so whatever else the message holds around the expected
		// words doesn't matter.
		EXPECT_NE(std::string::npos, err.find(c.error)) << c.chunk << " -> " << err;
	}
}

TEST_F(AnimationTest, LabelsAndGotosAreLimitedPerAnimation)
{
	// Twenty of each fit in every animation; the 21st is refused.
	const char *chunk = R"(
		local function steps(word, n)
			local t = {}
			for i = 1, n do t[#t + 1] = word .. ' l' .. i end
			return t
		end
		local function both(n)
			local t = steps('label', 20)
			for _, s in ipairs(steps('goto', n)) do t[#t + 1] = s end
			return t
		end
		DefineAnimations('animations-many', {Still = both(20), Move = both(20)})
		ok_labels, err_labels = pcall(DefineAnimations, 'animations-many', {Still = steps('label', 21)})
		ok_gotos, err_gotos = pcall(DefineAnimations, 'animations-many', {Still = both(21)})
	)";
	ASSERT_EQ("", RunScriptProtected(l, chunk));
	// The fourth argument of find turns off Lua's patterns, so the messages are compared as plain
	// text.
	ASSERT_EQ("", RunScriptProtected(l,
		"assert(not ok_labels and err_labels:find('Too many labels: l21', 1, true))\n"
		"assert(not ok_gotos and err_gotos:find('Too many gotos: l21', 1, true))"));
}

TEST_F(AnimationTest, RedefinitionsKeepEveryListNumbered)
{
	ASSERT_EQ("", RunScriptProtected(l,
		"DefineAnimations('animations-unit', {Still = {'frame 1', 'wait 5'}})\n"
		"DefineAnimations('animations-unit', {Still = {'frame 2', 'wait 5'}, Death = {'wait 1'}})"));
	CAnimations *set = AnimationsByIdent("animations-unit");
	ASSERT_NE(nullptr, set);
	EXPECT_EQ(2, set->Still->Data1);
	// One list from the first call and two from the second. The replaced Still list keeps its
	// place at 0, so the numbers already given out go on meaning the same lists.
	ASSERT_EQ(3u, AnimationsArray.size());
	EXPECT_EQ(1, AnimationsArray[0]->Data1);
	// The second call's lists are 1 and 2, in the table's traversal order.
	EXPECT_EQ(3, AnimationNumber(set->Still) + AnimationNumber(set->Death));
	// Only the first step of a list has a number; a step further inside it gives -1.
	EXPECT_EQ(-1, AnimationNumber(set->Still->Next));
	EXPECT_EQ(nullptr, AnimationsByIdent("animations-other"));

	// The number of lists is not bounded by a fixed table.
	ASSERT_EQ("", RunScriptProtected(l,
		"for i = 1, 1100 do DefineAnimations('animations-' .. i, {Still = {'wait ' .. i}}) end"));
	// 3 lists from before plus 1100 new ones. Numbers start at 0, so the last list is 1102.
	ASSERT_EQ(1103u, AnimationsArray.size());
	EXPECT_EQ(1100, AnimationsArray.back()->Data1);
	EXPECT_EQ(1102, AnimationNumber(AnimationsByIdent("animations-1100")->Still));
}
