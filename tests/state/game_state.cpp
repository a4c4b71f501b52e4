// The running game's state as text, field by field (see game_state.h).
// Every member of the unit, order, player and map-field records is listed
// here by hand (the other sections' records in game_sections.cpp). listed_members.txt names each data member of the records
// walked here as listed or left out with the reason, and
// test_listed_members.py fails for a member the headers have and the file
// does not name, so that the list is kept whole.
#include "state/game_state.h"
#include "state/lister.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <vector>

#include "kestrovan/construct.h"
#include "kestrovan/groups.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "kestrovan/util.h"
#include "map/map.h"
#include "orders/actions.h"
#include "orders/harvest.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"

namespace statelist {

std::string Ref(const CUnit *unit)
{
	if (!unit) {
		return "-";
	}
	char buf[8];
	snprintf(buf, sizeof(buf), "U%04X", unsigned(unit->Slot) & 0xFFFF);
	return buf;
}

// Units in the order a list holds them.
std::string Refs(CUnit *const *units, int count)
{
	std::string refs;
	for (int i = 0; i < count && i < UnitMax; ++i) {
		refs += " " + Ref(units[i]);
	}
	return refs.empty() ? "-" : refs.substr(1);
}

std::string TypeName(const CUnitType *type)
{
	return type ? type->Ident : "-";
}

std::string PlayerName(const CPlayer *player)
{
	return player ? std::to_string(player - Players) : "-";
}

// A step of an animation script: the script's number and the step's place
// in it.
std::string StepName(const CAnimationStep *step, const CAnimationStep *first)
{
	if (!step) {
		return "-";
	}
	const int number = AnimationNumber(first);
	return std::to_string(number) + "+" + std::to_string(first ? step - first : 0);
}

std::string FrameName(const CConstructionFrame *frame)
{
	if (!frame) {
		return "-";
	}
	return std::to_string(frame->Percent) + "%/" + std::to_string(frame->File) + "/" +
	       std::to_string(frame->Frame);
}

// Statistics by the type and player they belong to (a corpse keeps those
// of the unit it was).
std::string StatsName(const CUnitStats *stats)
{
	for (const CUnitType *type : UnitTypes) {
		if (stats >= type->Stats && stats < type->Stats + PlayerMax) {
			return type->Ident + "/" + std::to_string(stats - type->Stats);
		}
	}
	return stats ? "other" : "-";
}

// Where a unit, the state it was last seen in or an order's target stands,
// and of which type: the members the three records name alike, listed with
// the record's prefix.
template <typename Record>
void ListPlace(Lister &list, const std::string &prefix, const Record &record)
{
	list.Field((prefix + "x").c_str(), record.X);
	list.Field((prefix + "y").c_str(), record.Y);
	list.Field((prefix + "type").c_str(), TypeName(record.Type));
}

void ListOrder(Lister &list, const std::string &record, const COrder &order)
{
	list.Record(record);
	list.Field("action", int(order.Action));
	list.Field("range", order.Range);
	list.Field("min-range", order.MinRange);
	list.Field("width", int(order.Width));
	list.Field("height", int(order.Height));
	list.Field("goal", Ref(order.Goal));
	ListPlace(list, "", order);
	// The action words by what the action keeps in them. The other actions
	// never read them: an order that turned into another action in place
	// (a cast that ended and stands still) keeps the old words unread, and
	// the next action that reads them sets them first.
	switch (order.Action) {
	case UnitActionSpellCast:
		list.Field("arg1", order.Arg1.Ptr ? static_cast<const SpellType *>(order.Arg1.Ptr)->Ident : "-");
		break;
	case UnitActionResearch:
		list.Field("arg1", order.Arg1.Ptr ? static_cast<const CUpgrade *>(order.Arg1.Ptr)->Ident : "-");
		break;
	case UnitActionPatrol:
		list.Field("arg1", order.Arg1.Int);
		list.Field("arg2", order.Arg2);
		break;
	case UnitActionResource:
	case UnitActionReturnGoods: list.Field("arg1", order.Arg1.Int); break;
	default: break;
	}
}

void ListMoveData(Lister &list, const CUnitOrderData &data)
{
	list.Field("move-fast", int(data.Move.Fast));
	// The length as kept: a path longer than the codes held would show
	// here though the codes below stop at the last one held.
	list.Field("move-length", int(data.Move.Length));
	const int length = std::min<int>(data.Move.Length, sizeof(data.Move.Path));
	std::string path;
	for (int i = 0; i < length; ++i) {
		path += char('0' + data.Move.Path[i]);
	}
	list.Field("move-path", path.empty() ? "-" : path);
}

// The per-action data by what the current action keeps in it now (the
// member of the union that is in use).
void ListOrderData(Lister &list, const CUnit &unit)
{
	const CUnitOrderData &data = unit.OrderData;
	switch (unit.CurrentAction()) {
	case UnitActionBuilt:
		list.Field("built-worker", Ref(data.Built.Worker));
		list.Field("built-progress", data.Built.Progress);
		list.Field("built-cancel", data.Built.Cancel);
		list.Field("built-frame", FrameName(data.Built.Frame));
		break;
	case UnitActionTrain: list.Field("train-ticks", data.Train.Ticks); break;
	case UnitActionUpgradeTo: list.Field("upgrade-ticks", data.UpgradeTo.Ticks); break;
	case UnitActionResearch: list.Field("research", data.Research ? data.Research->Ident : "-"); break;
	case UnitActionResource:
		// Only the walks and the work at the resource read the data; the
		// other stages (starting, giving up, resting in the depot) leave
		// what the last one wrote unread, and the next walk or work sets it
		// anew.
		if (HarvestStageWalks(unit.SubAction)) {
			ListMoveData(list, data);
		} else if (unit.SubAction >= HarvestArrived && unit.SubAction <= HarvestLeaving) {
			list.Field("time-to-harvest", data.ResWorker.TimeToHarvest);
			list.Field("done-harvesting", int(data.ResWorker.DoneHarvesting));
		}
		break;
	case UnitActionRepair:
		if (unit.SubAction == RepairWorking) {
			list.Field("repair-cycles", data.Repair.Cycles);
		} else {
			ListMoveData(list, data);
		}
		break;
	case UnitActionStill:
		if (unit.Type && unit.Type->GivesResource) {
			list.Field("resource-active", data.Resource.Active);
		} else {
			ListMoveData(list, data);
		}
		break;
	default: ListMoveData(list, data); break;
	}
}

void ListVariables(Lister &list, const char *name, const std::vector<CUnitVariable> &variables)
{
	for (size_t i = 0; i < variables.size(); ++i) {
		const CUnitVariable &v = variables[i];
		const std::string field = std::string(name) + "[" + std::to_string(i) + "]";
		list.Field(field.c_str(), std::to_string(v.Value) + "/" + std::to_string(v.Max) + " +" +
		                              std::to_string(int(v.Increase)) + " " +
		                              std::to_string(int(v.Enable)));
	}
}

void ListUnit(Lister &list, const CUnit &unit)
{
	const std::string record = "unit " + Ref(&unit);
	list.Record(record);
	list.Field("refs", unit.Refs);
	list.Field("slot", unit.Slot);
	list.Field("table-index", unit.UnitSlot ? int(unit.UnitSlot - Units) : -1);
	list.Field("player-index",
	           unit.PlayerSlot && unit.Player ? int(unit.PlayerSlot - unit.Player->Units) : -1);
	list.Field("next", Ref(unit.Next));
	list.Field("cache-mark", unit.CacheMark);
	list.Field("inside-count", unit.InsideCount);
	list.Field("board-count", unit.BoardCount);
	list.Field("unit-inside", Ref(unit.UnitInside));
	list.Field("container", Ref(unit.Container));
	list.Field("next-contained", Ref(unit.NextContained));
	list.Field("prev-contained", Ref(unit.PrevContained));
	ListPlace(list, "", unit);
	list.Field("player", PlayerName(unit.Player));
	list.Field("stats-of", StatsName(unit.Stats));
	list.Field("current-sight-range", unit.CurrentSightRange);
	list.Field("colors-of", unit.Colors ? [&] {
		for (int p = 0; p < PlayerMax; ++p) {
			if (unit.Colors == &Players[p].ColorTable) {
				return std::to_string(p);
			}
		}
		return std::string("other");
	}() : "-");
	list.Numbers({{"ix", unit.IX},
	              {"iy", unit.IY},
	              {"frame", unit.Frame},
	              {"direction", unit.Direction},
	              {"attacked", static_cast<long long>(unit.Attacked)},
	              {"burning", unit.Burning},
	              {"destroyed", unit.Destroyed},
	              {"removed", unit.Removed},
	              {"selected", unit.Selected},
	              {"team-selected", unit.TeamSelectedMask},
	              {"constructed", unit.Constructed},
	              {"active", unit.Active},
	              {"boarded", unit.Boarded}});
	list.Field("rescued-from", PlayerName(unit.RescuedFrom));
	// The counts of seen fields of a unit off the map are taken anew when
	// it is placed again, and a loaded game does not keep them. Until then
	// drawing, selection and targets leave removed units out, and a
	// passenger firing from its transporter is heard as the transporter is
	// seen; only the placement's change of fog compares with them, which
	// matters to the types seen under fog alone, buildings, and no building
	// goes inside another unit.
	if (!unit.Removed) {
		list.Array("vis-count", unit.VisCount, PlayerMax);
	}
	const CUnitSeenState &seen = unit.SeenState;
	list.Field("seen-by-player", seen.ByPlayer);
	list.Field("seen-frame", seen.Frame);
	ListPlace(list, "seen-", seen);
	list.Field("seen-ix", int(seen.IX));
	list.Field("seen-iy", int(seen.IY));
	list.Field("seen-constructed", seen.Constructed);
	list.Field("seen-state", int(seen.State));
	list.Field("seen-destroyed", seen.Destroyed);
	list.Field("seen-cframe", FrameName(seen.CFrame));
	ListVariables(list, "variable", unit.Variable);
	list.Numbers({{"ttl", static_cast<long long>(unit.TTL)},
	              {"group-id", unit.GroupId},
	              {"last-group", unit.LastGroup},
	              {"resources-held", unit.ResourcesHeld},
	              {"sub-action", unit.SubAction},
	              {"wait", unit.Wait},
	              {"state", unit.State},
	              {"blink", unit.Blink},
	              {"moving", unit.Moving},
	              {"re-cast", unit.ReCast}});
	// Without a current script the step is not read: the next animation
	// starts at its own first step.
	list.Field("anim", unit.AnimState.CurrAnim ? StepName(unit.AnimState.Anim, unit.AnimState.CurrAnim) : "-");
	list.Field("curr-anim", StepName(unit.AnimState.CurrAnim, unit.AnimState.CurrAnim));
	list.Field("anim-wait", unit.AnimState.Wait);
	list.Field("anim-unbreakable", unit.AnimState.Unbreakable);
	list.Field("current-resource", int(unit.CurrentResource));
	list.Field("order-count", int(unit.OrderCount));
	list.Field("order-flush", int(unit.OrderFlush));
	list.Field("orders", unit.Orders.size());
	std::string autoCast;
	for (const char c : unit.AutoCastSpell) {
		autoCast += c ? '1' : '0';
	}
	list.Field("auto-cast", autoCast.empty() ? "-" : autoCast);
	list.Field("auto-repair", unit.AutoRepair);
	if (!unit.Orders.empty() && unit.Orders[0]) {
		ListOrderData(list, unit);
	}
	list.Field("goal", Ref(unit.Goal));
	for (size_t i = 0; i < unit.Orders.size(); ++i) {
		if (unit.Orders[i]) {
			ListOrder(list, record + " order[" + std::to_string(i) + "]", *unit.Orders[i]);
		}
	}
	ListOrder(list, record + " saved-order", unit.SavedOrder);
	ListOrder(list, record + " new-order", unit.NewOrder);
	ListOrder(list, record + " critical-order", unit.CriticalOrder);
}

void ListPlayer(Lister &list, const CPlayer &p)
{
	list.Record("player " + std::to_string(&p - Players));
	list.Field("index", p.Index);
	list.Field("name", p.Name);
	list.Field("type", p.Type);
	list.Field("race", p.Race);
	list.Field("ai-name", p.AiName);
	list.Field("team", p.Team);
	list.Field("enemy", p.Enemy);
	list.Field("allied", p.Allied);
	list.Field("shared-vision", p.SharedVision);
	list.Field("start-x", p.StartX);
	list.Field("start-y", p.StartY);
	list.Array("resources", p.Resources, MaxCosts);
	list.Array("last-resources", p.LastResources, MaxCosts);
	list.Array("incomes", p.Incomes, MaxCosts);
	list.Array("revenue", p.Revenue, MaxCosts);
	list.Array("unit-types-count", p.UnitTypesCount, UnitTypeMax);
	list.Field("ai-enabled", p.AiEnabled);
	list.Field("ai", p.Ai ? "yes" : "-");
	list.Field("units", Refs(p.Units, p.TotalNumUnits));
	list.Field("total-num-units", p.TotalNumUnits);
	list.Field("num-buildings", p.NumBuildings);
	list.Field("supply", p.Supply);
	list.Field("demand", p.Demand);
	list.Field("unit-limit", p.UnitLimit);
	list.Field("building-limit", p.BuildingLimit);
	list.Field("total-unit-limit", p.TotalUnitLimit);
	list.Field("score", p.Score);
	list.Field("total-units", p.TotalUnits);
	list.Field("total-buildings", p.TotalBuildings);
	list.Array("total-resources", p.TotalResources, MaxCosts);
	list.Field("total-razings", p.TotalRazings);
	list.Field("total-kills", p.TotalKills);
	list.Field("color", p.Color);
	std::string colors;
	for (const SDL_Color &c : p.ColorTable) {
		colors += " " + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
	}
	list.Field("color-table", colors.empty() ? "-" : colors.substr(1));
	list.Array("allow-units", p.Allow.Units, UnitTypeMax);
	std::string upgrades;
	for (const char c : p.Allow.Upgrades) {
		upgrades += c ? c : '.';
	}
	list.Field("allow-upgrades", upgrades);
	list.Array("upgrade-timers", p.UpgradeTimers, UpgradeMax);
}

void ListField(Lister &list, int x, int y, const CMapField &field)
{
	list.Record("field " + std::to_string(x) + "," + std::to_string(y));
	list.Field("tile", field.Tile);
	list.Field("seen-tile", field.SeenTile);
	list.Field("flags", field.Flags);
	list.Field("cost", int(field.Cost));
	list.Field("value", int(field.Value));
	list.Array("visible", field.Visible, PlayerMax);
	list.Array("vis-cloak", field.VisCloak, PlayerMax);
	list.Array("radar", field.Radar, PlayerMax);
	list.Array("radar-jammer", field.RadarJammer, PlayerMax);
	std::string cache;
	for (const CUnit *unit : field.UnitCache) {
		cache += " " + Ref(unit);
	}
	list.Field("unit-cache", cache.empty() ? "-" : cache.substr(1));
}

void ListMap(Lister &list)
{
	list.Record("map");
	list.Field("description", Map.Info.Description);
	list.Field("filename", Map.Info.Filename);
	list.Field("width", Map.Info.MapWidth);
	list.Field("height", Map.Info.MapHeight);
	list.Array("player-type", Map.Info.PlayerType, PlayerMax);
	list.Array("player-side", Map.Info.PlayerSide, PlayerMax);
	list.Field("uid", Map.Info.MapUID);
	list.Field("no-fog-of-war", Map.NoFogOfWar);
	list.Field("tile-models", Map.TileModelsFileName);
	if (!Map.Fields) {
		return;
	}
	for (int y = 0; y < Map.Info.MapHeight; ++y) {
		for (int x = 0; x < Map.Info.MapWidth; ++x) {
			ListField(list, x, y, *Map.Field(x, y));
		}
	}
}

// The local selection, the team-mates' selections and the control groups.
void ListSelection(Lister &list)
{
	list.Record("selection");
	list.Field("units", Refs(Selected, NumSelected));
	list.Field("group-id", SelectionGroupId);
	for (int p = 0; p < PlayerMax; ++p) {
		const std::string name = "team-" + std::to_string(p);
		list.Field(name.c_str(), Refs(TeamSelected[p], TeamNumSelected[p]));
	}
	for (int n = 0; n < NumUnitGroups; ++n) {
		list.Record("group " + std::to_string(n));
		list.Field("units", Refs(UnitGroupUnits(n), UnitGroupCount(n)));
	}
}

// The statistics of every unit type for the players of the game.
void ListTypeStats(Lister &list)
{
	for (const CUnitType *type : UnitTypes) {
		for (int p = 0; p < NumPlayers; ++p) {
			// Players who take no part have no statistics in a game.
			if (Players[p].Type == PlayerNobody) {
				continue;
			}
			list.Record("stats " + type->Ident + " " + std::to_string(p));
			ListVariables(list, "variable", type->Stats[p].Variables);
			list.Array("costs", type->Stats[p].Costs, MaxCosts);
		}
	}
}

} // namespace statelist

std::string ListGameState()
{
	using namespace statelist;
	std::ostringstream out;
	Lister list(out);
	list.Record("game");
	list.Field("cycle", GameCycle);
	list.Field("sync-seed", SyncRandSeed);
	list.Field("sync-hash", SyncHash);
	list.Field("players", NumPlayers);
	list.Field("this-player", PlayerName(ThisPlayer));
	list.Field("units", NumUnits);
	std::vector<const CUnit *> units(Units, Units + NumUnits);
	std::sort(units.begin(), units.end(),
	          [](const CUnit *a, const CUnit *b) { return a->Slot < b->Slot; });
	for (const CUnit *unit : units) {
		ListUnit(list, *unit);
	}
	for (int p = 0; p < PlayerMax; ++p) {
		ListPlayer(list, Players[p]);
	}
	ListSelection(list);
	ListMap(list);
	ListTypeStats(list);
	ListGameSections(list);
	return out.str();
}
