// A unit becomes a unit of another type: slowly by the upgrade-to order (a
// building upgrading itself), at once by the transform-into critical order.
#include "orders/actions.h"

#include <algorithm>
#include <cstdint>

#include "ai/ai.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/selection.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/action_services.h"
#include "orders/action_work.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"

namespace {

// Every variable takes the new statistics; the value keeps its share of
// the maximum (64-bit: value times maximum may not fit in 32 bits).
void TakeStatistics(CUnit &unit, const CUnitStats &stats)
{
	const size_t n = std::min(unit.Variable.size(), stats.Variables.size());
	for (size_t i = 0; i < n; ++i) {
		CUnitVariable &var = unit.Variable[i];
		const CUnitVariable &to = stats.Variables[i];
		var.Value = var.Max ? ClampToInt(int64_t(var.Value) * to.Max / var.Max) : to.Value;
		var.Increase = to.Increase;
		var.Max = to.Max;
		var.Enable = to.Enable;
	}
}

// The owner's books: counts, demand and supply move to the new type. A
// building under construction counts and supplies nothing yet.
void MoveOwnerCounts(CUnit &unit, const CUnitType &from, const CUnitType &to)
{
	CPlayer &player = *unit.Player;
	player.Demand += to.Demand - from.Demand;
	if (unit.CurrentAction() == UnitActionBuilt) {
		return;
	}
	--player.UnitTypesCount[from.Slot];
	++player.UnitTypesCount[to.Slot];
	player.Supply += to.Supply - from.Supply;
}

} // namespace

bool TransformUnitIntoType(CUnit &unit, CUnitType &type)
{
	CUnitType &old = *unit.Type;
	if (&old == &type) {
		return true;
	}
	const int x = unit.X + (old.TileWidth - type.TileWidth) / 2;
	const int y = unit.Y + (old.TileHeight - type.TileHeight) / 2;
	const bool inside = unit.Container != nullptr;
	if (inside) {
		MapUnmarkUnitSight(unit);
	} else {
		BackupSelection();
		RemoveUnit(unit, nullptr);
		if (!UnitTypeFitsAt(type, x, y)) {
			PlaceUnit(unit, unit.X, unit.Y);
			RestoreBackupSelection();
			return false;
		}
	}
	MoveOwnerCounts(unit, old, type);
	CUnitStats &stats = type.Stats[unit.Player->Index];
	TakeStatistics(unit, stats);
	unit.Stats = &stats;
	unit.Type = &type;
	if (!type.CanCastSpell.empty() && unit.AutoCastSpell.empty()) {
		unit.AutoCastSpell.assign(type.CanCastSpell.size(), 0);
	}
	UpdateForNewUnit(unit, 1);
	UpdateUnitSightRange(unit);
	if (inside) {
		MapMarkUnitSight(unit);
	} else {
		PlaceUnit(unit, x, y);
		RestoreBackupSelection();
	}
	if (IsOnlySelected(unit) || unit.Player == ThisPlayer) {
		UpdateButtonPanel();
	}
	return true;
}

void HandleActionUpgradeTo(CUnit &unit)
{
	CUnitType *type = UnitTypeWorkDone(unit, unit.OrderData.UpgradeTo.Ticks, &CAnimations::Upgrade,
	                                   SpeedUpgrade);
	if (!type) {
		return;
	}
	CPlayer &player = *unit.Player;
	EndCurrentOrder(unit);
	if (TransformUnitIntoType(unit, *type)) {
		if (player.AiEnabled) {
			AiUpgradeToComplete(&unit, type);
		}
		player.ShowNotice(2, unit.X, unit.Y, "Upgrade to %s complete", unit.Type->Name.c_str());
	} else {
		// No room for the new type: what was paid for it comes back.
		player.AddCostsPercent(type->Stats[player.Index].Costs, 100);
		player.ShowNotice(2, unit.X, unit.Y, "Upgrade to %s canceled", type->Name.c_str());
	}
}

void HandleActionTransformInto(CUnit &unit)
{
	// Run for the critical order; an order of this kind in the queue (from
	// a saved game) transforms the same way.
	COrder &order = unit.CriticalOrder.Action == UnitActionTransformInto ? unit.CriticalOrder
	                                                                     : *unit.CurrentOrder();
	// A unit that began to die after the order was given (its death leaves
	// the critical order) has left its owner's books and the map's fields:
	// it is not made a live unit of the new type again.
	if (order.Type && unit.CurrentAction() != UnitActionDie) {
		TransformUnitIntoType(unit, *order.Type);
	}
	order.ResetToStill(); // the critical order's goal is not its to give back
}
