// The per-cycle unit actions: the handler table, the once-a-second unit work
// and the sync hash. Everything here is game logic: the passes walk the unit
// table in its own order, never by pointer or hash.
#include "orders/actions.h"

#include <algorithm>
#include <cstdint>

#include "kestrovan/limits.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/util.h"
#include "orders/action_services.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/unit_variables.h"

uint32_t SyncHash;

namespace {

constexpr ActionHandler NamedHandlers[] = {
	HandleActionNone,          // 0 "action-none"
	HandleActionStill,         // 1 "action-still"
	HandleActionStandGround,   // 2 "action-stand-ground"
	HandleActionFollow,        // 3 "action-follow"
	HandleActionMove,          // 4 "action-move"
	HandleActionAttack,        // 5 "action-attack"
	HandleActionAttack,        // 6 "action-attack-ground"
	HandleActionDie,           // 7 "action-die"
	HandleActionSpellCast,     // 8 "action-spell-cast"
	HandleActionTrain,         // 9 "action-train"
	HandleActionUpgradeTo,     // 10 "action-upgrade-to"
	HandleActionResearch,      // 11 "action-research"
	HandleActionBuilt,         // 12 "action-built"
	HandleActionBoard,         // 13 "action-board"
	HandleActionUnload,        // 14 "action-unload"
	HandleActionPatrol,        // 15 "action-patrol"
	HandleActionBuild,         // 16 "action-build"
	HandleActionRepair,        // 17 "action-repair"
	HandleActionResource,      // 18 "action-resource"
	HandleActionReturnGoods,   // 19 "action-return-goods"
	HandleActionTransformInto, // 20 "action-transform-into"
};
static_assert(sizeof(NamedHandlers) / sizeof(NamedHandlers[0]) == UnitActionTransformInto + 1,
              "one handler per action code");

struct HandlerTableFiller
{
	HandlerTableFiller()
	{
		std::fill(ActionHandlerTable, ActionHandlerTable + 256, HandleActionNotWritten);
		std::copy(std::begin(NamedHandlers), std::end(NamedHandlers), ActionHandlerTable);
	}
};

// The effect timers that lose 30 a second.
constexpr int EffectTimers[] = {BLOODLUST_INDEX, HASTE_INDEX, SLOW_INDEX, INVISIBLE_INDEX,
                                UNHOLYARMOR_INDEX};

// The units alive when the cycle began; units made during the cycle wait for
// the next one. Fixed storage: no allocation per cycle.
struct UnitSnapshot
{
	CUnit *Unit[UnitMax];
	int Count = 0;

	void Take()
	{
		Count = std::min(NumUnits, UnitMax);
		std::copy(Units, Units + Count, Unit);
	}
	// Drops destroyed units at position i by moving the last entries into
	// their place; false when none is left from i on.
	bool LiveAt(int i)
	{
		while (i < Count && Unit[i]->Destroyed) {
			Unit[i] = Unit[--Count];
		}
		return i < Count;
	}
};

UnitSnapshot Snapshot;

int StatsIncrease(const CUnit &unit, int index)
{
	const CUnitVariable *stat = UnitStatsVariable(unit, index);
	return stat ? stat->Increase : 0;
}

// True when the unit's time ran out and it began to die.
bool WasteAway(CUnit &unit)
{
	CUnitVariable &hp = unit.Variable[HP_INDEX];
	// Signed and wide: early in a game GameCycle is smaller than the hit
	// points, and an unsigned difference would wrap to a huge number.
	if (unit.TTL && int64_t(unit.TTL) < int64_t(GameCycle) - hp.Value) {
		hp.Value -= 30;
		if (hp.Value <= 0) {
			BeginUnitDeath(unit);
			return true;
		}
	}
	return false;
}

void Regenerate(CUnit &unit)
{
	for (const int index : EffectTimers) {
		if (index < int(unit.Variable.size())) {
			unit.Variable[index].Increase = -30;
		}
	}
	for (CUnitVariable &var : unit.Variable) {
		if (var.Enable && var.Increase) {
			const int64_t value = int64_t(var.Value) + var.Increase;
			var.Value = ClampToInt(std::clamp<int64_t>(value, 0, std::max(var.Max, 0)));
		}
	}
}

void Burn(CUnit &unit)
{
	CUnitVariable &hp = unit.Variable[HP_INDEX];
	const int action = unit.CurrentAction();
	if (!unit.Removed && hp.Max != 0 && action != UnitActionBuilt && action != UnitActionDie) {
		const CUnitType &type = *unit.Type;
		const int percent = int(int64_t(hp.Value) * 100 / hp.Max);
		if (percent <= type.BurnPercent && type.BurnDamageRate) {
			HitUnit(nullptr, &unit, type.BurnDamageRate);
			hp.Increase = 0; // no regeneration while burning
			return;
		}
	}
	hp.Increase = static_cast<signed char>(StatsIncrease(unit, HP_INDEX));
}

// The per-second passes, in this order; each walks the snapshot from the
// front and drops destroyed units as it meets them.
void EachSecond()
{
	for (int i = 0; Snapshot.LiveAt(i); ++i) {
		CUnit &unit = *Snapshot.Unit[i];
		if (unit.Blink) {
			--unit.Blink;
		}
	}
	for (int i = 0; Snapshot.LiveAt(i); ++i) {
		CUnit &unit = *Snapshot.Unit[i];
		if (unit.Variable.empty()) {
			continue;
		}
		// A unit its time to live killed gets no further steps, also while
		// it plays its death and is not destroyed yet: it must not regain
		// hit points.
		if (WasteAway(unit)) {
			continue;
		}
		Regenerate(unit);
	}
	for (int i = 0; Snapshot.LiveAt(i); ++i) {
		CUnit &unit = *Snapshot.Unit[i];
		if (!unit.Variable.empty()) {
			Burn(unit);
		}
	}
}

// Takes the finished current order out of the queue.
void AdvanceQueue(CUnit &unit)
{
	COrder &done = *unit.Orders[0];
	// A production order that gives way to a flush never completed: it is
	// given back, and its data goes with it (a still unit would save the
	// data as a path).
	if (RefundDroppedOrder(unit, done, true)) {
		ClearOrderData(unit.OrderData);
	}
	ReleaseCurrentOrderGoal(unit);
	if (unit.CurrentResource && unit.CurrentResource < MaxCosts) {
		const ResourceInfo *info = unit.Type->ResInfo[unit.CurrentResource];
		if (info && info->LoseResources && unit.ResourcesHeld < info->ResourceCapacity) {
			unit.ResourcesHeld = 0;
		}
	}
	// The gathering and repair data are no path: the next order, and a
	// still unit's saved data, would read them as one.
	if (done.Action == UnitActionResource || done.Action == UnitActionRepair) {
		ClearOrderData(unit.OrderData);
	}
	RemoveOrder(unit, 0);
	unit.OrderFlush = 0;
	unit.SubAction = 0;
	unit.State = 0;
	if (NumSelected == 1 && Selected[0] == &unit) {
		UpdateButtonPanel();
	}
}

void HandleUnitAction(CUnit &unit)
{
	if (!unit.AnimState.Unbreakable) {
		if (unit.CriticalOrder.Action != UnitActionStill) {
			ActionHandlerTable[unit.CriticalOrder.Action](unit);
			unit.CriticalOrder.Action = UnitActionStill;
		}
		// A building under construction ends only complete, cancelled or
		// dead, never by a flush: it would stay unfinished for good.
		if (unit.OrderCount > 1 && unit.CurrentAction() != UnitActionBuilt &&
		    (unit.CurrentAction() == UnitActionStill || unit.OrderFlush)) {
			if (unit.Removed) {
				return;
			}
			AdvanceQueue(unit);
		}
	}
	ActionHandlerTable[unit.CurrentAction()](unit);
}

// The hash formula is what every host compares: do not change it.
void MixIntoSyncHash(const CUnit &unit)
{
	const uint32_t action = unit.Orders.empty() ? 0 : unit.CurrentAction();
	SyncHash = (SyncHash << 5) | (SyncHash >> 27);
	SyncHash ^= (action << 18) ^ (uint32_t(unit.State) << 12) ^
	            (uint32_t(unit.SubAction) << 6) ^ (uint32_t(unit.Refs) << 3);
}

} // namespace

ActionHandler ActionHandlerTable[256];
static HandlerTableFiller FillHandlerTable;

void HandleUnitActions()
{
	Snapshot.Take();
	if (GameCycle % 30 == 0) {
		EachSecond();
	}
	for (int i = 0; Snapshot.LiveAt(i); ++i) {
		CUnit &unit = *Snapshot.Unit[i];
		HandleUnitAction(unit);
		// Also a unit its own handler has just destroyed: its object lives on
		// (on the free list) and every host hashes it alike.
		MixIntoSyncHash(unit);
	}
}
