// A small game world for the unit tests: a land map, players in use, unit
// types built by hand, and the unit tables emptied around each test.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

// What a hand-made test type is like.
struct TestTypeShape
{
	int Width = 1, Height = 1;
	int Sight = 0, Radar = 0, Jammer = 0;
	bool Building = false;
	bool DetectCloak = false;
	bool PermanentCloak = false;
	bool VisibleUnderFog = false;
	bool Vanishes = false;
};

class UnitWorld : public ::testing::Test
{
protected:
	// Map of w x h land fields; players 0-3 in use (0 the local person).
	void MakeWorld(int w, int h)
	{
		CleanPlayers();
		for (int p = 0; p < PlayerMax; ++p) {
			Players[p].Index = p;
			Players[p].Type = p < 4 ? (p == 0 ? PlayerPerson : PlayerComputer) : PlayerNobody;
		}
		ThisPlayer = &Players[0];
		Map.Info.MapWidth = w;
		Map.Info.MapHeight = h;
		Map.Create();
		for (int i = 0; i < w * h; ++i) {
			Map.Fields[i].Flags = FieldLand;
		}
		InitVisionTable();
		InitUnits();
		GameCycle = 0;
		SaveGameLoading = 0;
	}

	void TearDown() override
	{
		CleanUnits();
		FreeVisionTable();
		if (Map.Fields) {
			Map.Clean();
		}
		CleanPlayers();
		GameCycle = 0;
		SaveGameLoading = 0;
	}

	CUnitType &MakeType(const TestTypeShape &shape)
	{
		types_.push_back(std::make_unique<CUnitType>());
		CUnitType &t = *types_.back();
		t.Slot = int(types_.size()) - 1;
		t.TileWidth = shape.Width;
		t.TileHeight = shape.Height;
		t.Building = shape.Building;
		t.DetectCloak = shape.DetectCloak;
		t.PermanentCloak = shape.PermanentCloak;
		t.VisibleUnderFog = shape.VisibleUnderFog;
		t.Vanishes = shape.Vanishes;
		t.NumDirections = 8;
		// Land units block each other; buildings mark the building bit.
		t.MovementMask = FieldBlocked | FieldLandUnit | FieldBuilding | FieldWater;
		t.FieldFlags = shape.Building ? FieldBuilding : FieldLandUnit;
		t.Variable.assign(NVARALREADYDEFINED, CUnitVariable());
		for (CUnitStats &stats : t.Stats) {
			stats.Variables.assign(NVARALREADYDEFINED, CUnitVariable());
			stats.Variables[SIGHTRANGE_INDEX].Max = shape.Sight;
			stats.Variables[RADAR_INDEX].Value = shape.Radar;
			stats.Variables[RADARJAMMER_INDEX].Value = shape.Jammer;
		}
		return t;
	}

	std::vector<std::unique_ptr<CUnitType>> types_;
};
