// The build and built orders: a worker walks to the site, pays and starts
// the building, then works on it from outside or waits inside it; the
// building grows through its construction frames until it is complete.
// Progress counts in 600ths of the build time per 100 (a time cost of t
// cycles completes at t * 600).
#include "orders/actions.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ai/ai.h"
#include "kestrovan/construct.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/action_move.h"
#include "orders/action_services.h"
#include "orders/action_work.h"
#include "orders/commands.h"
#include "orders/order.h"
#include "unit/animation_run.h"
#include "unit/build_place.h"
#include "unit/build_restriction.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"

namespace {

// SubAction of a build order: walking (1-10, one more per unreachable
// try), at the site (20-30, one more per refused check), building from
// outside.
constexpr unsigned char BuildWalkLast = 10;
constexpr unsigned char BuildAtSite = 20;
constexpr unsigned char BuildSiteLast = 30;
constexpr unsigned char BuildOutside = 40;
// Cycles between two checks of a refused site.
constexpr int SiteRetryWait = 10;
// Heading towards which released workers and trained units step out: west.
constexpr int DropHeading = 192;

int TimeCost(const CUnit &unit)
{
	return unit.Stats->Costs[0];
}

int HitPointsMax(const CUnit &unit)
{
	const std::vector<CUnitVariable> &stats = unit.Stats->Variables;
	return stats.empty() ? 0 : stats[HP_INDEX].Max;
}

// The unit's hit points; a unit without variables has none to grow.
CUnitVariable *HitPoints(CUnit &unit)
{
	return unit.Variable.empty() ? nullptr : &unit.Variable[HP_INDEX];
}

bool BelowMax(CUnit &unit)
{
	const CUnitVariable *hp = HitPoints(unit);
	return hp && hp->Value < HitPointsMax(unit);
}

// The hit points a building has earned at progress; a building of no time
// has earned them all.
int EarnedHitPoints(int max, int progress, int time)
{
	if (time <= 0) {
		return max;
	}
	return int(int64_t(max) * progress / (int64_t(time) * 600));
}

bool IsComplete(int progress, int time)
{
	return int64_t(progress) >= int64_t(time) * 600;
}

// Progress raised by amount; the hit points grow in step, up to max.
void AddProgress(CUnit &building, long long amount)
{
	int &progress = building.OrderData.Built.Progress;
	const int time = TimeCost(building), max = HitPointsMax(building);
	const int before = EarnedHitPoints(max, progress, time);
	progress = ClampToInt(progress + amount);
	if (CUnitVariable *hp = HitPoints(building)) {
		hp->Value = std::min(max, ClampToInt(static_cast<long long>(hp->Value) +
		                                     EarnedHitPoints(max, progress, time) - before));
	}
}

void RefreshPanelWhenSelected(const CUnit &unit)
{
	if (unit.Selected) {
		UpdateButtonPanel();
	}
}

// The build order ends with a notice to the player and the computer
// player's hook; reach tells the two hooks apart.
void GiveUp(CUnit &builder, const CUnitType &type, const char *format, bool reach)
{
	builder.Player->ShowNotice(1, builder.X, builder.Y, format, type.Name.c_str());
	if (builder.Player->AiEnabled) {
		if (reach) {
			AiCanNotBuild(&builder, &type);
		} else {
			AiCanNotReach(&builder, &type);
		}
	}
	EndCurrentOrder(builder);
	RefreshPanelWhenSelected(builder);
}

// A worker inside a building comes out beside it.
void LetOut(CUnit &worker, const CUnit &building)
{
	worker.CurrentOrder()->ResetToStill();
	worker.SubAction = 0;
	DropOutOnSide(worker, DropHeading, building.Type->TileWidth, building.Type->TileHeight);
}

// The unit the building is placed on gives way when its on-top rule says
// so, leaving its resources to the building.
void ReplaceGround(CUnit &building, CUnit &ground)
{
	const CBuildRestrictionOnTop *ontop = OnTopDetails(building, ground.Type);
	if (ontop && ontop->ReplaceOnBuild) {
		building.ResourcesHeld = ground.ResourcesHeld;
		FinishUnitDeath(ground);
	}
}

// Costs are taken, the building is made and placed under construction;
// null (costs given back) when no unit can be made.
CUnit *StartBuilding(CUnit &builder, CUnitType &type, int x, int y, CUnit *ground)
{
	CPlayer &player = *builder.Player;
	player.SubUnitTypeCosts(type);
	CUnit *building = MakeUnit(type, &player);
	if (!building) {
		player.AddCostsPercent(type.Stats[player.Index].Costs, 100);
		return nullptr;
	}
	building->Constructed = 1;
	building->CurrentSightRange = 0;
	if (ground) {
		ReplaceGround(*building, *ground);
	}
	building->CurrentOrder()->Action = UnitActionBuilt;
	PlaceUnit(*building, x, y);
	// It counts for its type once complete.
	--player.UnitTypesCount[type.Slot];
	building->OrderData.Built.Worker = nullptr;
	building->OrderData.Built.Progress = 100;
	building->OrderData.Built.Cancel = 0;
	building->OrderData.Built.Frame = nullptr;
	if (CUnitVariable *hp = HitPoints(*building)) {
		hp->Value = 1;
	}
	UpdateConstructionFrame(*building);
	return building;
}

// Walking to the site; true when the builder has arrived.
bool WalkToSite(CUnit &builder)
{
	if (builder.SubAction == 0) {
		ResetPath(builder);
		builder.SubAction = 1;
	}
	if (builder.Wait) {
		--builder.Wait;
		return false;
	}
	const int result = DoActionMove(builder);
	if (result == PathFinderSamePosition) {
		builder.SubAction = BuildAtSite;
		return true;
	}
	if (result == PathFinderUnreachable) {
		const int tries = builder.SubAction++;
		if (tries < BuildWalkLast) {
			builder.Wait = tries + 8;
			return false;
		}
		GiveUp(builder, *builder.CurrentOrder()->Type, "You cannot reach building place", true);
	}
	return false;
}

void BuildAtTheSite(CUnit &builder)
{
	if (builder.Wait) {
		--builder.Wait;
		return;
	}
	COrder &order = *builder.CurrentOrder();
	CUnitType &type = *order.Type;
	CPlayer &player = *builder.Player;
	const int x = order.X, y = order.Y;
	const BuildSite site = CanBuildUnitType(&builder, type, x, y, true);
	if (!site) {
		if (builder.SubAction++ < BuildSiteLast) {
			builder.Wait = SiteRetryWait;
			return;
		}
		GiveUp(builder, type, "You cannot build %s here", false);
		return;
	}
	if (player.MissingUnitTypeCosts(type)) {
		GiveUp(builder, type, "Not enough resources to build %s", false);
		return;
	}
	if (player.CheckUnitLimits(type) < 0) {
		GiveUp(builder, type, "Can't build more units %s", false);
		return;
	}
	CUnit *building = StartBuilding(builder, type, x, y, site.OnTop);
	if (!building) {
		GiveUp(builder, type, "Unable to create building %s", false);
		return;
	}
	if (type.BuilderOutside) {
		order.X = order.Y = -1;
		building->IncreaseRefs();
		order.Goal = building;
		order.Range = builder.Type->RepairRange;
		builder.SubAction = BuildOutside;
		builder.State = 0; // cycles since the last contribution
		UnitHeadingFromDeltaXY(builder, x + (type.TileWidth - 1) / 2 - builder.X,
		                       y + (type.TileHeight - 1) / 2 - builder.Y);
		return;
	}
	building->OrderData.Built.Worker = &builder;
	RemoveUnit(builder, building);
	builder.X = x;
	builder.Y = y;
	EndCurrentOrder(builder);
}

// Building from outside: every cycle of the Build animation counts; at the
// end of each unbreakable stretch the counted cycles go into the building.
void BuildFromOutside(CUnit &builder)
{
	AnimateWork(builder, &CAnimations::Build);
	if (builder.State < 255) {
		++builder.State;
	}
	if (builder.AnimState.Unbreakable) {
		return;
	}
	COrder &order = *builder.CurrentOrder();
	CUnit *building = order.Goal;
	// Only a building still under construction takes the work: one that is
	// complete, dying or gone ends the order.
	if (building && !building->Destroyed && building->CurrentAction() == UnitActionBuilt) {
		AddProgress(*building, static_cast<long long>(builder.State) * SpeedBuild * 100);
		builder.State = 0;
		if (BelowMax(*building)) {
			return;
		}
	}
	EndCurrentOrder(builder);
	RefreshPanelWhenSelected(builder);
}

bool IsWallType(const CUnitType &type)
{
	return &type == UnitTypeHumanWall || &type == UnitTypeOrcWall;
}

void PlayCompletionSound(const CUnit &building, const CUnit *worker)
{
	if (building.Player != ThisPlayer) {
		return;
	}
	if (building.Type->Sound.Ready.Sound) {
		PlayUnitSound(building, UnitVoiceReady);
	} else if (worker) {
		PlayUnitSound(*worker, UnitVoiceWorkCompleted);
	} else {
		PlayUnitSound(building, UnitVoiceBuilding);
	}
}

// The worker inside is used up, or comes out and goes to gather what the
// building gives.
void ReleaseWorker(CUnit &worker, CUnit &building)
{
	const CUnitType &type = *building.Type;
	if (type.BuilderLost) {
		BeginUnitDeath(worker);
		return;
	}
	LetOut(worker, building);
	const int resource = type.GivesResource;
	if (resource > 0 && resource < MaxCosts && worker.Type->ResInfo[resource]) {
		CommandResource(worker, building, 0);
	}
}

void CompleteBuilding(CUnit &building)
{
	CUnitType &type = *building.Type;
	CPlayer &player = *building.Player;
	// A building of no time had no cycles to earn its hit points in.
	if (CUnitVariable *hp = HitPoints(building)) {
		hp->Value = TimeCost(building) > 0 ? std::min(hp->Value, HitPointsMax(building))
		                                   : HitPointsMax(building);
	}
	CUnit *worker = building.OrderData.Built.Worker;
	building.OrderData.Built.Worker = nullptr;
	player.ShowNotice(2, building.X, building.Y, "New %s done", type.Name.c_str());
	// The worker's voice and the hook come first: a worker used up is gone
	// afterwards.
	PlayCompletionSound(building, worker);
	if (player.AiEnabled) {
		AiWorkComplete(worker, &building);
	}
	if (worker) {
		ReleaseWorker(*worker, building);
	}
	if (IsWallType(type)) {
		// Still under construction: it leaves the map having given nothing.
		const int x = building.X, y = building.Y;
		FinishUnitDeath(building);
		Map.SetWall(x, y, &type == UnitTypeHumanWall);
		return;
	}
	// Its sight (none so far) comes off before its order makes it usable,
	// and goes on again with the full range.
	MapUnmarkUnitSight(building);
	building.CurrentOrder()->ResetToStill();
	building.SubAction = 0;
	ClearOrderData(building.OrderData); // the still order's: no workers inside, no path
	++player.UnitTypesCount[type.Slot];
	building.Frame = building.Frame < 0 ? -1 : 0;
	building.Constructed = 0;
	if (type.GivesResource && type.StartingResources) {
		building.ResourcesHeld = type.StartingResources;
	}
	UpdateForNewUnit(building, 0);
	if (type.NumDirections > 1) {
		building.Direction = FirstFacing(building);
		UnitUpdateHeading(building);
	}
	if (IsOnlySelected(building) || building.Player == ThisPlayer) {
		UpdateButtonPanel();
	}
	UpdateUnitSightRange(building);
	MapMarkUnitSight(building);
	UnitCountSeen(building);
}

// Dismissed (or driven below nothing): the worker comes out, three
// quarters of the costs come back and the building dies.
void CancelBuilding(CUnit &building)
{
	if (CUnit *worker = building.OrderData.Built.Worker) {
		building.OrderData.Built.Worker = nullptr;
		LetOut(*worker, building);
	}
	CPlayer &player = *building.Player;
	player.AddCostsPercent(building.Type->Stats[player.Index].Costs, 75);
	BeginUnitDeath(building);
}

} // namespace

void UpdateConstructionFrame(CUnit &building)
{
	const CConstruction *construction = building.Type->Construction;
	if (!construction) {
		return;
	}
	const int time = TimeCost(building);
	const int64_t percent =
		time > 0 ? int64_t(building.OrderData.Built.Progress) / (int64_t(time) * 6) : 100;
	const CConstructionFrame *frame =
		ConstructionFrameAt(*construction, int(std::clamp<int64_t>(percent, 0, 100)));
	if (frame && frame != building.OrderData.Built.Frame) {
		building.OrderData.Built.Frame = frame;
		building.Frame = building.Frame < 0 ? ~frame->Frame : frame->Frame;
	}
}

void HandleActionBuild(CUnit &builder)
{
	if (!builder.CurrentOrder()->Type) {
		EndCurrentOrder(builder); // nothing to build
		return;
	}
	if (builder.SubAction <= BuildWalkLast && !WalkToSite(builder)) {
		return;
	}
	if (builder.SubAction >= BuildAtSite && builder.SubAction <= BuildSiteLast) {
		BuildAtTheSite(builder);
	} else if (builder.SubAction == BuildOutside) {
		BuildFromOutside(builder);
	}
}

void AddBuildProgress(CUnit &building, long long amount)
{
	AddProgress(building, amount);
}

void HandleActionBuilt(CUnit &building)
{
	const CUnitType &type = *building.Type;
	AddProgress(building, static_cast<long long>(SpeedBuild) *
	                          (type.BuilderOutside ? type.AutoBuildRate : 100));
	const CUnitOrderData &data = building.OrderData;
	if (data.Built.Cancel || data.Built.Progress < 0) {
		CancelBuilding(building);
		return; // a dying building is never completed
	}
	if (!IsComplete(data.Built.Progress, TimeCost(building)) && BelowMax(building)) {
		UpdateConstructionFrame(building);
		return;
	}
	CompleteBuilding(building);
}
