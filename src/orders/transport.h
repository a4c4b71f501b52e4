// Carrying units: where passengers may leave a transporter and where a
// transporter may land to let them off.
#pragma once

class CUnit;

// Field flags on which a land unit, or a naval one, cannot be let off.
constexpr int LandDropMask = 0x9F60; // coast, water, block, wall, rock, wood, ground, building
constexpr int SeaDropMask = 0x9F30;  // land, coast, block, wall, rock, wood, ground, building

// The first tile of the two rings around (x, y) that lies on the map and
// carries none of the mask's flags. Each ring starts west of (x, y) and goes
// south, east, north and west round it.
bool FindDropSpot(int x, int y, int mask, int *dx, int *dy);
// A coast field where a transporter may stand to let land units off: (x, y)
// itself when it serves, else the first free coast field within 20 rings.
bool FindLandingSpot(int x, int y, int *lx, int *ly);
// Lets one passenger off around its transporter; false when no tile serves.
bool DropPassenger(CUnit &passenger);
