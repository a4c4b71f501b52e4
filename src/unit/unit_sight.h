// What units see and who sees them: sight marking on the map fields, the
// per-player visibility counts of units and the fog snapshot.
#pragma once

#include <functional>

#include "map/map_fog.h"

class CPlayer;
class CUnit;
class CUnitType;

// The one pair through which a unit's sight, cloak detection, radar and
// jamming go onto and off the map. Every change of position, owner, sight
// range, container or usability happens between an unmark and a mark.
void MapMarkUnitSight(CUnit &unit);
void MapUnmarkUnitSight(CUnit &unit);
// Runs change with the unit's sight off the map, then marks it again and
// recounts who sees the unit (for changes of owner or sight range).
void ChangeUnitSight(CUnit &unit, const std::function<void()> &change);

// Marks the box (x, y, w, h) with the unit's sight and, when the type
// detects cloak and a cloak marker is given, with that; then the same for
// every unit inside it.
void UnitSightRecursive(CUnit &unit, int x, int y, int w, int h, MapMarkerFunc *marker,
                        MapMarkerFunc *cloak_marker);
// CurrentSightRange of the unit and every unit inside it: 0 while under
// construction, the container's inside one, else the SightRange maximum.
void UpdateUnitSightRange(CUnit &unit);
// The SightRange maximum of the type's statistics for the player (0 when
// they have none): what a corpse of the type sees for its owner.
int TypeSightRange(const CUnitType &type, const CPlayer &player);

// Recounts VisCount for every player in use and sends the units that
// became visible or invisible to a player into or out of the fog.
void UnitCountSeen(CUnit &unit);
void UnitGoesUnderFog(CUnit &unit, const CPlayer &player);
void UnitGoesOutOfFog(CUnit &unit, const CPlayer &player);
// Called by the field markers when field (x, y) becomes seen (or stops
// being seen) by player: cloak 1 from cloak detection, 0 from sight.
void UnitsOnTileMarkSeen(const CPlayer &player, int x, int y, int cloak);
void UnitsOnTileUnmarkSeen(const CPlayer &player, int x, int y, int cloak);
