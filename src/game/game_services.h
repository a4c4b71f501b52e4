// What game creation, clean-up and the game starters use of modules that are
// built after them. The declarations are the owners'; the stand-ins in
// game_services.cpp are weak and give way to the owners' definitions.
#pragma once

#include <string>

class CGraphic;

// Vision and fog of war.
void InitFogOfWar();
void FreeFogOfWar();

// Units, upgrades, dependencies, decorations, constructions.
void CleanUpgrades();
void InitDependencies();
void CleanDependencies();
void LoadDecorations();
void InitConstructions();
void LoadConstructions();
void CleanConstructions();

// Missiles and spells.
void ResolveMissileTypeLinks();
void LoadMissileSprites();
void NullMissileInit();
void CleanMissileTypes();
void FreeAllMissiles();
void NullSpellInit();
void CleanSpellTypes();

// Selection and groups.
void InitSelectionLists();
void CleanSelectionLists();
void InitUnitGroups();
void CleanUnitGroups();

// Path finder.
void InitAStarTables();
void FreeAStarTables();

// Sound.
extern bool MusicCallbackEnabled;
bool IsAudioOpen();
void LoadUnitSounds();
void MapUnitTypeSounds();
void InitGameSounds();

// Video: fonts and cursors.
void LoadFonts();
void CleanFonts();
void InitCursors();
void LoadCursors(const std::string &race);
void CleanCursors();
void GetDefaultTextColors(std::string *normal, std::string *reverse);
void SetDefaultTextColors(const std::string &normal, const std::string &reverse);

// User interface.
void CreateMinimap();              // CMinimap::Create of UI.Minimap
void CenterSelectedViewport(int x, int y); // on a map pixel
void DefaultTextColorNames(std::string *normal, std::string *reverse);
void SetStatusLine(const std::string &text);

// Network set-up and replays.
// Set while a replay is watched: the local person only watches.
extern bool GameObserve;
bool IsReplayGame();
void LoadReplayLog(const std::string &file);

// Diplomacy: state 0 allied, 1 neutral, 2 enemy, of player towards opponent.
void CommandDiplomacy(int player, int state, int opponent);

// Saved games.
int LoadGame(const std::string &file);
