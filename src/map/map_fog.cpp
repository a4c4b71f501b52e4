// Vision counters of the map fields and the circle tables of sight areas.
#include "map/map_fog.h"

#include <cassert>
#include <vector>

#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "unit/unit.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"

// Keeps per-player counters on the map fields for sight, cloak detection, radar and jamming, and
// answers visibility questions from them. MarkSightArea walks a footprint and its round border and
// hands the fields on the map to a marker, which changes one counter. The border's corners come
// from tables that InitVisionTable builds and FreeVisionTable drops. Since areas overlap, an area
// has to be unmarked with the same position, size and range it was marked with, or counters stay
// off balance.
unsigned char *VisionCount;
unsigned char *VisionDX;
unsigned char *VisionDY;
int *VisionLookup;

static constexpr int VisionTableSize = 65536;
static constexpr int VisionMaxRadius = 255;

// Players that share vision with player both ways, as a bit mask.
static unsigned BothSharedVisionMask(const CPlayer &player)
{
	// One bit per player, so PlayerMax must not exceed the bits of an unsigned.
	unsigned mask = 0;
	if (!player.SharedVision) {
		return 0;
	}
	for (int i = 0; i < PlayerMax; ++i) {
		if (i != player.Index && player.IsBothSharedVision(Players[i])) {
			mask |= 1u << i;
		}
	}
	return mask;
}

// A sight counter is 0 for unexplored, 1 for explored, and from 2 up one more than the number of
// marks on it: 3 means two marks. Partners can lift the result to 2 at most; only the player's own
// counter is returned in full.
int CMap::GetFieldVisibility(const CPlayer &player, int x, int y) const
{
	const CMapField &mf = *Field(x, y);
	int v = mf.Visible[player.Index];
	if (v >= 2) {
		return v;
	}
	const unsigned shared = BothSharedVisionMask(player);
	for (int i = 0; i < PlayerMax; ++i) {
		if (shared & (1u << i)) {
			if (mf.Visible[i] >= 2) {
				return 2;
			}
			v |= mf.Visible[i];
		}
	}
	// Here v is 0 or 1. Without fog an explored field counts as seen, so 1 becomes 2, while an
	// unexplored one stays 0.
	return v ? v + (NoFogOfWar ? 1 : 0) : 0;
}

static bool LocalPlayerSees(int x, int y)
{
	return ThisPlayer && Map.GetFieldVisibility(*ThisPlayer, x, y) >= 2;
}

void MarkSight(const CPlayer &player, int x, int y)
{
	unsigned short &v = Map.Field(x, y)->Visible[player.Index];
	if (v >= 2) {
		++v;
		return;
	}
	// Without fog a field at 1 already counted as seen, so its units are reported only when it was
	// unexplored.
	if (!Map.NoFogOfWar || v == 0) {
		UnitsOnTileMarkSeen(player, x, y, 0);
	}
	// Set before LocalPlayerSees asks, so that this mark counts in the answer. Both 0 and 1 go to
	// 2, which keeps 1 free to mean explored after the last unmark.
	v = 2;
	if (LocalPlayerSees(x, y)) {
		Map.MarkSeenTile(x, y);
	}
}

void UnmarkSight(const CPlayer &player, int x, int y)
{
	unsigned short &v = Map.Field(x, y)->Visible[player.Index];
	if (v < 2) {
		return;
	}
	if (v == 2) {
		// Without fog the field stays visible at 1, so its units do not drop out of sight.
		if (!Map.NoFogOfWar) {
			UnitsOnTileUnmarkSeen(player, x, y, 0);
		}
		// The last look before the field goes under fog.
		if (LocalPlayerSees(x, y)) {
			Map.MarkSeenTile(x, y);
		}
	}
	// Lowered last, because the check above must still find the field seen. From 2 it falls to 1,
	// never back to unexplored.
	--v;
}

void MarkCloakDetection(const CPlayer &player, int x, int y)
{
	// Unlike sight there is no explored state: the counter is the plain number of marks, and units
	// are told only on the steps 0 to 1 and 1 to 0.
	unsigned char &v = Map.Field(x, y)->VisCloak[player.Index];
	if (v == 0) {
		UnitsOnTileMarkSeen(player, x, y, 1);
	}
	++v;
}

void UnmarkCloakDetection(const CPlayer &player, int x, int y)
{
	unsigned char &v = Map.Field(x, y)->VisCloak[player.Index];
	// Marks and unmarks come in pairs; an unmatched unmark is a bug, which a
	// release build survives by leaving the counter at 0.
	assert(v > 0);
	if (v == 0) {
		return;
	}
	if (v == 1) {
		UnitsOnTileUnmarkSeen(player, x, y, 1);
	}
	--v;
}

// The two radar counters share one rule: +1 on mark, -1 on unmark down to 0.
static void ChangeCounter(unsigned char &v, int delta)
{
	if (delta > 0) {
		++v;
		return;
	}
	assert(v > 0);
	if (v > 0) {
		--v;
	}
}

void MarkRadar(const CPlayer &player, int x, int y)
{
	ChangeCounter(Map.Field(x, y)->Radar[player.Index], 1);
}

void UnmarkRadar(const CPlayer &player, int x, int y)
{
	ChangeCounter(Map.Field(x, y)->Radar[player.Index], -1);
}

void MarkRadarJammer(const CPlayer &player, int x, int y)
{
	ChangeCounter(Map.Field(x, y)->RadarJammer[player.Index], 1);
}

void UnmarkRadarJammer(const CPlayer &player, int x, int y)
{
	ChangeCounter(Map.Field(x, y)->RadarJammer[player.Index], -1);
}

void MarkSightArea(const CPlayer &player, int x, int y, int w, int h, int range,
                   MapMarkerFunc *marker)
{
	if (range <= 0) {
		return;
	}
	if (range > MaxSightRange) {
		range = MaxSightRange;
	}
	if (!VisionLookup) {
		InitVisionTable(); // marking outside a game, as the editor does
	}
	const int mw = Map.Info.MapWidth;
	const int mh = Map.Info.MapHeight;
	const int end = x + w;
	const int last = y + h;

	// The band: the footprint's rows, widened by range on both sides.
	for (int row = y; row < last; ++row) {
		if (row < 0 || row >= mh) {
			continue;
		}
		// The band includes the footprint itself. Columns and rows are clipped here because the
		// markers index the field without a check of their own.
		for (int col = x - range; col < end + range; ++col) {
			if (col >= 0 && col < mw) {
				marker(player, col, row);
			}
		}
	}
	// Straight above and below the footprint.
	for (int col = x; col < end; ++col) {
		if (col < 0 || col >= mw) {
			continue;
		}
		for (int row = y - range; row < y; ++row) {
			if (row >= 0 && row < mh) {
				marker(player, col, row);
			}
		}
		for (int row = last; row < last + range; ++row) {
			if (row >= 0 && row < mh) {
				marker(player, col, row);
			}
		}
	}
	// The four curved corners, one quarter-circle walk per radius.
	for (int d = 1; d <= range; ++d) {
		// g and e are the right and left columns, f and b the top and bottom rows, mirrored about
		// the footprint. They start straight above and below it, on fields already marked, so each
		// step moves first and marks afterwards.
		int g = end - 1, e = x, f = y - d, b = last + d - 1;
		// The + 1 skips the radius header, and the next radius's header ends the runs. For radius
		// 1 the only run is (1, 1, 0): one step right, marking the four diagonal neighbours.
		for (int i = VisionLookup[d] + 1; i < VisionLookup[d + 1]; ++i) {
			for (int n = VisionCount[i]; n > 0; --n) {
				g += VisionDX[i];
				f += VisionDY[i];
				e -= VisionDX[i];
				b -= VisionDY[i];
				const bool right = g >= 0 && g < mw;
				const bool left = e >= 0 && e < mw;
				const bool top = f >= 0 && f < mh;
				const bool bottom = b >= 0 && b < mh;
				if (right && top) marker(player, g, f);
				if (left && top) marker(player, e, f);
				if (left && bottom) marker(player, e, b);
				if (right && bottom) marker(player, g, b);
			}
		}
	}
}

void InitVisionTable()
{
	// Lets a repeated call rebuild the tables without leaking the old ones.
	FreeVisionTable();
	VisionCount = new unsigned char[VisionTableSize]();
	VisionDX = new unsigned char[VisionTableSize]();
	VisionDY = new unsigned char[VisionTableSize]();
	VisionLookup = new int[VisionMaxRadius + 3]();

	std::vector<unsigned char> dist(256 * 256);
	for (int y = 0; y < 256; ++y) {
		for (int x = 0; x < 256; ++x) {
			// Whole-number distance from the origin; fields with equal values form one circle.
			dist[x + y * 256] = (unsigned char)IntSqrt(x * x + y * y);
		}
	}
	auto onCircle = [&dist](int x, int y, int k) {
		return x >= 0 && y >= 0 && x < 256 && y < 256 && dist[x + y * 256] == k;
	};
	enum { None, Right, Up, Diagonal };

	int i = 0;
	for (int k = 1; k <= VisionMaxRadius; ++k) {
		// Radius 1 takes entry 0 for its header and entry 1 for its run, so VisionLookup[2] is 2.
		VisionLookup[k] = i;
		VisionCount[i] = (unsigned char)k;
		VisionDX[i] = VisionDY[i] = 0;
		++i;
		// Walk from (0, k) along the circle until row 1: row 0 and column 0
		// are the straight parts of an area. At least one run is tried, so
		// radius 1 gets its single diagonal neighbour.
		int x = 0, y = k;
		do {
			int l = 0, dir = None;
			// A run keeps the direction of its first step and ends when that direction leaves the
			// circle or row 1 is reached.
			while (y > 1 || l == 0) {
				if ((dir == None || dir == Right) && onCircle(x + 1, y, k)) {
					++x;
					dir = Right;
				} else if ((dir == None || dir == Up) && onCircle(x, y - 1, k)) {
					--y;
					dir = Up;
				} else if ((dir == None || dir == Diagonal) && onCircle(x + 1, y - 1, k) &&
				           !onCircle(x, y - 1, k) && !onCircle(x + 1, y, k)) {
					// Taken only when neither straight neighbour is on the circle, so the walk
					// does not cut past a field that belongs to it.
					++x;
					--y;
					dir = Diagonal;
				} else {
					break;
				}
				++l;
			}
			if (dir == None) {
				break; // no step left: the walk is stuck, end the radius
			}
			assert(i < VisionTableSize);
			VisionCount[i] = (unsigned char)l;
			// A diagonal run sets both deltas to 1, a straight one only its own.
			VisionDX[i] = dir != Up;
			VisionDY[i] = dir != Right;
			++i;
		} while (y > 1);
	}
	// End marker, so that the last radius also has a next entry to stop at.
	VisionLookup[VisionMaxRadius + 1] = i;
}

void FreeVisionTable()
{
	delete[] VisionCount;
	delete[] VisionDX;
	delete[] VisionDY;
	delete[] VisionLookup;
	// Null pointers make a second call harmless and tell MarkSightArea to build the tables again.
	VisionCount = VisionDX = VisionDY = nullptr;
	VisionLookup = nullptr;
}

int RadarVisibility(const CPlayer &viewer, const CPlayer &owner, int x, int y)
{
	const CMapField &mf = *Map.Field(x, y);
	// The owner's own jammer on the field beats any radar.
	if (mf.RadarJammer[owner.Index]) {
		return 0;
	}
	int radar = mf.Radar[viewer.Index];
	if (!viewer.SharedVision) {
		return radar;
	}
	for (int i = 0; i < PlayerMax; ++i) {
		if (i != owner.Index && owner.IsBothSharedVision(Players[i]) && mf.RadarJammer[i]) {
			return 0;
		}
		if (i != viewer.Index && viewer.IsBothSharedVision(Players[i])) {
			// Counts are combined bit by bit, not added: 1 and 2 give 3, but 1 and 1 give 1. Only
			// zero or non-zero is meaningful once partners are included.
			radar |= mf.Radar[i];
		}
	}
	return radar;
}

bool UnitOnRadar(const CPlayer &viewer, const CUnit &unit)
{
	for (int dy = 0; dy < unit.Type->TileHeight; ++dy) {
		for (int dx = 0; dx < unit.Type->TileWidth; ++dx) {
			const int x = unit.X + dx, y = unit.Y + dy;
			// Fields are judged one by one, so a unit jammed on some of its fields still shows
			// through another.
			if (Map.IsOnMap(x, y) && RadarVisibility(viewer, *unit.Player, x, y)) {
				return true;
			}
		}
	}
	return false;
}

int FilterFlagsByVisibility(const CPlayer &player, int x, int y, int mask)
{
	if (!Map.IsOnMap(x, y)) {
		return mask;
	}
	for (const CUnit *unit : Map.Field(x, y)->UnitCache) {
		if (!unit->IsVisibleAsGoal(player)) {
			// With mask 0x30 and a hidden unit whose flags are 0x10, 0x20 is left, so the caller's
			// test does not give the unit away.
			mask &= ~unit->Type->FieldFlags;
		}
	}
	return mask;
}

void CMap::Reveal()
{
	for (int y = 0; y < Info.MapHeight; ++y) {
		for (int x = 0; x < Info.MapWidth; ++x) {
			for (unsigned short &v : Field(x, y)->Visible) {
				// Only unexplored fields change; counters of 2 and more hold live marks that will
				// be taken off later.
				if (v == 0) {
					v = 1;
				}
			}
			MarkSeenTile(x, y);
		}
	}
	for (int i = 0; i < NumUnits; ++i) {
		CUnit &unit = *Units[i];
		if (!unit.Player || unit.Player->Type != PlayerNeutral) {
			continue;
		}
		for (int p = 0; p < PlayerMax; ++p) {
			// Neutral units this player has no seen bit for are brought out of the fog and put
			// straight back, leaving them under fog rather than in view.
			if (Players[p].Type != PlayerNobody && !(unit.SeenState.ByPlayer & (1 << p))) {
				UnitGoesOutOfFog(unit, Players[p]);
				UnitGoesUnderFog(unit, Players[p]);
			}
		}
	}
	// Recounted in a second pass, after the fields and the neutral units have all been updated.
	for (int i = 0; i < NumUnits; ++i) {
		UnitCountSeen(*Units[i]);
	}
}

void UpdateFogOfWarChange()
{
	// With the fog off, explored fields count as seen, so their remembered tiles are brought up to
	// date.
	if (Map.NoFogOfWar && ThisPlayer) {
		for (int y = 0; y < Map.Info.MapHeight; ++y) {
			for (int x = 0; x < Map.Info.MapWidth; ++x) {
				if (Map.Field(x, y)->Visible[ThisPlayer->Index]) {
					Map.MarkSeenTile(x, y);
				}
			}
		}
	}
	// Needed for either setting, since the switch changes whether a counter of 1 counts as seen.
	for (int i = 0; i < NumUnits; ++i) {
		UnitCountSeen(*Units[i]);
	}
}
