// Players: the sixteen player records, their relations, stock and limits.
#pragma once

#include <string>
#include <vector>

#include <SDL.h>

#include "kestrovan/limits.h"

class CPlayerAi;
class CUnit;
class CUnitType;
struct lua_State;

// Player types (CPlayer::Type); 0 means not yet set.
enum PlayerTypes {
	PlayerNeutral = 2,
	PlayerNobody = 3,
	PlayerComputer = 4,
	PlayerPerson = 5,
	PlayerRescuePassive = 6,
	PlayerRescueActive = 7,
};

// Results of CPlayer::CheckUnitLimits.
enum {
	UnitLimitOk = 1,
	UnitLimitBuildings = -1,
	UnitLimitUnits = -2,
	UnitLimitSupply = -3,
	UnitLimitTotal = -4,
	UnitLimitPool = -5,
	UnitLimitAllowance = -6,
};

// What a player may own and research: per unit-type slot the most units
// (0 forbids the type), per upgrade 'A' allowed, 'R' researched, 'F'
// forbidden (0 before anything is defined).
struct CAllow
{
	int Units[UnitTypeMax] = {};
	char Upgrades[UpgradeMax] = {};
};

// One player record. Everything is synchronised game state (saved, the same
// on every host) except where marked derived or display only.
class CPlayer
{
public:
	int Index = 0;         // slot 0-15
	std::string Name;      // shown to the users
	int Type = 0;          // PlayerTypes; 0 not yet set
	int Race = 0;          // index into PlayerRaces
	std::string AiName;    // AI type the computer player runs
	int Team = 0;
	// Relations, one bit per other player's Index; one-directional.
	unsigned int Enemy = 0;
	unsigned int Allied = 0;
	unsigned int SharedVision = 0; // bit i: this player gives its vision to i

	int StartX = 0; // start tile
	int StartY = 0;

	int Resources[MaxCosts] = {};     // stock by resource
	int LastResources[MaxCosts] = {}; // stock at the last revenue sample
	int Incomes[MaxCosts] = {};       // percent applied to harvested goods
	int Revenue[MaxCosts] = {};       // per minute, sampled every 10 seconds

	int UnitTypesCount[UnitTypeMax] = {}; // derived: units per unit-type slot

	int AiEnabled = 0;        // the computer player runs
	CPlayerAi *Ai = nullptr;  // owned by the computer-player module

	// Derived: the player's units, entries 0 ... TotalNumUnits - 1; kept by
	// the unit pool, rebuilt when units load.
	CUnit *Units[UnitMax] = {};
	int TotalNumUnits = 0;
	int NumBuildings = 0;
	int Supply = 0;
	int Demand = 0; // derived: the units restore it
	// Limits survive Clear, so a script may set them before the game.
	int UnitLimit = UnitMax;      // most non-building units
	int BuildingLimit = UnitMax;  // most buildings
	int TotalUnitLimit = UnitMax; // most units of any kind

	// Statistics.
	int Score = 0;
	int TotalUnits = 0;
	int TotalBuildings = 0;
	int TotalResources[MaxCosts] = {};
	int TotalRazings = 0;
	int TotalKills = 0;

	// Display only: main colour as a screen pixel, and the colours put into
	// the player-colour range of sprites (a copy of the slot's colour set).
	Uint32 Color = 0;
	std::vector<SDL_Color> ColorTable;

	CAllow Allow;
	int UpgradeTimers[UpgradeMax] = {}; // research progress per upgrade

	// Resets the record for the next game; the limits, ColorTable and Allow
	// stay.
	void Clear();
	void SetName(const std::string &name) { Name = name; }

	// Costs: resource 0 (time) is never charged or refunded.
	void AddCostsPercent(const int *costs, int percent);
	void SubCosts(const int *costs);
	void SubUnitTypeCosts(const CUnitType &type);
	// Bit i set for each resource the player lacks; tells the player.
	int MissingCosts(const int *costs);
	int MissingUnitTypeCosts(const CUnitType &type);

	int CountUnitsOfType(const CUnitType &type) const;
	// 0 for an identifier that names no unit type.
	int CountUnitsOfTypeName(const std::string &ident) const;
	// May one more unit of the type be made: UnitLimitOk or the failed
	// test's negative code, after telling the player.
	int CheckUnitLimits(const CUnitType &type);

	// A notice of at most 127 characters to the player at map position
	// (x, y); x -1 for none. format is the untranslated text: its translation
	// is used only when it asks for the same arguments. Shown only when this
	// is ThisPlayer or on its team, a team-mate's as "(name): text"; kind is
	// not used.
	void ShowNotice(int kind, int x, int y, const char *format, ...)
		__attribute__((format(printf, 5, 6)));

	bool IsEnemy(const CPlayer &other) const { return (Enemy >> other.Index) & 1; }
	bool IsAllied(const CPlayer &other) const { return (Allied >> other.Index) & 1; }
	bool IsSharedVision(const CPlayer &other) const { return (SharedVision >> other.Index) & 1; }
	bool IsBothSharedVision(const CPlayer &other) const
	{
		return IsSharedVision(other) && other.IsSharedVision(*this);
	}
	bool IsTeamed(const CPlayer &other) const { return Team == other.Team; }
	// The same with the unit's owner.
	bool IsEnemy(const CUnit &unit) const;
	bool IsAllied(const CUnit &unit) const;
	bool IsSharedVision(const CUnit &unit) const;
	bool IsBothSharedVision(const CUnit &unit) const;
	bool IsTeamed(const CUnit &unit) const;
};

extern CPlayer Players[PlayerMax];
extern int NumPlayers;        // records in use, 0-16
extern CPlayer *ThisPlayer;   // the local person's player; null outside a game

// True for a player number that may index Players (0-15). Every number that
// comes from outside (scripts, saved games, peers) passes this first.
inline bool IsValidPlayerIndex(int index)
{
	return index >= 0 && index < PlayerMax;
}
// The player whose number is script argument narg; raises the script error
// "bad player number: %d" for one outside 0-15.
CPlayer *VsfGetPlayer(lua_State *l, int narg);

// One race: its name in scripts and saves, its name on screen.
struct PlayerRace
{
	bool Visible = false;
	std::string Name;
	std::string Display;
};
constexpr int MaxRaces = 8;
struct PlayerRaceTable
{
	PlayerRace Race[MaxRaces];
	int Count = 0;
};
extern PlayerRaceTable PlayerRaces;

// Player colours: NumPlayerColors colours per set, put into the palette of
// player-colour sprites from index PlayerColorStart. Per slot a set name, the
// colours as RGB, and the same colours as screen pixels.
extern int NumPlayerColors;
extern int PlayerColorStart;
extern std::string PlayerColorSetNames[PlayerMax];
extern std::vector<SDL_Color> PlayerColorSetRGB[PlayerMax];
extern std::vector<Uint32> PlayerColorSetPixels[PlayerMax];

// The screen pixel of a colour (16-bit 5-6-5 until a screen is open).
Uint32 ScreenPixelOf(const SDL_Color &color);

// Per game: slot numbers, unset types to nobody, the pixel tables.
void InitPlayers();
// Adds the next player of the given type; at 16 players nothing happens.
void CreatePlayer(int type);
// Clears all 16 records (limits and allowances stay); no local player.
void CleanPlayers();
// Frees the race names.
void CleanRaceNames();
// Gives every record a fresh copy of its slot's colour set.
void SetPlayersPalette();
// Writes the player's colours into the player-colour range of the
// palette of an 8-bit surface and of its mirrored twin (either may be null).
void GraphicPlayerColors(const CPlayer &player, SDL_Surface *surface, SDL_Surface *mirrored);
// Creates the computer-player state of every enabled computer player.
void InitPlayersAi();
// An empty hook of the game creation.
void NullPlayerHook();
// Every game cycle: each enabled computer player's step, in slot order.
void PlayersEachCycle();
// Once a second for one player: the revenue sample every tenth second,
// then the computer player's second.
void PlayersEachSecond(int player);

// Where shown notices go: a minimap marker when x is not -1 and the message
// line with the map position, unless a caller (the tests) puts another
// receiver here.
extern void (*PlayerNoticeSink)(int x, int y, const char *text);

// Set by the rescue check when no rescue player exists; CleanPlayers clears it.
extern bool NoRescueCheck;

// Registers the script functions of players.
void PlayerScriptRegister();
// The race of that name, or -1; the empty name is race 0 (files written
// while no races were defined name every race so).
int PlayerRaceByName(const char *name);
// The name files write for a race: empty for a number no defined race has
// (the races were defined again, fewer of them), which reads back as race
// 0 where the stale name would not read back at all.
std::string PlayerRaceName(int race);

// A mask of players as saved games write it: 16 characters, player 0
// first, "X" for a set bit and "_" for a clear one.
std::string PlayerMaskText(unsigned mask);

class CFileStream;
// The players section of a saved game, and its loader Player.
void SavePlayers(CFileStream &file);
int VsfPlayer(lua_State *l);
