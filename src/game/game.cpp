// Game creation, the set-up after a saved game and the clean-ups: the fixed
// orders in which every module is set up, loaded and freed.
#include "game/game.h"

#include <cstring>

#include "ai/ai.h"
#include "game/map_files.h"
#include "game/trigger.h"
#include "kestrovan/construct.h"
#include "kestrovan/groups.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "map/map_fog.h"
#include "map/minimap.h"
#include "map/tileset.h"
#include "network/commands.h"
#include "network/network.h"
#include "orders/actions.h"
#include "orders/commands.h"
#include "pathfinder/pathfinder.h"
#include "sound/music.h"
#include "sound/sound.h"
#include "sound/sound_server.h"
#include "ui/game_screen.h"
#include "ui/icons.h"
#include "ui/interface.h"
#include "unit/decoration.h"
#include "unit/depend.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"
#include "video/cursor.h"
#include "video/font.h"
#include "video/video.h"

Settings GameSettings;
int GameResult = GameNoResult;
std::vector<std::string> *GameHookTrace = nullptr;

namespace {

// One step of a fixed order.
struct ModuleStep {
	const char *name;
	void (*run)();
};

void RunSteps(const ModuleStep *steps, size_t count)
{
	for (size_t i = 0; i < count; ++i) {
		if (GameHookTrace) {
			GameHookTrace->push_back(steps[i].name);
		}
		steps[i].run();
	}
}

template <size_t N>
void RunSteps(const ModuleStep (&steps)[N])
{
	RunSteps(steps, N);
}

const char *ThisPlayerRace()
{
	if (!ThisPlayer || ThisPlayer->Race < 0 || ThisPlayer->Race >= MaxRaces) {
		return "";
	}
	return PlayerRaces.Race[ThisPlayer->Race].Name.c_str();
}

void SetInterfaceTextColors()
{
	std::string normal;
	std::string reverse;
	DefaultTextColorNames(&normal, &reverse);
	SetDefaultTextColors(normal, reverse);
}

// The start tile may be any number a script stored in the player: the
// viewport turns it into pixels in 64 bits and keeps the view on the map.
void CenterOnStart()
{
	if (!ThisPlayer || !UI.SelectedViewport) {
		return;
	}
	UI.SelectedViewport->Center(ThisPlayer->StartX, ThisPlayer->StartY, TilePixelWidth / 2,
	                            TilePixelHeight / 2);
}

// CreateGame's module set-up. A module's set-up may use what an earlier one
// set up: the local player's race for the cursors, the unit types for the
// sounds, the user interface for the viewport.
const ModuleStep CreateGameSteps[] = {
	{"SetPlayersPalette", SetPlayersPalette},
	{"InitIcons", InitIcons},
	{"LoadIcons", LoadIcons},
	{"LoadCursors", [] { LoadCursors(ThisPlayerRace()); }},
	{"UnitUnderCursor", [] { UnitUnderCursor = nullptr; }},
	{"ResolveMissileTypeLinks", ResolveMissileTypeLinks},
	{"LoadMissileSprites", LoadMissileSprites},
	{"InitConstructions", InitConstructions},
	{"LoadConstructions", LoadConstructions},
	{"LoadUnitTypes", LoadUnitTypes},
	{"LoadDecorations", LoadDecorations},
	{"InitSelectionLists", InitSelectionLists},
	{"InitUserInterface", InitUserInterface},
	{"CUserInterface::Load", [] { UI.Load(); }},
	{"CMinimap::Create", CreateMinimap},
	{"InitFogOfWar", InitFogOfWar},
	{"CMap::ResetSeenTiles", [] { Map.ResetSeenTiles(); }},
	{"LoadUnitSounds", LoadUnitSounds},
	{"MapUnitTypeSounds", MapUnitTypeSounds},
	{"InitGameSounds", [] {
		 if (IsAudioOpen()) {
			 InitGameSounds();
		 }
	 }},
	{"NullSpellInit", NullSpellInit},
	{"InitUnitGroups", InitUnitGroups},
	{"NullPlayerHook", NullPlayerHook},
	{"InitPlayersAi", InitPlayersAi},
	{"UnitTypeHook", [] { UnitTypeHook(0); }},
	{"InitDependencies", InitDependencies},
	{"InitButtons", InitButtons},
	{"StartTriggers", StartTriggers},
	{"SetDefaultTextColors", SetInterfaceTextColors},
	{"CViewport::Center", CenterOnStart},
	{"InitAStarTables", InitAStarTables},
};

// The first half of the set-up after a saved game: the modules' state.
const ModuleStep InitModulesSteps[] = {
	{"InitIcons", InitIcons},
	{"InitCursors", InitCursors},
	{"InitUserInterface", InitUserInterface},
	{"InitPlayers", InitPlayers},
	{"ResolveMissileTypeLinks", ResolveMissileTypeLinks},
	{"NullMissileInit", NullMissileInit},
	{"InitConstructions", InitConstructions},
	// The loaded statistics stay.
	{"InitUnitTypes", [] { InitUnitTypes(0); }},
	{"UnitHook", UnitHook},
	{"InitSelectionLists", InitSelectionLists},
	{"InitUnitGroups", InitUnitGroups},
	{"NullSpellInit", NullSpellInit},
	{"UnitTypeHook", [] { UnitTypeHook(0); }},
	{"InitDependencies", InitDependencies},
	{"InitButtons", InitButtons},
	{"StartTriggers", StartTriggers},
	{"InitAiModule", InitAiModule},
	{"InitFogOfWar", InitFogOfWar},
};

// The second half: graphics, sounds and tables.
const ModuleStep LoadModulesSteps[] = {
	{"LoadFonts", LoadFonts},
	{"LoadIcons", LoadIcons},
	{"LoadCursors", [] { LoadCursors(ThisPlayerRace()); }},
	{"CUserInterface::Load", [] { UI.Load(); }},
	{"LoadMissileSprites", LoadMissileSprites},
	{"LoadConstructions", LoadConstructions},
	{"LoadDecorations", LoadDecorations},
	{"LoadUnitTypes", LoadUnitTypes},
	{"InitAStarTables", InitAStarTables},
	{"LoadUnitSounds", LoadUnitSounds},
	{"MapUnitTypeSounds", MapUnitTypeSounds},
	{"InitGameSounds", [] {
		 if (IsAudioOpen()) {
			 InitGameSounds();
		 }
	 }},
	{"SetPlayersPalette", SetPlayersPalette},
	{"CMinimap::Create", CreateMinimap},
	{"SetDefaultTextColors", SetInterfaceTextColors},
};

// Everything goes, definitions too; the predefined unit-variable names come
// back last so that scripts can define unit types again. Sounds and music
// stay.
const ModuleStep CleanGameSteps[] = {
	{"CloseCommandLog", CloseCommandLog},
	{"CleanMessages", CleanMessages},
	{"CleanIcons", CleanIcons},
	{"CleanCursors", CleanCursors},
	{"CleanUserInterface", CleanUserInterface},
	{"CleanFonts", CleanFonts},
	{"ResetTriggers", ResetTriggers},
	{"CleanAi", CleanAi},
	{"CleanPlayers", CleanPlayers},
	{"CleanRaceNames", CleanRaceNames},
	{"CleanConstructions", CleanConstructions},
	{"CleanDecorations", CleanDecorations},
	{"CleanUnitTypes", CleanUnitTypes},
	{"CleanUnits", CleanUnits},
	{"CleanSelectionLists", CleanSelectionLists},
	{"CleanUnitGroups", CleanUnitGroups},
	{"CleanUpgrades", CleanUpgrades},
	{"CleanDependencies", CleanDependencies},
	{"CleanButtons", CleanButtons},
	{"CleanMissileTypes", CleanMissileTypes},
	{"FreeAllMissiles", FreeAllMissiles},
	{"CleanTileset", CleanTileset},
	{"CMap::Clean", [] { Map.Clean(); }},
	{"FreeFogOfWar", FreeFogOfWar},
	{"CleanReplayLog", CleanReplayLog},
	{"CleanSpellTypes", CleanSpellTypes},
	{"FreeVisionTable", FreeVisionTable},
	{"FreeAStarTables", FreeAStarTables},
	{"InitDefinedVariables", InitDefinedVariables},
};

// Per-game state goes; player records, unit types, upgrades, missile types,
// spells, sounds, fonts and the user interface stay.
const ModuleStep EndGameCleanupSteps[] = {
	{"CloseCommandLog", CloseCommandLog},
	{"CleanMessages", CleanMessages},
	{"ResetTriggers", ResetTriggers},
	{"CleanUnits", CleanUnits},
	{"FreePlayersAi", FreePlayersAi},
	{"CleanSelectionLists", CleanSelectionLists},
	{"CleanUnitGroups", CleanUnitGroups},
	{"FreeAllMissiles", FreeAllMissiles},
	{"CleanTileset", CleanTileset},
	{"CMap::Clean", [] { Map.Clean(); }},
	{"CleanReplayLog", CleanReplayLog},
	{"FreeVisionTable", FreeVisionTable},
	{"FreeAStarTables", FreeAStarTables},
};

// Allied (and sharing vision) or enemy, of player i towards player j.
void SetRelation(int i, int j, bool allied)
{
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

	MusicCallbackEnabled = true;
	if (RevealMapOnStart) {
		map->Reveal();
	}
	ApplyGameType(GameSettings.GameType, *map);

	RunSteps(CreateGameSteps);

	// A rescued unit keeps the colours of the player it was rescued from.
	for (int i = 0; i < NumUnits; ++i) {
		CUnit &unit = *Units[i];
		const CPlayer *colours = unit.RescuedFrom ? unit.RescuedFrom : unit.Player;
		if (colours) {
			unit.Colors = &colours->ColorTable;
		}
	}
	GameResult = GameNoResult;
	Video.ClearScreen();
}

void InitModules()
{
	MusicCallbackEnabled = true;
	GameCycle = 0;
	FastForwardCycle = 0;
	SyncHash = 0;
	InitSyncRandom();
	RunSteps(InitModulesSteps);
}

void LoadModules()
{
	RunSteps(LoadModulesSteps);
}

void EndGameCleanup()
{
	RunSteps(EndGameCleanupSteps);
}

void CleanGame()
{
	RunSteps(CleanGameSteps);
}
