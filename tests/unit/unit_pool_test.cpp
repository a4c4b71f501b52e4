// The unit pool: limits, slot reuse, references and owner registration.
#include "unit/unit_world.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace {

// Makes and releases units and checks what becomes of their slots, their entries in the global and
// player tables, and the owner's counts. MakeUnit enters a unit in these tables; ReleaseUnit takes
// it out once no reference is left and queues its slot for later use. The tests set GameCycle by
// hand, because the wait before reuse is measured in cycles. The heading tests need no world and
// work on plain local units.
class UnitPoolTest : public UnitWorld
{
protected:
	void SetUp() override
	{
		MakeWorld(8, 8);
		type_ = &MakeType({});
	}
	CUnitType *type_ = nullptr;
};

TEST_F(UnitPoolTest, LiveUnitLimitIs512)
{
	for (int i = 0; i < UnitMax; ++i) {
		ASSERT_NE(MakeUnit(*type_, &Players[1]), nullptr) << i;
	}
	EXPECT_EQ(MakeUnit(*type_, &Players[1]), nullptr);
	EXPECT_EQ(MakeUnitAndPlace(1, 1, *type_, &Players[1]), nullptr);
	EXPECT_EQ(NumUnits, UnitMax);
	// The two refused units must not have been added to the owner's table.
	EXPECT_EQ(Players[1].TotalNumUnits, UnitMax);

	// Room in the live table comes back at once, while the slot itself still has to wait. The new
	// unit therefore takes a slot never used before.
	ReleaseUnit(*Units[0]);
	EXPECT_NE(MakeUnit(*type_, nullptr), nullptr);
}

// A unit released at cycle c comes back at c + 501, oldest first; before
// that a new slot is used.
TEST_F(UnitPoolTest, ReleasedSlotsReturnAfterTheDelayOldestFirst)
{
	CUnit *a = MakeUnit(*type_, nullptr);
	CUnit *b = MakeUnit(*type_, nullptr);
	const int slotA = a->Slot, slotB = b->Slot;
	GameCycle = 100;
	ReleaseUnit(*a);
	GameCycle = 101;
	ReleaseUnit(*b);
	EXPECT_EQ(NumUnits, 0);

	struct Step {
		unsigned long cycle;
		int slot; // -1: a never-used slot
	};
	// Slot a is due at 100 + 501 = 601 and slot b at 602. At 600 neither is ready. At 601 the
	// first call takes a, and the second needs a new slot because b is one cycle short.
	const Step steps[] = {{300, -1}, {600, -1}, {601, slotA}, {601, -1}, {602, slotB}};
	for (const Step &s : steps) {
		GameCycle = s.cycle;
		// UnitSlotFree is the next slot never used, so it must be read before MakeUnit moves it
		// on.
		const unsigned before = UnitSlotFree;
		CUnit *u = MakeUnit(*type_, nullptr);
		ASSERT_NE(u, nullptr);
		if (s.slot < 0) {
			EXPECT_EQ(u->Slot, int(before)) << "cycle " << s.cycle;
		} else {
			EXPECT_EQ(u->Slot, s.slot) << "cycle " << s.cycle;
			EXPECT_EQ(UnitSlots[s.slot], u);
			EXPECT_EQ(u->Type, type_);
			EXPECT_EQ(u->OrderCount, 1);
		}
	}
}

TEST_F(UnitPoolTest, SlotNumbersRunOut)
{
	for (int i = 0; i < UnitSlotMax; ++i) {
		CUnit *u = MakeUnit(*type_, nullptr);
		ASSERT_NE(u, nullptr) << i;
		// Releasing at once keeps the live count at one, so the slots run out and not the live
		// unit limit.
		ReleaseUnit(*u); // never reusable: the cycle stands still
	}
	EXPECT_EQ(MakeUnit(*type_, nullptr), nullptr);
	GameCycle = 501;
	CUnit *u = MakeUnit(*type_, nullptr);
	ASSERT_NE(u, nullptr);
	EXPECT_EQ(u->Slot, 0);
}

TEST_F(UnitPoolTest, SavedGameReference)
{
	const struct {
		int slot;
		const char *ref;
	} cases[] = {{0, "U0000"}, {0x1a2b, "U1A2B"}, {0xabc, "U0ABC"}, {65534, "UFFFE"}};
	for (const auto &c : cases) {
		CUnit u;
		u.Slot = c.slot;
		// Room for the U, four upper-case hex digits padded with zeros, and the closing null.
		char buf[6];
		EXPECT_STREQ(UnitReference(u, buf), c.ref);
	}
}

TEST_F(UnitPoolTest, ReferencesKeepADestroyedUnit)
{
	CUnit *u = MakeUnit(*type_, nullptr);
	CUnit *other = MakeUnit(*type_, nullptr);
	// A new unit starts with one reference, so there are now 3. ReleaseUnit gives up one, and the
	// unit stays in the table until the other two are dropped.
	u->IncreaseRefs();
	u->IncreaseRefs();
	ReleaseUnit(*u);
	EXPECT_TRUE(u->Destroyed);
	EXPECT_EQ(NumUnits, 2);
	u->DecreaseRefs();
	EXPECT_EQ(NumUnits, 2);
	u->DecreaseRefs();
	EXPECT_EQ(NumUnits, 1);
	// The last unit is moved into the gap, and its back pointer must follow or its own removal
	// would clear the wrong entry.
	EXPECT_EQ(Units[0], other);
	EXPECT_EQ(other->UnitSlot, &Units[0]);
	EXPECT_EQ(ReleasedHead, u);
	EXPECT_EQ(u->Type, nullptr);
}

TEST_F(UnitPoolTest, LoadingLeavesReferencesAlone)
{
	CUnit *u = MakeUnit(*type_, nullptr);
	// While this is set, both calls leave the count as it was, so Refs stays at the 1 the unit was
	// made with.
	SaveGameLoading = 1;
	u->IncreaseRefs();
	EXPECT_EQ(u->Refs, 1u);
	u->DecreaseRefs();
	EXPECT_EQ(u->Refs, 1u);
}

// Registration and loss keep the owner's counts in step, vanishing
// buildings included.
TEST_F(UnitPoolTest, OwnerCounts)
{
	CUnitType &wall = MakeType({1, 1, 0, 0, 0, true});
	UnitTypeHumanWall = &wall;
	// A vanishing building counts as a building and gives supply, but enters no table and adds no
	// demand. A wall is the reverse: it is in the table and has demand, but counts as neither unit
	// nor building.
	const struct {
		const char *name;
		TestTypeShape shape;
		bool wall;
		int units, buildings, numBuildings, inTable;
	} cases[] = {
	    {"unit", {}, false, 1, 0, 0, 1},
	    {"building", {2, 2, 0, 0, 0, true}, false, 0, 1, 1, 1},
	    {"vanishing building", {2, 2, 0, 0, 0, true, false, false, false, true}, false, 0, 0, 1, 0},
	    {"wall", {}, true, 0, 0, 0, 1},
	};
	for (const auto &c : cases) {
		SCOPED_TRACE(c.name);
		CPlayer &p = Players[2];
		p.Clear();
		// Clear wipes the player, so the number and kind are set again. The number selects the
		// Stats entry checked below.
		p.Index = 2;
		p.Type = PlayerComputer;
		CUnitType &t = c.wall ? wall : MakeType(c.shape);
		t.Demand = 3;
		t.Supply = 4;
		CUnit *u = MakeUnit(t, &p);
		ASSERT_NE(u, nullptr);
		UpdateForNewUnit(*u, 0);
		EXPECT_EQ(p.Demand, 3 * c.inTable);
		EXPECT_EQ(p.Supply, 4);
		EXPECT_EQ(p.TotalUnits, c.units);
		EXPECT_EQ(p.TotalBuildings, c.buildings);
		EXPECT_EQ(p.NumBuildings, c.numBuildings);
		EXPECT_EQ(p.TotalNumUnits, c.inTable);
		EXPECT_EQ(p.UnitTypesCount[t.Slot], c.inTable);
		EXPECT_EQ(u->Stats, &t.Stats[2]);
		RemoveUnitFromPlayer(*u);
		EXPECT_EQ(p.NumBuildings, 0);
		EXPECT_EQ(p.Demand, 0);
		EXPECT_EQ(p.Supply, 0);
		EXPECT_EQ(p.TotalNumUnits, 0);
		EXPECT_EQ(p.UnitTypesCount[t.Slot], 0);
	}
	// The wall type belongs to this test's world, so the global must not keep pointing at it.
	UnitTypeHumanWall = nullptr;
}

TEST_F(UnitPoolTest, PlayerTableStaysCompact)
{
	CUnit *u[3];
	for (CUnit *&x : u) {
		x = MakeUnit(*type_, &Players[1]);
	}
	RemoveUnitFromPlayer(*u[0]);
	ASSERT_EQ(Players[1].TotalNumUnits, 2);
	// The gap is filled with the last unit, so removal does not keep the table's order. PlayerSlot
	// has to follow the move.
	EXPECT_EQ(Players[1].Units[0], u[2]);
	EXPECT_EQ(u[2]->PlayerSlot, &Players[1].Units[0]);
	EXPECT_EQ(Players[1].Units[1], u[1]);
}

TEST(UnitHeadingTest, DirectionToHeading)
{
	// A full turn is 256 steps, clockwise from north, with y growing downwards: east is 64 and
	// south 128. (100, -1) lies at about 63.6 and is rounded down to 63.
	const struct {
		int dx, dy, heading;
	} cases[] = {{0, 0, 0},  {1, 0, 64},   {0, 1, 128},   {-1, 0, 192}, {0, -1, 0},
	             {1, -1, 32}, {1, 1, 96},  {-1, 1, 160},  {-1, -1, 224}, {100, -1, 63}};
	for (const auto &c : cases) {
		EXPECT_EQ(DirectionToHeading(c.dx, c.dy), c.heading) << c.dx << "," << c.dy;
	}
}

TEST(UnitHeadingTest, FramesOfEightDirections)
{
	CUnitType type;
	type.NumDirections = 8;
	// Eight directions use 5 drawn frames, north to south; western ones mirror them and are stored
	// as -frame - 1. Direction 160 is the fifth step, mirrored to frame 3, so -4. The animation
	// row is kept: -8 means frame 7 in the row starting at 5, and direction 224 mirrors to 1,
	// giving frame 6, stored as -7.
	const struct {
		int direction, frameBefore, frame;
	} cases[] = {{0, 0, 0}, {96, 0, 3}, {160, 0, -4}, {128, 0, 4}, {64, 7, 7}, {224, -8, -7}};
	for (const auto &c : cases) {
		CUnit u;
		u.Type = &type;
		u.Direction = (unsigned char)c.direction;
		u.Frame = c.frameBefore;
		UnitUpdateHeading(u);
		EXPECT_EQ(u.Frame, c.frame) << c.direction;
	}
}

TEST_F(UnitPoolTest, NewBuildingsFaceNorth)
{
	CUnitType &building = MakeType({2, 2, 0, 0, 0, true});
	building.Sprite = reinterpret_cast<CPlayerColorGraphic *>(&building); // any non-null
	// Other units get a facing that varies with the slot, so a single 0 could be luck.
	for (int i = 0; i < 20; ++i) {
		EXPECT_EQ(MakeUnit(building, nullptr)->Direction, 0);
	}
	// This points at no real graphic, so it is cleared before the world is taken down.
	building.Sprite = nullptr;
}

// A new unit's first facing looks like chance but follows from its slot
// and the cycle, never from the process: every host, and a game loaded from
// a save, gives the unit made in a cycle the same facing.
TEST_F(UnitPoolTest, ANewUnitFacesTheSameWayInEveryProcess)
{
	CUnitType &walker = MakeType({});
	walker.NumDirections = 8;
	walker.Sprite = reinterpret_cast<CPlayerColorGraphic *>(&walker); // any non-null
	GameCycle = 70;
	std::vector<int> facings[2];
	for (unsigned process = 0; process < 2; ++process) {
		srand(process + 1); // each process draws other numbers of its own
		for (int i = 0; i < 16; ++i) {
			facings[process].push_back(MakeUnit(walker, nullptr)->Direction);
		}
		// Emptying the pool lets the second round hand out the same slots at the same cycle, the
		// two things the facing depends on.
		CleanUnits();
	}
	EXPECT_EQ(facings[0], facings[1]);
	// Sorted only after the comparison, which needs the original order. unique drops neighbouring
	// duplicates only, so without sorting the count of distinct facings could come out too high.
	std::sort(facings[0].begin(), facings[0].end());
	EXPECT_GT(std::unique(facings[0].begin(), facings[0].end()) - facings[0].begin(), 8);
	walker.Sprite = nullptr;
}

TEST_F(UnitPoolTest, ContainerRing)
{
	CUnit *host = MakeUnit(*type_, nullptr);
	CUnit *u[3];
	for (CUnit *&x : u) {
		x = MakeUnit(*type_, nullptr);
		AddUnitInContainer(*x, *host);
	}
	EXPECT_EQ(host->InsideCount, 3);
	EXPECT_EQ(host->UnitInside, u[2]);
	// Visited from the first along NextContained: newest first.
	std::vector<CUnit *> order;
	CUnit *it = host->UnitInside;
	// The units form a ring with no null at the end, so the walk is bounded by InsideCount.
	for (int i = 0; i < host->InsideCount; ++i, it = it->NextContained) {
		order.push_back(it);
	}
	EXPECT_EQ(order, (std::vector<CUnit *>{u[2], u[1], u[0]}));
	RemoveUnitFromContainer(*u[2]);
	// Removing the first unit makes the next one the head, and the two that remain point at each
	// other.
	EXPECT_EQ(host->UnitInside, u[1]);
	EXPECT_EQ(u[1]->NextContained, u[0]);
	EXPECT_EQ(u[0]->NextContained, u[1]);
	RemoveUnitFromContainer(*u[0]);
	RemoveUnitFromContainer(*u[1]);
	EXPECT_EQ(host->UnitInside, nullptr);
	EXPECT_EQ(host->InsideCount, 0);
	EXPECT_EQ(u[1]->Container, nullptr);
}

} // namespace

namespace {

TEST_F(UnitPoolTest, NewUnitsRaiseSupplyAndIncomes)
{
	CUnitType &farm = MakeType({2, 2, 0, 0, 0, true});
	farm.Supply = 4;
	farm.ImproveIncomes[1] = 110;
	farm.ImproveIncomes[2] = 90;
	CPlayer &p = Players[1];
	p.Incomes[1] = 100;
	p.Incomes[2] = 100;
	CUnit *u = MakeUnit(farm, &p);
	UpdateForNewUnit(*u, 0);
	EXPECT_EQ(p.Supply, 4);
	// An income is only ever raised: 110 replaces 100, while 90 leaves the other at 100.
	EXPECT_EQ(p.Incomes[1], 110);
	EXPECT_EQ(p.Incomes[2], 100);
	UpdateForNewUnit(*u, 1); // an upgrade keeps the supply
	EXPECT_EQ(p.Supply, 4);
}

} // namespace

TEST_F(UnitPoolTest, VariablesDefinedLaterWidenLiveUnits)
{
	lua_State *l = EnsureScriptHost();
	CUnit *unit = MakeUnit(*type_, &Players[0]);
	ASSERT_NE(nullptr, unit);
	// Gives the unit one entry per variable known so far, the state from which the script call
	// must widen it.
	unit->Variable.assign(VariableNames.size(), CUnitVariable());
	unit->Variable[HP_INDEX].Value = 9;
	ASSERT_EQ("", RunScriptProtected(l, "DefineVariables('PoolTestLaterVariable', {Max = 4})"));
	ASSERT_EQ(VariableNames.size(), unit->Variable.size());
	EXPECT_EQ(9, unit->Variable[HP_INDEX].Value);
	// A unit already alive gets a blank entry, not the Max of 4 from the definition.
	EXPECT_EQ(0, unit->Variable.back().Max);
}
