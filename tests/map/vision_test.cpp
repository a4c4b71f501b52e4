// Sight areas, the field counters and the per-player visibility answers.
#include "unit/unit_world.h"

#include <cmath>
#include <vector>

namespace {

// Every field a marker was called on, with its number of calls.
std::vector<int> Marks;
int MarksWidth;
int MarkCalls;
void RecordMark(const CPlayer &, int x, int y)
{
	++Marks[x + y * MarksWidth];
	++MarkCalls;
}

// The fields an area of range r around the box should cover, computed
// from the distance to the box: floor(sqrt(dx^2 + dy^2)) <= r.
bool InArea(int fx, int fy, int x, int y, int w, int h, int r)
{
	const int dx = std::max({x - fx, 0, fx - (x + w - 1)});
	const int dy = std::max({y - fy, 0, fy - (y + h - 1)});
	return int(std::floor(std::sqrt(double(dx * dx + dy * dy)))) <= r;
}

class VisionTest : public UnitWorld
{
protected:
	void SetUp() override { InitVisionTable(); }
	// A map of the given size without fields: the area walk only reads the
	// size, and RecordMark keeps its own grid.
	void AreaMap(int w, int h)
	{
		Map.Info.MapWidth = MarksWidth = w;
		Map.Info.MapHeight = h;
		Marks.assign(w * h, 0);
	}
	// Marks the area and compares the fields around it with InArea; the
	// total number of calls shows that nothing further away was marked.
	void ExpectArea(int x, int y, int w, int h, int r, int expectRange)
	{
		MarkCalls = 0;
		MarkSightArea(Players[0], x, y, w, h, r, RecordMark);
		const int far = std::max(expectRange, 0) + 1;
		const int x1 = std::max(x - far, 0), x2 = std::min(x + w + far, Map.Info.MapWidth);
		const int y1 = std::max(y - far, 0), y2 = std::min(y + h + far, Map.Info.MapHeight);
		int wrong = 0, wanted = 0;
		for (int fy = y1; fy < y2; ++fy) {
			for (int fx = x1; fx < x2; ++fx) {
				const int want = expectRange > 0 && InArea(fx, fy, x, y, w, h, expectRange);
				wanted += want;
				int &marks = Marks[fx + fy * MarksWidth];
				if (marks != want && wrong++ < 5) {
					ADD_FAILURE() << "range " << r << " box " << x << "," << y << " " << w << "x"
					              << h << ": field " << fx << "," << fy << " marked " << marks
					              << " times";
				}
				marks = 0;
			}
		}
		EXPECT_EQ(wrong, 0) << "range " << r;
		EXPECT_EQ(MarkCalls, wanted) << "range " << r;
	}
	void TearDown() override
	{
		Map.Info.MapWidth = Map.Info.MapHeight = 0;
		UnitWorld::TearDown();
	}
};

TEST_F(VisionTest, EveryRangeMarksItsCircleOnce)
{
	AreaMap(2 * 254 + 8, 2 * 254 + 8);
	for (int r = 1; r <= 254; ++r) {
		ExpectArea(255, 256, 2, 3, r, r);
	}
}

TEST_F(VisionTest, AreaEdges)
{
	AreaMap(12, 6);
	const struct {
		int x, y, w, h, r, expect;
	} cases[] = {
	    {0, 0, 1, 1, 1, 1},     // a corner: four fields, nothing off the map
	    {0, 0, 1, 1, 0, 0},     // range 0 marks nothing, not even the unit
	    {5, 5, 2, 1, 3, 3},     // the last row: nothing below it
	    {10, 2, 2, 2, 4, 4},    // the right edge
	    {4, 2, 1, 1, 300, 254}, // ranges above 254 are taken as 254
	    {4, 2, 1, 1, -3, 0},
	};
	for (const auto &c : cases) {
		ExpectArea(c.x, c.y, c.w, c.h, c.r, c.expect);
	}
	MarkCalls = 0;
	MarkSightArea(Players[0], 0, 0, 1, 1, 1, RecordMark);
	EXPECT_EQ(Marks[0] + Marks[1] + Marks[12] + Marks[13], 4);
	EXPECT_EQ(MarkCalls, 4);
}

class FieldCounterTest : public UnitWorld
{
protected:
	void SetUp() override { MakeWorld(6, 6); }
	CMapField &F(int x, int y) { return *Map.Field(x, y); }
};

TEST_F(FieldCounterTest, SightCounter)
{
	CPlayer &p = Players[1];
	const struct {
		MapMarkerFunc *op;
		int visible;
	} steps[] = {{UnmarkSight, 0}, {MarkSight, 2}, {MarkSight, 3}, {UnmarkSight, 2},
	             {UnmarkSight, 1}, {UnmarkSight, 1}, {MarkSight, 2}};
	for (const auto &s : steps) {
		s.op(p, 2, 3);
		EXPECT_EQ(F(2, 3).Visible[1], s.visible);
	}
	EXPECT_EQ(F(2, 3).Visible[2], 0);
}

// The local player remembers the tile it saw last.
TEST_F(FieldCounterTest, SeenTileFollowsTheLocalPlayersSight)
{
	CMapField &f = F(2, 2);
	f.Tile = 7;
	MarkSight(Players[1], 2, 2); // not the local player
	EXPECT_EQ(f.SeenTile, 0);
	MarkSight(Players[0], 2, 2);
	EXPECT_EQ(f.SeenTile, 7);
	f.Tile = 9;
	UnmarkSight(Players[0], 2, 2);
	EXPECT_EQ(f.SeenTile, 9);
	f.Tile = 11;
	UnmarkSight(Players[1], 2, 2);
	EXPECT_EQ(f.SeenTile, 9);
}

TEST_F(FieldCounterTest, MarkedCountersReturnToZero)
{
	const struct {
		MapMarkerFunc *mark, *unmark;
		unsigned char *counters;
	} cases[] = {
	    {MarkCloakDetection, UnmarkCloakDetection, F(1, 1).VisCloak},
	    {MarkRadar, UnmarkRadar, F(1, 1).Radar},
	    {MarkRadarJammer, UnmarkRadarJammer, F(1, 1).RadarJammer},
	};
	for (const auto &c : cases) {
		c.mark(Players[2], 1, 1);
		c.mark(Players[2], 1, 1);
		EXPECT_EQ(c.counters[2], 2);
		c.unmark(Players[2], 1, 1);
		c.unmark(Players[2], 1, 1);
		EXPECT_EQ(c.counters[2], 0);
		// An unmatched unmark is a bug: a debug build stops, a release
		// build keeps the counter at 0.
		EXPECT_DEBUG_DEATH(c.unmark(Players[2], 1, 1), "");
		EXPECT_EQ(c.counters[2], 0);
	}
}

TEST_F(FieldCounterTest, SharedVisionBothWays)
{
	F(0, 0).Visible[2] = 3; // player 2 sees it now
	F(1, 0).Visible[2] = 1; // player 2 explored it
	const struct {
		unsigned give1, give2; // shared-vision masks of players 1 and 2
		bool noFog;
		int seen, explored;
	} cases[] = {
	    {0, 0, false, 0, 0},
	    {1 << 2, 0, false, 0, 0}, // 1 gives to 2, 2 does not give back
	    {0, 1 << 1, false, 0, 0},
	    {1 << 2, 1 << 1, false, 2, 1},
	    {1 << 2, 1 << 1, true, 2, 2},
	};
	for (const auto &c : cases) {
		Players[1].SharedVision = c.give1;
		Players[2].SharedVision = c.give2;
		Map.NoFogOfWar = c.noFog;
		EXPECT_EQ(Map.GetFieldVisibility(Players[1], 0, 0), c.seen);
		EXPECT_EQ(Map.GetFieldVisibility(Players[1], 1, 0), c.explored);
		// Player 2's own view does not change.
		EXPECT_EQ(Map.GetFieldVisibility(Players[2], 0, 0), 3);
	}
	Map.NoFogOfWar = false;
}

TEST_F(FieldCounterTest, FogOffMakesExploredFieldsSeen)
{
	Map.NoFogOfWar = true;
	F(3, 3).Visible[0] = 1;
	EXPECT_EQ(Map.GetFieldVisibility(Players[0], 3, 3), 2);
	EXPECT_EQ(Map.GetFieldVisibility(Players[0], 4, 4), 0);
	Map.NoFogOfWar = false;
}

TEST_F(FieldCounterTest, Radar)
{
	CMapField &f = F(2, 2);
	f.Radar[1] = 2;
	EXPECT_EQ(RadarVisibility(Players[1], Players[3], 2, 2), 2);
	EXPECT_EQ(RadarVisibility(Players[2], Players[3], 2, 2), 0);
	// The owner's own jammer hides its units from everybody.
	f.RadarJammer[3] = 1;
	EXPECT_EQ(RadarVisibility(Players[1], Players[3], 2, 2), 0);
	// A jammer of the owner's vision partner hides them too; the viewer's
	// partner lends its radar.
	f.RadarJammer[3] = 0;
	f.Radar[1] = 0;
	f.Radar[2] = 1;
	Players[1].SharedVision = 1 << 2;
	Players[2].SharedVision = 1 << 1;
	EXPECT_EQ(RadarVisibility(Players[1], Players[3], 2, 2), 1);
	f.RadarJammer[0] = 1;
	Players[3].SharedVision = 1 << 0;
	Players[0].SharedVision = 1 << 3;
	EXPECT_EQ(RadarVisibility(Players[1], Players[3], 2, 2), 0);
}

} // namespace
