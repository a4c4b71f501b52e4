// The player records: creation, clearing, relations, costs, limits and the
// per-cycle and per-second work.
#include "kestrovan/player.h"

#include <algorithm>
#include <climits>
#include <cstdio>

#include "kestrovan/player_services.h"
#include "kestrovan/script.h"
#include "kestrovan/util.h"
#include "unit/unit.h"
#include "unit/unittype.h"

// Slots below NumPlayers are the players in the game. A record's slot number is also its bit in
// the other records' Allied and Enemy masks.
CPlayer Players[PlayerMax];
int NumPlayers;
CPlayer *ThisPlayer;
PlayerRaceTable PlayerRaces;
bool NoRescueCheck;

namespace {

enum Relation { RelNone, RelAllied, RelEnemy };

// Columns and rows of the start diplomacy: the kinds of player it tells apart.
enum { KindComputer, KindPerson, KindRescuePassive, KindRescueActive, KindOther, KindCount };

// Every type without a case of its own falls to KindOther, whose row and column hold only RelNone,
// so such a player starts neutral to everybody.
int DiplomacyKind(int type)
{
	switch (type) {
	case PlayerComputer: return KindComputer;
	case PlayerPerson: return KindPerson;
	case PlayerRescuePassive: return KindRescuePassive;
	case PlayerRescueActive: return KindRescueActive;
	default: return KindOther;
	}
}

// The relation a new player (row) and an existing one (column) start with,
// set both ways.
const Relation StartDiplomacy[KindCount][KindCount] = {
	//  computer   person     r-passive  r-active   other
	{RelAllied, RelEnemy, RelNone, RelEnemy, RelNone},  // computer
	{RelEnemy, RelEnemy, RelAllied, RelAllied, RelNone}, // person
	{RelNone, RelAllied, RelNone, RelNone, RelNone},     // rescue-passive
	{RelEnemy, RelAllied, RelNone, RelNone, RelNone},    // rescue-active
	{RelNone, RelNone, RelNone, RelNone, RelNone},       // neutral, nobody
};

// Works one way and only adds bits: RelNone leaves both masks as they are, so the caller clears
// them beforehand and calls a second time for the opposite direction.
void SetRelation(CPlayer &player, int other, Relation relation)
{
	if (relation == RelAllied) {
		player.Allied |= 1u << other;
	} else if (relation == RelEnemy) {
		player.Enemy |= 1u << other;
	}
}

} // namespace

// Leaves Type and Index at 0 in every slot; InitPlayers puts the slot number and PlayerNobody
// back. The unit pointers are dropped here, not freed.
void CPlayer::Clear()
{
	Index = 0;
	Name.clear();
	Type = 0;
	Race = 0;
	AiName.clear();
	Team = 0;
	Enemy = Allied = SharedVision = 0;
	StartX = StartY = 0;
	std::fill_n(Resources, MaxCosts, 0);
	std::fill_n(LastResources, MaxCosts, 0);
	std::fill_n(Incomes, MaxCosts, 0);
	std::fill_n(Revenue, MaxCosts, 0);
	std::fill_n(UnitTypesCount, UnitTypeMax, 0);
	AiEnabled = 0;
	Ai = nullptr; // the computer-player module frees it
	std::fill_n(Units, UnitMax, nullptr);
	TotalNumUnits = NumBuildings = Supply = Demand = 0;
	Score = TotalUnits = TotalBuildings = 0;
	std::fill_n(TotalResources, MaxCosts, 0);
	TotalRazings = TotalKills = 0;
	Color = 0;
	std::fill_n(UpgradeTimers, UpgradeMax, 0);
}

// Takes the next free slot; when all are taken the call does nothing. Resources are not touched,
// so amounts already in the record stay.
void CreatePlayer(int type)
{
	if (NumPlayers >= PlayerMax) {
		return;
	}
	const int slot = NumPlayers;
	CPlayer &player = Players[slot];
	player.Index = slot;
	std::fill_n(player.Units, UnitMax, nullptr);

	// In a network game the local slot number alone picks ThisPlayer, and several persons keep
	// their type.
	if (NetworkPlayerCount > 0) {
		if (slot == NetLocalPlayerNumber) {
			ThisPlayer = &player;
		}
	} else if (type == PlayerPerson) {
		// One person per machine: a second one is played by the computer.
		if (!ThisPlayer) {
			ThisPlayer = &player;
		} else {
			// Changed before the switch, so that name, team, diplomacy and AiEnabled below all
			// follow the computer type.
			type = PlayerComputer;
		}
	}

	switch (type) {
	case PlayerComputer:
		player.SetName("Computer");
		// Computers share team 1 and neutrals team 0. The others get slot + 2, which starts at 2
		// and so never meets those: slot 3 plays in team 5.
		player.Team = 1;
		break;
	case PlayerPerson:
		player.SetName("Person");
		player.Team = slot + 2;
		break;
	case PlayerRescuePassive:
	case PlayerRescueActive:
		player.SetName("Computer");
		player.Team = slot + 2;
		break;
	default:
		player.SetName("Neutral");
		player.Team = 0;
		break;
	}

	player.Type = type;
	player.Race = 0;
	player.Enemy = player.Allied = 0;
	player.AiName = "ai-passive";

	const int kind = DiplomacyKind(type);
	// Only earlier slots are paired; later ones are paired when they are created. With a person in
	// slot 0 and a new computer in slot 1 the table gives RelEnemy: bit 0 is set in the computer's
	// Enemy, bit 1 in the person's.
	for (int i = 0; i < slot; ++i) {
		const Relation relation = StartDiplomacy[kind][DiplomacyKind(Players[i].Type)];
		SetRelation(player, i, relation);
		SetRelation(Players[i], slot, relation);
	}

	std::copy_n(DefaultIncomes, MaxCosts, player.Incomes);
	std::fill_n(player.UnitTypesCount, UnitTypeMax, 0);
	player.Score = 0;
	player.TotalNumUnits = player.NumBuildings = 0;
	player.Supply = player.Demand = 0;
	// The first shade stands for the player. The pixels come from InitPlayers; before it has
	// filled them the colour is 0.
	player.Color = PlayerColorSetPixels[slot].empty() ? 0 : PlayerColorSetPixels[slot][0];
	player.AiEnabled = type == PlayerComputer || type == PlayerRescueActive;
	++NumPlayers;
}

void InitPlayers()
{
	for (int i = 0; i < PlayerMax; ++i) {
		Players[i].Index = i;
		if (Players[i].Type == 0) {
			Players[i].Type = PlayerNobody;
		}
		const std::vector<SDL_Color> &rgb = PlayerColorSetRGB[i];
		std::vector<Uint32> &pixels = PlayerColorSetPixels[i];
		// Shades the RGB list doesn't supply stay 0: with NumPlayerColors 4 and three RGB entries,
		// the fourth pixel is 0. A negative count gives an empty list.
		pixels.assign(std::max(NumPlayerColors, 0), 0);
		for (size_t j = 0; j < pixels.size() && j < rgb.size(); ++j) {
			pixels[j] = ScreenPixelOf(rgb[j]);
		}
	}
}

void CleanPlayers()
{
	// CreatePlayer makes a person ThisPlayer only while this is null; a pointer left over would
	// turn the next game's person into a computer.
	ThisPlayer = nullptr;
	for (CPlayer &player : Players) {
		player.Clear();
	}
	NoRescueCheck = false;
	NumPlayers = 0;
}

void CleanRaceNames()
{
	for (PlayerRace &race : PlayerRaces.Race) {
		race = PlayerRace();
	}
	PlayerRaces.Count = 0;
}

void InitPlayersAi()
{
	for (int i = 0; i < NumPlayers; ++i) {
		if (Players[i].AiEnabled) {
			AiInit(&Players[i]);
		}
	}
}

void NullPlayerHook()
{
}

void PlayersEachCycle()
{
	for (int i = 0; i < NumPlayers; ++i) {
		if (Players[i].AiEnabled) {
			AiEachCycle(&Players[i]);
		}
	}
}

// Needs one call per player and second: a second call within a tenth second would find
// LastResources already updated and set the revenue to 0.
void PlayersEachSecond(int index)
{
	if (!IsValidPlayerIndex(index)) {
		return;
	}
	CPlayer &player = Players[index];
	// Every tenth second, the same second for every player: the change over
	// the last ten seconds times six is the revenue per minute.
	if ((GameCycle / 30) % 10 == 0) {
		// Cycles 300 to 329 are second 10 and pass the test. A stock that went from 900 to 1000
		// gives 100 * 6 = 600; spending more than was gained gives a negative revenue.
		for (int r = 0; r < MaxCosts; ++r) {
			player.Revenue[r] = ClampToInt((static_cast<long long>(player.Resources[r]) -
				player.LastResources[r]) * 6);
			player.LastResources[r] = player.Resources[r];
		}
	}
	if (player.AiEnabled) {
		AiEachSecond(&player);
	}
}

// Resource 0 is left out, as in SubCosts and MissingCosts. A cost of 75 at 50 percent adds 37.
void CPlayer::AddCostsPercent(const int *costs, int percent)
{
	for (int i = 1; i < MaxCosts; ++i) {
		// Product first; the division truncates toward zero.
		Resources[i] = ClampToInt(Resources[i] + static_cast<long long>(costs[i]) * percent / 100);
	}
}

// Doesn't check the stock, which can go below zero; MissingCosts is the test to make beforehand.
void CPlayer::SubCosts(const int *costs)
{
	for (int i = 1; i < MaxCosts; ++i) {
		Resources[i] = ClampToInt(static_cast<long long>(Resources[i]) - costs[i]);
	}
}

void CPlayer::SubUnitTypeCosts(const CUnitType &type)
{
	SubCosts(type.Stats[Index].Costs);
}

// Returns one bit per resource that is short, 0 when all costs can be paid: lacking resources 1
// and 3 gives 2 + 8 = 10. A stock equal to the cost is enough. Each shortage shows its own notice.
int CPlayer::MissingCosts(const int *costs)
{
	int mask = 0;
	for (int i = 1; i < MaxCosts; ++i) {
		if (Resources[i] < costs[i]) {
			mask |= 1 << i;
			const char *name = DefaultResourceNames[i].c_str();
			ShowNotice(3, -1, -1, "Not enough %s...%s more %s.", name,
				DefaultActions[i].c_str(), name);
		}
	}
	return mask;
}

int CPlayer::MissingUnitTypeCosts(const CUnitType &type)
{
	return MissingCosts(type.Stats[Index].Costs);
}

int CPlayer::CountUnitsOfType(const CUnitType &type) const
{
	if (type.Slot < 0 || type.Slot >= UnitTypeMax) {
		return 0;
	}
	return UnitTypesCount[type.Slot];
}

int CPlayer::CountUnitsOfTypeName(const std::string &ident) const
{
	const CUnitType *type = UnitTypeByIdent(ident);
	return type ? CountUnitsOfType(*type) : 0;
}

// The checks run in a fixed order and the first limit reached decides both the notice and the
// result, so a call shows at most one notice.
int CPlayer::CheckUnitLimits(const CUnitType &type)
{
	if (NumUnits >= UnitMax) {
		ShowNotice(3, -1, -1, "Cannot create more units.");
		return UnitLimitPool;
	}
	if (type.Building) {
		if (NumBuildings >= BuildingLimit) {
			ShowNotice(3, -1, -1, "Building Limit Reached");
			return UnitLimitBuildings;
		}
	} else if (TotalNumUnits - NumBuildings >= UnitLimit) {
		ShowNotice(3, -1, -1, "Unit Limit Reached");
		return UnitLimitUnits;
	}
	// A type without demand passes even when Demand is already above Supply. Filling the supply
	// exactly is allowed: at 9 of 10 a demand of 1 passes, 2 is refused.
	if (type.Demand != 0 && static_cast<long long>(Demand) + type.Demand > Supply) {
		ShowNotice(3, -1, -1, "Insufficient Supply, increase Supply.");
		return UnitLimitSupply;
	}
	if (TotalNumUnits >= TotalUnitLimit) {
		ShowNotice(3, -1, -1, "Total Unit Limit Reached");
		return UnitLimitTotal;
	}
	// A slot out of range is allowed 0 and counted as 0, so the comparison below refuses it.
	const int allowed = (type.Slot >= 0 && type.Slot < UnitTypeMax) ? Allow.Units[type.Slot] : 0;
	if (CountUnitsOfType(type) >= allowed) {
		ShowNotice(3, -1, -1, "Limit of %d reached for this unit type", allowed);
		return UnitLimitAllowance;
	}
	return UnitLimitOk;
}

// The overloads taking a unit ask about its owner, so unit.Player must be set.
bool CPlayer::IsEnemy(const CUnit &unit) const
{
	return IsEnemy(*unit.Player);
}

bool CPlayer::IsAllied(const CUnit &unit) const
{
	return IsAllied(*unit.Player);
}

bool CPlayer::IsSharedVision(const CUnit &unit) const
{
	return IsSharedVision(*unit.Player);
}

bool CPlayer::IsBothSharedVision(const CUnit &unit) const
{
	return IsBothSharedVision(*unit.Player);
}

bool CPlayer::IsTeamed(const CUnit &unit) const
{
	return IsTeamed(*unit.Player);
}

CPlayer *VsfGetPlayer(lua_State *l, int narg)
{
	const int index = ScriptToNumber(l, narg);
	if (!IsValidPlayerIndex(index)) {
		char msg[64];
		snprintf(msg, sizeof(msg), "bad player number: %d", index);
		// The indexing below relies on LuaError not coming back.
		LuaError(l, msg);
	}
	return &Players[index];
}

