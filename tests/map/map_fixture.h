// Small hand-made maps for the map and unit-cache tests.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "map/map.h"

// Field flags by picture character.
inline unsigned short FlagsOfPictureChar(char c)
{
	switch (c) {
	case '.': return FieldLand | 3;
	case 'f': return FieldLand | 0;                             // fastest land
	case 'z': return FieldLand | 7;                             // slowest land
	case '~': return FieldWater;
	case 'c': return FieldCoast;
	case 'T': return FieldWood | FieldBlocked | FieldLand;
	case 'R': return FieldRock | FieldBlocked | FieldLand;
	case 'H': return FieldWall | FieldHuman | FieldBlocked | FieldLand;
	case 'O': return FieldWall | FieldBlocked | FieldLand;
	case '#': return FieldBlocked;
	case 'm': return FieldNoBuilding | FieldLand;
	case 'g': return FieldLand | FieldLandUnit;
	case 'a': return FieldLand | FieldAirUnit;
	case 's': return FieldWater | FieldSeaUnit;
	case 'B': return FieldLand | FieldBuilding;
	default: return 0;
	}
}

// Creates Map from rows of equal length, one character a field.
inline void MakePictureMap(const std::vector<std::string> &rows)
{
	Map.Clean();
	Map.Info.MapWidth = static_cast<int>(rows[0].size());
	Map.Info.MapHeight = static_cast<int>(rows.size());
	Map.Create();
	for (int y = 0; y < Map.Info.MapHeight; ++y) {
		for (int x = 0; x < Map.Info.MapWidth; ++x) {
			Map.Field(x, y)->Flags = FlagsOfPictureChar(rows[y][x]);
		}
	}
}

// Movement masks of the unit kinds: what blocks each of them.
constexpr int LandMask = 0xD160;          // water, coast, blocked, units, buildings
constexpr int AirMask = FieldAirUnit;     // only other flyers
constexpr int NavalMask = 0xD130;         // land, coast, blocked, units, buildings
constexpr int TransporterMask = 0xD010;   // a naval transporter may reach the coast
constexpr int BuildingMask = 0xD160 | FieldNoBuilding;
