// The script functions a scenario or map script may call while a game is
// set up and while it runs (players, the map, units and their orders,
// missiles, spells, building sites, upgrades, allow lists, dependencies,
// the selection and control groups, the computer players' state, the
// loaders of saved games), called at random with random argument types and
// values in a game of the demo's definitions, computer players included;
// the game then runs, is drawn, saved, loaded back and run again.
//
// The input is a list of calls (fuzz_calls.h): those up to the first 0xFF
// are made by the map's setup file, after its own; each later 0xFF lets the
// game run a few cycles before the calls go on.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_calls.h"
#include "game/game.h"
#include "game/module_orders.h"
#include "game/savegame.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "map/map.h"

namespace {

const char *const Functions[] = {
	// Players.
	"Player", "ChangeUnitsOwner", "GetThisPlayer", "SetThisPlayer", "SetMaxSelectable",
	"SetAllPlayersUnitLimit", "SetAllPlayersBuildingLimit", "SetAllPlayersTotalUnitLimit",
	"SetDiplomacy", "Diplomacy", "SetSharedVision", "SharedVision", "DefineRaceNames",
	"DefinePlayerColors", "DefinePlayerColorIndex", "NewColors", "GetPlayerData",
	"SetPlayerData", "SetAiType",
	// The map.
	"KestrovanMap", "RevealMap", "CenterMap", "SetStartView", "ShowMapLocation", "SetFogOfWar",
	"GetFogOfWar", "SetMinimapTerrain", "FuzzSetFogOfWarGraphics", "SetFogOfWarOpacity",
	"SetForestRegeneration",
	// Unit types, building sites, upgrades and dependency rules.
	"FuzzDefineUnitType", "FuzzDefineConstruction", "DefineModifier", "DefineAllow", "DefineUnitAllow",
	"DefineDependency", "GetDependency", "CheckDependency", "FuzzSetUpgradeCost",
	// Missiles and spells.
	"FuzzDefineMissileType", "Missile", "DefineBurningBuilding", "SetDamageMissile", "DefineSpell",
	// The selection and the control groups.
	"SetGroupId", "Selection", "Group",
	// Units.
	"SetXPDamage", "SetTrainingQueue", "SetBuildingCapture", "SetRevealAttacker", "Unit",
	"MoveUnit", "CreateUnit", "SetResourcesHeld", "OrderUnit", "KillUnit", "KillUnitAt",
	"GetUnits", "GetUnitVariable", "SetUnitVariable", "SlotUsage",
	// The user interface, the computer players and saved games.
	"DefineViewports", "DefineAiPlayer", "SaveGame", "DeleteSaveGame",
};
constexpr unsigned NumFunctions = sizeof(Functions) / sizeof(Functions[0]);

// An upgrade made or found by name and one of its costs set, as the
// demo's upgrades script does. An image that does not load ends the program
// by design: the definitions of random calls name none (the demo's name
// theirs), and the fog image is the demo's.
const char *const Setters = R"(
function FuzzSetUpgradeCost(ident, i, cost)
  local upgrade = CUpgrade:New(ident)
  if upgrade then upgrade.Costs[i] = cost end
end
local images = {File = true, Files = true, ShadowFiles = true, Image = true}
local function WithoutImages(define)
  return function(ident, definition, ...)
    if type(definition) == "table" then
      local copy = {}
      for k, v in pairs(definition) do
        if not images[k] then copy[k] = v end
      end
      definition = copy
    end
    return define(ident, definition, ...)
  end
end
FuzzDefineMissileType = WithoutImages(DefineMissileType)
FuzzDefineUnitType = WithoutImages(DefineUnitType)
FuzzDefineConstruction = WithoutImages(DefineConstruction)
function FuzzSetFogOfWarGraphics(...)
  return SetFogOfWarGraphics("graphics/ui/fog.png", select(2, ...))
end
)";

// The demo's names and the words the functions look for.
const char *const Words[] = {
	"unit-worker", "unit-fighter", "unit-archer", "unit-mage", "unit-wagon", "unit-hall",
	"unit-barracks", "unit-gold-mine", "unit-dead-body", "unit-rubble", "unit-none",
	"missile-none", "missile-arrow", "missile-small-fire", "missile-big-fire", "missile-damage",
	"missile-fire-bolt", "missile-healing-light", "missile-class-none",
	"missile-class-point-to-point", "missile-class-fire", "missile-class-hit",
	"missile-class-cycle-once", "spell-fire-bolt", "spell-healing", "spell-none",
	"construction-hall", "construction-barracks", "upgrade-sharp-swords", "upgrade-long-swords",
	"upgrade-none", "animations-worker", "icon-worker", "gold", "wood", "stone", "time",
	"human", "orc", "person", "computer", "neutral", "nobody", "rescue-passive", "allied",
	"enemy", "crazy", "any", "move", "attack", "patrol", "or", "only", "false", "true",
	// Player data and the player loader.
	"Name", "RaceName", "Resources", "UnitTypesCount", "AiEnabled", "TotalNumUnits",
	"NumBuildings", "Supply", "Demand", "UnitLimit", "BuildingLimit", "TotalUnitLimit", "Score",
	"TotalResources", "TotalKills", "name", "type", "race", "ai-name", "team", "start",
	"resources", "incomes", "shared-vision", "color", "timers",
	// The map loader.
	"the-map", "size", "fog-of-war", "filename", "map-fields", "land", "water", "wood", "rock",
	// Units and their loader.
	"player", "tile", "pixel", "seen-by-player", "stats", "orders", "goal", "removed",
	"selected", "boarded", "units-contained", "resources-held", "group-id", "last-group",
	"data-built", "data-train", "data-research", "data-move", "refs", "frame", "direction",
	"HitPoints", "Mana", "Armor", "BasicDamage", "SightRange", "Building", "Value", "Max",
	// Missiles and their loader.
	"Class", "File", "Size", "Frames", "NumDirections", "Sleep", "Speed", "Range", "SplashFactor",
	"ImpactMissile", "SmokeMissile", "percent", "missile", "pos", "origin-pos", "source",
	"target", "damage", "ttl", "local", "global", "step", "state",
	// Spells.
	"showname", "manacost", "range", "action", "condition", "autocast", "ai-cast",
	"spawn-missile", "adjust-vitals", "adjust-variable", "area-adjust-vitals", "summon",
	"polymorph", "capture", "demolish", "spawn-portal", "area-bombardment", "hit-points",
	"mana-points", "unit-type", "new-form", "start-point", "end-point", "base", "caster",
	"unit", "position", "self", "opponent", "alliance", "MaxValuePercent",
	// Building sites, modifiers and allow lists.
	"Files", "Constructions", "Percent", "Frame", "construction", "main", "apply-to",
	"convert-to", "allow", "allow-unit", "cost", "basic-damage", "AAAAAAAAAAAAAAAA", "FFFF",
	"viewport", "mode", "U0001", "fuzz.sav", "", "x",
};
constexpr unsigned NumWords = sizeof(Words) / sizeof(Words[0]);

const FuzzCallTable Calls = {Functions, NumFunctions, Words, NumWords, 8};

// A small map of three players with the demo's units: people of each side,
// a wagon with room, a hall, a barracks and a mine.
const char *const Presentation = R"(
DefinePlayerTypes("person", "computer", "rescue-passive")
PresentMap("fuzz", 3, 16, 12, 1)
DefineMapSetup(GetCurrentLuaPath().."/fuzz.kvs")
)";
const char *const Setup = R"(
LoadTileModels("scripts/tilesets/meadow.lua")
-- A wood in the north-east, water in the south-east.
for x = 13, 15 do SetTile(48, x, 0) SetTile(49, x, 1) SetTile(32, x, 11) end
for p = 0, 2 do
  SetStartView(p, 3 + 5 * p, 5)
  SetPlayerData(p, "Resources", "gold", 5000)
  SetPlayerData(p, "Resources", "wood", 5000)
  SetPlayerData(p, "RaceName", "human")
  SetAiType(p, "")
end
CreateUnit("unit-hall", 0, {1, 1})
CreateUnit("unit-barracks", 0, {1, 5})
CreateUnit("unit-gold-mine", 15, {5, 1})
CreateUnit("unit-worker", 0, {4, 4})
CreateUnit("unit-fighter", 0, {5, 5})
CreateUnit("unit-archer", 0, {5, 6})
CreateUnit("unit-mage", 0, {4, 7})
CreateUnit("unit-wagon", 0, {3, 9})
CreateUnit("unit-fighter", 1, {10, 5})
CreateUnit("unit-archer", 1, {11, 6})
CreateUnit("unit-mage", 1, {12, 7})
CreateUnit("unit-worker", 2, {8, 10})
FuzzSetupCalls()
)";

// Cycles the game runs after the setup file's calls, at each later 0xFF
// (up to MaxPauses in all; later ones are passed over) and after the last
// call.
constexpr int CyclesPerPause = 10;
constexpr int MaxPauses = 8;

// The input of the game being made, for the calls of its setup file.
FuzzBytes *Input = nullptr;

int VsfFuzzSetupCalls(lua_State *l)
{
	if (Input) {
		RunFuzzCalls(l, Calls, *Input, true);
		FuzzPrintLine("-- the setup file ends");
	}
	return 0;
}

void RunCycles(int n)
{
	for (int i = 0; i < n; ++i) {
		RunGameCycle();
	}
	DrawMapViewports();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
	FuzzOpenScreen();
	// The data path is the scratch folder: the map in its maps/ beside the
	// demo's scripts, graphics and sounds; saved games go into its
	// ./home/fuzz/save/.
	FuzzUseDemoData("fuzz");
	if (mkdir("maps", 0755) != 0) {
		abort();
	}
	WriteFuzzFile("maps/fuzz.kvp", reinterpret_cast<const uint8_t *>(Presentation),
	              strlen(Presentation));
	WriteFuzzFile("maps/fuzz.kvs", reinterpret_cast<const uint8_t *>(Setup), strlen(Setup));
	InitScriptHost(RegisterModuleScripts);
	lua_register(Lua, "FuzzSetupCalls", VsfFuzzSetupCalls);
	if (ScriptRunString("Load(\"scripts/sounds.lua\")") != 0 || ScriptRunString(Setters) != 0) {
		abort();
	}
	return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
	lua_State *l = Lua;
	FuzzBytes in(data, size);
	ScriptRunString(FuzzDemoDefinitions);
	CleanPlayers();
	Input = &in;
	CreateGame("maps/fuzz.kvp", &Map);
	Input = nullptr;
	for (int pause = 1;; ++pause) {
		FuzzPrintLine("-- the game runs");
		RunCycles(CyclesPerPause);
		if (in.Empty()) {
			break;
		}
		RunFuzzCalls(l, Calls, in, pause < MaxPauses);
	}
	// The game as it stands, saved and loaded back: a game that saved
	// must load, or it is lost.
	if (Map.Fields && ThisPlayer && SaveGame("fuzz.sav") == 0) {
		FuzzPrintLine("-- saved and loaded back");
		EndGameCleanup();
		CleanPlayers();
		if (LoadGame(SaveDirectory() + "fuzz.sav.gz") != 0) {
			fprintf(stderr, "fuzz: the saved game does not load back\n");
			abort();
		}
		RunCycles(CyclesPerPause);
	}
	EndGameCleanup();
	CleanGame();
	SaveGameLoading = 0;
	return 0;
}
