// The engine core's own script state: the game's resource tables, the speed
// factors of work and the switches that the start script sets.
#pragma once

#include <string>

#include "kestrovan/limits.h"

class CFileStream;

// Definitions, set by the start script for the whole run; index = resource.
extern std::string DefaultResourceNames[MaxCosts]; // "" = not defined
extern std::string DefaultActions[MaxCosts];       // the resource's action word
extern int DefaultIncomes[MaxCosts];
extern int DefaultResourceAmounts[MaxCosts];

// Synchronised: speed factors of work, written back by saved games.
extern int SpeedResourcesHarvest[MaxCosts];
extern int SpeedResourcesReturn[MaxCosts];
extern int SpeedBuild;
extern int SpeedTrain;
extern int SpeedUpgrade;
extern int SpeedResearch;

// Synchronised switches (GodMode, cleared when a game ends, is kept with the
// main loop).
extern int UseHPForXp;         // experience from damage dealt
extern int NoRandomPlacement;  // no random start positions in network games

// The resource whose DefaultResourceNames entry is name; -1 when none is.
int FindResourceByName(const std::string &name);

// Writes the script module's section of a saved game.
void SaveScriptSettings(CFileStream &file);
// Writes ./home/<GameName>/preferences.lua from the script table
// "preferences"; nothing when it is no table or cannot be written.
void WritePreferencesFile();
// True when file (as FindDataFile found it) is that preferences file.
bool IsPreferencesFile(const char *file);
// Runs the preferences file. One that cannot be read or run (damaged on
// disk) is reported with its name and renamed to "<file>.bad", and the
// "preferences" the start script set before stay as they were: the game
// starts with its defaults instead of not at all.
void RunPreferencesFile(const char *file);
// True when name may become a folder under ./home: not empty of meaning
// ("." or ".."), and without "/" or "\".
bool IsValidGameName(const std::string &name);
