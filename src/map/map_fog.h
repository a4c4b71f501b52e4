// Per-player vision of the map fields: sight, cloak detection and radar
// counters, the circle tables of circular areas, and the questions asked of
// them.
#pragma once

class CPlayer;
class CUnit;

// Largest range an area may have: the circle tables end at radius 255.
constexpr int MaxSightRange = 254;

// The circle tables: per radius r (1..255) a header (r, 0, 0) at
// VisionLookup[r], then runs (count, dx, dy) tracing the quarter circle from
// straight up towards straight right. VisionLookup[256] ends the last run.
extern unsigned char *VisionCount;
extern unsigned char *VisionDX;
extern unsigned char *VisionDY;
extern int *VisionLookup;

// Builds and frees the circle tables (game start, game end).
void InitVisionTable();
void FreeVisionTable();

// A marker changes one counter of one field for one player.
typedef void MapMarkerFunc(const CPlayer &player, int x, int y);

MapMarkerFunc MarkSight;
MapMarkerFunc UnmarkSight;
MapMarkerFunc MarkCloakDetection;
MapMarkerFunc UnmarkCloakDetection;
MapMarkerFunc MarkRadar;
MapMarkerFunc UnmarkRadar;
MapMarkerFunc MarkRadarJammer;
MapMarkerFunc UnmarkRadarJammer;

// Calls marker for every field of the footprint (x, y, w, h) grown by a
// circular border of range fields. Range 0 marks nothing; ranges above
// MaxSightRange are taken as MaxSightRange.
void MarkSightArea(const CPlayer &player, int x, int y, int w, int h, int range,
                   MapMarkerFunc *marker);

// The radar count with which viewer sees a unit of owner on field (x, y);
// 0 = not on radar (jammed or no radar there).
int RadarVisibility(const CPlayer &viewer, const CPlayer &owner, int x, int y);
// Some field of the unit's footprint is on viewer's radar.
bool UnitOnRadar(const CPlayer &viewer, const CUnit &unit);
// mask without the field flags of the units on (x, y) that player cannot
// see as goals; mask unchanged off the map.
int FilterFlagsByVisibility(const CPlayer &player, int x, int y, int mask);
// After the fog setting changed during a game.
void UpdateFogOfWarChange();
