// A unit on its owner's books: joining a player, leaving it when it dies
// or changes hands, and changing owner.
#include <algorithm>
#include <vector>

#include "ai/ai.h"
#include "kestrovan/groups.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/mainloop.h"
#include "unit/build_place.h"
#include "unit/build_restriction.h"
#include "unit/unit.h"
#include "unit/unit_damage.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

static bool IsWallType(const CUnitType &type)
{
	return &type == UnitTypeHumanWall || &type == UnitTypeOrcWall;
}

void AssignUnitToPlayer(CUnit &unit, CPlayer &player)
{
	CUnitType &type = *unit.Type;
	if (!type.Vanishes && unit.CurrentAction() != UnitActionDie) {
		unit.PlayerSlot = &player.Units[player.TotalNumUnits];
		player.Units[player.TotalNumUnits++] = &unit;
		if (!SaveGameLoading) {
			if (!type.Building) {
				++player.TotalUnits;
			} else if (!IsWallType(type)) {
				++player.TotalBuildings;
			}
		}
		++player.UnitTypesCount[type.Slot];
		player.Demand += type.Demand;
	}
	// Raised whether or not the type vanishes: RemoveUnitFromPlayer lowers
	// it again in the same cases.
	if (UnitRaisesBuildingCount(unit)) {
		++player.NumBuildings;
	}
	unit.Player = &player;
	unit.Stats = &type.Stats[player.Index];
	// A rescued unit keeps the colours of the player it was rescued from.
	unit.Colors = unit.RescuedFrom ? &unit.RescuedFrom->ColorTable : &player.ColorTable;
	if (!SaveGameLoading && !unit.Stats->Variables.empty()) {
		unit.Variable = unit.Stats->Variables;
	}
}

bool UnitRaisesBuildingCount(const CUnit &unit)
{
	return unit.Type->Building && unit.CurrentAction() != UnitActionDie &&
	       !IsWallType(*unit.Type);
}

// The best income of a resource among the player's units, at least the
// default.
static int BestIncome(const CPlayer &player, int res)
{
	int best = DefaultIncomes[res];
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		best = std::max(best, player.Units[i]->Type->ImproveIncomes[res]);
	}
	return best;
}

void RemoveUnitFromPlayer(CUnit &unit)
{
	CPlayer &player = *unit.Player;
	const CUnitType &type = *unit.Type;
	const bool built = unit.CurrentAction() == UnitActionBuilt;
	if (player.AiEnabled) {
		AiUnitKilled(&unit);
	}
	if (unit.GroupId) {
		RemoveUnitFromAllGroups(unit);
	}
	if (!type.Vanishes && unit.PlayerSlot) {
		CUnit *last = player.Units[--player.TotalNumUnits];
		*unit.PlayerSlot = last;
		last->PlayerSlot = unit.PlayerSlot;
		player.Units[player.TotalNumUnits] = nullptr;
		unit.PlayerSlot = nullptr;
		if (!built) {
			--player.UnitTypesCount[type.Slot];
		}
		// Raised together with the table entry, so lowered with it.
		player.Demand -= type.Demand;
	}
	// Raised for vanishing buildings too, so lowered for them too.
	if (type.Building && !IsWallType(type)) {
		--player.NumBuildings;
	}
	// A unit under construction has not given its supply or incomes yet.
	if (!built) {
		player.Supply -= type.Supply;
		for (int res = 1; res < MaxCosts; ++res) {
			if (player.Incomes[res] && player.Incomes[res] == type.ImproveIncomes[res]) {
				player.Incomes[res] = BestIncome(player, res);
			}
		}
	}
	if (unit.CurrentAction() == UnitActionResearch && unit.CurrentOrder()->Arg1.Ptr) {
		ClearUpgradeResearch(player.Index, *static_cast<const CUpgrade *>(unit.CurrentOrder()->Arg1.Ptr));
	}
	// A resource building that stood on another one gives the ground back
	// when it dies (it has left the map by now; a change of owner keeps it
	// standing and replaces nothing). A rule naming no type replaces nothing.
	const CBuildRestrictionOnTop *ontop = OnTopDetails(unit, nullptr);
	if (unit.Removed && ontop && ontop->ReplaceOnDie && ontop->Parent && type.GivesResource &&
	    unit.ResourcesHeld) {
		if (CUnit *ground = MakeUnitAndPlace(unit.X, unit.Y, *ontop->Parent, &Players[PlayerNumNeutral])) {
			ground->ResourcesHeld = unit.ResourcesHeld;
		}
	}
}

void UpdateForNewUnit(const CUnit &unit, int upgrade)
{
	CPlayer &player = *unit.Player;
	const CUnitType &type = *unit.Type;
	if (!upgrade) {
		player.Supply += type.Supply;
	}
	for (int res = 1; res < MaxCosts; ++res) {
		if (type.ImproveIncomes[res] > player.Incomes[res]) {
			player.Incomes[res] = type.ImproveIncomes[res];
		}
	}
}


void ChangeUnitOwner(CUnit &unit, CPlayer &player)
{
	if (unit.Player == &player) {
		return;
	}
	CUnit *inside = unit.UnitInside;
	for (int i = 0; i < unit.InsideCount; ++i, inside = inside->NextContained) {
		ChangeUnitOwner(*inside, player);
	}
	RemoveUnitFromPlayer(unit);
	// Joining the new owner would take its statistics' variables: the unit
	// keeps its own.
	const std::vector<CUnitVariable> variables = unit.Variable;
	ChangeUnitSight(unit, [&unit, &player] { AssignUnitToPlayer(unit, player); });
	unit.Variable = variables;
	// As for the old owner, a building under construction counts for
	// nothing yet and gives no supply.
	const bool built = unit.CurrentAction() == UnitActionBuilt;
	if (built) {
		--player.UnitTypesCount[unit.Type->Slot];
	}
	UpdateForNewUnit(unit, built ? 1 : 0);
}
