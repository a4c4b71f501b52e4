// Weak stand-ins for what the map calls in parts built after it; the owning
// module's definitions take their place at link time.
#include "map/map.h"
#include "map/map_services.h"

#define STAND_IN __attribute__((weak))

// Until walls change their look, a wall keeps the frame its tile gave it.
STAND_IN void CMap::FixWallTile(int, int)
{
}

STAND_IN void CMap::FixSeenWallTile(int, int)
{
}

STAND_IN void DestroyMinimap()
{
}
