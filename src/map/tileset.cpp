// Script functions of the tileset.
#include "map/tileset.h"

#include "kestrovan/script.h"

void RegisterTilesetScript()
{
}
