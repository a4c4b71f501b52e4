// Upgrades, the players' allow lists and the upgrades section of saved
// games.
#include "unit/upgrade.h"

#include <cstdio>
#include <cstring>

#include "kestrovan/iolib.h"
#include "kestrovan/player.h"
#include "kestrovan/script_literal.h"

// AllUpgrades owns the upgrades, and an upgrade's ID is its position there; UpgradeMap finds the
// same objects by identifier. Both must change together, as they do in New and CleanUpgrades.
std::vector<CUpgrade *> AllUpgrades;
std::map<std::string, CUpgrade *> UpgradeMap;
std::vector<CUpgradeModifier *> UpgradeModifiers;

// Repeating an identifier returns the existing upgrade, so its ID stays the same.
CUpgrade *CUpgrade::New(const std::string &ident)
{
	if (CUpgrade *upgrade = Get(ident)) {
		return upgrade;
	}
	// Keeps each new ID below UpgradeMax, the range IsUpgradeId accepts. Callers must expect null
	// once the table is full.
	if (AllUpgrades.size() >= size_t(UpgradeMax)) {
		fprintf(stderr, "Upgrade \"%s\": no more than %d upgrades can be defined\n", ident.c_str(),
		        UpgradeMax);
		return nullptr;
	}
	auto *upgrade = new CUpgrade;
	upgrade->Ident = ident;
	// Taken before the push, so the first upgrade gets 0 and the next 1.
	upgrade->ID = int(AllUpgrades.size());
	AllUpgrades.push_back(upgrade);
	UpgradeMap[ident] = upgrade;
	return upgrade;
}

CUpgrade *CUpgrade::Get(const std::string &ident)
{
	const auto it = UpgradeMap.find(ident);
	return it == UpgradeMap.end() ? nullptr : it->second;
}

CUpgradeModifier::CUpgradeModifier()
{
	memset(ChangeUpgrades, '?', sizeof(ChangeUpgrades));
	memset(ApplyTo, '?', sizeof(ApplyTo));
}

int UpgradeIdByIdent(const std::string &ident)
{
	const CUpgrade *upgrade = CUpgrade::Get(ident);
	return upgrade ? upgrade->ID : -1;
}

static bool IsUnitSlot(int slot)
{
	return slot >= 0 && slot < UnitTypeMax;
}

static bool IsUpgradeId(int id)
{
	return id >= 0 && id < UpgradeMax;
}

// A slot out of range is ignored without a message.
void AllowUnitId(CPlayer &player, int slot, int count)
{
	if (IsUnitSlot(slot)) {
		player.Allow.Units[slot] = count;
	}
}

void AllowUpgradeId(CPlayer &player, int id, char state)
{
	if (IsUpgradeId(id)) {
		player.Allow.Upgrades[id] = state;
	}
}

int UnitIdAllowed(const CPlayer &player, int slot)
{
	return IsUnitSlot(slot) ? player.Allow.Units[slot] : 0;
}

char UpgradeIdAllowed(const CPlayer &player, int id)
{
	return IsUpgradeId(id) ? player.Allow.Upgrades[id] : 0;
}

// An unknown identifier yields '-', while UpgradeIdAllowed answers 0 for an ID out of range.
char UpgradeIdentAllowed(const CPlayer &player, const std::string &ident)
{
	const int id = UpgradeIdByIdent(ident);
	return id < 0 ? '-' : UpgradeIdAllowed(player, id);
}

void ClearUpgradeResearch(int player, const CUpgrade &upgrade)
{
	if (IsValidPlayerIndex(player) && IsUpgradeId(upgrade.ID)) {
		Players[player].UpgradeTimers[upgrade.ID] = 0;
	}
}

void SaveUpgrades(CFileStream &file)
{
	file.Printf("\n-- -----------------------------------------\n");
	file.Printf("-- MODULE: upgrades (the allow lists of every player)\n\n");
	for (const CUnitType *type : UnitTypes) {
		file.Printf("DefineUnitAllow(%s, ", ScriptStringLiteral(type->Ident).c_str());
		for (int p = 0; p < PlayerMax; ++p) {
			// The position in the list is the player number, so unused players are written too.
			// Counts 5 and 0 start the list as "5, 0".
			file.Printf(p ? ", %d" : "%d", UnitIdAllowed(Players[p], type->Slot));
		}
		file.Printf(")\n");
	}
	file.Printf("\n");
	// The states as one literal: a state never set (0) is written as an
	// escape, so the file holds no NUL byte.
	for (const CUpgrade *upgrade : AllUpgrades) {
		// Character p is the state of player p: 'A' for player 0 and 'F' for player 1 begin the
		// text "AF".
		std::string states;
		for (int p = 0; p < PlayerMax; ++p) {
			states += UpgradeIdAllowed(Players[p], upgrade->ID);
		}
		file.Printf("DefineAllow(%s, %s)\n", ScriptStringLiteral(upgrade->Ident).c_str(),
		            ScriptStringLiteral(states).c_str());
	}
}

// Each upgrade is deleted once, through the vector; the map only holds the same pointers. Pointers
// from Get or New dangle afterwards, and IDs start again at 0.
void CleanUpgrades()
{
	for (CUpgrade *upgrade : AllUpgrades) {
		delete upgrade;
	}
	AllUpgrades.clear();
	UpgradeMap.clear();
	for (CUpgradeModifier *modifier : UpgradeModifiers) {
		delete modifier;
	}
	UpgradeModifiers.clear();
}
