// The harvest order and the return of goods: a worker walks to a resource
// site or to wood, gathers a load (inside the site, or standing next to it
// or to the trees), carries it to the nearest depot, delivers it to its
// player and goes back to gather near where it left off. The stages are
// those of harvest.h; a stage that hands over to the next one goes on in
// the same call.
#include "orders/actions.h"

#include <algorithm>
#include <vector>

#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/action_move.h"
#include "orders/action_services.h"
#include "orders/action_work.h"
#include "orders/harvest.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/animation_run.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"

namespace {

// The resource an order without a goal gathers: wood, from the trees.
constexpr int WoodResource = 2;
// Cycles between two tries at a walk that failed or a door that is shut.
constexpr int RetryWait = 10;
// Rings searched for a depot, for a new site, and for trees.
constexpr int DepotRange = 1000;
constexpr int SiteRange = 10;
constexpr int WoodNearOrder = 16;
constexpr int WoodAnywhere = 9999;
constexpr int WoodNearMine = 10;
// Heading towards which a worker that has nowhere to go steps out: west.
constexpr int DropHeading = 192;

const ResourceInfo *InfoOf(const CUnit &worker)
{
	const int res = worker.CurrentResource;
	return res > 0 && res < MaxCosts ? worker.Type->ResInfo[res] : nullptr;
}

// Harvest and return speed factors below 1 count as 1: no division by 0.
int HarvestSpeed(int res)
{
	return std::max(1, SpeedResourcesHarvest[res]);
}

int ReturnSpeed(int res)
{
	return std::max(1, SpeedResourcesReturn[res]);
}

void SetOrderGoal(COrder &order, CUnit &goal)
{
	ReleaseOrderGoal(order);
	goal.IncreaseRefs();
	order.Goal = &goal;
}

int CentreX(const CUnit &unit)
{
	return unit.X + unit.Type->TileWidth / 2;
}

int CentreY(const CUnit &unit)
{
	return unit.Y + unit.Type->TileHeight / 2;
}

void TurnToUnit(CUnit &worker, const CUnit &goal)
{
	UnitHeadingFromDeltaXY(worker, goal.X + (goal.Type->TileWidth - 1) / 2 - worker.X,
	                       goal.Y + (goal.Type->TileHeight - 1) / 2 - worker.Y);
}

// The order is given up: no goal, still; a partial load the type loses
// when it stops is dropped.
void ResourceGiveUp(CUnit &worker)
{
	EndCurrentOrder(worker);
	const ResourceInfo *info = InfoOf(worker);
	if (worker.CurrentResource && info && info->LoseResources &&
	    worker.ResourcesHeld < info->ResourceCapacity) {
		worker.CurrentResource = 0;
		worker.ResourcesHeld = 0;
	}
}

// Gathering begins: the first portion comes after the resource's wait.
void StartGathering(CUnit &worker, int wait)
{
	worker.OrderData.ResWorker.TimeToHarvest = wait;
	worker.OrderData.ResWorker.DoneHarvesting = false;
	worker.SubAction = HarvestGathering;
}

int GatherWait(const ResourceInfo &info, int res)
{
	return info.WaitAtResource / HarvestSpeed(res);
}

// A worker of a site that is exhausted or lost from sight: one with a load
// heads for the nearest depot, the others for another site nearby.
void ResourceGoBack(CUnit &worker, const CUnit &site)
{
	const ResourceInfo *info = InfoOf(worker);
	COrder &order = *worker.CurrentOrder();
	if (!info) {
		ResourceGiveUp(worker);
		return;
	}
	const int res = worker.CurrentResource;
	if (info->HarvestFromOutside) {
		ReleaseOrderGoal(order);
	}
	const bool inside = worker.Container != nullptr;
	CUnit *depot = worker.ResourcesHeld ? FindDeposit(worker, worker.X, worker.Y, DepotRange, res)
	                                    : nullptr;
	if (depot) {
		if (inside) {
			DropOutNearest(worker, CentreX(*depot), CentreY(*depot), site.Type->TileWidth,
			               site.Type->TileHeight);
		}
		order.Arg1.Int = PackMineTile(worker.X, worker.Y);
		SetOrderGoal(order, *depot);
		worker.State = 0;
		ResetPath(worker);
		worker.SubAction = HarvestToDepot;
		return;
	}
	if (inside) {
		DropOutOnSide(worker, DropHeading, site.Type->TileWidth, site.Type->TileHeight);
	}
	order.X = order.Y = -1;
	if (CUnit *other = UnitFindResource(worker, worker.X, worker.Y, SiteRange, res)) {
		SetOrderGoal(order, *other);
		worker.State = 0;
		worker.SubAction = HarvestStart;
		return;
	}
	EndCurrentOrder(worker);
}

// Every worker inside the exhausted site, by a copy of the ring: each one
// leaves it as it is sent on.
void SendWorkersOn(const CUnit &site)
{
	std::vector<CUnit *> inside;
	CUnit *u = site.UnitInside;
	for (int i = 0; u && i < site.InsideCount; ++i, u = u->NextContained) {
		inside.push_back(u);
	}
	for (CUnit *worker : inside) {
		if (worker->Container == &site && worker->CurrentAction() == UnitActionResource) {
			ResourceGoBack(*worker, site);
		}
	}
}

// True when the order's tile holds wood.
bool OrderTileIsWood(const COrder &order)
{
	return Map.IsOnMap(order.X, order.Y) && Map.IsWoodField(order.X, order.Y);
}

// Looks for wood within range rings of (x, y); the found field becomes the
// order's tile.
bool FindWood(CUnit &worker, int x, int y, int range)
{
	COrder &order = *worker.CurrentOrder();
	int fx, fy;
	if (!Map.IsOnMap(x, y)) {
		x = worker.X;
		y = worker.Y;
	}
	if (!FindTerrainType(worker.Type->MovementMask, FieldWood, 0, range, worker.Player, x, y, &fx,
	                     &fy)) {
		return false;
	}
	order.X = fx;
	order.Y = fy;
	ResetPath(worker);
	return true;
}

// Stage 0: the resource of the goal, or wood. True to go on walking.
bool Start(CUnit &worker)
{
	const COrder &order = *worker.CurrentOrder();
	const int res = order.Goal ? order.Goal->Type->GivesResource : WoodResource;
	if (res != worker.CurrentResource) {
		worker.ResourcesHeld = 0;
	}
	worker.CurrentResource = static_cast<unsigned char>(res);
	if (res == 0 || !InfoOf(worker)) {
		worker.ResourcesHeld = 0;
		ResourceGiveUp(worker);
		return false;
	}
	worker.SubAction = HarvestToResource;
	ResetPath(worker);
	return true;
}

// Stages 5-30. True when the worker arrived.
bool WalkToResource(CUnit &worker, const ResourceInfo &info)
{
	COrder &order = *worker.CurrentOrder();
	if (info.TerrainHarvester) {
		if (!OrderTileIsWood(order) && worker.IX == 0 && worker.IY == 0 &&
		    !FindWood(worker, order.X, order.Y, WoodNearOrder)) {
			++worker.SubAction;
			worker.Wait = RetryWait;
			return false;
		}
		const int d = DoActionMove(worker);
		if (d == PathFinderUnreachable) {
			worker.Wait = RetryWait;
			if (!FindWood(worker, worker.X, worker.Y, WoodAnywhere)) {
				++worker.SubAction;
			}
			return false;
		}
		return d == PathFinderSamePosition;
	}
	if (!order.Goal) {
		ResourceGiveUp(worker);
		return false;
	}
	const int d = DoActionMove(worker);
	if (d == PathFinderUnreachable) {
		++worker.SubAction;
		worker.Wait = RetryWait;
		return false;
	}
	if (d == PathFinderSamePosition) {
		return true;
	}
	// The arrival checks give up on a site that can no longer be seen.
	return !worker.AnimState.Unbreakable && order.Goal &&
	       !order.Goal->IsVisibleAsGoal(*worker.Player);
}

// Stage 55. True when gathering began.
bool Arrive(CUnit &worker, const ResourceInfo &info)
{
	COrder &order = *worker.CurrentOrder();
	const int res = worker.CurrentResource;
	if (info.TerrainHarvester) {
		UnitHeadingFromDeltaXY(worker, order.X - worker.X, order.Y - worker.Y);
		StartGathering(worker, info.WaitAtResource ? GatherWait(info, res) : 1);
		return true;
	}
	CUnit *site = order.Goal;
	if (!site) {
		ResourceGiveUp(worker);
		return false;
	}
	if (!site->IsVisibleAsGoal(*worker.Player)) {
		ReleaseOrderGoal(order);
		order.X = order.Y = -1;
		if (CUnit *other = UnitFindResource(worker, worker.X, worker.Y, SiteRange, res)) {
			SetOrderGoal(order, *other);
			worker.SubAction = HarvestStart;
		} else {
			EndCurrentOrder(worker);
		}
		return false;
	}
	TurnToUnit(worker, *site);
	const int most = site->Type->MaxOnBoard;
	if ((most && site->OrderData.Resource.Active >= most) ||
	    site->CurrentAction() == UnitActionBuilt) {
		worker.Wait = RetryWait; // the door is shut: later
		return false;
	}
	++site->OrderData.Resource.Active;
	if (!info.HarvestFromOutside) {
		// The reference goes: the worker is inside, its container knows.
		order.Goal = nullptr;
		site->DecreaseRefs();
		RemoveUnit(worker, site);
	}
	StartGathering(worker, GatherWait(info, res));
	return true;
}

// Stage 60. True when the load is complete and the worker leaves.
bool Gather(CUnit &worker, const ResourceInfo &info)
{
	COrder &order = *worker.CurrentOrder();
	auto &data = worker.OrderData.ResWorker;
	const int res = worker.CurrentResource;
	const CAnimations *anims = worker.Type->Animations;
	if (info.HarvestFromOutside || info.TerrainHarvester) {
		if (anims && anims->Harvest[res]) {
			AnimateUnit(worker, anims->Harvest[res]);
		}
	} else {
		worker.AnimState.CurrAnim = nullptr; // inside: nothing to show
	}
	// Below 0 only without a wait between portions, a portion every cycle:
	// held at -1, so that the count never runs down without end.
	data.TimeToHarvest = std::max(data.TimeToHarvest, 0) - 1;
	if (data.DoneHarvesting) {
		return !worker.AnimState.Unbreakable;
	}
	if (info.TerrainHarvester && !OrderTileIsWood(order)) {
		// Someone else cut the tree: look for another.
		if (!worker.AnimState.Unbreakable) {
			worker.Frame = 0;
			worker.SubAction = HarvestToResource;
			// The gathering count lies on the path's bytes.
			ResetPath(worker);
		}
		return false;
	}
	if (data.TimeToHarvest >= 0) {
		return false;
	}
	data.TimeToHarvest += GatherWait(info, res);
	// A script may set any load, and a saved game may hold one: wide.
	const int room = ClampToInt(
		std::max(0LL, static_cast<long long>(info.ResourceCapacity) - worker.ResourcesHeld));
	int portion = std::min(info.ResourceStep ? info.ResourceStep : info.ResourceCapacity, room);
	if (info.TerrainHarvester) {
		worker.ResourcesHeld += portion;
		const bool full = worker.ResourcesHeld >= info.ResourceCapacity;
		if (portion && full) {
			Map.ClearWoodOrRock(FieldWood, order.X, order.Y);
		}
		data.DoneHarvesting = full;
		return false;
	}
	CUnit *site = info.HarvestFromOutside ? order.Goal : worker.Container;
	if (!site) {
		ResourceGiveUp(worker);
		return false;
	}
	const bool seen = site->IsVisibleAsGoal(*worker.Player);
	if (seen) {
		portion = std::min(portion, std::max(site->ResourcesHeld, 0));
		worker.ResourcesHeld += portion;
		site->ResourcesHeld -= portion;
	}
	if (seen && site->ResourcesHeld > 0) {
		const bool full = worker.ResourcesHeld >= info.ResourceCapacity;
		if (info.HarvestFromOutside) {
			data.DoneHarvesting = full;
			return false;
		}
		return full;
	}
	// Exhausted, or lost from sight: everyone goes on, and a site that is
	// still seen is used up.
	if (worker.AnimState.Unbreakable) {
		return false;
	}
	ResourceGoBack(worker, *site);
	SendWorkersOn(*site);
	if (seen) {
		BeginUnitDeath(*site);
	}
	return false;
}

// Stage 65. True when the worker sets off for a depot. A worker inside
// that finds no free field to step out on tries again later.
bool Leave(CUnit &worker, const ResourceInfo &info)
{
	COrder &order = *worker.CurrentOrder();
	CUnit *site = info.TerrainHarvester ? nullptr
	              : info.HarvestFromOutside ? order.Goal : worker.Container;
	const int mine = PackMineTile(worker.X, worker.Y);
	CUnit *depot = FindDeposit(worker, worker.X, worker.Y, DepotRange, worker.CurrentResource);
	const bool going = depot && worker.ResourcesHeld;
	if (worker.Container) {
		const CUnitType &from = *worker.Container->Type;
		const bool out = going ? DropOutNearest(worker, CentreX(*depot), CentreY(*depot),
		                                        from.TileWidth, from.TileHeight)
		                       : DropOutOnSide(worker, DropHeading, from.TileWidth, from.TileHeight);
		if (!out) {
			worker.Wait = RetryWait;
			return false;
		}
	}
	if (site) {
		--site->OrderData.Resource.Active;
	}
	if (info.HarvestFromOutside) {
		ReleaseOrderGoal(order);
	}
	order.Arg1.Int = mine;
	if (going) {
		SetOrderGoal(order, *depot);
		order.X = order.Y = -1;
		order.Range = 1;
		ResetPath(worker);
		worker.SubAction = HarvestToDepot;
	} else {
		EndCurrentOrder(worker);
	}
	if (IsOnlySelected(worker)) {
		UpdateButtonPanel();
	}
	return going;
}

// Stages 70-99. True when the load was delivered.
bool WalkToDepot(CUnit &worker, const ResourceInfo &info)
{
	COrder &order = *worker.CurrentOrder();
	const int d = DoActionMove(worker);
	if (d == PathFinderUnreachable) {
		++worker.SubAction;
		worker.Wait = RetryWait;
		return false;
	}
	// A depot that changed owner on the way is lost as one out of sight.
	CUnit *depot = order.Goal;
	const bool seen =
		depot && depot->IsVisibleAsGoal(*worker.Player) && DepotServes(*depot, worker);
	if (d >= 0 && seen) {
		return false; // on the way
	}
	if (!seen) {
		EndCurrentOrder(worker);
		return false;
	}
	if (depot->CurrentAction() == UnitActionBuilt) {
		worker.Wait = RetryWait; // not open yet
		return false;
	}
	order.Goal = nullptr;
	depot->DecreaseRefs();
	RemoveUnit(worker, depot);
	CPlayer &player = *worker.Player;
	const int final = info.FinalResource > 0 && info.FinalResource < MaxCosts ? info.FinalResource
	                                                                          : worker.CurrentResource;
	const int income = ClampToInt(static_cast<long long>(worker.ResourcesHeld) * player.Incomes[final] / 100);
	player.Resources[final] = ClampToInt(static_cast<long long>(player.Resources[final]) + income);
	player.TotalResources[final] = ClampToInt(static_cast<long long>(player.TotalResources[final]) + income);
	worker.ResourcesHeld = 0;
	worker.AnimState.CurrAnim = nullptr;
	worker.Wait = info.WaitAtDepot / ReturnSpeed(worker.CurrentResource);
	if (worker.Wait) {
		--worker.Wait;
	}
	worker.SubAction = HarvestInDepot;
	return true;
}

// Stage 120. True when the worker set off on its next trip.
bool LeaveDepot(CUnit &worker, const ResourceInfo &info)
{
	COrder &order = *worker.CurrentOrder();
	const int mine = order.Arg1.Int;
	const int px = mine == -1 ? worker.X : mine >> 16;
	const int py = mine == -1 ? worker.Y : mine & 0xFFFF;
	const CUnit &depot = worker.Container ? *worker.Container : worker;
	const int w = depot.Type->TileWidth, h = depot.Type->TileHeight;
	// Where to go next: wood near the place, or a site near it.
	int fx = -1, fy = -1;
	CUnit *site = nullptr;
	bool found = false;
	if (Map.IsOnMap(px, py)) {
		if (info.TerrainHarvester) {
			found = FindTerrainType(worker.Type->MovementMask, FieldWood, 0, WoodNearMine,
			                        worker.Player, px, py, &fx, &fy);
		} else if ((site = UnitFindResource(worker, px, py, SiteRange, worker.CurrentResource))) {
			fx = CentreX(*site);
			fy = CentreY(*site);
			found = true;
		}
	}
	// A worker that finds no free field to step out on tries again later.
	if (worker.Container && !(found ? DropOutNearest(worker, fx, fy, w, h)
	                                : DropOutOnSide(worker, DropHeading, w, h))) {
		worker.Wait = RetryWait;
		return false;
	}
	if (!found) {
		EndCurrentOrder(worker);
		return false;
	}
	if (site) {
		SetOrderGoal(order, *site);
		order.X = order.Y = -1;
		order.Range = 1;
	} else {
		order.X = fx;
		order.Y = fy;
	}
	worker.SubAction = HarvestStart;
	return true;
}

} // namespace

void HandleActionResource(CUnit &worker)
{
	if (worker.Wait) {
		--worker.Wait;
		return;
	}
	// Each stage that hands over goes on in this call; the trip that
	// begins after a delivery starts again at stage 0. Bounded: a whole
	// round goes through each stage once.
	for (int pass = 0; pass < 2 && worker.CurrentAction() == UnitActionResource; ++pass) {
		if (worker.SubAction == HarvestStart && !Start(worker)) {
			return;
		}
		const ResourceInfo *info = InfoOf(worker);
		if (!info) {
			ResourceGiveUp(worker);
			return;
		}
		const int stage = worker.SubAction;
		if (stage >= HarvestToResource && stage <= HarvestToResourceLast) {
			if (!WalkToResource(worker, *info)) {
				return;
			}
			worker.SubAction = HarvestArrived;
		}
		if (worker.SubAction == HarvestGiveUpResource || worker.SubAction == HarvestGiveUpDepot) {
			ResourceGiveUp(worker);
			return;
		}
		if (worker.SubAction == HarvestArrived && !Arrive(worker, *info)) {
			return;
		}
		if (worker.SubAction == HarvestGathering) {
			if (!Gather(worker, *info)) {
				return;
			}
			worker.SubAction = HarvestLeaving;
		}
		if (worker.SubAction == HarvestLeaving && !Leave(worker, *info)) {
			return;
		}
		if (worker.SubAction >= HarvestToDepot && worker.SubAction <= HarvestToDepotLast) {
			if (!WalkToDepot(worker, *info)) {
				return;
			}
			// Delivered: the worker rests in the depot first.
			return;
		}
		if (worker.SubAction == HarvestInDepot && !LeaveDepot(worker, *info)) {
			return;
		}
	}
}

void HandleActionReturnGoods(CUnit &worker)
{
	const ResourceInfo *info = InfoOf(worker);
	COrder &order = *worker.CurrentOrder();
	if (info && worker.ResourcesHeld &&
	    (worker.ResourcesHeld >= info->ResourceCapacity || !info->LoseResources)) {
		CUnit *depot = order.Goal;
		if (!depot) {
			depot = FindDeposit(worker, worker.X, worker.Y, DepotRange, worker.CurrentResource);
			if (!depot) {
				EndCurrentOrder(worker);
				return;
			}
			SetOrderGoal(order, *depot);
		}
		order.Action = UnitActionResource;
		order.Arg1.Int = -1;
		worker.SubAction = HarvestToDepot;
		ResetPath(worker);
		return;
	}
	worker.Player->ShowNotice(1, worker.X, worker.Y, "No Resources to Return.");
	EndCurrentOrder(worker);
}
