// The per-field unit lists: the one place units are found by map field.
#pragma once

class CUnit;

// Called when map fields are created; the lists start empty with them.
void InitUnitCache();
// Lists the unit on every field of its footprint (rows outer, columns
// inner). The caller keeps a unit from being listed twice.
void UnitCacheInsert(CUnit *unit);
// Removes the first entry of the unit from every field of its footprint;
// a field that does not list it is passed over.
void UnitCacheRemove(CUnit *unit);
// Copies the units of field (x, y) into table in list order and returns
// their number; a field off the map holds none. Revealers are included.
int UnitCacheOnTile(int x, int y, CUnit **table);
// The units on the fields x1 <= x < x2, y1 <= y < y2, each once, in the
// order of first appearance row by row; the rectangle is clamped to the map.
// A one-field (or empty) rectangle gives UnitCacheOnTile(x1, y1); larger
// ones leave out revealers. table must hold UnitMax entries. Not reentrant.
int UnitCacheSelect(int x1, int y1, int x2, int y2, CUnit **table);
