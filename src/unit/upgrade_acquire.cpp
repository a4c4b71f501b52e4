// Acquiring an upgrade: its modifiers change the researching player's
// allow lists, statistics and units. Game logic: it runs in the same cycle
// on every host and walks only synchronised tables.
#include <algorithm>

#include "kestrovan/player.h"
#include "kestrovan/util.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_sight.h"
#include "unit/upgrade.h"

namespace {

CUnit *Affected[UnitMax];

// The variables whose change moves what a unit sees or jams on the map.
constexpr int SightVariables[] = {SIGHTRANGE_INDEX, RADAR_INDEX, RADARJAMMER_INDEX};

int Sum(int a, int b)
{
	return ClampToInt(static_cast<long long>(a) + b);
}

bool Changes(const CUnitVariable &var)
{
	return var.Value || var.Max || var.Increase;
}

bool ChangesAnyVariable(const CUpgradeModifier &m)
{
	return std::any_of(m.Modifier.Variables.begin(), m.Modifier.Variables.end(), Changes);
}

bool ChangesSight(const CUpgradeModifier &m)
{
	const std::vector<CUnitVariable> &vars = m.Modifier.Variables;
	return std::any_of(std::begin(SightVariables), std::end(SightVariables), [&vars](int i) {
		return i < int(vars.size()) && (vars[i].Value || vars[i].Max);
	});
}

// Max and Value grow by the modifier's amounts, never below 0 and Value
// never above Max; Increase wraps in 8 bits.
void AddVariable(CUnitVariable &var, const CUnitVariable &add)
{
	var.Max = std::max(0, Sum(var.Max, add.Max));
	var.Value = std::min(std::max(0, Sum(var.Value, add.Value)), var.Max);
	var.Increase = static_cast<signed char>(var.Increase + add.Increase);
}

void AddVariables(std::vector<CUnitVariable> &vars, const std::vector<CUnitVariable> &add)
{
	const size_t n = std::min(vars.size(), add.size());
	for (size_t i = 0; i < n; ++i) {
		AddVariable(vars[i], add[i]);
	}
}

// The player's units of the type, removed ones and buildings under
// construction included, in the player's list order.
int PlayerUnitsOfType(const CPlayer &player, const CUnitType &type)
{
	int n = 0;
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		if (player.Units[i]->Type == &type) {
			Affected[n++] = player.Units[i];
		}
	}
	return n;
}

int TimeCost(const CPlayer &player, const CUnitType &type)
{
	return type.Stats[player.Index].Costs[0];
}

// Units of from become to; training orders for from train to instead, the
// current one keeping its share of the time done.
void ConvertUnits(CPlayer &player, CUnitType &from, CUnitType &to)
{
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		CUnit &unit = *player.Units[i];
		if (unit.Type == &from) {
			CommandTransformInto(unit, to);
			continue;
		}
		for (int j = 0; j < unit.OrderCount; ++j) {
			COrder &order = *unit.Orders[j];
			if (order.Action != UnitActionTrain || order.Type != &from) {
				continue;
			}
			if (j == 0) {
				const long long before = TimeCost(player, from), after = TimeCost(player, to);
				// Training of no time was already complete: it stays so.
				const long long ticks =
					before ? unit.OrderData.Train.Ticks * after / before : after;
				unit.OrderData.Train.Ticks = std::max(0, ClampToInt(ticks));
			}
			order.Type = &to;
		}
	}
}

void ApplyToType(CPlayer &player, const CUpgradeModifier &m, CUnitType &type)
{
	CUnitStats &stats = type.Stats[player.Index];
	const int n = PlayerUnitsOfType(player, type);
	// The sight of every unit whose ranges change comes off the map before
	// the change and goes on again after it, so the counters stay balanced.
	const bool sight = ChangesSight(m);
	if (sight) {
		for (int i = 0; i < n; ++i) {
			MapUnmarkUnitSight(*Affected[i]);
		}
	}
	for (int i = 0; i < MaxCosts; ++i) {
		stats.Costs[i] = Sum(stats.Costs[i], m.Modifier.Costs[i]);
	}
	AddVariables(stats.Variables, m.Modifier.Variables);
	if (ChangesAnyVariable(m)) {
		for (int i = n; i-- > 0;) {
			AddVariables(Affected[i]->Variable, m.Modifier.Variables);
		}
	}
	if (sight) {
		for (int i = 0; i < n; ++i) {
			UpdateUnitSightRange(*Affected[i]);
			MapMarkUnitSight(*Affected[i]);
		}
		for (int i = 0; i < n; ++i) {
			UnitCountSeen(*Affected[i]);
		}
	}
	if (m.ConvertTo) {
		ConvertUnits(player, type, *m.ConvertTo);
	}
}

void ApplyModifier(CPlayer &player, const CUpgradeModifier &m)
{
	for (int u = 0; u < UpgradeMax; ++u) {
		const char state = m.ChangeUpgrades[u];
		if (player.Allow.Upgrades[u] != 'R' && (state == 'A' || state == 'F' || state == 'R')) {
			player.Allow.Upgrades[u] = state;
		}
	}
	for (int t = 0; t < UnitTypeMax; ++t) {
		player.Allow.Units[t] = Sum(player.Allow.Units[t], m.ChangeUnits[t]);
		if (m.ApplyTo[t] == 'X' && t < int(UnitTypes.size())) {
			ApplyToType(player, m, *UnitTypes[t]);
		}
	}
}

} // namespace

void UpgradeAcquire(CPlayer &player, const CUpgrade &upgrade)
{
	if (upgrade.ID < 0 || upgrade.ID >= UpgradeMax) {
		return;
	}
	player.UpgradeTimers[upgrade.ID] = upgrade.Costs[0];
	player.Allow.Upgrades[upgrade.ID] = 'R';
	for (const CUpgradeModifier *modifier : UpgradeModifiers) {
		if (modifier->UpgradeId == upgrade.ID) {
			ApplyModifier(player, *modifier);
		}
	}
	if (&player == ThisPlayer) {
		UpdateButtonPanel();
	}
}
