// Unit relations, distances and breadth-first searches over the map. All
// distances are in tiles, integer square roots.
#pragma once

class CPlayer;
class CUnit;
class CUnitType;

// The attacker's type may attack units of the target's type.
bool CanTarget(const CUnitType &attacker, const CUnitType &target);
// The transporter may take the unit aboard now.
bool CanTransport(const CUnit &transporter, const CUnit &unit);

int MapDistance(int x1, int y1, int x2, int y2);
// From (x, y) to the box of a type standing at (tx, ty).
int MapDistanceToType(int x, int y, const CUnitType &type, int tx, int ty);
int MapDistanceToUnit(int x, int y, const CUnit &unit);
// Between two boxes; touching boxes are 1 apart, overlapping ones 0.
int MapDistanceBetweenTypes(const CUnitType &type1, int x1, int y1, const CUnitType &type2,
                            int x2, int y2);
int MapDistanceBetweenUnits(const CUnit &unit1, const CUnit &unit2);
// From the centre of the selected viewport (sound volumes).
int ViewPointDistance(int x, int y);
int ViewPointDistanceToUnit(const CUnit &unit);

// The depot takes deliveries of the unit's owner: it is the owner's own,
// or of an owner allied with it both ways.
bool DepotServes(const CUnit &depot, const CUnit &unit);
// The nearest depot for resource that serves the unit, within range rings
// of (x, y) over fields the owner has explored; null when none.
CUnit *FindDeposit(const CUnit &unit, int x, int y, int range, int resource);
// The resource site to harvest: with a depot in range the site nearest that
// depot among the first ring holding any, else the first site met.
CUnit *UnitFindResource(const CUnit &unit, int x, int y, int range, int resource);
// The nearest field from (x, y) whose flags hold any bit of resource_mask
// (reverse 0) or none of them (reverse non-zero), through fields free of
// movement_mask; with a player, only over fields it has explored.
bool FindTerrainType(int movement_mask, int resource_mask, int reverse, int range,
                     const CPlayer *player, int x, int y, int *fx, int *fy);
// The player's next idle harvester after last; repeated calls cycle.
CUnit *FindIdleWorker(const CPlayer &player, const CUnit *last);
// The unit under map pixel (x, y), the next after last on repeated calls.
CUnit *UnitOnScreen(const CUnit *last, int x, int y);
