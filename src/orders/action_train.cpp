// The train and research orders of buildings: time counts up by the speed
// factors in steps of 5 cycles; a trained unit steps out beside the building
// and takes its first order from the building's standing order; a finished
// research gives the player its upgrade. The costs were paid with the
// command.
#include "orders/actions.h"

#include "ai/ai.h"
#include "kestrovan/player.h"
#include "kestrovan/script_core.h"
#include "kestrovan/mainloop.h"
#include "orders/action_services.h"
#include "orders/action_work.h"
#include "orders/order.h"
#include "unit/unit.h"
#include "unit/unit_place.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace {

constexpr int LimitWait = 5;
// Heading towards which trained units step out: west.
constexpr int DropHeading = 192;

// Whether a trained unit of type can carry out the building's standing
// order as it stands; otherwise it only walks to the order's place.
bool CanFollowStandingOrder(const CUnitType &type, const COrder &order)
{
	switch (order.Action) {
	case UnitActionResource: {
		if (!type.Harvester) {
			return false;
		}
		const int resource = order.Goal ? order.Goal->Type->GivesResource : 0;
		return !order.Goal || (resource > 0 && resource < MaxCosts && type.ResInfo[resource]);
	}
	case UnitActionAttack:
		return type.CanAttack;
	case UnitActionBoard:
		return type.UnitKind == UnitTypeLand;
	default:
		return true;
	}
}

// The new unit's first order: a copy of the building's standing order.
void GiveStandingOrder(CUnit &building, CUnit &unit)
{
	COrder &standing = building.NewOrder;
	const int action = standing.Action;
	const bool special = action == UnitActionResource || action == UnitActionAttack ||
	                     action == UnitActionBoard;
	if (!special && standing.Goal && standing.Goal->Destroyed) {
		ReleaseOrderGoal(standing);
		standing.ResetToStill();
	}
	COrder &first = *unit.CurrentOrder();
	first = standing;
	if (special && !CanFollowStandingOrder(*unit.Type, standing)) {
		first.Action = UnitActionMove;
	}
	if (first.Goal) {
		first.Goal->IncreaseRefs();
	}
}

void TrainOne(CUnit &building, CUnitType &type)
{
	CPlayer &player = *building.Player;
	const int time = type.Stats[player.Index].Costs[0];
	if (NumUnits >= UnitMax) {
		building.Wait = LimitWait;
		building.OrderData.Train.Ticks = time;
		return;
	}
	const int limit = player.CheckUnitLimits(type);
	if (limit < 0) {
		if (limit == UnitLimitSupply && player.AiEnabled) {
			AiNeedMoreSupply(&building, &type);
		}
		building.OrderData.Train.Ticks = time;
		building.Wait = LimitWait;
		return;
	}
	CUnit *unit = MakeUnit(type, &player);
	if (!unit) {
		player.ShowNotice(1, building.X, building.Y, "Unable to train %s", type.Name.c_str());
		building.Wait = LimitWait;
		return;
	}
	unit->X = building.X;
	unit->Y = building.Y;
	UpdateForNewUnit(*unit, 0);
	DropOutOnSide(*unit, DropHeading, building.Type->TileWidth, building.Type->TileHeight);
	if (building.Type->DecayRate) {
		unit->TTL = GameCycle + building.Type->DecayRate * 180;
	}
	player.ShowNotice(1, unit->X, unit->Y, "New %s ready", type.Name.c_str());
	if (&player == ThisPlayer) {
		PlayUnitSound(*unit, UnitVoiceReady);
	}
	if (player.AiEnabled) {
		AiTrainingComplete(&building, unit);
	}
	EndCurrentOrder(building);
	GiveStandingOrder(building, *unit);
	if (IsOnlySelected(building)) {
		UpdateButtonPanel();
	}
}

} // namespace

void HandleActionTrain(CUnit &building)
{
	if (CUnitType *type = UnitTypeWorkDone(building, building.OrderData.Train.Ticks,
	                                       &CAnimations::Train, SpeedTrain)) {
		TrainOne(building, *type);
	}
}

void HandleActionResearch(CUnit &building)
{
	const CUpgrade *upgrade = static_cast<const CUpgrade *>(building.CurrentOrder()->Arg1.Ptr);
	if (!upgrade) {
		EndCurrentOrder(building);
		return;
	}
	// Set every cycle: a research that became current when the training
	// ahead of it was cancelled starts at SubAction 1, with the training's
	// data, and would save no upgrade.
	building.OrderData.Research = upgrade;
	building.SubAction = 1;
	AnimateWork(building, &CAnimations::Research);
	CPlayer &player = *building.Player;
	if (!WorkTimeDone(building, player.UpgradeTimers[upgrade->ID], SpeedResearch,
	                  upgrade->Costs[0])) {
		return;
	}
	player.ShowNotice(2, building.X, building.Y, "%s: complete", building.Type->Name.c_str());
	if (player.AiEnabled) {
		AiResearchComplete(&building, upgrade);
	}
	// Two buildings may research one upgrade at once: it is acquired once.
	if (UpgradeIdAllowed(player, upgrade->ID) != 'R') {
		UpgradeAcquire(player, *upgrade);
	}
	EndCurrentOrder(building);
	UpdateButtonPanel();
}
