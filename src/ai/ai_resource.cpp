// The build queue and production: what the AI wants made, checked against
// its stock, its reserve and its supply, and turned into build, train,
// research and upgrade orders with flush set. Then the workers' step.
#include <vector>

#include "ai/ai.h"
#include "ai/ai_helpers.h"
#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "orders/commands.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

// Keeps a queue of wanted types and turns it into orders for idle or free units. Each entry counts
// how many are wanted and how many of those are on order; a pass raises the second count when an
// order goes out, and the finished and lost notices lower it again. Before an order, the pass
// checks supply, unit limits and resources, and shortages are noted in the AI state. All of this
// except the notices works on CurrentPlayerAi, which must be set first.
void AiQueueUnitType(CUnitType &type, int count)
{
	CurrentPlayerAi->BuildQueue.push_back({count, 0, &type});
}

bool AiQueueUnitDoneExact(CPlayerAi &ai, const CUnitType &type)
{
	for (size_t i = 0; i < ai.BuildQueue.size(); ++i) {
		AiBuildQueueEntry &entry = ai.BuildQueue[i];
		// Only an entry with something on order can be finished, so a unit that was never queued
		// leaves plain wishes alone.
		if (entry.Type == &type && entry.Made > 0) {
			--entry.Made;
			// Both counts drop together: 2 wanted with 1 on order becomes 1 and 0, and 1 with 1
			// removes the entry.
			if (--entry.Want <= 0) {
				ai.BuildQueue.erase(ai.BuildQueue.begin() + i);
			}
			return true;
		}
	}
	return false;
}

namespace {

// The exact type first, then each type of its class in slot order, until
// one of them finds its entry.
void ForTypeOrClass(CPlayerAi &ai, const CUnitType &type,
                    bool (*exact)(CPlayerAi &, const CUnitType &))
{
	// Production may make an equivalent in place of the queued type, so the entry can stand under
	// another type of the class.
	if (exact(ai, type)) {
		return;
	}
	for (int slot : AiFindUnitTypeEquiv(type)) {
		if (exact(ai, *UnitTypes[slot])) {
			return;
		}
	}
}

} // namespace

void AiQueueUnitDone(CPlayerAi &ai, const CUnitType &type)
{
	ForTypeOrClass(ai, type, AiQueueUnitDoneExact);
}

// A lost unit lowers only the count on order. The wish remains, and a later pass may order it
// again.
bool AiQueueUnitLostExact(CPlayerAi &ai, const CUnitType &type)
{
	for (AiBuildQueueEntry &entry : ai.BuildQueue) {
		if (entry.Type == &type && entry.Made > 0) {
			--entry.Made;
			return true;
		}
	}
	return false;
}

void AiQueueUnitLost(CPlayerAi &ai, const CUnitType &type)
{
	ForTypeOrClass(ai, type, AiQueueUnitLostExact);
}

int AiLackingResources(const int *costs)
{
	CPlayerAi &ai = *CurrentPlayerAi;
	const CPlayer &player = *ai.Player;
	// Used is rebuilt from nothing at each call, because orders change between calls. Resource 0
	// is left out here and in the mask.
	for (int r = 1; r < MaxCosts; ++r) {
		ai.Used[r] = 0;
	}
	// Buildings whose workers still walk to the site are not paid yet.
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		const CUnit &unit = *player.Units[i];
		// Bounded by both OrderCount and the vector's size, so a mismatch can't index past the
		// end.
		for (int k = 0; k < unit.OrderCount && k < static_cast<int>(unit.Orders.size()); ++k) {
			const COrder &order = *unit.Orders[k];
			if (order.Action == UnitActionBuild && order.Type) {
				for (int r = 1; r < MaxCosts; ++r) {
					ai.Used[r] += order.Type->Stats[player.Index].Costs[r];
				}
			}
		}
	}
	int mask = 0;
	for (int r = 1; r < MaxCosts; ++r) {
		if (static_cast<long long>(player.Resources[r]) - ai.Used[r] <
		    static_cast<long long>(costs[r]) - ai.Reserve[r]) {
			// With nothing in Reserve, a stock of 500 and 400 promised to buildings leaves 100; a
			// cost of 200 then sets the bit. A shortage of resource 3 alone gives 8.
			mask |= 1 << r;
		}
	}
	return mask;
}

int AiLackingResourcesForType(const CUnitType &type)
{
	return AiLackingResources(type.Stats[CurrentPlayerAi->Player->Index].Costs);
}

namespace {

bool HasOrder(const CUnit &unit, int action)
{
	for (int k = 0; k < unit.OrderCount && k < static_cast<int>(unit.Orders.size()); ++k) {
		if (unit.Orders[k]->Action == action) {
			return true;
		}
	}
	return false;
}

// The first idle unit of the type the player owns; null when none.
CUnit *FirstIdleOfType(const CPlayer &player, const CUnitType &type)
{
	CUnit *table[UnitMax];
	const int n = FindPlayerUnitsByType(player, type, table);
	for (int i = 0; i < n; ++i) {
		if (AiUnitIsIdle(*table[i])) {
			return table[i];
		}
	}
	return nullptr;
}

bool BuildWith(const CPlayer &player, const CUnitType &worker, CUnitType &building)
{
	CUnit *table[UnitMax];
	const int n = FindPlayerUnitsByType(player, worker, table);
	for (int i = 0; i < n; ++i) {
		CUnit &unit = *table[i];
		// Workers with a build or repair order anywhere in their list are passed over. Others
		// needn't be idle, so one that is harvesting can be taken.
		if (HasOrder(unit, UnitActionBuild) || HasOrder(unit, UnitActionRepair)) {
			continue;
		}
		int x, y;
		// The site depends on the worker, so when none is found for one the next is tried.
		if (AiChooseBuildSite(unit, building, &x, &y)) {
			CommandBuild(unit, x, y, building, 1);
			return true;
		}
	}
	return false;
}

} // namespace

bool AiProduceUnit(CUnitType &type)
{
	const CPlayer &player = *CurrentPlayerAi->Player;
	// Tries equivalents by falling priority, so the unit ordered may differ from the type asked
	// for. Costs are not checked here; callers do that for the requested type.
	for (int slot : AiFindAvailableUnitTypeEquiv(type)) {
		CUnitType &made = *UnitTypes[slot];
		const std::vector<CUnitType *> &producers =
			AiHelperList(made.Building ? AiHelpers.Build : AiHelpers.Train, slot);
		for (const CUnitType *producer : producers) {
			// Skips the unit search for producer types the player doesn't own.
			if (!player.UnitTypesCount[producer->Slot]) {
				continue;
			}
			if (made.Building) {
				if (BuildWith(player, *producer, made)) {
					return true;
				}
			} else if (CUnit *trainer = FirstIdleOfType(player, *producer)) {
				CommandTrain(*trainer, made, 1);
				return true;
			}
		}
	}
	return false;
}

void AiStartResearch(CUpgrade &upgrade)
{
	CPlayerAi &ai = *CurrentPlayerAi;
	const int mask = AiLackingResources(upgrade.Costs);
	if (mask) {
		// The shortage is merged into NeedMask, so earlier shortages stay recorded, and nothing is
		// ordered.
		ai.NeedMask |= mask;
		return;
	}
	for (const CUnitType *type : AiHelperList(AiHelpers.Research, upgrade.ID)) {
		if (!ai.Player->UnitTypesCount[type->Slot]) {
			continue;
		}
		if (CUnit *unit = FirstIdleOfType(*ai.Player, *type)) {
			CommandResearch(*unit, upgrade, 1);
			return;
		}
	}
}

void AiStartUpgradeTo(CUnitType &target)
{
	CPlayerAi &ai = *CurrentPlayerAi;
	const int mask = AiLackingResourcesForType(target);
	if (mask) {
		ai.NeedMask |= mask;
		return;
	}
	// Only the first idle unit of an owned type gets the order; when there is none, nothing is
	// recorded.
	for (const CUnitType *type : AiHelperList(AiHelpers.UpgradeTo, target.Slot)) {
		if (!ai.Player->UnitTypesCount[type->Slot]) {
			continue;
		}
		if (CUnit *unit = FirstIdleOfType(*ai.Player, *type)) {
			CommandUpgradeTo(*unit, target, 1);
			return;
		}
	}
}

void AiRequestSupplyBuilding()
{
	CPlayerAi &ai = *CurrentPlayerAi;
	if (ai.SleepCycles) {
		return;
	}
	// Wishes are summed per slot, since one type may have several queue entries.
	std::vector<int> queued(UnitTypes.size() + 1, 0);
	for (const AiBuildQueueEntry &entry : ai.BuildQueue) {
		queued[entry.Type->Slot] += entry.Want;
	}
	for (CUnitType *type : AiHelperList(AiHelpers.UnitLimit, 0)) {
		// Reaching a supply type that is already queued ends the request, so repeated calls in one
		// pass don't pile up buildings.
		if (queued[type->Slot] > 0) {
			return;
		}
		const int mask = AiLackingResourcesForType(*type);
		if (mask) {
			ai.NeedMask |= mask;
			// A type that can't be paid for is noted, then the next best supply per cost gets its
			// chance.
			continue;
		}
		if (AiProduceUnit(*type)) {
			// Entered as one wanted and one on order, so the management pass won't order it a
			// second time. At the front it leaves the distance of older entries from the end
			// unchanged.
			ai.BuildQueue.insert(ai.BuildQueue.begin(), {1, 1, type});
			return;
		}
	}
}

namespace {

// The supply left when the entry's type is made, after the make orders out.
bool SupplyRunsShort(const CPlayerAi &ai, const CUnitType &type)
{
	const CPlayer &player = *ai.Player;
	long long room = static_cast<long long>(player.Supply) - player.Demand - type.Demand;
	// Supply on order is added in full before demand on order is taken off, so queue order doesn't
	// matter. Supply 10, Demand 9 and a type needing 1 leave 0; one more such unit on order gives
	// -1 and the answer is short.
	for (const AiBuildQueueEntry &entry : ai.BuildQueue) {
		if (entry.Type->Supply) {
			room += static_cast<long long>(entry.Made) * entry.Type->Supply;
		}
	}
	if (room < 0) {
		return true;
	}
	for (const AiBuildQueueEntry &entry : ai.BuildQueue) {
		room -= static_cast<long long>(entry.Made) * entry.Type->Demand;
		if (room < 0) {
			return true;
		}
	}
	return false;
}

} // namespace

void AiManageResources()
{
	CPlayerAi &ai = *CurrentPlayerAi;
	CPlayer &player = *ai.Player;
	// A supply type at the front of the queue keeps the flag set and holds back a new request.
	if (ai.NeedSupply && (ai.BuildQueue.empty() || !ai.BuildQueue.front().Type->Supply)) {
		ai.NeedSupply = false;
		AiRequestSupplyBuilding();
	}
	// Entries put at the front during the pass do not shift the walk: it
	// counts from the end.
	const size_t n = ai.BuildQueue.size();
	for (size_t i = 0; i < n; ++i) {
		if (ai.BuildQueue.size() < n - i) {
			break;
		}
		// With 3 entries, i = 1 and one entry added in front, 4 - 2 gives 2, which is where the
		// old entry 1 now stands.
		size_t at = ai.BuildQueue.size() - (n - i);
		// Taken as a copy because a supply request below can insert into the queue and invalidate
		// references to its entries.
		AiBuildQueueEntry entry = ai.BuildQueue[at];
		if (entry.Made >= entry.Want) {
			continue;
		}
		CUnitType &type = *entry.Type;
		// Being short of supply asks for a building but doesn't skip the entry; the limit and cost
		// checks that follow decide that.
		if (type.Demand && SupplyRunsShort(ai, type)) {
			ai.NeedSupply = true;
			AiRequestSupplyBuilding();
		}
		if (player.CheckUnitLimits(type) < 0) {
			continue;
		}
		const int mask = AiLackingResourcesForType(type);
		if (mask) {
			ai.NeedMask |= mask;
			continue;
		}
		// The position is worked out again because the queue may have grown since the copy was
		// taken. The size test keeps the unsigned subtraction from wrapping.
		if (AiProduceUnit(type) && ai.BuildQueue.size() >= n - i) {
			++ai.BuildQueue[ai.BuildQueue.size() - (n - i)].Made;
		}
	}
	// Asks ahead of need when supply is exactly used up, unless the flag is already set.
	if (!ai.NeedSupply && player.Supply == player.Demand) {
		AiRequestSupplyBuilding();
	}
	// Spreads worker assignment over the players in windows of 30 cycles out of 120. Player 5 has
	// remainder 1 and so gets cycles 30 to 59, then 150 to 179.
	if ((GameCycle / 30) % 4 == static_cast<unsigned>(player.Index % 4)) {
		AiAssignWorkers();
	}
	AiRepairDamaged();
}
