// The engine core's script functions: names, cycle, speed and pause, god
// mode, the speed factors of work, the default resource tables, files and
// directories for the menus, loading scripts, the saved-game header and the
// synchronised random numbers.
#include "kestrovan/script_core.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "game/savegame.h"
#include "kestrovan/iolib.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/script.h"
#include "kestrovan/script_literal.h"
#include "kestrovan/util.h"
#include "network/network.h"
#include "orders/actions.h"
#include "video/events.h"

std::string DefaultResourceNames[MaxCosts];
std::string DefaultActions[MaxCosts];
int DefaultIncomes[MaxCosts];
int DefaultResourceAmounts[MaxCosts];
// 1, the normal pace, until a script sets them: no factor is below 1.
int SpeedResourcesHarvest[MaxCosts] = {1, 1, 1, 1, 1, 1, 1};
int SpeedResourcesReturn[MaxCosts] = {1, 1, 1, 1, 1, 1, 1};
int SpeedBuild = 1;
int SpeedTrain = 1;
int SpeedUpgrade = 1;
int SpeedResearch = 1;
int UseHPForXp;
int NoRandomPlacement;

/*----------------------------------------------------------------------------
--  Argument checks
----------------------------------------------------------------------------*/

// True when the arguments are exactly of the types named, one letter each:
// s string, n number, b boolean, t table.
static bool ArgumentsAre(lua_State *l, const char *types)
{
	const int count = static_cast<int>(strlen(types));
	if (lua_gettop(l) != count) {
		return false;
	}
	for (int i = 0; i < count; ++i) {
		static const char letters[] = "snbt";
		static const int kinds[] = {LUA_TSTRING, LUA_TNUMBER, LUA_TBOOLEAN, LUA_TTABLE};
		const char *letter = strchr(letters, types[i]);
		if (!letter || lua_type(l, i + 1) != kinds[letter - letters]) {
			return false;
		}
	}
	return true;
}

// The standard argument check, with the calling function's file and line.
#define CheckArguments(l, types)                                              \
	do {                                                                      \
		if (!ArgumentsAre((l), (types))) LuaError((l), "incorrect argument"); \
	} while (0)

// Every argument is of the one type given.
static bool AllArgumentsAre(lua_State *l, int type)
{
	for (int i = 1; i <= lua_gettop(l); ++i) {
		if (lua_type(l, i) != type) {
			return false;
		}
	}
	return true;
}

int FindResourceByName(const std::string &name)
{
	// Slots not defined yet hold "" and never match.
	for (int i = 0; i < MaxCosts; ++i) {
		if (!DefaultResourceNames[i].empty() && DefaultResourceNames[i] == name) {
			return i;
		}
	}
	return -1;
}

// The standard argument check with a message of the function's own. The
// message is formatted into a fixed buffer: the script error unwinds by a
// long jump, past any destructor.
#define LuaErrorFormat(l, ...)                                                \
	do {                                                                      \
		char message_[1200];                                                  \
		snprintf(message_, sizeof(message_), __VA_ARGS__);                    \
		LuaError((l), message_);                                              \
	} while (0)

// The resource named by the string argument at index, or the script error
// for an unknown one.
#define CheckResourceArgument(l, index, resource)                            \
	do {                                                                      \
		(resource) = FindResourceByName(lua_tostring((l), (index)));          \
		if ((resource) == -1) {                                               \
			LuaErrorFormat((l), "Resource not found: %s", lua_tostring((l), (index))); \
		}                                                                     \
	} while (0)

/*----------------------------------------------------------------------------
--  Names, cycle, speed and pause
----------------------------------------------------------------------------*/

static int VsfCompileFeature(lua_State *l)
{
	CheckArguments(l, "s");
	lua_pushboolean(l, CompileOptions.find(lua_tostring(l, 1)) != std::string::npos);
	return 1;
}

static int VsfLibraryPath(lua_State *l)
{
	lua_pushstring(l, KestrovanLibPath.c_str());
	return 1;
}

static int VsfGameCycle(lua_State *l)
{
	lua_pushnumber(l, static_cast<lua_Number>(static_cast<uint32_t>(GameCycle)));
	return 1;
}

static int VsfSetGameName(lua_State *l)
{
	const int args = lua_gettop(l);
	if (args > 1 || (args == 1 && !lua_isnil(l, 1) && !lua_isstring(l, 1))) {
		LuaError(l, "incorrect argument");
	}
	if (args == 1 && !lua_isnil(l, 1)) {
		// The name becomes a folder under ./home and must stay inside it.
		if (!IsValidGameName(lua_tostring(l, 1))) {
			LuaError(l, "game name must not be \".\" or \"..\" nor hold \"/\" or \"\\\"");
		}
		GameName = lua_tostring(l, 1);
	}
	return 0;
}

static int VsfSetGameCycle(lua_State *l)
{
	CheckArguments(l, "n");
	GameCycle = ScriptToUnsigned(l, 1);
	return 0;
}

static int VsfSetGamePaused(lua_State *l)
{
	if (!ArgumentsAre(l, "b") && !ArgumentsAre(l, "n")) {
		LuaError(l, "incorrect argument");
	}
	GamePaused = lua_isboolean(l, 1) ? lua_toboolean(l, 1) : lua_tonumber(l, 1) != 0;
	return 0;
}

// The frame timing divides by the speed, so a negative one is stored as 0.
static void SetSpeedPercent(long long speed)
{
	SetVideoSyncSpeed(ClampToInt(speed));
}

static int VsfSetVideoSyncSpeed(lua_State *l)
{
	CheckArguments(l, "n");
	SetSpeedPercent(ScriptToNumber(l, 1));
	return 0;
}

static int VsfSetGameSpeed(lua_State *l)
{
	CheckArguments(l, "n");
	SetSpeedPercent(static_cast<long long>(ScriptToNumber(l, 1)) * 100 / 30);
	SetVideoSync();
	return 0;
}

static int VsfGetGameSpeed(lua_State *l)
{
	CheckArguments(l, "");
	lua_pushnumber(l, static_cast<long long>(VideoSyncSpeed) * 30 / 100);
	return 1;
}

static int VsfSetLocalPlayerName(lua_State *l)
{
	CheckArguments(l, "s");
	SetLocalPlayerNameText(lua_tostring(l, 1));
	return 0;
}

static int VsfGetLocalPlayerName(lua_State *l)
{
	CheckArguments(l, "");
	lua_pushstring(l, LocalPlayerName);
	return 1;
}

/*----------------------------------------------------------------------------
--  Switches and speed factors
----------------------------------------------------------------------------*/

static int VsfSetGodMode(lua_State *l)
{
	CheckArguments(l, "b");
	GodMode = lua_toboolean(l, 1);
	return 0;
}

static int VsfSetUseHPForXp(lua_State *l)
{
	CheckArguments(l, "b");
	UseHPForXp = lua_toboolean(l, 1);
	return 0;
}

static int VsfNoRandomPlacementMultiplayer(lua_State *l)
{
	CheckArguments(l, "");
	NoRandomPlacement = 1;
	return 0;
}

// The speed factor at argument index: a factor below 1 is refused, since
// work divides by it (harvesting, returning) or adds it up (building: a
// negative one would undo a construction).
static int SpeedFactorArgument(lua_State *l, int index)
{
	const int factor = ScriptToNumber(l, index);
	if (factor < 1) {
		LuaErrorFormat(l, "speed factor must be at least 1, not %d", factor);
	}
	return factor;
}

static int VsfSetSpeedResourcesHarvest(lua_State *l)
{
	CheckArguments(l, "sn");
	int resource;
	CheckResourceArgument(l, 1, resource);
	SpeedResourcesHarvest[resource] = SpeedFactorArgument(l, 2);
	return 0;
}

static int VsfSetSpeedResourcesReturn(lua_State *l)
{
	CheckArguments(l, "sn");
	int resource;
	CheckResourceArgument(l, 1, resource);
	SpeedResourcesReturn[resource] = SpeedFactorArgument(l, 2);
	return 0;
}

// Sets one work factor from the single number argument and returns it.
static int SetWorkFactor(lua_State *l, int &factor)
{
	factor = SpeedFactorArgument(l, 1);
	lua_pushnumber(l, factor);
	return 1;
}

static int VsfSetSpeedBuild(lua_State *l)
{
	CheckArguments(l, "n");
	return SetWorkFactor(l, SpeedBuild);
}

static int VsfSetSpeedTrain(lua_State *l)
{
	CheckArguments(l, "n");
	return SetWorkFactor(l, SpeedTrain);
}

static int VsfSetSpeedUpgrade(lua_State *l)
{
	CheckArguments(l, "n");
	return SetWorkFactor(l, SpeedUpgrade);
}

static int VsfSetSpeedResearch(lua_State *l)
{
	CheckArguments(l, "n");
	return SetWorkFactor(l, SpeedResearch);
}

static int VsfSetSpeeds(lua_State *l)
{
	CheckArguments(l, "n");
	const int speed = SpeedFactorArgument(l, 1);
	std::fill(SpeedResourcesHarvest, SpeedResourcesHarvest + MaxCosts, speed);
	std::fill(SpeedResourcesReturn, SpeedResourcesReturn + MaxCosts, speed);
	SpeedBuild = SpeedTrain = SpeedUpgrade = SpeedResearch = speed;
	lua_pushnumber(l, speed);
	return 1;
}

/*----------------------------------------------------------------------------
--  Default resource tables
----------------------------------------------------------------------------*/

static int VsfDefineDefaultIncomes(lua_State *l)
{
	if (!AllArgumentsAre(l, LUA_TNUMBER)) {
		LuaError(l, "incorrect argument");
	}
	const int count = std::min(lua_gettop(l), MaxCosts);
	for (int i = 0; i < count; ++i) {
		DefaultIncomes[i] = ScriptToNumber(l, i + 1);
	}
	return 0;
}

// Replaces all seven texts: the first arguments, the rest cleared.
static void DefineResourceTexts(lua_State *l, std::string (&texts)[MaxCosts])
{
	const int count = std::min(lua_gettop(l), MaxCosts);
	for (int i = 0; i < MaxCosts; ++i) {
		texts[i] = i < count ? lua_tostring(l, i + 1) : "";
	}
}

static int VsfDefineDefaultActions(lua_State *l)
{
	if (!AllArgumentsAre(l, LUA_TSTRING)) {
		LuaError(l, "incorrect argument");
	}
	DefineResourceTexts(l, DefaultActions);
	return 0;
}

static int VsfDefineDefaultResourceNames(lua_State *l)
{
	if (!AllArgumentsAre(l, LUA_TSTRING)) {
		LuaError(l, "incorrect argument");
	}
	DefineResourceTexts(l, DefaultResourceNames);
	return 0;
}

static int VsfDefineDefaultResourceAmounts(lua_State *l)
{
	// Every pair is checked before anything changes.
	const int args = lua_gettop(l);
	if (args % 2 != 0) {
		LuaError(l, "incorrect argument");
	}
	for (int i = 1; i <= args; i += 2) {
		if (lua_type(l, i) != LUA_TSTRING || lua_type(l, i + 1) != LUA_TNUMBER) {
			LuaError(l, "incorrect argument");
		}
		int resource;
		CheckResourceArgument(l, i, resource);
	}
	for (int i = 1; i <= args; i += 2) {
		DefaultResourceAmounts[FindResourceByName(lua_tostring(l, i))] = ScriptToNumber(l, i + 1);
	}
	return 0;
}

static int VsfSetMetaServer(lua_State *l)
{
	CheckArguments(l, "sn");
	MetaHost = lua_tostring(l, 1);
	MetaPort = ScriptToNumber(l, 2);
	return 0;
}

/*----------------------------------------------------------------------------
--  Files, directories and scripts
----------------------------------------------------------------------------*/

// The kinds a listing keeps: all, regular files, directories.
enum ListKind { ListAll, ListFiles, ListDirs };

static int ListDirectoryOf(lua_State *l, ListKind kind)
{
	CheckArguments(l, "s");
	// One leading "~" (the user's directory), then only letters, digits and
	// "/": no way up the tree.
	const char *text = lua_tostring(l, 1);
	const size_t start = text[0] == '~' ? 1 : 0;
	for (const char *c = text + start; *c; ++c) {
		if (!isalnum(static_cast<unsigned char>(*c)) && *c != '/') {
			LuaError(l, "Forbidden directory");
		}
	}
	const std::string path = text;
	std::string full;
	if (start == 1) {
		// Without HOME the user's directory is <GameName>/ in the working
		// directory; with no game name either it is the working directory
		// itself, never the root of the file system.
		const std::string rest = path.substr(1);
		const std::string user = GameName.empty() ? "." : GameName;
		full = getenv("HOME") && !GameName.empty() ? "./home/" + GameName + "/" + rest
		                                           : user + "/" + rest;
	} else {
		full = KestrovanLibPath + "/" + path;
	}
	std::vector<DirectoryEntry> entries;
	ScanDirectory(full, nullptr, entries);
	lua_newtable(l);
	int key = 1;
	for (const DirectoryEntry &entry : entries) {
		if (kind == ListAll || (kind == ListFiles && entry.type == 1) ||
		    (kind == ListDirs && entry.type == 0)) {
			lua_pushnumber(l, key++);
			lua_pushstring(l, entry.name.c_str());
			lua_rawset(l, -3);
		}
	}
	return 1;
}

static int VsfListDirectory(lua_State *l)
{
	return ListDirectoryOf(l, ListAll);
}

static int VsfListFilesInDirectory(lua_State *l)
{
	return ListDirectoryOf(l, ListFiles);
}

static int VsfListDirsInDirectory(lua_State *l)
{
	return ListDirectoryOf(l, ListDirs);
}

static int VsfLoad(lua_State *l)
{
	CheckArguments(l, "s");
	char file[1024];
	FindDataFile(lua_tostring(l, 1), file, sizeof(file));
	// A damaged preferences file must not keep the game from starting.
	if (IsPreferencesFile(file)) {
		RunPreferencesFile(file);
	} else {
		ScriptRunFile(file);
	}
	return 0;
}

static int VsfLoadBuffer(lua_State *l)
{
	CheckArguments(l, "s");
	char file[1024];
	FindDataFile(lua_tostring(l, 1), file, sizeof(file));
	char *text;
	int size;
	ReadWholeFile(file, &text, &size);
	if (!text) {
		return 0;
	}
	lua_pushlstring(l, text, size);
	delete[] text;
	return 1;
}

static int VsfGetCurrentLuaPath(lua_State *l)
{
	CheckArguments(l, "");
	const size_t slash = CurrentLuaPath.rfind('/');
	lua_pushstring(l, slash == std::string::npos ? "" : CurrentLuaPath.substr(0, slash).c_str());
	return 1;
}

static int VsfSavePreferences(lua_State *l)
{
	CheckArguments(l, "");
	if (!RefusedWhileLoading("SavePreferences")) {
		WritePreferencesFile();
	}
	return 0;
}

/*----------------------------------------------------------------------------
--  Saved games
----------------------------------------------------------------------------*/

static int VsfSavedGameInfo(lua_State *l)
{
	CheckArguments(l, "t");
	lua_pushnil(l);
	while (lua_next(l, 1)) {
		const char *key = lua_type(l, -2) == LUA_TSTRING ? lua_tostring(l, -2) : "";
		if (strcmp(key, "SaveFile") == 0) {
			if (strlen(ScriptToString(l, -1)) >= 1024) {
				LuaError(l, "SaveFile too long");
			}
			CurrentMapPath = lua_tostring(l, -1);
			ScriptRunFile(KestrovanLibPath + "/" + CurrentMapPath);
		} else if (strcmp(key, "SyncHash") == 0) {
			SyncHash = ScriptToUnsigned(l, -1);
		} else if (strcmp(key, "SyncRandSeed") == 0) {
			SyncRandSeed = ScriptToUnsigned(l, -1);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
		lua_pop(l, 1);
	}
	return 0;
}

void SaveScriptSettings(CFileStream &file)
{
	file.Printf("SetGodMode(%s)\n", GodMode ? "true" : "false");
	for (int i = 0; i < MaxCosts; ++i) {
		// A resource without a name could not be read back: no name
		// matches it.
		if (DefaultResourceNames[i].empty()) {
			continue;
		}
		const std::string name = ScriptStringLiteral(DefaultResourceNames[i]);
		file.Printf("SetSpeedResourcesHarvest(%s, %d)\n", name.c_str(), SpeedResourcesHarvest[i]);
		file.Printf("SetSpeedResourcesReturn(%s, %d)\n", name.c_str(), SpeedResourcesReturn[i]);
	}
	file.Printf("SetSpeedBuild(%d)\n", SpeedBuild);
	file.Printf("SetSpeedTrain(%d)\n", SpeedTrain);
	file.Printf("SetSpeedUpgrade(%d)\n", SpeedUpgrade);
	file.Printf("SetSpeedResearch(%d)\n", SpeedResearch);
}

/*----------------------------------------------------------------------------
--  Random numbers and maps
----------------------------------------------------------------------------*/

static int VsfSyncRand(lua_State *l)
{
	CheckArguments(l, "n");
	const int bound = ScriptToNumber(l, 1);
	// Checked before the generator moves, so a refused call changes nothing.
	if (bound == 0) {
		LuaError(l, "SyncRand needs a bound other than 0");
	}
	lua_pushnumber(l, NextSyncRandom() % bound);
	return 1;
}

static int VsfLoadMap(lua_State *l)
{
	// Maps are loaded by the map loader from their presentation scripts.
	LuaError(l, "unknown map format");
}

/*----------------------------------------------------------------------------
--  Registration
----------------------------------------------------------------------------*/

// In registration order; SetDamageFormula and the expression builders are
// registered by the expression module right after this table.
static const luaL_Reg CoreScriptFunctions[] = {
	{"CompileFeature", VsfCompileFeature},
	{"LibraryPath", VsfLibraryPath},
	{"ListDirectory", VsfListDirectory},
	{"ListFilesInDirectory", VsfListFilesInDirectory},
	{"ListDirsInDirectory", VsfListDirsInDirectory},
	{"GameCycle", VsfGameCycle},
	{"SetGameName", VsfSetGameName},
	{"SetGameCycle", VsfSetGameCycle},
	{"SetGamePaused", VsfSetGamePaused},
	{"SetVideoSyncSpeed", VsfSetVideoSyncSpeed},
	{"SetGameSpeed", VsfSetGameSpeed},
	{"GetGameSpeed", VsfGetGameSpeed},
	{"SetLocalPlayerName", VsfSetLocalPlayerName},
	{"GetLocalPlayerName", VsfGetLocalPlayerName},
	{"SetGodMode", VsfSetGodMode},
	{"SetSpeedResourcesHarvest", VsfSetSpeedResourcesHarvest},
	{"SetSpeedResourcesReturn", VsfSetSpeedResourcesReturn},
	{"SetSpeedBuild", VsfSetSpeedBuild},
	{"SetSpeedTrain", VsfSetSpeedTrain},
	{"SetSpeedUpgrade", VsfSetSpeedUpgrade},
	{"SetSpeedResearch", VsfSetSpeedResearch},
	{"SetSpeeds", VsfSetSpeeds},
	{"SetUseHPForXp", VsfSetUseHPForXp},
	{"DefineDefaultIncomes", VsfDefineDefaultIncomes},
	{"DefineDefaultActions", VsfDefineDefaultActions},
	{"DefineDefaultResourceNames", VsfDefineDefaultResourceNames},
	{"DefineDefaultResourceAmounts", VsfDefineDefaultResourceAmounts},
	{"NoRandomPlacementMultiplayer", VsfNoRandomPlacementMultiplayer},
	{"SetMetaServer", VsfSetMetaServer},
	{"SavePreferences", VsfSavePreferences},
	{"Load", VsfLoad},
	{"LoadBuffer", VsfLoadBuffer},
	{"GetCurrentLuaPath", VsfGetCurrentLuaPath},
	{"SavedGameInfo", VsfSavedGameInfo},
};

void RegisterCoreScriptFunctions(lua_State *l)
{
	for (const luaL_Reg &function : CoreScriptFunctions) {
		lua_register(l, function.name, function.func);
	}
}

void RegisterLateCoreScriptFunctions(lua_State *l)
{
	lua_register(l, "LoadMap", VsfLoadMap);
	lua_register(l, "SyncRand", VsfSyncRand);
}
