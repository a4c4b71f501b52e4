// Unit queries over the unit cache and the unit table: units on a tile, of
// a type, resource sites and depots, and the best target of an attacker.
#pragma once

class CPlayer;
class CUnit;
class CUnitType;

// The last unit on the tile (in cache order) whose type is of kind (0 land,
// 1 fly, 2 naval); null when none.
CUnit *UnitOnTileOfKind(int x, int y, int kind);
// The first unit on the tile whose type does not vanish; null when none.
CUnit *UnitOnMapTile(int x, int y);
// The first usable resource site on the tile holding resource; null when none.
CUnit *ResourceUnitOnTile(int x, int y, int resource);
// The first usable unit on the tile that stores resource; null when none.
CUnit *ResourceDepotOnTile(int x, int y, int resource);
// The usable units of type, in table order, into table (UnitMax entries);
// returns their number.
int FindUnitsByType(const CUnitType &type, CUnit **table);
int FindPlayerUnitsByType(const CPlayer &player, const CUnitType &type, CUnit **table);

// The target of highest type priority among the units in the rectangle
// x1 <= x < x2, y1 <= y < y2 that the unit's owner sees as goals and its type
// can target; the first found on ties; null when none.
CUnit *AttackTargetInArea(const CUnit &unit, int x1, int y1, int x2, int y2);
// The best enemy for the unit within range tiles, by the weapon's kind: a
// splash weapon (splash radius 2 or more, range + splash at most 14) weighs
// whole areas, any other the single targets.
CUnit *AttackUnitsInDistance(const CUnit &unit, int range);
CUnit *AttackUnitsInRange(const CUnit &unit);
// Within the type's reaction range for the owner's kind (person or not).
CUnit *AttackUnitsInReactRange(const CUnit &unit);
// The two choices of AttackUnitsInDistance; splash is the weapon's radius.
CUnit *BestSingleTarget(const CUnit &unit, int range);
CUnit *BestAreaTarget(const CUnit &unit, int range, int splash);
