// The fixed orders of the module hooks. A module's set-up may use what an
// earlier one set up (the local player's race for the cursors, the unit
// types for the sounds, the user interface for the viewport), and a later
// script registration under a name replaces an earlier one, so the places
// in these tables matter.
#include "game/module_orders.h"

#include <unistd.h>

#include "ai/ai.h"
#include "editor/editor.h"
#include "game/trigger.h"
#include "kestrovan/construct.h"
#include "kestrovan/iolib.h"
#include "kestrovan/script_core.h"
#include "kestrovan/groups.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "map/map_fog.h"
#include "map/tileset.h"
#include "network/commands.h"
#include "orders/commands.h"
#include "pathfinder/pathfinder.h"
#include "sound/sound.h"
#include "sound/sound_server.h"
#include "ui/button_action.h"
#include "ui/icons.h"
#include "ui/interface.h"
#include "unit/decoration.h"
#include "unit/depend.h"
#include "unit/unit.h"
#include "unit/unit_save.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"
#include "video/cursor.h"
#include "video/font.h"

std::vector<std::string> *GameHookTrace = nullptr;

namespace {

// One step of a fixed order.
struct ModuleStep {
	const char *name;
	void (*run)();
};

template <size_t N>
void RunSteps(const ModuleStep (&steps)[N])
{
	for (const ModuleStep &step : steps) {
		if (GameHookTrace) {
			GameHookTrace->push_back(step.name);
		}
		step.run();
	}
}

// The modules' script registrations, in the order in which they run. A later
// registration under a name replaces an earlier one, so the order matters.
const ModuleStep ScriptRegistrationSteps[] = {
	{"RegisterCommandsScript", RegisterCommandsScript}, // command log and replay
	{"IconScriptRegister", IconScriptRegister}, // icons
	{"MissileScriptRegister", MissileScriptRegister}, // missiles
	{"PlayerScriptRegister", PlayerScriptRegister}, // players
	{"RegisterTilesetScript", RegisterTilesetScript}, // tileset
	{"RegisterMapScript", RegisterMapScript}, // map
	{"RegisterPathfinderScript", RegisterPathfinderScript}, // path finder
	{"RegisterOrderScript", RegisterOrderScript}, // orders
	{"RegisterConstructionScript", RegisterConstructionScript}, // constructions
	{"DecorationScriptRegister", DecorationScriptRegister}, // decorations
	{"UnitTypeScriptRegister", UnitTypeScriptRegister}, // unit types
	{"UpgradeScriptRegister", UpgradeScriptRegister}, // upgrades
	{"DependencyScriptRegister", DependencyScriptRegister}, // dependencies
	{"SelectionScriptRegister", SelectionScriptRegister}, // selection
	{"GroupScriptRegister", GroupScriptRegister}, // control groups
	{"UnitScriptRegister", UnitScriptRegister}, // units
	{"RegisterSoundScript", RegisterSoundScript}, // sound
	{"UserInterfaceScriptRegister", UserInterfaceScriptRegister}, // user interface
	{"AiScriptRegister", AiScriptRegister}, // computer players
	{"RegisterTriggerScriptFunctions", RegisterTriggerScriptFunctions}, // triggers
	{"SpellScriptRegister", SpellScriptRegister}, // spells
	{"EditorScriptRegister", EditorScriptRegister}, // editor
};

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
	{"CMinimap::Create", [] { UI.Minimap.Create(); }},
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
	{"CMinimap::Create", [] { UI.Minimap.Create(); }},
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

// The sections of a saved game. Each module writes its own into the open
// file; after the map, the units and the selection the system is asked to
// write its buffers.
// Each section names the script functions its text calls: a saved game
// runs restricted, and these are all it may call (a section that calls
// another function must name it here, or its saves will not load).
struct SaveSection {
	const char *name;
	void (*save)(CFileStream &file);
	bool sync;
	std::vector<const char *> loaders;
};
const SaveSection SaveSections[] = {
	{"SaveScriptSettings", SaveScriptSettings, false,
	 {"SetGodMode", "SetSpeedResourcesHarvest", "SetSpeedResourcesReturn", "SetSpeedBuild",
	  "SetSpeedTrain", "SetSpeedUpgrade", "SetSpeedResearch"}},
	{"SaveUnitTypes", SaveUnitTypes, false, {"DefineUnitStats"}},
	{"SaveUpgrades", SaveUpgrades, false, {"DefineUnitAllow", "DefineAllow"}},
	{"SavePlayers", SavePlayers, false, {"Player", "SetThisPlayer"}},
	{"CMap::Save", [](CFileStream &file) { Map.Save(file); }, true,
	 {"LoadTileModels", "KestrovanMap"}},
	{"SaveUnits", SaveUnits, true, {"SlotUsage", "Unit"}},
	{"SaveViewports", SaveViewports, false, {"DefineViewports"}},
	{"SaveAi", SaveAi, false, {"DefineAiPlayer"}},
	{"SaveSelectionState", SaveSelectionState, true, {"SetGroupId", "Selection"}},
	{"SaveUnitGroups", SaveUnitGroups, false, {"Group"}},
	{"SaveMissiles", SaveMissiles, false, {"Missile"}},
	{"WriteTriggerState", WriteTriggerState, false,
	 {"SetActiveTriggers", "SetTriggers", "ActionSetTimer", "ActionStartTimer"}},
	{"SaveCommandLog", SaveCommandLog, false, {"ReplayLog", "Log"}},
};

} // namespace

void SaveModuleSections(CFileStream &file)
{
	for (const SaveSection &section : SaveSections) {
		if (GameHookTrace) {
			GameHookTrace->push_back(section.name);
		}
		section.save(file);
		if (section.sync) {
			sync();
		}
	}
}

std::vector<std::string> SavedGameLoaders()
{
	// The header and the cycle line come before the sections.
	std::vector<std::string> names = {"SavedGameInfo", "SetGameCycle"};
	for (const SaveSection &section : SaveSections) {
		names.insert(names.end(), section.loaders.begin(), section.loaders.end());
	}
	return names;
}

void RegisterModuleScripts()
{
	RunSteps(ScriptRegistrationSteps);
}

void RunModuleOrder(ModuleOrder order)
{
	switch (order) {
	case ModuleOrder::CreateGame: RunSteps(CreateGameSteps); break;
	case ModuleOrder::InitModules: RunSteps(InitModulesSteps); break;
	case ModuleOrder::LoadModules: RunSteps(LoadModulesSteps); break;
	case ModuleOrder::EndGameCleanup: RunSteps(EndGameCleanupSteps); break;
	case ModuleOrder::CleanGame: RunSteps(CleanGameSteps); break;
	}
}
