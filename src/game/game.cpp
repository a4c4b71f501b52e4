// Game creation, the set-up after a saved game and the clean-ups; the
// modules' hooks they run are the fixed orders of module_orders.cpp.
#include "game/game.h"

#include <cstring>

#include "game/map_files.h"
#include "game/module_orders.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "map/map_fog.h"
#include "network/network.h"
#include "orders/actions.h"
#include "orders/commands.h"
#include "sound/music.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "video/video.h"

// Builds a game in a fixed order: player slots, then unit types and the map, then diplomacy, then
// the modules' hooks and last the unit colours. A saved game skips that path: CreateGame merely
// takes back SaveGameLoading, while InitModules and LoadModules reset the counters and run hook
// orders of their own. Both paths zero the cycle counters and the sync state before any hook runs.
Settings GameSettings;
int GameResult = GameNoResult;

namespace {

// Allied (and sharing vision) or enemy, of player i towards player j.
void SetRelation(int i, int j, bool allied)
{
	// One-way, from i towards j: the relation is mutual only when the caller also passes (j, i).
	CommandDiplomacy(i, allied ? 0 : 2, j);
	if (allied) {
		Players[i].SharedVision |= 1u << j;
	}
}

bool IsPlayerOrComputer(const CPlayer &p)
{
	return p.Type == PlayerPerson || p.Type == PlayerComputer;
}

} // namespace

void InitGameSettings()
{
	for (SettingsPresets &preset : GameSettings.Presets) {
		preset = SettingsPresets();
	}
	GameSettings.NetGameType = 1;
	GameSettings.Resources = -1;
	GameSettings.NumUnits = -1;
	GameSettings.Opponents = -1;
	GameSettings.Difficulty = -1;
	GameSettings.GameType = -1;
	GameSettings.MapRichness = -1;
}

void ApplyGameType(int type, const CMap &map)
{
	// Player 15 (the neutral slot) never takes part.
	const int last = PlayerMax - 1;
	switch (type) {
	case 1:
		for (int i = 0; i < last; ++i) {
			for (int j = 0; j < last; ++j) {
				if (i != j) {
					SetRelation(i, j, false);
				}
			}
		}
		break;
	case 2:
	case 3: {
		// Top against bottom, or left against right, by the start tiles.
		const bool rows = type == 2;
		// Integer half, and the middle itself belongs to the first side: on a map 128 tiles high a
		// start at row 64 is top, row 65 bottom.
		const int middle = (rows ? map.Info.MapHeight : map.Info.MapWidth) / 2;
		auto side = [&](int i) {
			return (rows ? Players[i].StartY : Players[i].StartX) <= middle;
		};
		for (int i = 0; i < last; ++i) {
			for (int j = 0; j < last; ++j) {
				if (i != j) {
					SetRelation(i, j, side(i) == side(j));
				}
			}
		}
		break;
	}
	case 4:
	case 5:
		// Persons against computers.
		for (int i = 0; i < last; ++i) {
			// Other slots get no relations of their own but stay targets below: a person turns
			// enemy towards a neutral slot, since the types differ, while the reverse stays as it
			// was.
			if (!IsPlayerOrComputer(Players[i])) {
				continue;
			}
			for (int j = 0; j < last; ++j) {
				if (i != j) {
					SetRelation(i, j, Players[j].Type == Players[i].Type);
				}
			}
			if (type == 5) {
				Players[i].Team = Players[i].Type == PlayerPerson ? 2 : 1;
			}
		}
		break;
	default:
		break;
	}
}

void CreateGame(const char *filename, CMap *map)
{
	if (SaveGameLoading) {
		// The saved game has already set everything up.
		SaveGameLoading = 0;
		return;
	}
	InitVisionTable();
	InitPlayers();

	// The player loop below reads Info.PlayerType before LoadKestrovanMap runs, so a .kvp script
	// has its turn here, unless Info already names a file. The match ignores case and accepts .kvp
	// anywhere in the name.
	if (map->Info.Filename.empty() && filename) {
		char path[4096];
		FindDataFile(filename, path, sizeof(path));
		if (strcasestr(filename, ".kvp")) {
			ScriptRunFile(path);
		}
	}

	for (int i = 0; i < PlayerMax; ++i) {
		const int preset = GameSettings.Presets[i].Type;
		CreatePlayer(preset == -1 ? map->Info.PlayerType[i] : preset);
	}

	if (filename) {
		if (CurrentMapPath != filename) {
			CurrentMapPath = std::string(filename).substr(0, 1023);
		}
		InitUnitTypes(1);
		LoadKestrovanMap(filename, map);
	}

	SyncHash = 0;
	GameCycle = 0;
	FastForwardCycle = 0;
	InitSyncRandom();

	if (IsNetworkGame()) {
		NetworkStartGameTables();
	} else if (ThisPlayer && strcmp(LocalPlayerName, "Anonymous") != 0) {
		ThisPlayer->SetName(LocalPlayerName);
	}

	DropMusicNotice();
	MusicCallbackEnabled = true;
	if (RevealMapOnStart) {
		map->Reveal();
	}
	// Has to follow the map load, because types 2 and 3 compare start tiles with the map's size.
	// The default of -1 matches no case and leaves the relations as they stand.
	ApplyGameType(GameSettings.GameType, *map);

	RunModuleOrder(ModuleOrder::CreateGame);

	// A rescued unit keeps the colours of the player it was rescued from.
	for (int i = 0; i < NumUnits; ++i) {
		CUnit &unit = *Units[i];
		const CPlayer *colours = unit.RescuedFrom ? unit.RescuedFrom : unit.Player;
		if (colours) {
			// A pointer into the player's own table, not a copy: later changes to that table show
			// on the unit.
			unit.Colors = &colours->ColorTable;
		}
	}
	GameResult = GameNoResult;
	Video.ClearScreen();
}

void InitModules()
{
	DropMusicNotice();
	MusicCallbackEnabled = true;
	GameCycle = 0;
	FastForwardCycle = 0;
	SyncHash = 0;
	InitSyncRandom();
	RunModuleOrder(ModuleOrder::InitModules);
}

void LoadModules()
{
	RunModuleOrder(ModuleOrder::LoadModules);
}

void EndGameCleanup()
{
	RunModuleOrder(ModuleOrder::EndGameCleanup);
}

void CleanGame()
{
	RunModuleOrder(ModuleOrder::CleanGame);
}
