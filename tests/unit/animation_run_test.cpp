// The animation interpreter on small hand-made step lists.
#include "unit/animation_run.h"

#include <string>
#include <vector>

#include "kestrovan/util.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/unit_place.h"
#include "unit/unit_world.h"

namespace {

// One step of a hand-made list; target is the index of a goto's label.
struct StepShape
{
	// Type has no default, so a shape must name its step kind, while the data fields a kind
	// doesn't use can be left out. Target defaults to -1 because 0 is a valid index: a goto back
	// to the first step has to say 0.
	int Type;
	int Data1 = 0;
	int Data2 = 0;
	int Target = -1;
};

// A step list linked like the definition reader links one.
class StepList
{
public:
	// The vector gets its full size before a pointer into it is taken, so no later growth can move
	// the steps that Next and Target point at. The last step's Next is null, which the interpreter
	// takes as the end of the list and goes on from the first step.
	explicit StepList(const std::vector<StepShape> &shapes) : steps_(shapes.size())
	{
		for (size_t i = 0; i < shapes.size(); ++i) {
			steps_[i].Type = shapes[i].Type;
			steps_[i].Data1 = shapes[i].Data1;
			steps_[i].Data2 = shapes[i].Data2;
			steps_[i].Next = i + 1 < shapes.size() ? &steps_[i + 1] : nullptr;
		}
		for (size_t i = 0; i < shapes.size(); ++i) {
			if (shapes[i].Target >= 0) {
				steps_[i].Target = &steps_[shapes[i].Target];
			}
		}
	}
	// Needs at least one shape, since an empty list has no element 0 to point at.
	const CAnimationStep *First() const { return &steps_[0]; }
	// Gives tests write access for data that StepShape doesn't carry, such as the Sounds of a
	// sound step.
	CAnimationStep &operator[](size_t i) { return steps_[i]; }

private:
	std::vector<CAnimationStep> steps_;
};

// CastResult is an input rather than a count: it is what the replaced CastSpell hook returns.
struct Calls
{
	int Sounds = 0;
	int Fires = 0;
	int Casts = 0;
	int CastResult = 1;
};
// The hook lambdas capture nothing, so they can reach their counters only through an object like
// this one.
Calls Seen;

class AnimationRunTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(8, 8);
		type_ = &MakeType({});
		unit_ = MakeUnitAndPlace(2, 2, *type_, &Players[1]);
		Seen = Calls();
		AnimationHooks.PlaySound = [](const CUnit &, CSound *) { ++Seen.Sounds; };
		AnimationHooks.FireWeapon = [](CUnit &) { ++Seen.Fires; };
		AnimationHooks.CastSpell = [](CUnit &, COrder &) {
			++Seen.Casts;
			return Seen.CastResult;
		};
		SyncRandSeed = 0x12345678u;
		ReplayRevealMap = false;
	}
	void TearDown() override
	{
		// The hooks are global, so the defaults are put back before the world goes, or later tests
		// would go on counting into Seen.
		AnimationHooks = DefaultAnimationHooks;
		ReplayRevealMap = false;
		UnitWorld::TearDown();
	}

	// Calls from the first run of the list's first step (a frame step) until
	// it runs again.
	int PassLength(const StepList &list)
	{
		// 77 is a marker that no list here sets as a frame, so any other value means the frame
		// step has run. With a wait of 4, the call on the next line runs the frame and starts the
		// wait, three calls in the loop leave 77 alone and the fourth runs the frame again, which
		// gives 4. If 99 calls go by without it, the result is -1.
		unit_->Frame = 77;
		AnimateUnit(*unit_, list.First());
		EXPECT_NE(unit_->Frame, 77);
		for (int calls = 1; calls < 100; ++calls) {
			unit_->Frame = 77;
			AnimateUnit(*unit_, list.First());
			if (unit_->Frame != 77) {
				return calls;
			}
		}
		return -1;
	}

	CUnitType *type_ = nullptr;
	CUnit *unit_ = nullptr;
};

TEST_F(AnimationRunTest, WaitLengthsFollowSlowAndHaste)
{
	// Slow doubles a wait (5 becomes 10), haste halves it rounding down (5 becomes 2), and both
	// together cancel out. A hasted wait of 1 stays at 1 instead of dropping to 0, and a plain
	// wait of 0 still ends the call, so its pass takes one call.
	struct Case
	{
		int Wait, Slow, Haste, Calls;
	} cases[] = {
		{4, 0, 0, 4}, {5, 0, 0, 5}, {5, 1, 0, 10}, {5, 0, 1, 2}, {5, 1, 1, 5}, {1, 0, 1, 1},
		{0, 0, 0, 1},
	};
	for (const Case &c : cases) {
		StepList list({{AnimationExactFrame, 0}, {AnimationWait, c.Wait}});
		// The list of the previous case no longer exists, so the unit must not carry on with a
		// state that came from it.
		unit_->AnimState = CUnitAnimState();
		unit_->Variable[SLOW_INDEX].Value = c.Slow;
		unit_->Variable[HASTE_INDEX].Value = c.Haste;
		EXPECT_EQ(PassLength(list), c.Calls) << c.Wait << " slow " << c.Slow << " haste " << c.Haste;
	}
}

// The generator hands out the upper half of its seed: a seed of d << 16
// draws d next.
constexpr uint32_t SeedDrawing(int draw)
{
	// The cast comes first so that the shift is done on an unsigned value. A draw of 7 gives the
	// seed 0x70000.
	return static_cast<uint32_t>(draw) << 16;
}

TEST_F(AnimationRunTest, RandomWaitDrawsFromTheSynchronisedGenerator)
{
	// The wait is the minimum plus the draw modulo the size of the range. For 3 to 7 the size is
	// 5, so a draw of 13 gives 3 + 3 = 6; for 1 to 10 a draw of 10 wraps round to 1 and a draw of
	// 19 reaches 10.
	struct Case
	{
		int Min, Max, Draw, Wait;
	} cases[] = {
		{1, 10, 7, 8}, {1, 10, 10, 1}, {1, 10, 19, 10}, {3, 7, 13, 6}, {2, 2, 5, 2},
		{4, 1, 9, 4}, // an empty range waits its minimum
		{0, 0, 3, 0}, // a random wait of 0 to 0 does not wait at all
	};
	for (const Case &c : cases) {
		// The second wait (3) gives the pass a floor when the wait is 0.
		StepList list({{AnimationExactFrame, 0}, {AnimationRandomWait, c.Min, c.Max},
		               {AnimationWait, 3}});
		unit_->AnimState = CUnitAnimState();
		SyncRandSeed = SeedDrawing(c.Draw);
		EXPECT_EQ(PassLength(list), c.Wait + 3) << c.Min << ".." << c.Max << " drawing " << c.Draw;
	}
}

TEST_F(AnimationRunTest, RandomGotoJumpsOnlyBelowItsPercentage)
{
	// 0 random-goto 50 -> 3, 1 frame 1, 2 wait 1, 3 label, 4 frame 2, 5 wait 1
	StepList list({{AnimationRandomGoto, 50, 0, 3}, {AnimationExactFrame, 1}, {AnimationWait, 1},
	               {AnimationLabel}, {AnimationExactFrame, 2}, {AnimationWait, 1}});
	// The draw is taken modulo 100 and jumps when it is below 50. That makes 49 the last draw to
	// jump and 50 the first to fall through, and 149 and 150 repeat this one round higher.
	const struct {
		int Draw;
		bool Jumps;
	} cases[] = {{0, true}, {49, true}, {50, false}, {99, false}, {149, true}, {150, false}};
	for (const auto &c : cases) {
		unit_->AnimState = CUnitAnimState();
		SyncRandSeed = SeedDrawing(c.Draw);
		AnimateUnit(*unit_, list.First());
		EXPECT_EQ(unit_->Frame, c.Jumps ? 2 : 1) << "drawing " << c.Draw;
	}
}

TEST_F(AnimationRunTest, MoveAmountIsReturnedOnlyWhenTheStepRuns)
{
	StepList list({{AnimationMove, 4}, {AnimationWait, 2}, {AnimationMove, 3}, {AnimationWait, 1}});
	std::vector<int> got;
	for (int i = 0; i < 6; ++i) {
		got.push_back(AnimateUnit(*unit_, list.First()));
	}
	// The first call returns 4 and starts a wait of 2, so the second call only waits and returns
	// 0. The third returns 3, and its wait of 1 lets the fourth start the list again with 4.
	EXPECT_EQ(got, (std::vector<int>{4, 0, 3, 4, 0, 3}));
}

TEST_F(AnimationRunTest, SwitchingAnimationsDropsThePendingWait)
{
	StepList still({{AnimationExactFrame, 1}, {AnimationWait, 10}});
	StepList move({{AnimationExactFrame, 2}, {AnimationWait, 10}});
	AnimateUnit(*unit_, still.First());
	AnimateUnit(*unit_, still.First());
	EXPECT_EQ(unit_->Frame, 1);
	AnimateUnit(*unit_, move.First());
	EXPECT_EQ(unit_->Frame, 2);
	// Two calls of the first list leave 8 of its wait. A wait carried over would now be 7 or 8,
	// while a fresh wait of 10 stands at 9 after the call that starts it.
	EXPECT_EQ(unit_->AnimState.Wait, 9);
}

TEST_F(AnimationRunTest, GotosContinueAfterTheirLabel)
{
	// 0 label, 1 frame 5, 2 wait 1, 3 goto 0, 4 frame 9 (never reached)
	StepList list({{AnimationLabel}, {AnimationExactFrame, 5}, {AnimationWait, 1},
	               {AnimationGoto, 0, 0, 0}, {AnimationExactFrame, 9}, {AnimationWait, 1}});
	for (int i = 0; i < 6; ++i) {
		AnimateUnit(*unit_, list.First());
		EXPECT_EQ(unit_->Frame, 5) << i;
	}
}

TEST_F(AnimationRunTest, RandomGotoAndRotateUseTheGeneratorInStepOrder)
{
	// 0 random-rotate 1, 1 random-goto 50 -> 4, 2 frame 1, 3 wait 1,
	// 4 label, 5 frame 2, 6 wait 1
	StepList list({{AnimationRandomRotate, 1}, {AnimationRandomGoto, 50, 0, 4},
	               {AnimationExactFrame, 1}, {AnimationWait, 1}, {AnimationLabel},
	               {AnimationExactFrame, 2}, {AnimationWait, 1}});
	for (int pass = 0; pass < 8; ++pass) {
		const uint32_t seed = SyncRandSeed;
		// Predicts both draws with the real generator, in the order of the steps: the rotate takes
		// the first draw and turns backwards if its bit 256 is set, the goto takes the second. The
		// seed is then put back so that AnimateUnit draws the same two numbers.
		const int turn = (NextSyncRandom() & 256) ? -1 : 1;
		const bool jump = NextSyncRandom() % 100 < 50;
		SyncRandSeed = seed;
		const unsigned char before = unit_->Direction;
		AnimateUnit(*unit_, list.First());
		// One direction is 32 of the 256 units of a full turn, and the cast wraps the sum as the
		// stored byte does: 0 - 32 becomes 224.
		EXPECT_EQ(unit_->Direction, (unsigned char)(before + turn * 32)) << pass;
		EXPECT_EQ(unit_->Frame, jump ? 2 : 1) << pass;
		// Falling through meets two waits where a jump meets one. The extra call takes the list to
		// its end, so the next pass starts at the rotate again and the predicted draws stay in
		// step.
		if (!jump) {
			AnimateUnit(*unit_, list.First()); // frame 2 of the fall-through
		}
	}
}

TEST_F(AnimationRunTest, RotateTurnsByTheTypesDirections)
{
	// One direction is worth 256 divided by the type's number of directions, and the result wraps:
	// 224 + 2 * 32 = 288 becomes 32. A type with 0 directions must leave the unit as it was.
	struct Case
	{
		int Directions, From, Amount, To;
	} cases[] = {{8, 0, 1, 32}, {8, 0, -1, 224}, {8, 224, 2, 32}, {16, 0, 3, 48}, {0, 10, 1, 10}};
	for (const Case &c : cases) {
		type_->NumDirections = c.Directions;
		unit_->Direction = c.From;
		RotateUnit(*unit_, c.Amount);
		EXPECT_EQ(unit_->Direction, c.To) << c.Directions << " " << c.From << " " << c.Amount;
	}
}

TEST_F(AnimationRunTest, SoundsPlayOnlyForWhatTheLocalPlayerSees)
{
	CAnimationStep dummy;
	StepList list({{AnimationSound}, {AnimationRandomSound}, {AnimationWait, 1}});
	list[0].Sounds = {reinterpret_cast<CSound *>(&dummy)};
	list[1].Sounds = {reinterpret_cast<CSound *>(&dummy), reinterpret_cast<CSound *>(&dummy)};
	// A seen unit plays both sound steps in one call, hence 2. With the map revealed, the unit is
	// heard even though its count is 0.
	struct Case
	{
		int Seen;
		bool Reveal;
		int Sounds;
	} cases[] = {{0, false, 0}, {1, false, 2}, {0, true, 2}};
	for (const Case &c : cases) {
		Seen.Sounds = 0;
		unit_->VisCount[0] = c.Seen;
		ReplayRevealMap = c.Reveal;
		const uint32_t seed = SyncRandSeed;
		AnimateUnit(*unit_, list.First());
		EXPECT_EQ(Seen.Sounds, c.Sounds);
		EXPECT_EQ(SyncRandSeed, seed) << "sound choice must not draw synchronised numbers";
	}
}

// A passenger firing from its transporter runs its animation off the map,
// where its own counts of seen fields are the ones it had when it boarded.
TEST_F(AnimationRunTest, PassengersAreHeardAsTheirTransporterIsSeen)
{
	CAnimationStep dummy;
	StepList list({{AnimationSound}, {AnimationWait, 1}});
	list[0].Sounds = {reinterpret_cast<CSound *>(&dummy)};
	CUnit *transporter = MakeUnitAndPlace(5, 5, *type_, &Players[1]);
	RemoveUnit(*unit_, transporter);
	ASSERT_EQ(unit_->Container, transporter);
	// The first two rows set the counts against each other: the passenger's own count must neither
	// let a sound through nor hold one back.
	struct Case
	{
		int PassengerSeen, TransporterSeen;
		int Sounds;
	} cases[] = {{1, 0, 0}, {0, 1, 1}, {1, 1, 1}, {0, 0, 0}};
	for (const Case &c : cases) {
		Seen.Sounds = 0;
		unit_->VisCount[0] = c.PassengerSeen;
		transporter->VisCount[0] = c.TransporterSeen;
		AnimateUnit(*unit_, list.First());
		EXPECT_EQ(Seen.Sounds, c.Sounds) << c.PassengerSeen << " " << c.TransporterSeen;
	}
}

TEST_F(AnimationRunTest, AttackStepFiresOrCastsAndReveals)
{
	StepList list({{AnimationAttack}, {AnimationWait, 5}});
	CUnit *goal = MakeUnitAndPlace(5, 5, *type_, &Players[2]);
	Players[1].Type = PlayerPerson; // computer players see every uncloaked unit
	// ReCast starts at 1 in each case, so a 0 shows that the step wrote it. A cast result of 3
	// ends as 1 and a result of 2 as 0, and a goal the player can't see clears it without a cast.
	struct Case
	{
		int Action;
		bool Goal, GoalSeen;
		int CastResult;
		int Fires, Casts, ReCast;
	} cases[] = {
		{UnitActionAttack, false, false, 1, 1, 0, 1}, // ReCast untouched
		{UnitActionSpellCast, false, false, 3, 0, 1, 1},
		{UnitActionSpellCast, true, true, 2, 0, 1, 0},
		{UnitActionSpellCast, true, false, 1, 0, 0, 0},
	};
	for (const Case &c : cases) {
		Seen = Calls();
		Seen.CastResult = c.CastResult;
		unit_->AnimState = CUnitAnimState();
		unit_->ReCast = 1;
		// Starts above 0 so that the last check of the loop proves the step reveals the unit, even
		// in the case where nothing is fired or cast.
		unit_->Variable[INVISIBLE_INDEX].Value = 50;
		COrder &order = *unit_->CurrentOrder();
		order.Action = c.Action;
		order.Goal = c.Goal ? goal : nullptr;
		// Player 1 sees the goal when its fields are marked seen for it.
		goal->VisCount[1] = c.GoalSeen ? 1 : 0;
		AnimateUnit(*unit_, list.First());
		// The goal was set by hand for this case only, so it is taken out again before the order
		// is used further.
		order.Goal = nullptr;
		EXPECT_EQ(Seen.Fires, c.Fires);
		EXPECT_EQ(Seen.Casts, c.Casts);
		EXPECT_EQ(int(unit_->ReCast), c.ReCast);
		EXPECT_EQ(unit_->Variable[INVISIBLE_INDEX].Value, 0);
	}
}

TEST_F(AnimationRunTest, UnbreakableStepSetsTheFlag)
{
	// The wait between the two flag steps ends the first call, so the flag can be seen set before
	// the second call clears it.
	StepList list({{AnimationUnbreakable, 1}, {AnimationWait, 1}, {AnimationUnbreakable, 0},
	               {AnimationWait, 1}});
	AnimateUnit(*unit_, list.First());
	EXPECT_TRUE(unit_->AnimState.Unbreakable);
	AnimateUnit(*unit_, list.First());
	EXPECT_FALSE(unit_->AnimState.Unbreakable);
}

TEST_F(AnimationRunTest, AnimationWithoutWaitStopsAndIsReportedOnce)
{
	// Two ways to run forever: this list starts again at its end, the other jumps back by a goto.
	// AnimateUnit has to give up on both and return.
	StepList list({{AnimationExactFrame, 1}, {AnimationRotate, 1}});
	StepList loop({{AnimationLabel}, {AnimationExactFrame, 1}, {AnimationGoto, 0, 0, 0}});
	for (const StepList *l : {&list, &loop}) {
		testing::internal::CaptureStderr();
		for (int i = 0; i < 3; ++i) {
			AnimateUnit(*unit_, l->First());
		}
		const std::string err = testing::internal::GetCapturedStderr();
		EXPECT_NE(err.find("never waits"), std::string::npos) << err;
		// The first and the last match being at the same place means that the message came exactly
		// once in three calls. The second list is reported as well, so the report is kept per
		// list.
		EXPECT_EQ(err.find("never waits"), err.rfind("never waits")) << err;
	}
	EXPECT_EQ(unit_->Frame, 1);
}

} // namespace
