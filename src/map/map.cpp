// Script functions of the map.
#include "map/map.h"

#include "kestrovan/script.h"

void RegisterMapScript()
{
}
