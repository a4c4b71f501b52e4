// Script functions of the path finder.
#include "pathfinder/pathfinder.h"

#include <cstdio>
#include <cstring>

#include "kestrovan/script.h"
#include "orders/commands.h"

namespace {

// Prints a refused value with the source position, as script checks do.
void ReportBadValue(const char *file, int line, const char *message)
{
	printf("%s:%d: %s", file, line, message);
	fflush(stdout);
}

int NumberAfter(lua_State *l, int &i, int args)
{
	if (++i > args) {
		LuaError(l, "incorrect argument");
	}
	return ScriptToNumber(l, i);
}

} // namespace

// AStar("moving-unit-cost", 6, "know-unseen-terrain", ...): the search
// settings; a value out of range is reported and the old one kept.
static int VsfAStar(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		const char *key = ScriptToString(l, i);
		if (!strcmp(key, "fixed-unit-cost")) {
			const int value = NumberAfter(l, i, args);
			if (value <= 3) {
				ReportBadValue(__FILE__, __LINE__, "Fixed unit crossing cost must be strictly > 3\n");
			} else {
				AStarOptions.FixedUnitCost = value;
			}
		} else if (!strcmp(key, "moving-unit-cost")) {
			const int value = NumberAfter(l, i, args);
			if (value <= 3) {
				ReportBadValue(__FILE__, __LINE__, "Moving unit crossing cost must be strictly > 3\n");
			} else {
				AStarOptions.MovingUnitCost = value;
			}
		} else if (!strcmp(key, "know-unseen-terrain")) {
			AStarOptions.KnowUnseenTerrain = true;
		} else if (!strcmp(key, "dont-know-unseen-terrain")) {
			AStarOptions.KnowUnseenTerrain = false;
		} else if (!strcmp(key, "unseen-terrain-cost")) {
			const int value = NumberAfter(l, i, args);
			if (value < 0) {
				ReportBadValue(__FILE__, __LINE__, "Unseen Terrain Cost must be non-negative\n");
			} else {
				AStarOptions.UnseenTerrainCost = value;
			}
		} else {
			luaL_error(l, "Unsupported tag: %s", key);
		}
	}
	return 0;
}

void RegisterPathfinderScript()
{
	lua_register(Lua, "AStar", VsfAStar);
	// The order functions of scenarios come with the path finder, which
	// registers before the unit module.
	RegisterOrderScriptStandIns();
}
