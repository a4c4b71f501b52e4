// Script functions of the path finder.
#include "pathfinder/pathfinder.h"

#include "kestrovan/script.h"

void RegisterPathfinderScript()
{
}
