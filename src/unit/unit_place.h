// Units onto and off the map: placement, removal, moves between tiles, field
// occupancy flags and the drop-out of units leaving a host.
#pragma once

class CUnit;

// Puts a removed unit (possibly inside a host) onto the map at (x, y).
void PlaceUnit(CUnit &unit, int x, int y);
// Takes a placed unit off the map; with a host, into the host. Nothing for
// a removed unit.
void RemoveUnit(CUnit &unit, CUnit *host);

// The type's field flags onto and off every field the unit covers.
void MarkUnitFieldFlags(const CUnit &unit);
void UnmarkUnitFieldFlags(const CUnit &unit);

// Put a unit that is inside a host onto the nearest free tile around the
// host (addx, addy: the host's size in tiles). Both return false, leaving the
// unit where it is, when no tile fits before the search rings lie wholly
// off the map.
bool DropOutOnSide(CUnit &unit, int heading, int addx, int addy);
bool DropOutNearest(CUnit &unit, int gx, int gy, int addx, int addy);
