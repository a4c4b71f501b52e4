// Upgrades, their modifiers and the players' allow lists.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "kestrovan/limits.h"
#include "unit/unittype.h"

class CFileStream;
class CIcon;
class CPlayer;

// One upgrade, made by scripts through the bound CUpgrade:New and kept in
// AllUpgrades until CleanUpgrades. Definition data.
class CUpgrade
{
public:
	// The upgrade with that identifier, made with the next ID when there is
	// none yet; null once UpgradeMax upgrades exist (the per-player tables
	// hold no more).
	static CUpgrade *New(const std::string &ident);
	// The upgrade with that identifier, or null.
	static CUpgrade *Get(const std::string &ident);

	std::string Ident;         // "upgrade-...", key of UpgradeMap
	int ID = 0;                // index in AllUpgrades, fixed
	int Costs[MaxCosts] = {};  // slot 0 is the research time in game cycles
	CIcon *Icon = nullptr;     // set by the scripts; null until then
};

// What acquiring an upgrade changes for the researching player. Definition
// data, made by DefineModifier.
class CUpgradeModifier
{
public:
	CUpgradeModifier();

	int UpgradeId = -1;    // the upgrade that applies it; -1 never applied
	CUnitStats Modifier;   // amounts added to variables and costs
	int ChangeUnits[UnitTypeMax] = {};  // added to the unit allowances
	char ChangeUpgrades[UpgradeMax];    // 'A', 'F' or 'R' set that state; '?'
	char ApplyTo[UnitTypeMax];          // 'X' for the types it changes; '?'
	CUnitType *ConvertTo = nullptr;     // units of those types become this
};

// Upgrades by ID, and by identifier.
extern std::vector<CUpgrade *> AllUpgrades;
extern std::map<std::string, CUpgrade *> UpgradeMap;
// Every modifier in definition order.
extern std::vector<CUpgradeModifier *> UpgradeModifiers;

int UpgradeIdByIdent(const std::string &ident); // -1 when unknown

// One player's allowance of a unit-type slot (the most units of the type
// it may own, 0 forbids it) and state of an upgrade ('A' may be researched,
// 'R' researched, 'F' forbidden, 0 never set). Slots and IDs outside the
// tables are ignored by the setters and read as 0 by the getters.
void AllowUnitId(CPlayer &player, int slot, int count);
void AllowUpgradeId(CPlayer &player, int id, char state);
int UnitIdAllowed(const CPlayer &player, int slot);
char UpgradeIdAllowed(const CPlayer &player, int id);
// The state of the upgrade named ident; '-' when no upgrade has that name.
char UpgradeIdentAllowed(const CPlayer &player, const std::string &ident);

// The player completes the upgrade: it becomes researched and every
// modifier of it is applied to the player's statistics and units.
void UpgradeAcquire(CPlayer &player, const CUpgrade &upgrade);
// The player stops researching the upgrade: its progress goes back to 0.
void ClearUpgradeResearch(int player, const CUpgrade &upgrade);

// Writes the upgrades section of a saved game: every player's allowances
// and upgrade states, as DefineUnitAllow and DefineAllow calls.
void SaveUpgrades(CFileStream &file);
// Deletes every upgrade and modifier; the players' lists stay.
void CleanUpgrades();

// Registers DefineModifier, DefineAllow and DefineUnitAllow.
void UpgradeScriptRegister();
