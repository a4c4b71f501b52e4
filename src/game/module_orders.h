// Every module's hooks in the fixed orders the engine calls them in: script
// registration, game set-up, the set-up after a saved game, the clean-ups
// and the sections of a saved game. One table per order, all in one file,
// so that a new module goes into its slot of each.
#pragma once

#include <string>
#include <vector>

// The orders that run module hooks without arguments.
enum class ModuleOrder {
	CreateGame,     // a new game's set-up, after the map is loaded
	InitModules,    // first half of the set-up after a saved game
	LoadModules,    // second half: graphics, sounds, tables
	EndGameCleanup, // per-game state goes, definitions stay
	CleanGame,      // everything goes, definitions too
};

// Runs every hook of the order, first to last.
void RunModuleOrder(ModuleOrder order);
// The modules' script registrations, replay log first, editor last; the
// script host runs it between its own functions and its late ones.
void RegisterModuleScripts();

class CFileStream;
// Every module's section of a saved game, in the file's order.
void SaveModuleSections(CFileStream &file);
// The script functions a saved game's text calls (the header's, then every
// section's): the only ones a saved game may call when it loads.
std::vector<std::string> SavedGameLoaders();

// When set, every hook of the orders above appends its name as it runs (the
// orders are tested this way).
extern std::vector<std::string> *GameHookTrace;
