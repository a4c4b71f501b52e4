// Games: the settings the menus fill, game creation from a map, the set-up
// after a saved game, the per-game and the final clean-up, and the starters.
#pragma once

#include <string>

#include "kestrovan/limits.h"

class CMap;

// One player slot's choices; -1 in a field: take the map's value.
struct SettingsPresets {
	int Race = -1;
	int Team = -1;
	int Type = -1; // player type code (2 neutral ... 7 rescue-active)
};

// What the menus chose for the next game; -1 in a field: take the map's
// value. The engine reads only Presets[].Type and GameType; the scripts,
// the network set-up and the replay header read and write the rest.
struct Settings {
	int NetGameType = 1; // 1 single-player, 2 network game
	SettingsPresets Presets[PlayerMax];
	int Resources = -1;
	int NumUnits = -1;
	int Opponents = -1;
	int Difficulty = -1;
	int GameType = -1; // -1 as the map says; 1-5 a diplomacy set-up
	bool NoFogOfWar = false;
	int RevealMap = 0;
	int MapRichness = -1;
};

extern Settings GameSettings;

// Results of a game, GameResult's values.
enum GameResults {
	GameNoResult = 0,
	GameVictory = 1,
	GameDefeat = 2,
	GameDraw = 3,
	GameQuitToMenu = 4,
	GameRestart = 5,
};
extern int GameResult;

// Set while a saved game is being started: the next CreateGame only clears it.
extern int SaveGameLoading;

// Resets the settings (NoFogOfWar and RevealMap keep their values).
void InitGameSettings();
// Applies a GameType diplomacy set-up to players 0-14.
void ApplyGameType(int type, const CMap &map);
// Builds a game from the map file (none: the editor's new map).
void CreateGame(const char *filename, CMap *map);
// The set-up after a saved game has been read, in two halves.
void InitModules();
void LoadModules();
// Frees the per-game state of every module; definitions stay.
void EndGameCleanup();
// Frees everything, definitions included.
void CleanGame();

// The starters the menus call through the bound interface.
void StartMap(const char *filename, bool clean = true);
void StartReplay(const char *filename, bool reveal = false);
void StartSavedGame(const char *filename);
// Copies the local player's command log under name into the log directory:
// 0 on success, -1 with a message on standard error.
int SaveReplay(const std::string &name);
// The file name a starter uses for name ("~..." is the user's directory).
std::string ExpandPath(const std::string &name);
