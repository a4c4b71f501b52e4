// The command functions. Each fills one order in a fixed way: the slot it
// uses (the queue or the unit's standing NewOrder), the fields it sets and
// the units it leaves alone. Commands may arrive from the network, so every
// number that indexes a table is checked first and bad ones are ignored.
#include "orders/commands.h"

#include <algorithm>
#include <cstdlib>

#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "orders/action_services.h"
#include "orders/order.h"
#include "ui/game_screen.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_relations.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"
#include "unit/unit_variables.h"

namespace {

// Removed and dying units take no orders; neither does a unit that is
// already dead and only waits for its references.
bool Refuses(const CUnit &unit)
{
	return unit.Removed || unit.Destroyed || unit.CurrentAction() == UnitActionDie;
}

// The unit is dying or dead; commands that take removed units still skip it.
bool IsGone(const CUnit &unit)
{
	return unit.Destroyed || unit.CurrentAction() == UnitActionDie;
}

// FlushOrders, the paid orders it drops from the queue given back. The
// current order gives way at the next cycle and is given back then.
void FlushPaidOrders(CUnit &unit)
{
	for (int i = unit.OrderCount - 1; i > 0; --i) {
		RefundDroppedOrder(unit, *unit.Orders[i], false);
	}
	FlushOrders(unit);
}

// GetNextOrder, through FlushPaidOrders when flush is set.
COrder *NextOrder(CUnit &unit, int flush)
{
	if (flush) {
		FlushPaidOrders(unit);
	}
	return GetNextOrder(unit, 0);
}

// The record the command fills: the standing order when standing is set
// (its goal released, every field fresh), else a new queued order; null
// when the queue is full.
COrder *TakeOrder(CUnit &unit, bool standing, int flush)
{
	if (standing) {
		ReleaseOrderGoal(unit.NewOrder);
		unit.NewOrder = COrder();
		return &unit.NewOrder;
	}
	return NextOrder(unit, flush);
}

void SetGoal(COrder &order, CUnit &goal)
{
	goal.IncreaseRefs();
	order.Goal = &goal;
}

// A dead target is replaced by the tile at its centre.
void AimAtCentre(COrder &order, const CUnit &target)
{
	order.X = target.X + target.Type->TileWidth / 2;
	order.Y = target.Y + target.Type->TileHeight / 2;
}

// A live target becomes the goal with range; a dead one gives its centre.
void AimAt(COrder &order, CUnit &target, int range)
{
	if (target.Destroyed) {
		AimAtCentre(order, target);
	} else {
		SetGoal(order, target);
		order.Range = range;
	}
}

int AttackRange(const CUnit &unit)
{
	const CUnitVariable *range = UnitStatsVariable(unit, ATTACKRANGE_INDEX);
	return range ? range->Max : 0;
}

const int *TypeCostsOf(const CUnit &unit, const CUnitType &type)
{
	return type.Stats[unit.Player->Index].Costs;
}

void RefreshPanelFor(const CUnit &unit)
{
	if (unit.Player == ThisPlayer && unit.Selected) {
		UpdateButtonPanel();
	}
}

// The usual command: guard, slot, fill, then the saved order is cleared
// (also when the guard refused the unit, not when the queue was full).
template <typename Fill>
void GiveOrder(CUnit &unit, bool standing, int flush, int action, Fill fill)
{
	if (!Refuses(unit)) {
		COrder *order = TakeOrder(unit, standing, flush);
		if (!order) {
			return;
		}
		order->Action = (unsigned char)action;
		fill(*order);
	}
	ClearSavedOrder(unit);
}

// The order data goes with the work: a still unit's data reads as a path.
void ResetCurrentToStill(CUnit &unit)
{
	unit.CurrentOrder()->ResetToStill();
	unit.SubAction = 0;
	ClearOrderData(unit.OrderData);
}

bool ValidPlayers(int player, int opponent)
{
	return IsValidPlayerIndex(player) && IsValidPlayerIndex(opponent);
}

} // namespace

bool RefundDroppedOrder(CUnit &unit, const COrder &order, bool underWay)
{
	CPlayer *player = unit.Player;
	switch (order.Action) {
	case UnitActionTrain:
	case UnitActionUpgradeTo:
		if (order.Type && player) {
			player->AddCostsPercent(TypeCostsOf(unit, *order.Type), 100);
		}
		return true;
	case UnitActionResearch: {
		const CUpgrade *upgrade = static_cast<const CUpgrade *>(order.Arg1.Ptr);
		if (upgrade && player) {
			if (underWay) {
				ClearUpgradeResearch(player->Index, *upgrade);
			}
			player->AddCostsPercent(upgrade->Costs, 100);
		}
		return true;
	}
	default:
		return false;
	}
}

void CommandStop(CUnit &unit)
{
	if (IsGone(unit)) {
		return;
	}
	COrder *order = NextOrder(unit, 1);
	if (!order) {
		return;
	}
	order->Action = UnitActionStill;
	ReleaseOrderGoal(unit.NewOrder);
	unit.NewOrder = *order;
	ClearSavedOrder(unit);
	unit.SavedOrder = *order;
}

void CommandStandGround(CUnit &unit, int flush)
{
	if (IsGone(unit)) {
		ClearSavedOrder(unit);
		return;
	}
	COrder *order = TakeOrder(unit, unit.Type->Building, flush);
	if (!order) {
		return;
	}
	order->Action = UnitActionStandGround;
	ClearSavedOrder(unit);
}

void CommandFollow(CUnit &unit, CUnit &dest, int flush)
{
	GiveOrder(unit, !CanMove(unit), flush, UnitActionFollow,
	          [&dest](COrder &o) { AimAt(o, dest, 1); });
}

void CommandMove(CUnit &unit, int x, int y, int flush)
{
	GiveOrder(unit, !CanMove(unit), flush, UnitActionMove, [x, y](COrder &o) {
		o.X = x;
		o.Y = y;
	});
}

void CommandRepair(CUnit &unit, int x, int y, CUnit *dest, int flush)
{
	GiveOrder(unit, unit.Type->Building, flush, UnitActionRepair, [&](COrder &o) {
		if (dest) {
			AimAt(o, *dest, unit.Type->RepairRange);
		} else {
			o.X = x;
			o.Y = y;
		}
	});
}

void CommandAutoRepair(CUnit &unit, int on)
{
	if (!Refuses(unit)) {
		unit.AutoRepair = on & 1;
	}
}

void CommandAttack(CUnit &unit, int x, int y, CUnit *attack, int flush)
{
	GiveOrder(unit, !unit.Type->CanAttack, flush, UnitActionAttack, [&](COrder &o) {
		if (attack && attack->Destroyed) {
			AimAtCentre(o, *attack);
			return;
		}
		if (attack) {
			SetGoal(o, *attack);
		} else {
			o.X = x;
			o.Y = y;
			if (!Map.IsOnMap(x, y) || !Map.IsWallField(x, y)) {
				return;
			}
		}
		o.Range = AttackRange(unit);
		o.MinRange = unit.Type->MinAttackRange;
	});
}

void CommandAttackGround(CUnit &unit, int x, int y, int flush)
{
	GiveOrder(unit, unit.Type->Building, flush, UnitActionAttackGround, [&](COrder &o) {
		o.X = x;
		o.Y = y;
		o.Range = AttackRange(unit);
		o.MinRange = unit.Type->MinAttackRange;
	});
}

void CommandPatrol(CUnit &unit, int x, int y, int flush)
{
	GiveOrder(unit, !CanMove(unit), flush, UnitActionPatrol, [&](COrder &o) {
		o.X = x;
		o.Y = y;
		o.Arg1.Int = unit.X;
		o.Arg2 = unit.Y;
	});
}

void CommandBoard(CUnit &unit, CUnit &dest, int flush)
{
	if (!Refuses(unit) && dest.Destroyed) {
		return;
	}
	GiveOrder(unit, unit.Type->Building, flush, UnitActionBoard, [&dest](COrder &o) {
		SetGoal(o, dest);
		o.Range = 1;
	});
}

void CommandUnload(CUnit &unit, int x, int y, CUnit *what, int flush)
{
	GiveOrder(unit, false, flush, UnitActionUnload, [&](COrder &o) {
		o.X = x;
		o.Y = y;
		if (what && !what->Destroyed) {
			SetGoal(o, *what);
		}
	});
}

void CommandBuild(CUnit &unit, int x, int y, CUnitType &what, int flush)
{
	if (x < 0 || y < 0) {
		return; // no building can stand there
	}
	GiveOrder(unit, unit.Type->Building, flush, UnitActionBuild, [&](COrder &o) {
		o.X = x;
		o.Y = y;
		o.Type = &what;
		o.Width = (unsigned char)what.TileWidth;
		o.Height = (unsigned char)what.TileHeight;
		if (what.BuilderOutside) {
			o.Range = unit.Type->RepairRange;
			o.MinRange = 1;
		} else if (what.ShoreBuilding && unit.Type->UnitKind == UnitTypeLand) {
			o.Range = 1;
		}
	});
}

void CommandDismiss(CUnit &unit)
{
	if (IsGone(unit)) {
		return;
	}
	if (unit.CurrentAction() == UnitActionBuilt) {
		unit.OrderData.Built.Cancel = 1;
		ClearSavedOrder(unit);
		return;
	}
	BeginUnitDeath(unit);
}

void CommandResourceLoc(CUnit &unit, int x, int y, int flush)
{
	GiveOrder(unit, unit.Type->Building, flush, UnitActionResource, [&](COrder &o) {
		o.Range = 1;
		o.X = x;
		o.Y = y;
		const int mask = unit.Type->MovementMask;
		int fx, fy;
		if (!FindTerrainType(0, mask, 1, 20, unit.Player, x, y, &fx, &fy)) {
			return; // nowhere to stand: the tile given
		}
		if (std::abs(fx - x) <= 1 && std::abs(fy - y) <= 1) {
			return;
		}
		int wx, wy;
		if (FindTerrainType(0, FieldWood, 0, 20, unit.Player, fx, fy, &wx, &wy)) {
			o.X = wx;
			o.Y = wy;
		}
	});
}

void CommandResource(CUnit &unit, CUnit &dest, int flush)
{
	if (Refuses(unit) || dest.Destroyed || (!unit.Type->Building && !unit.Type->Harvester)) {
		ClearSavedOrder(unit);
		return;
	}
	GiveOrder(unit, unit.Type->Building, flush, UnitActionResource, [&dest](COrder &o) {
		SetGoal(o, dest);
		o.Range = 1;
	});
}

void CommandReturn(CUnit &unit, CUnit *depot, int flush)
{
	if (!unit.Type->Building && !unit.Type->Harvester && !unit.ResourcesHeld) {
		ClearSavedOrder(unit);
		return;
	}
	GiveOrder(unit, unit.Type->Building, flush, UnitActionReturnGoods, [depot](COrder &o) {
		o.Range = 1;
		if (depot && !depot->Destroyed) {
			SetGoal(o, *depot);
		}
	});
}

void CommandTrain(CUnit &unit, CUnitType &what, int)
{
	if (Refuses(unit)) {
		ClearSavedOrder(unit);
		return;
	}
	CPlayer &player = *unit.Player;
	if (player.CheckUnitLimits(what) < 0 || player.MissingUnitTypeCosts(what) ||
	    (!EnableTrainingQueue && unit.CurrentAction() == UnitActionTrain)) {
		return;
	}
	COrder *order = GetNextOrder(unit, 0);
	if (!order) {
		return;
	}
	order->Action = UnitActionTrain;
	order->Type = &what;
	player.SubUnitTypeCosts(what);
	ClearSavedOrder(unit);
}

void CommandCancelTrain(CUnit &unit, int slot, const CUnitType *type)
{
	ClearSavedOrder(unit);
	if (slot == -1) {
		bool cancelled = false;
		while (unit.CurrentAction() == UnitActionTrain) {
			const bool last = unit.OrderCount == 1;
			RefundDroppedOrder(unit, *unit.CurrentOrder(), true);
			RemoveOrder(unit, 0);
			cancelled = true;
			if (last) {
				break;
			}
		}
		// The progress was the training's: the data of another current
		// order (a research's upgrade) stays.
		if (cancelled) {
			unit.OrderData.Train.Ticks = 0;
		}
		RefreshPanelFor(unit);
		return;
	}
	if (slot < 0 || slot >= unit.OrderCount) {
		return;
	}
	const COrder &order = *unit.Orders[slot];
	if (order.Action != UnitActionTrain || (type && order.Type != type)) {
		return;
	}
	RefundDroppedOrder(unit, order, slot == 0);
	if (slot == 0) {
		unit.OrderData.Train.Ticks = 0;
	}
	RemoveOrder(unit, slot);
	RefreshPanelFor(unit);
}

void CommandUpgradeTo(CUnit &unit, CUnitType &what, int flush)
{
	if (Refuses(unit)) {
		ClearSavedOrder(unit);
		return;
	}
	if (unit.Player->MissingUnitTypeCosts(what)) {
		return;
	}
	COrder *order = NextOrder(unit, flush);
	if (!order) {
		return;
	}
	order->Action = UnitActionUpgradeTo;
	order->Type = &what;
	unit.Player->SubUnitTypeCosts(what);
	ClearSavedOrder(unit);
}

void CommandCancelUpgradeTo(CUnit &unit)
{
	FlushPaidOrders(unit);
	const COrder &order = *unit.CurrentOrder();
	if (order.Action == UnitActionUpgradeTo) {
		RefundDroppedOrder(unit, order, true);
		ResetCurrentToStill(unit);
		RefreshPanelFor(unit);
	}
	ClearSavedOrder(unit);
}

void CommandResearch(CUnit &unit, CUpgrade &what, int flush)
{
	if (Refuses(unit)) {
		ClearSavedOrder(unit);
		return;
	}
	if (unit.Player->MissingCosts(what.Costs)) {
		return;
	}
	// The research under way ends here, given back, and not again when it
	// gives way.
	if (flush && unit.CurrentAction() == UnitActionResearch) {
		RefundDroppedOrder(unit, *unit.CurrentOrder(), true);
		ResetCurrentToStill(unit);
	}
	COrder *order = NextOrder(unit, flush);
	if (!order) {
		return;
	}
	order->Action = UnitActionResearch;
	order->Arg1.Ptr = &what;
	unit.Player->SubCosts(what.Costs);
	ClearSavedOrder(unit);
}

void CommandCancelResearch(CUnit &unit)
{
	FlushPaidOrders(unit);
	if (unit.CurrentAction() == UnitActionResearch) {
		RefundDroppedOrder(unit, *unit.CurrentOrder(), true);
		ResetCurrentToStill(unit);
		RefreshPanelFor(unit);
	}
	ClearSavedOrder(unit);
}

void CommandSpellCast(CUnit &unit, int x, int y, CUnit *dest, SpellType &spell, int flush)
{
	GiveOrder(unit, false, flush, UnitActionSpellCast, [&](COrder &o) {
		const int range = SpellRange(spell);
		o.Arg1.Ptr = &spell;
		o.Range = range;
		o.X = x;
		o.Y = y;
		if (dest && dest->Destroyed) {
			// The area around the dead target, from a corner kept on the map
			// (a saved order's tile lies on it).
			o.X = std::max(dest->X - range, 0);
			o.Y = std::max(dest->Y - range, 0);
			o.Range = 2 * range;
		} else if (dest) {
			o.X = o.Y = -1;
			SetGoal(o, *dest);
		}
	});
}

void CommandAutoSpellCast(CUnit &unit, int spellid, int on)
{
	if (Refuses(unit) || !SpellTypeBySlot(spellid) || spellid >= (int)unit.AutoCastSpell.size()) {
		return;
	}
	unit.AutoCastSpell[spellid] = (char)on;
}

void CommandTransformInto(CUnit &unit, CUnitType &type)
{
	if (IsGone(unit)) {
		return;
	}
	COrder &order = unit.CriticalOrder;
	CUnit *goal = order.Goal;
	order = COrder();
	order.Goal = goal;
	order.Action = UnitActionTransformInto;
	order.Type = &type;
}

/*----------------------------------------------------------------------------
--  Player commands
----------------------------------------------------------------------------*/

void CommandDiplomacy(int player, int state, int opponent)
{
	if (!ValidPlayers(player, opponent) || state < 0 || state > 3) {
		return;
	}
	// By state: allied, enemy bits.
	static const bool allied[4] = {true, false, false, true};
	static const bool enemy[4] = {false, false, true, true};
	const unsigned bit = 1u << opponent;
	CPlayer &p = Players[player];
	p.Allied = allied[state] ? (p.Allied | bit) : (p.Allied & ~bit);
	p.Enemy = enemy[state] ? (p.Enemy | bit) : (p.Enemy & ~bit);
}

namespace {

void ForEachLiveUnit(void (*fn)(CUnit &))
{
	for (int i = 0; i < NumUnits; ++i) {
		if (!Units[i]->Destroyed) {
			fn(*Units[i]);
		}
	}
}

// What from knows (explored or seen) and to has never explored becomes
// explored for to.
void ShareExploredFields(int from, int to)
{
	const int n = Map.Info.MapWidth * Map.Info.MapHeight;
	for (int i = 0; i < n; ++i) {
		CMapField &mf = Map.Fields[i];
		if (mf.Visible[from] && !mf.Visible[to]) {
			mf.Visible[to] = 1;
			if (ThisPlayer && ThisPlayer->Index == to) {
				Map.MarkSeenTile(i % Map.Info.MapWidth, i / Map.Info.MapWidth);
			}
		}
	}
}

} // namespace

void CommandSharedVision(int player, bool on, int opponent)
{
	if (!ValidPlayers(player, opponent)) {
		return;
	}
	// The vision counters are rebuilt around the change, so that shared
	// sight is counted once for the mask in force.
	ForEachLiveUnit(MapUnmarkUnitSight);
	CPlayer &p = Players[player], &o = Players[opponent];
	const bool mutual_before = p.IsBothSharedVision(o);
	const unsigned bit = 1u << opponent;
	p.SharedVision = on ? (p.SharedVision | bit) : (p.SharedVision & ~bit);
	if (mutual_before && !p.IsBothSharedVision(o) && Map.Fields) {
		ShareExploredFields(player, opponent);
		ShareExploredFields(opponent, player);
	}
	ForEachLiveUnit(MapMarkUnitSight);
}

void CommandQuit(int player)
{
	if (!IsValidPlayerIndex(player)) {
		return;
	}
	CPlayer &p = Players[player];
	p.Type = PlayerNeutral;
	for (int i = 0; i < NumPlayers; ++i) {
		if (i == player || Players[i].Team == p.Team) {
			continue;
		}
		const unsigned me = 1u << player, them = 1u << i;
		Players[i].Enemy &= ~me;
		Players[i].Allied &= ~me;
		p.Enemy &= ~them;
		p.Allied &= ~them;
		CommandSharedVision(i, false, player);
		CommandSharedVision(player, false, i);
		ChangeTeamSelection(player, nullptr, 0, 0);
	}
	if (p.TotalNumUnits) {
		SetMessage(TranslateFormat("Player \"%s\" has left the game"), p.Name.c_str());
	} else {
		SetMessage(TranslateFormat("Player \"%s\" has been killed"), p.Name.c_str());
	}
}
