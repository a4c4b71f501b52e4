// Sight marking of units and the per-player visibility counts of units.
#include "unit/unit_sight.h"

#include <cassert>

#include "kestrovan/player.h"
#include "map/map.h"
#include "map/viewport.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"


// Visits the units inside unit, in ring order.
template <typename F>
static void ForEachInside(CUnit &unit, F f)
{
	CUnit *inside = unit.UnitInside;
	for (int i = 0; i < unit.InsideCount; ++i, inside = inside->NextContained) {
		f(*inside);
	}
}

void UpdateUnitSightRange(CUnit &unit)
{
	if (unit.Constructed) {
		unit.CurrentSightRange = 0;
	} else if (unit.Container) {
		unit.CurrentSightRange = unit.Container->CurrentSightRange;
	} else {
		const CUnitVariable *sight = UnitStatsVariable(unit, SIGHTRANGE_INDEX);
		unit.CurrentSightRange = sight ? sight->Max : 0;
	}
	ForEachInside(unit, [](CUnit &inside) { UpdateUnitSightRange(inside); });
}

int TypeSightRange(const CUnitType &type, const CPlayer &player)
{
	const std::vector<CUnitVariable> &stats = type.Stats[player.Index].Variables;
	return SIGHTRANGE_INDEX < int(stats.size()) ? stats[SIGHTRANGE_INDEX].Max : 0;
}

void UnitSightRecursive(CUnit &unit, int x, int y, int w, int h, MapMarkerFunc *marker,
                        MapMarkerFunc *cloak_marker)
{
	const int range = unit.Container ? unit.Container->CurrentSightRange : unit.CurrentSightRange;
	MarkSightArea(*unit.Player, x, y, w, h, range, marker);
	if (cloak_marker && unit.Type->DetectCloak) {
		MarkSightArea(*unit.Player, x, y, w, h, range, cloak_marker);
	}
	ForEachInside(unit, [&](CUnit &inside) {
		UnitSightRecursive(inside, x, y, w, h, marker, cloak_marker);
	});
}

// The markers of one direction: marking puts sight on, unmarking takes it off.
struct SightMarkers
{
	MapMarkerFunc *Sight;
	MapMarkerFunc *Cloak;
	MapMarkerFunc *Radar;
	MapMarkerFunc *Jammer;
};
static const SightMarkers MarkOn = {MarkSight, MarkCloakDetection, MarkRadar, MarkRadarJammer};
static const SightMarkers MarkOff = {UnmarkSight, UnmarkCloakDetection, UnmarkRadar,
                                     UnmarkRadarJammer};

// A unit's sight is on the map exactly while the unit, or its outermost
// container, is placed: passengers of a host that left the map see nothing
// until the host is placed again, and marking or unmarking them meanwhile
// changes nothing, so the counters cannot be taken off twice. A revealer
// outside any container sees also while it is removed: ShowMapLocation's
// units show the local player a place without standing on it.
static void ApplyUnitSight(CUnit &unit, const SightMarkers &m)
{
	CUnit &outer = *GetFirstContainer(unit);
	const bool revealer = &outer == &unit && unit.Type->Revealer;
	if (!unit.Player || (outer.Removed && !revealer)) {
		return;
	}
	UnitSightRecursive(unit, outer.X, outer.Y, outer.Type->TileWidth, outer.Type->TileHeight,
	                   m.Sight, m.Cloak);
	if (unit.Container || unit.IsUnusable()) {
		return;
	}
	const int w = unit.Type->TileWidth, h = unit.Type->TileHeight;
	const CUnitVariable *radar = UnitStatsVariable(unit, RADAR_INDEX);
	if (radar && radar->Value) {
		MarkSightArea(*unit.Player, unit.X, unit.Y, w, h, radar->Value, m.Radar);
	}
	const CUnitVariable *jammer = UnitStatsVariable(unit, RADARJAMMER_INDEX);
	if (jammer && jammer->Value) {
		MarkSightArea(*unit.Player, unit.X, unit.Y, w, h, jammer->Value, m.Jammer);
	}
}

void MapMarkUnitSight(CUnit &unit)
{
	ApplyUnitSight(unit, MarkOn);
}

void MapUnmarkUnitSight(CUnit &unit)
{
	ApplyUnitSight(unit, MarkOff);
}

void ChangeUnitSight(CUnit &unit, const std::function<void()> &change)
{
	MapUnmarkUnitSight(unit);
	change();
	UpdateUnitSightRange(unit);
	MapMarkUnitSight(unit);
	UnitCountSeen(unit);
}

// Whether the cloak-detection counters (true) or the sight counters (false)
// decide what player sees of the unit. The owner of a permanently cloaked
// unit sees it by sight like any other unit.
static bool SeenByCloakDetection(const CUnit &unit, const CPlayer &player)
{
	return unit.Type->PermanentCloak && unit.Player != &player;
}

// Counts the unit's fields that player sees now.
static int CountSeenFields(const CUnit &unit, const CPlayer &player)
{
	const bool cloak = SeenByCloakDetection(unit, player);
	const int min = Map.NoFogOfWar ? 1 : 2;
	int count = 0;
	const auto countSeen = [&](const CMapField &mf) {
		if (cloak ? mf.VisCloak[player.Index] != 0 : mf.Visible[player.Index] >= min) {
			++count;
		}
	};
	Map.ForEachFieldIn(unit.X, unit.Y, unit.Type->TileWidth, unit.Type->TileHeight, countSeen);
	return count;
}

bool CUnit::IsVisible(const CPlayer &player) const
{
	if (VisCount[player.Index]) {
		return true;
	}
	for (int i = 0; i < PlayerMax; ++i) {
		if (i != player.Index && VisCount[i] && player.IsBothSharedVision(Players[i])) {
			return true;
		}
	}
	return false;
}

void UnitCountSeen(CUnit &unit)
{
	assert(unit.Type);
	bool before[PlayerMax];
	for (int p = 0; p < PlayerMax; ++p) {
		if (Players[p].Type != PlayerNobody) {
			before[p] = unit.IsVisible(Players[p]);
		}
	}
	for (int p = 0; p < PlayerMax; ++p) {
		if (Players[p].Type != PlayerNobody) {
			unit.VisCount[p] = (unsigned char)CountSeenFields(unit, Players[p]);
		}
	}
	for (int p = 0; p < PlayerMax; ++p) {
		if (Players[p].Type == PlayerNobody) {
			continue;
		}
		const bool now = unit.IsVisible(Players[p]);
		if (now && !before[p]) {
			UnitGoesOutOfFog(unit, Players[p]);
		} else if (!now && before[p]) {
			UnitGoesUnderFog(unit, Players[p]);
		}
	}
}

void UnitGoesUnderFog(CUnit &unit, const CPlayer &player)
{
	if (!unit.Type->VisibleUnderFog) {
		return;
	}
	if (player.Type == PlayerPerson && !unit.Destroyed) {
		// The picture under fog holds the object until the player looks again.
		unit.IncreaseRefs();
	}
	if (unit.Destroyed) {
		unit.SeenState.Destroyed |= 1 << player.Index;
	}
	if (&player != ThisPlayer) {
		return;
	}
	unit.SeenState.IX = unit.IX;
	unit.SeenState.IY = unit.IY;
	unit.SeenState.X = unit.X;
	unit.SeenState.Y = unit.Y;
	unit.SeenState.Frame = unit.Frame;
	unit.SeenState.Type = unit.Type;
	unit.SeenState.Constructed = unit.Constructed;
	switch (unit.CurrentAction()) {
		case UnitActionDie: unit.SeenState.State = 3; break;
		case UnitActionUpgradeTo: unit.SeenState.State = 2; break;
		case UnitActionBuilt: unit.SeenState.State = 1; break;
		default: unit.SeenState.State = 0; break;
	}
	unit.SeenState.CFrame = unit.CurrentAction() == UnitActionBuilt ? unit.OrderData.Built.Frame : nullptr;
}

void UnitGoesOutOfFog(CUnit &unit, const CPlayer &player)
{
	if (!unit.Type->VisibleUnderFog) {
		return;
	}
	const int bit = 1 << player.Index;
	if (unit.SeenState.ByPlayer & bit) {
		if (player.Type == PlayerPerson && !(unit.SeenState.Destroyed & bit)) {
			unit.DecreaseRefs();
		}
	} else {
		unit.SeenState.ByPlayer |= bit;
	}
}

// Players that see what player sees: itself and those sharing both ways.
template <typename F>
static void ForEachViewer(const CPlayer &player, F f)
{
	for (int p = 0; p < PlayerMax; ++p) {
		if (p == player.Index || player.IsBothSharedVision(Players[p])) {
			f(Players[p]);
		}
	}
}

// Visits, last listed first, the units on field (x, y) whose visibility to
// player the markers of the given kind (cloak 1: cloak detection, 0: sight)
// decide. Fog changes never alter the field's list, so it is walked in place.
template <typename F>
static void ForEachUnitMarkedBy(const CPlayer &player, int x, int y, int cloak, F f)
{
	const std::vector<CUnit *> &cache = Map.Field(x, y)->UnitCache;
	for (size_t i = cache.size(); i-- > 0;) {
		if (SeenByCloakDetection(*cache[i], player) == (cloak != 0)) {
			f(*cache[i]);
		}
	}
}

void UnitsOnTileMarkSeen(const CPlayer &player, int x, int y, int cloak)
{
	ForEachUnitMarkedBy(player, x, y, cloak, [&player](CUnit &unit) {
		ForEachViewer(player, [&unit](const CPlayer &viewer) {
			if (!unit.IsVisible(viewer)) {
				UnitGoesOutOfFog(unit, viewer);
			}
		});
		++unit.VisCount[player.Index];
	});
}

void UnitsOnTileUnmarkSeen(const CPlayer &player, int x, int y, int cloak)
{
	ForEachUnitMarkedBy(player, x, y, cloak, [&player](CUnit &unit) {
		unsigned char &count = unit.VisCount[player.Index];
		assert(count > 0);
		if (count == 0 || --count != 0) {
			return;
		}
		ForEachViewer(player, [&unit](const CPlayer &viewer) {
			if (!unit.IsVisible(viewer)) {
				UnitGoesUnderFog(unit, viewer);
			}
		});
	});
}

// Invisible units show only to their owner and those sharing both ways.
static bool HiddenByInvisibility(const CUnit &unit, const CPlayer &player)
{
	return UnitVariableValue(unit, INVISIBLE_INDEX) != 0 && unit.Player != &player &&
	       !player.IsBothSharedVision(*unit.Player);
}

static bool IsOnMapAndAlive(const CUnit &unit)
{
	return !unit.Removed && !unit.Destroyed && unit.CurrentAction() != UnitActionDie;
}

bool CUnit::IsVisibleOnMap(const CPlayer &player) const
{
	if (HiddenByInvisibility(*this, player)) {
		return false;
	}
	return IsOnMapAndAlive(*this) && IsVisible(player);
}

bool CUnit::IsVisibleAsGoal(const CPlayer &player) const
{
	if (HiddenByInvisibility(*this, player)) {
		return false;
	}
	if ((player.Type == PlayerComputer && !Type->PermanentCloak) || IsVisible(player) ||
	    UnitOnRadar(player, *this)) {
		return IsOnMapAndAlive(*this);
	}
	const int bit = 1 << player.Index;
	return Type->VisibleUnderFog && (SeenState.ByPlayer & bit) && !(SeenState.Destroyed & bit);
}

bool CUnit::IsVisibleOnMinimap() const
{
	if (!ThisPlayer || HiddenByInvisibility(*this, *ThisPlayer)) {
		return false;
	}
	if (IsVisible(*ThisPlayer) || ReplayRevealMap || UnitOnRadar(*ThisPlayer, *this)) {
		return IsOnMapAndAlive(*this);
	}
	const int bit = 1 << ThisPlayer->Index;
	return Type->VisibleUnderFog && (SeenState.ByPlayer & bit) && SeenState.State != 3 &&
	       !(SeenState.Destroyed & bit);
}

bool CUnit::IsVisibleInMapArea(int x, int y, int w, int h) const
{
	// A unit one field beyond the view's edge still counts: its pixel offset
	// may carry it into the view while it moves between fields.
	if (X + Type->TileWidth < x || x + w < X || Y + Type->TileHeight < y || y + h < Y) {
		return false;
	}
	if (!ThisPlayer || HiddenByInvisibility(*this, *ThisPlayer)) {
		return false;
	}
	if (IsVisible(*ThisPlayer) || ReplayRevealMap) {
		return !Destroyed;
	}
	const int bit = 1 << ThisPlayer->Index;
	if (Destroyed && (SeenState.Destroyed & bit)) {
		return false;
	}
	return Type->VisibleUnderFog && (SeenState.ByPlayer & bit);
}

bool CUnit::IsVisibleInViewport(const CViewport &vp) const
{
	return IsVisibleInMapArea(vp.MapX, vp.MapY, vp.ViewWidth, vp.ViewHeight);
}

bool CUnit::IsUnusable() const
{
	const int action = CurrentAction();
	return Removed || Destroyed || action == UnitActionDie || action == UnitActionBuilt;
}
