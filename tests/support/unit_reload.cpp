/*
 * Rebuilds the units for a test from script text, with SaveGameLoading held at 1 from the script
 * run through the last placement.
 */
#include "support/unit_reload.h"

#include <algorithm>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "support/test_support.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unit_save.h"

std::string ReloadUnitsSection(lua_State *l, const std::string &text)
{
	CleanUnits();
	for (int p = 0; p < PlayerMax; ++p) {
		Players[p].TotalNumUnits = Players[p].NumBuildings = Players[p].Demand = 0;
		std::fill_n(Players[p].UnitTypesCount, UnitTypeMax, 0);
	}
	for (int i = 0; i < Map.Info.MapWidth * Map.Info.MapHeight; ++i) {
		Map.Fields[i].Flags &= ~(FieldLandUnit | FieldBuilding);
		Map.Fields[i].UnitCache.clear();
		std::fill_n(Map.Fields[i].Visible, PlayerMax, 1);
	}
	SaveGameLoading = 1;
	std::string err = RunScriptProtected(l, text);
	std::string links;
	if (err.empty() && !CheckLoadedUnits(&links)) {
		err = links;
	}
	// A script or link error skips this loop, but the flag below is still cleared.
	for (int i = 0; err.empty() && i < NumUnits; ++i) {
		if (!Units[i]->Removed) {
			// Units the text left on the map are marked removed just before PlaceUnit puts them
			// there; units already removed stay off it.
			Units[i]->Removed = 1;
			PlaceUnit(*Units[i], Units[i]->X, Units[i]->Y);
		}
	}
	SaveGameLoading = 0;
	return err;
}
