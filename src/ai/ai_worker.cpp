// The workers' step of the AI's second: the workers shared out over the
// resources by the script's percentages, and one damaged unit repaired.
// Orders go out with flush set; no random numbers.
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ai/ai_helpers.h"
#include "ai/ai_local.h"
#include "ai/ai_state.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "orders/commands.h"
#include "pathfinder/pathfinder.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_find.h"
#include "unit/unit_relations.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"

namespace {

// Shares workers out by comparing a wanted count per resource with those already gathering it, and
// picks damaged units for repair in turn. AiAssignWorkers moves one worker per round, idle ones
// first, through AiSendToHarvest, which gives the order or asks for exploration. AiRepairDamaged
// passes one unit to TryRepairers. Both need CurrentPlayerAi set and share its NeedMask:
// assignment reads it and repair clears it, so assignment has to run first.
bool GathersAny(const CUnitType &type)
{
	for (int r = 0; r < MaxCosts; ++r) {
		if (type.ResInfo[r]) {
			return true;
		}
	}
	return false;
}

// Takes entry i out of the list by moving the last entry into its place.
void TakeOut(std::vector<CUnit *> &list, size_t i)
{
	list[i] = list.back();
	list.pop_back();
}

} // namespace

bool AiSendToHarvest(CUnit &worker, int resource)
{
	if (worker.Removed) {
		return false;
	}
	const ResourceInfo *info = worker.Type->ResInfo[resource];
	if (info && info->TerrainHarvester) {
		int x, y;
		if (FindTerrainType(worker.Type->MovementMask, FieldWood, 0, 1000, worker.Player, worker.X,
		                    worker.Y, &x, &y)) {
			CommandResourceLoc(worker, x, y, 1);
			return true;
		}
		AiRequestExploration(worker.X, worker.Y, 0x1000);
		return false;
	}
	if (CUnit *source = UnitFindResource(worker, worker.X, worker.Y, 1000, resource)) {
		CommandResource(worker, *source, 1);
		return true;
	}
	// With no source found, the kinds of all types giving this resource are combined for the
	// exploration: a land type and a flying type give 0x1000 | 0x2000 = 0x3000.
	int mask = 0;
	for (const CUnitType *type : UnitTypes) {
		if (type->GivesResource == resource) {
			mask |= AiUnitFlies(*type) ? 0x2000 : type->UnitKind == UnitTypeNaval ? 0x4000 : 0x1000;
		}
	}
	AiRequestExploration(worker.X, worker.Y, mask);
	return false;
}

// The arrays wanted, assigned and free are indexed by resource, but need is indexed by rank once
// sorted, and prio names the resource at each rank.
void AiAssignWorkers()
{
	CPlayerAi &ai = *CurrentPlayerAi;
	const CPlayer &player = *ai.Player;
	int percent[MaxCosts], wanted[MaxCosts], need[MaxCosts], prio[MaxCosts];
	int carrying[MaxCosts] = {};
	std::vector<CUnit *> assigned[MaxCosts], free[MaxCosts];

	// A lacking resource counts double and total grows by the same amount. With 50 and 50 and only
	// the first lacking, percent becomes 100 and 50, and total 150.
	int total = 100;
	for (int c = 0; c < MaxCosts; ++c) {
		percent[c] = ai.Collect[c];
		if (ai.NeedMask & (1 << c)) {
			total += ai.Collect[c];
			percent[c] = 2 * ai.Collect[c];
		}
	}
	int workers = 0;
	for (int i = 0; i < player.TotalNumUnits; ++i) {
		CUnit &unit = *player.Units[i];
		if (!GathersAny(*unit.Type)) {
			continue;
		}
		const int c = unit.CurrentResource;
		// Resource 0 counts as none. A worker with queued orders or other work enters no list and
		// is not counted, so it is left alone.
		if (unit.CurrentAction() == UnitActionResource && unit.OrderCount == 1 && c) {
			assigned[c].push_back(&unit);
			++workers;
		} else if (AiUnitIsIdle(unit)) {
			if (unit.ResourcesHeld && c) {
				++carrying[c];
				CommandReturn(unit, nullptr, 1);
			} else {
				for (int r = 0; r < MaxCosts; ++r) {
					if (unit.Type->ResInfo[r]) {
						free[r].push_back(&unit);
					}
				}
			}
			++workers;
		}
	}
	workers = std::max(workers, 5);
	for (int c = 0; c < MaxCosts; ++c) {
		// The added 1 keeps a small percentage from rounding down to no worker. With percents 100
		// and 50, total 150 and 10 workers, this gives 1 + 6 = 7 and 1 + 3 = 4.
		wanted[c] = percent[c] ? 1 + percent[c] * workers / (total ? total : 1) : 0;
		prio[c] = c;
		need[c] = wanted[c] - static_cast<int>(assigned[c].size()) - carrying[c];
	}

	// Every round moves one worker, and none moves back: bounded well below
	// this.
	for (int round = 0; round < 8 * UnitMax; ++round) {
		for (int i = 0; i < MaxCosts - 1; ++i) {
			for (int j = i + 1; j < MaxCosts; ++j) {
				if (need[j] > need[i]) {
					std::swap(need[i], need[j]);
					std::swap(prio[i], prio[j]);
				}
			}
		}
		bool moved = false;
		for (int i = 0; i < MaxCosts && !moved; ++i) {
			const int c = prio[i];
			CUnit *worker = nullptr;
			// A worker that cannot be sent leaves only this list and may still serve another
			// resource. The need is not compared with 0, so idle workers are placed even when the
			// shares are full.
			while (!free[c].empty()) {
				CUnit *candidate = free[c].front();
				TakeOut(free[c], 0);
				if (AiSendToHarvest(*candidate, c)) {
					worker = candidate;
					for (int r = 0; r < MaxCosts; ++r) {
						for (size_t k = 0; k < free[r].size(); ++k) {
							if (free[r][k] == worker) {
								TakeOut(free[r], k);
								break;
							}
						}
					}
					break;
				}
			}
			for (int j = i + 1; j < MaxCosts && !worker; ++j) {
				const int s = prio[j];
				// A busy worker is drawn only from a resource that wants less, or wants the same
				// and has at least two more assigned: at equal wants, 5 against 3 gives one up, 4
				// against 3 does not.
				if (wanted[s] > wanted[c] ||
				    (wanted[s] == wanted[c] && assigned[s].size() <= assigned[c].size() + 1)) {
					continue;
				}
				for (size_t k = assigned[s].size(); k-- > 0;) {
					CUnit *candidate = assigned[s][k];
					if (candidate->Type->ResInfo[c] && AiSendToHarvest(*candidate, c)) {
						worker = candidate;
						TakeOut(assigned[s], k);
						++need[j];
						break;
					}
				}
			}
			if (worker) {
				assigned[c].push_back(worker);
				--need[i];
				moved = true;
			}
		}
		if (!moved) {
			break;
		}
	}
}

// Enemies that cannot target this unit's type do not count. The box surrounds the whole footprint:
// a 2x2 unit at (10, 10) with range 4 is searched from (6, 6) to (16, 16).
int AiCountThreats(const CUnit &unit, int range)
{
	CUnit *table[UnitMax];
	const int n = UnitCacheSelect(unit.X - range, unit.Y - range, unit.X + range + unit.Type->TileWidth,
	                              unit.Y + range + unit.Type->TileHeight, table);
	int threats = 0;
	for (int i = 0; i < n; ++i) {
		const CUnit &u = *table[i];
		if (!u.Removed && UnitVariableValue(u, INVISIBLE_INDEX) == 0 && !IsDeadOrDying(u) &&
		    unit.Player->IsEnemy(*u.Player) && CanTarget(*u.Type, *unit.Type)) {
			++threats;
		}
	}
	return threats;
}

namespace {

bool NeedsRepair(const CUnit &u)
{
	// A recently hit unit waits: with Attacked at 1000 it is refused up to cycle 1150 and
	// considered from 1151.
	if (!u.Type->RepairHP || u.CurrentAction() == UnitActionBuilt ||
	    u.CurrentAction() == UnitActionUpgradeTo || u.Variable.size() <= HP_INDEX ||
	    u.Variable[HP_INDEX].Value >= u.Variable[HP_INDEX].Max ||
	    u.Attacked + 150 >= GameCycle) {
		return false;
	}
	const CUnitVariable *sight = UnitStatsVariable(u, SIGHTRANGE_INDEX);
	return AiCountThreats(u, sight ? sight->Max : 0) == 0;
}

// Tries up to three repairers of the type for u, from where the last try
// stopped; true when one was sent.
bool TryRepairers(CPlayerAi &ai, const CUnitType &type, CUnit &u)
{
	CUnit *table[UnitMax];
	const int n = FindPlayerUnitsByType(*ai.Player, type, table);
	std::vector<CUnit *> candidates;
	for (int i = 0; i < n; ++i) {
		CUnit &c = *table[i];
		if (c.Type->RepairRange && c.OrderCount == 1 &&
		    (c.CurrentAction() == UnitActionResource || c.CurrentAction() == UnitActionStill)) {
			candidates.push_back(&c);
		}
	}
	// Nearest first by the smaller of the two distances; the earlier unit
	// wins a tie.
	auto key = [&](const CUnit *c) { return std::min(std::abs(c->X - u.X), std::abs(c->Y - u.Y)); };
	for (size_t i = 0; i < candidates.size(); ++i) {
		size_t best = i;
		for (size_t k = i + 1; k < candidates.size(); ++k) {
			if (key(candidates[k]) < key(candidates[best])) {
				best = k;
			}
		}
		std::swap(candidates[i], candidates[best]);
	}
	int &tried = ai.RepairWorkers[u.Slot];
	// The stored value is a position in the sorted list, not a unit, and the list may have shrunk.
	// With 5 candidates that all fail, successive calls start at 0, 3, 5 and 0 again, the one at 5
	// trying nobody.
	if (tried > static_cast<int>(candidates.size())) {
		tried = 0;
	}
	const int first = tried;
	int k = first;
	for (; k < first + 3 && k < static_cast<int>(candidates.size()); ++k) {
		CUnit &c = *candidates[k];
		if (UnitCanReach(c, u, c.Type->RepairRange)) {
			CommandRepair(c, u.X, u.Y, &u, 1);
			return true;
		}
	}
	tried = k > first ? k : first + 1;
	return false;
}

} // namespace

void AiRepairDamaged()
{
	CPlayerAi &ai = *CurrentPlayerAi;
	CPlayer &player = *ai.Player;
	// 0 starts from the first unit: also when a unit has slot 0, which
	// would otherwise never be looked at while it stands first.
	int start = 0;
	for (int i = 0; ai.RepairBuilding && i < player.TotalNumUnits; ++i) {
		if (player.Units[i]->Slot == ai.RepairBuilding) {
			start = i + 1;
			break;
		}
	}
	CUnit *damaged = nullptr;
	// The search does not wrap: when nothing from start on needs repair, RepairBuilding becomes 0
	// and the next call begins with the first unit.
	for (int i = start; i < player.TotalNumUnits; ++i) {
		if (NeedsRepair(*player.Units[i])) {
			damaged = player.Units[i];
			break;
		}
	}
	if (damaged) {
		bool rich = true;
		for (int r = 1; r < MaxCosts; ++r) {
			if (damaged->Stats->Costs[r] && player.Resources[r] < 99) {
				rich = false;
			}
		}
		if (rich) {
			for (const CUnitType *type : AiHelperList(AiHelpers.Repair, damaged->Type->Slot)) {
				if (player.UnitTypesCount[type->Slot] && TryRepairers(ai, *type, *damaged)) {
					break;
				}
			}
		}
	}
	// Remembered even when no repairer was sent, so a unit that cannot be helped does not hold up
	// those after it.
	ai.RepairBuilding = damaged ? damaged->Slot : 0;
	ai.NeedMask = 0;
}
