// What units see and who sees them, kept balanced through every change.
#include "unit/unit_world.h"

#include <random>
#include <vector>

#include "map/viewport.h"
#include "unit/unit_cache.h"
#include "unit/unit_place.h"
#include "unit/unit_sight.h"

namespace {

// Counters rebuilt from scratch: every unit whose sight is on the map marks
// its areas into these instead of the fields.
struct Recount
{
	std::vector<int> Sight[PlayerMax], Cloak[PlayerMax], Radar[PlayerMax], Jammer[PlayerMax];
};
Recount *Current;
int RecountWidth;
#define RECOUNT_MARKER(name, table)                                                   \
	void name(const CPlayer &p, int x, int y) { ++Current->table[p.Index][x + y * RecountWidth]; }
RECOUNT_MARKER(CountSight, Sight)
RECOUNT_MARKER(CountCloak, Cloak)
RECOUNT_MARKER(CountRadar, Radar)
RECOUNT_MARKER(CountJammer, Jammer)

int StatValue(const CUnit &u, int index, bool max)
{
	const CUnitVariable &v = u.Type->Stats[u.Player->Index].Variables[index];
	return max ? v.Max : v.Value;
}

class UnitSightTest : public UnitWorld
{
protected:
	void SetUp() override { MakeWorld(24, 20); }

	// Compares every field counter and every placed unit's VisCount with a
	// recount from the units' positions, owners and types.
	void ExpectBalanced(const char *when)
	{
		SCOPED_TRACE(when);
		const int w = Map.Info.MapWidth, n = w * Map.Info.MapHeight;
		Recount rc;
		for (int p = 0; p < PlayerMax; ++p) {
			for (auto *t : {&rc.Sight[p], &rc.Cloak[p], &rc.Radar[p], &rc.Jammer[p]}) {
				t->assign(n, 0);
			}
		}
		Current = &rc;
		RecountWidth = w;
		for (int i = 0; i < NumUnits; ++i) {
			const CUnit &u = *Units[i];
			const CUnit *outer = &u;
			while (outer->Container) {
				outer = outer->Container;
			}
			if (!u.Player || outer->Removed) {
				continue;
			}
			const CUnitType &box = *outer->Type;
			const int range = outer->Constructed ? 0 : StatValue(*outer, SIGHTRANGE_INDEX, true);
			MarkSightArea(*u.Player, outer->X, outer->Y, box.TileWidth, box.TileHeight, range,
			              CountSight);
			if (u.Type->DetectCloak) {
				MarkSightArea(*u.Player, outer->X, outer->Y, box.TileWidth, box.TileHeight,
				              range, CountCloak);
			}
			if (outer == &u) {
				MarkSightArea(*u.Player, u.X, u.Y, box.TileWidth, box.TileHeight,
				              StatValue(u, RADAR_INDEX, false), CountRadar);
				MarkSightArea(*u.Player, u.X, u.Y, box.TileWidth, box.TileHeight,
				              StatValue(u, RADARJAMMER_INDEX, false), CountJammer);
			}
		}
		int wrong = 0;
		for (int f = 0; f < n && wrong < 5; ++f) {
			const CMapField &mf = Map.Fields[f];
			for (int p = 0; p < PlayerMax; ++p) {
				const int seen = mf.Visible[p] >= 2 ? mf.Visible[p] - 1 : 0;
				if (seen != rc.Sight[p][f] || mf.VisCloak[p] != rc.Cloak[p][f] ||
				    mf.Radar[p] != rc.Radar[p][f] || mf.RadarJammer[p] != rc.Jammer[p][f]) {
					ADD_FAILURE() << "field " << f % w << "," << f / w << " player " << p;
					++wrong;
				}
			}
		}
		for (int i = 0; i < NumUnits; ++i) {
			const CUnit &u = *Units[i];
			if (u.Removed) {
				continue;
			}
			for (int p = 0; p < 4; ++p) {
				const bool cloak = u.Type->PermanentCloak && u.Player->Index != p;
				int count = 0;
				for (int dy = 0; dy < u.Type->TileHeight; ++dy) {
					for (int dx = 0; dx < u.Type->TileWidth; ++dx) {
						const CMapField &mf = *Map.Field(u.X + dx, u.Y + dy);
						count += cloak ? mf.VisCloak[p] != 0 : mf.Visible[p] >= (Map.NoFogOfWar ? 1 : 2);
					}
				}
				EXPECT_EQ(u.VisCount[p], count) << "unit " << u.Slot << " player " << p;
			}
			// The local person holds a reference on a building it remembers
			// under fog.
			const bool held = u.Type->VisibleUnderFog && (u.SeenState.ByPlayer & 1) && !u.IsVisible(Players[0]);
			EXPECT_EQ(u.Refs, held ? 2u : 1u) << "unit " << u.Slot;
		}
		// Occupancy flags: land plus what the placed units set.
		std::vector<int> flags(n, FieldLand);
		for (int i = 0; i < NumUnits; ++i) {
			const CUnit &u = *Units[i];
			for (int dy = 0; !u.Removed && dy < u.Type->TileHeight; ++dy) {
				for (int dx = 0; dx < u.Type->TileWidth; ++dx) {
					flags[u.X + dx + (u.Y + dy) * w] |= u.Type->FieldFlags;
				}
			}
		}
		for (int f = 0; f < n; ++f) {
			ASSERT_EQ(Map.Fields[f].Flags, flags[f]) << "field " << f % w << "," << f / w;
		}
	}

	// Place, move, change owner, board and unload in a random order; after
	// every step the counters match a recount, and with every unit gone they
	// are all back to nothing.
	void RunRandomSequence(unsigned seed);
};

void UnitSightTest::RunRandomSequence(unsigned seed)
{
	const TestTypeShape shapes[] = {
	    {1, 1, 3},                                   // scout
	    {1, 1, 2, 0, 0, false, true},                // detects cloak
	    {2, 2, 4, 6, 0, true, false, false, true},   // radar building, remembered under fog
	    {1, 1, 1, 0, 3},                             // jammer
	    {1, 1, 2, 0, 0, false, false, true},         // permanently cloaked
	    {2, 2, 5, 2, 1, false, true},                // transporter
	};
	std::vector<CUnitType *> types;
	for (const TestTypeShape &s : shapes) {
		types.push_back(&MakeType(s));
	}
	Players[1].SharedVision = 1 << 2;
	Players[2].SharedVision = 1 << 1;
	Players[3].SharedVision = 1 << 0;

	std::mt19937 rng(seed);
	auto pick = [&rng](int n) { return int(rng() % unsigned(n)); };
	std::vector<CUnit *> units;
	for (int i = 0; i < 16; ++i) {
		CUnit *u = MakeUnit(*types[i % types.size()], &Players[pick(4)]);
		for (int tries = 0; tries < 100; ++tries) {
			const int x = pick(22), y = pick(18);
			if (UnitFitsAt(*u, x, y)) {
				PlaceUnit(*u, x, y);
				break;
			}
		}
		units.push_back(u);
	}
	ExpectBalanced("placed");

	auto isHost = [](const CUnit *u) { return u->Type->TileWidth == 2; };
	for (int step = 0; step < 600; ++step) {
		CUnit &u = *units[pick(int(units.size()))];
		switch (pick(4)) {
			case 0: // move to a nearby free tile
				if (!u.Removed && !u.Type->Building) {
					const int x = u.X + pick(5) - 2, y = u.Y + pick(5) - 2;
					UnitCacheRemove(&u);
					UnmarkUnitFieldFlags(u);
					const bool fits = UnitFitsAt(u, x, y);
					UnitCacheInsert(&u);
					MarkUnitFieldFlags(u);
					if (fits) {
						u.MoveToXY(x, y);
					}
				}
				break;
			case 1: { // change owner
				CPlayer &to = Players[pick(4)];
				ChangeUnitSight(u, [&u, &to] {
					u.Player = &to;
					u.Stats = &u.Type->Stats[to.Index];
				});
				break;
			}
			case 2: { // board a host on the map or inside another host
				CUnit &host = *units[pick(int(units.size()))];
				if (!u.Removed && &host != &u && isHost(&host) && !host.Removed) {
					RemoveUnit(u, &host);
				}
				break;
			}
			case 3: // unload onto a free tile around the host
				if (u.Container && !GetFirstContainer(u)->Removed) {
					DropOutOnSide(u, pick(256), u.Container->Type->TileWidth,
					              u.Container->Type->TileHeight);
				}
				break;
		}
		ExpectBalanced("after a step");
		if (HasFatalFailure() || HasFailure()) {
			FAIL() << "at step " << step;
		}
	}

	// Hosts first: their passengers' sight goes with them.
	for (CUnit *u : units) {
		if (!u->Container) {
			RemoveUnit(*u, nullptr);
		}
	}
	for (int f = 0; f < Map.Info.MapWidth * Map.Info.MapHeight; ++f) {
		for (int p = 0; p < PlayerMax; ++p) {
			const CMapField &mf = Map.Fields[f];
			ASSERT_LE(mf.Visible[p], 1);
			ASSERT_EQ(mf.VisCloak[p] + mf.Radar[p] + mf.RadarJammer[p], 0);
		}
	}
}

TEST_F(UnitSightTest, RandomisedChangesStayBalanced)
{
	RunRandomSequence(7);
}

// Without fog explored fields count as seen, and the markers skip the
// fields already explored.
TEST_F(UnitSightTest, RandomisedChangesStayBalancedWithoutFog)
{
	Map.NoFogOfWar = true;
	RunRandomSequence(11);
	Map.NoFogOfWar = false;
}

TEST_F(UnitSightTest, UnderConstructionSeesNothing)
{
	CUnit *u = MakeUnit(MakeType({2, 2, 4, 5, 0, true}), &Players[1]);
	u->Constructed = 1;
	u->CurrentOrder()->Action = UnitActionBuilt;
	PlaceUnit(*u, 5, 5);
	EXPECT_EQ(u->CurrentSightRange, 0);
	for (int f = 0; f < Map.Info.MapWidth * Map.Info.MapHeight; ++f) {
		EXPECT_LE(Map.Fields[f].Visible[1], 1);
		EXPECT_EQ(Map.Fields[f].Radar[1], 0);
	}
}

// Passengers see with the outermost host's range from its fields.
TEST_F(UnitSightTest, PassengersSeeFromTheOutermostHost)
{
	CUnit *building = MakeUnitAndPlace(2, 2, MakeType({2, 2, 1, 0, 0, true}), &Players[1]);
	CUnit *ship = MakeUnitAndPlace(10, 10, MakeType({1, 1, 6}), &Players[1]);
	CUnit *rider = MakeUnitAndPlace(15, 10, MakeType({1, 1, 8}), &Players[2]);
	RemoveUnit(*rider, ship);
	RemoveUnit(*ship, building);
	EXPECT_EQ(rider->X, 2);
	EXPECT_EQ(rider->CurrentSightRange, 1);
	EXPECT_EQ(Map.Field(3, 4)->Visible[2], 2); // range 1 below the building
	EXPECT_EQ(Map.Field(2, 5)->Visible[2], 0); // range 2 would reach it
	EXPECT_EQ(Map.Field(15, 10)->Visible[2], 1);
	ExpectBalanced("inside");
}

TEST_F(UnitSightTest, FogOffCountsExploredFields)
{
	CUnit *u = MakeUnitAndPlace(4, 4, MakeType({}), &Players[1]);
	EXPECT_EQ(u->VisCount[2], 0);
	Map.Field(4, 4)->Visible[2] = 1;
	Map.NoFogOfWar = true;
	UnitCountSeen(*u);
	EXPECT_EQ(u->VisCount[2], 1);
	EXPECT_TRUE(u->IsVisible(Players[2]));
	Map.NoFogOfWar = false;
}

TEST_F(UnitSightTest, PermanentCloakShowsOnlyToDetectors)
{
	CUnit *cloaked = MakeUnitAndPlace(6, 6, MakeType({1, 1, 2, 0, 0, false, false, true}), &Players[1]);
	CUnit *watcher = MakeUnitAndPlace(7, 6, MakeType({1, 1, 3}), &Players[2]);
	EXPECT_TRUE(cloaked->IsVisible(Players[1]));
	EXPECT_FALSE(cloaked->IsVisible(Players[2]));
	CUnit *detector = MakeUnitAndPlace(9, 6, MakeType({1, 1, 3, 0, 0, false, true}), &Players[2]);
	EXPECT_TRUE(cloaked->IsVisible(Players[2]));
	detector->MoveToXY(18, 16);
	EXPECT_FALSE(cloaked->IsVisible(Players[2]));
	EXPECT_TRUE(watcher->IsVisible(Players[1]));
	ExpectBalanced("cloak");
}

// A building seen by the local person and left under fog keeps its
// picture and a reference until the person looks again.
TEST_F(UnitSightTest, RememberedUnderFog)
{
	CUnit *mine = MakeUnitAndPlace(3, 3, MakeType({2, 2, 0, 0, 0, true, false, false, true}), &Players[3]);
	mine->Frame = 4;
	CUnit *scout = MakeUnitAndPlace(6, 3, MakeType({1, 1, 3}), &Players[0]);
	EXPECT_TRUE(mine->SeenState.ByPlayer & 1);
	EXPECT_EQ(mine->Refs, 1u);
	scout->MoveToXY(20, 15);
	EXPECT_FALSE(mine->IsVisible(Players[0]));
	EXPECT_EQ(mine->Refs, 2u);
	EXPECT_EQ(mine->SeenState.Frame, 4);
	EXPECT_EQ(mine->SeenState.X, 3);
	EXPECT_TRUE(mine->IsVisibleAsGoal(Players[0]));
	scout->MoveToXY(6, 3);
	EXPECT_EQ(mine->Refs, 1u);
}

TEST_F(UnitSightTest, InvisibleUnitsShowOnlyToOwnerAndPartners)
{
	CUnit *ghost = MakeUnitAndPlace(5, 5, MakeType({1, 1, 1}), &Players[1]);
	MakeUnitAndPlace(6, 5, MakeType({1, 1, 3}), &Players[2]);
	ghost->Variable[INVISIBLE_INDEX].Value = 1;
	EXPECT_TRUE(ghost->IsVisibleOnMap(Players[1]));
	EXPECT_FALSE(ghost->IsVisibleOnMap(Players[2]));
	EXPECT_FALSE(ghost->IsVisibleAsGoal(Players[2]));
	Players[1].SharedVision = 1 << 2;
	Players[2].SharedVision = 1 << 1;
	EXPECT_TRUE(ghost->IsVisibleOnMap(Players[2]));
}

// A dying unit gives its fields up when a neighbour on them leaves.
TEST_F(UnitSightTest, DyingUnitsDoNotBlock)
{
	CUnitType &flyer = MakeType({});
	flyer.FieldFlags = FieldAirUnit;
	CUnit *dying = MakeUnitAndPlace(4, 4, MakeType({}), &Players[1]);
	CUnit *other = MakeUnitAndPlace(4, 4, flyer, &Players[1]);
	dying->CurrentOrder()->Action = UnitActionDie;
	other->MoveToXY(5, 4);
	EXPECT_EQ(Map.Field(4, 4)->Flags, FieldLand);
	EXPECT_EQ(Map.Field(5, 4)->Flags, FieldLand | FieldAirUnit);
}

} // namespace

namespace {

TEST_F(UnitSightTest, RevealExploresAndShowsNeutralUnits)
{
	Players[4].Type = PlayerNeutral;
	CUnit *mine = MakeUnitAndPlace(8, 8, MakeType({2, 2, 0, 0, 0, true, false, false, true}), &Players[4]);
	Map.Field(0, 0)->Visible[1] = 3;
	Map.Reveal();
	EXPECT_EQ(Map.Field(0, 0)->Visible[1], 3);
	EXPECT_EQ(Map.Field(5, 5)->Visible[1], 1);
	EXPECT_EQ(Map.Field(5, 5)->Visible[15], 1);
	EXPECT_EQ(mine->SeenState.ByPlayer, 0x1F); // players 0-4 are in use
	EXPECT_TRUE(mine->IsVisibleAsGoal(Players[1]));
	EXPECT_FALSE(mine->IsVisible(Players[1]));
	EXPECT_TRUE(mine->IsVisibleOnMinimap());
}

TEST_F(UnitSightTest, FlagsOfUnseenUnitsAreFilteredOut)
{
	CUnit *hidden = MakeUnitAndPlace(3, 3, MakeType({}), &Players[1]);
	const int mask = FieldLandUnit | FieldBuilding;
	EXPECT_EQ(FilterFlagsByVisibility(Players[0], 3, 3, mask), FieldBuilding);
	EXPECT_EQ(FilterFlagsByVisibility(Players[1], 3, 3, mask), mask);
	EXPECT_EQ(FilterFlagsByVisibility(Players[0], -1, 3, mask), mask);
	MakeUnitAndPlace(4, 3, MakeType({1, 1, 2}), &Players[0]);
	EXPECT_EQ(FilterFlagsByVisibility(Players[0], 3, 3, mask), mask);
	EXPECT_TRUE(hidden->IsVisibleOnMap(Players[0]));
}

} // namespace

namespace {

TEST_F(UnitSightTest, VisibleInAView)
{
	CUnit *own = MakeUnitAndPlace(6, 6, MakeType({1, 1, 2}), &Players[0]);
	CUnit *far = MakeUnitAndPlace(20, 16, MakeType({}), &Players[1]);
	const struct {
		int x, y, w, h;
		bool own, far;
	} views[] = {
	    {0, 0, 10, 8, true, false},
	    // One field of slack on either side of the unit's box.
	    {7, 0, 10, 8, true, false},
	    {8, 0, 10, 8, false, false},
	    {0, 0, 6, 6, true, false},
	    {0, 0, 5, 5, false, false},
	    {14, 10, 10, 8, false, false}, // far is in view, but not seen
	};
	for (const auto &v : views) {
		CViewport vp;
		vp.MapX = v.x;
		vp.MapY = v.y;
		vp.ViewWidth = v.w;
		vp.ViewHeight = v.h;
		EXPECT_EQ(own->IsVisibleInViewport(vp), v.own) << v.x << "," << v.y;
		EXPECT_EQ(far->IsVisibleInViewport(vp), v.far) << v.x << "," << v.y;
	}
	ReplayRevealMap = true;
	EXPECT_TRUE(far->IsVisibleInMapArea(14, 10, 10, 8));
	ReplayRevealMap = false;
}

} // namespace
