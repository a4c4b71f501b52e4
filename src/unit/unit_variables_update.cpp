// Refreshing a unit's computed predefined variables for display.
#include "unit/unit_variables_update.h"

#include <climits>

#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "unit/unit.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"

UnitVariableServices UnitVarServices;

// The built-in flags, in flag-index order, and the properties they mirror.
static bool CUnitType::*const BuiltinFlagProperties[NBARALREADYDEFINED] = {
	&CUnitType::Coward,
	&CUnitType::Building,
	&CUnitType::Flip,
	&CUnitType::Revealer,
	&CUnitType::LandUnit,
	&CUnitType::AirUnit,
	&CUnitType::SeaUnit,
	&CUnitType::ExplodeWhenKilled,
	&CUnitType::VisibleUnderFog,
	&CUnitType::PermanentCloak,
	&CUnitType::DetectCloak,
	&CUnitType::AttackFromTransporter,
	&CUnitType::Vanishes,
	&CUnitType::GroundAttack,
	&CUnitType::ShoreBuilding,
	&CUnitType::CanAttack,
	&CUnitType::BuilderOutside,
	&CUnitType::BuilderLost,
	&CUnitType::CanHarvest,
	&CUnitType::Harvester,
	&CUnitType::SelectableByRectangle,
	&CUnitType::IsNotSelectable,
	&CUnitType::Decoration,
	&CUnitType::Indestructible,
	&CUnitType::Teleporter,
};

// The predefined variables that belong to the unit itself; the refresh
// leaves them as they are.
static const int OwnVariables[] = {
	HP_INDEX, MANA_INDEX, XP_INDEX, KILL_INDEX, ARMOR_INDEX,
	PIERCINGDAMAGE_INDEX, BASICDAMAGE_INDEX, BLOODLUST_INDEX, HASTE_INDEX,
	SLOW_INDEX, INVISIBLE_INDEX, UNHOLYARMOR_INDEX,
};

void MirrorBuiltinBoolFlags(CUnitType &type)
{
	ExtendFlagArray(type.BoolFlag);
	if (type.BoolFlag.size() < NBARALREADYDEFINED) {
		type.BoolFlag.resize(NBARALREADYDEFINED, 0);
	}
	for (int i = 0; i < NBARALREADYDEFINED; ++i) {
		type.BoolFlag[i] = type.*BuiltinFlagProperties[i] ? 1 : 0;
	}
}

// Entry i of a variable array that may be shorter (a zero variable then).
static CUnitVariable VariableAt(const std::vector<CUnitVariable> &variables, int i)
{
	return static_cast<size_t>(i) < variables.size() ? variables[i] : CUnitVariable();
}

static void Set(CUnitVariable &var, int value, int max)
{
	var.Value = value;
	var.Max = max;
}

// The refresh of v, the unit's variables or a copy of them.
static void RefreshVariables(const CUnit &unit, std::vector<CUnitVariable> &v)
{
	const CUnitType &type = *unit.Type;
	const CPlayer *player = unit.Player;
	ExtendVariableArray(v);
	if (v.size() < NVARALREADYDEFINED) {
		v.resize(NVARALREADYDEFINED);
	}
	static const std::vector<CUnitVariable> none;
	const std::vector<CUnitVariable> &stats = unit.Stats ? unit.Stats->Variables : none;

	// 1. Every computed variable starts again from nothing.
	bool own[NVARALREADYDEFINED] = {};
	for (int i : OwnVariables) {
		own[i] = true;
	}
	for (int i = 0; i < NVARALREADYDEFINED; ++i) {
		if (!own[i]) {
			v[i].Max = 0;
			v[i].Value = 0;
			v[i].Enable = 1;
		}
	}

	// 2. The progress of the current order.
	int variable;
	int progress;
	int timeCost;
	if (UnitVarServices.OrderProgress &&
	    UnitVarServices.OrderProgress(unit, &variable, &progress, &timeCost) &&
	    variable >= BUILD_INDEX && variable <= UPGRADINGTO_INDEX) {
		if (variable == BUILD_INDEX) {
			// Construction progress counts in 600ths of the build time.
			const long long max = static_cast<long long>(timeCost) * 600;
			v[variable].Max = max > INT_MAX ? INT_MAX : max < INT_MIN ? INT_MIN : static_cast<int>(max);
			v[variable].Value = progress < v[variable].Max ? progress : v[variable].Max;
		} else {
			Set(v[variable], progress, timeCost);
		}
	}

	// 3-5. Cargo and goods.
	Set(v[TRANSPORT_INDEX], unit.BoardCount, type.MaxOnBoard);
	if (type.GivesResource) {
		Set(v[GIVERESOURCE_INDEX], unit.ResourcesHeld, INT_MAX);
	}
	if (type.Harvester && unit.CurrentResource) {
		const ResourceInfo *info = unit.CurrentResource > 0 && unit.CurrentResource < MaxCosts
			? type.ResInfo[unit.CurrentResource] : nullptr;
		Set(v[CARRYRESOURCE_INDEX], unit.ResourcesHeld, info ? info->ResourceCapacity : 0);
	}

	// 6. Supply and demand against the owner's totals.
	const int playerSupply = player ? player->Supply : 0;
	const int playerDemand = player ? player->Demand : 0;
	Set(v[SUPPLY_INDEX], type.Supply < playerSupply ? type.Supply : playerSupply, playerSupply);
	v[SUPPLY_INDEX].Enable = type.Supply > 0;
	Set(v[DEMAND_INDEX], type.Demand, playerDemand);
	v[DEMAND_INDEX].Enable = type.Demand > 0;

	// 7. Ranges: the maximum as upgraded for the owner, the type's own value.
	Set(v[SIGHTRANGE_INDEX], VariableAt(type.Variable, SIGHTRANGE_INDEX).Value,
	    VariableAt(stats, SIGHTRANGE_INDEX).Max);
	Set(v[ATTACKRANGE_INDEX], VariableAt(type.Variable, ATTACKRANGE_INDEX).Max,
	    VariableAt(stats, ATTACKRANGE_INDEX).Max);

	// 8. Position on the map.
	Set(v[POSX_INDEX], unit.X, Map.Info.MapWidth);
	Set(v[POSY_INDEX], unit.Y, Map.Info.MapHeight);

	// 9. Radar ranges from the owner's statistics.
	for (int i : {RADAR_INDEX, RADARJAMMER_INDEX}) {
		const int range = VariableAt(stats, i).Value;
		Set(v[i], range, range);
	}

	// 10. The slot among all slots handed out so far.
	const int lastSlot = UnitVarServices.NextFreeSlot ? UnitVarServices.NextFreeSlot() - 1 : unit.Slot;
	Set(v[SLOT_INDEX], unit.Slot, lastSlot);

	// 11. A predefined variable without a maximum is hidden.
	for (int i = 0; i < NVARALREADYDEFINED; ++i) {
		if (v[i].Max <= 0) {
			v[i].Enable = 0;
		}
	}
}

void UpdateUnitVariables(CUnit &unit)
{
	if (!unit.Type) {
		return;
	}
	RefreshVariables(unit, unit.Variable);
	// 12. The type's built-in flags follow its properties.
	MirrorBuiltinBoolFlags(*unit.Type);
}

void DisplayUnitVariables(const CUnit &unit, std::vector<CUnitVariable> &variables)
{
	variables = unit.Variable;
	if (unit.Type) {
		RefreshVariables(unit, variables);
	}
}
