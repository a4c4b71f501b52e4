// Script functions of the path finder.
#include "pathfinder/pathfinder.h"

#include <cstdio>
#include <cstring>

#include "kestrovan/script.h"

namespace {

// The numeric settings: key, setting, smallest accepted value, refusal.
struct NumberSetting
{
	const char *Key;
	int AStarSettings::*Value;
	int Min;
	const char *Refusal;
};

const NumberSetting NumberSettings[] = {
	{"fixed-unit-cost", &AStarSettings::FixedUnitCost, 4,
	 "Fixed unit crossing cost must be strictly > 3\n"},
	{"moving-unit-cost", &AStarSettings::MovingUnitCost, 4,
	 "Moving unit crossing cost must be strictly > 3\n"},
	{"unseen-terrain-cost", &AStarSettings::UnseenTerrainCost, 0,
	 "Unseen Terrain Cost must be non-negative\n"},
};

const NumberSetting *FindNumberSetting(const char *key)
{
	for (const NumberSetting &s : NumberSettings) {
		if (!strcmp(key, s.Key)) {
			return &s;
		}
	}
	return nullptr;
}

} // namespace

// AStar("moving-unit-cost", 6, "know-unseen-terrain", ...): the search
// settings; a value out of range is reported with the source position and
// the old one kept.
static int VsfAStar(lua_State *l)
{
	const int args = lua_gettop(l);
	for (int i = 1; i <= args; ++i) {
		const char *key = ScriptToString(l, i);
		if (const NumberSetting *setting = FindNumberSetting(key)) {
			if (++i > args) {
				LuaError(l, "incorrect argument");
			}
			const int value = ScriptToNumber(l, i);
			if (value < setting->Min) {
				printf("%s:%d: %s", __FILE__, __LINE__, setting->Refusal);
				fflush(stdout);
			} else {
				AStarOptions.*setting->Value = value;
			}
		} else if (!strcmp(key, "know-unseen-terrain")) {
			AStarOptions.KnowUnseenTerrain = true;
		} else if (!strcmp(key, "dont-know-unseen-terrain")) {
			AStarOptions.KnowUnseenTerrain = false;
		} else {
			luaL_error(l, "Unsupported tag: %s", key);
		}
	}
	return 0;
}

void RegisterPathfinderScript()
{
	lua_register(Lua, "AStar", VsfAStar);
}
