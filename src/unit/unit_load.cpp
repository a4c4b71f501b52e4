// The loaders of the units section: SlotUsage rebuilds the pool, Unit one
// unit key by key, the order reader one order. A saved game may be damaged
// or hostile, so every number is checked against what it may index or
// stand for, and every name against what is defined, before it is used;
// a bad one raises "incorrect argument" or "Unsupported tag: %s" and the
// load stops there. Errors unwind with the script library's longjmp, so
// nothing here holds an object that needs destroying across a check.
#include "unit/unit_save.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "kestrovan/construct.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_core.h"
#include "kestrovan/spells.h"
#include "map/map.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unit_load_args.h"
#include "unit/unit_sight.h"
#include "unit/unit_variables.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"
#include "unit/upgrade.h"

namespace {

// What each slot of the pool holds while a saved game loads.
enum SlotState : unsigned char {
	SlotUnused, // made by SlotUsage, not yet given a unit
	SlotFree,   // on the free list
	SlotLoaded, // a Unit call has filled it
};
std::vector<unsigned char> LoadSlots;
// The place in its owner's unit table that each slot's unit had ("player-slot"),
// or -1; the tables take that order once every unit is loaded.
std::vector<int> LoadPlayerSlots;

// The state of a slot of this load; SlotFree for one outside it (a load that
// failed leaves its states behind, but not its objects).
SlotState StateOf(long long slot)
{
	if (slot < 0 || slot >= (long long)LoadSlots.size() || slot >= (long long)UnitSlotFree ||
	    !UnitSlots[slot]) {
		return SlotFree;
	}
	return SlotState(LoadSlots[slot]);
}

// The slot number at index of a unit of this load.
CUnit &SlotObject(lua_State *l, int index)
{
	const long long slot = NumberIn(l, index, 0, UnitSlotMax - 1);
	if (StateOf(slot) == SlotFree) {
		LuaError(l, "incorrect argument");
	}
	return *UnitSlots[slot];
}

// 16 characters, player 0 first: "X" sets the player's bit, "_" leaves it
// clear.
unsigned PlayerMaskAt(lua_State *l, int index)
{
	const char *text = NameAt(l, index);
	if (strlen(text) != PlayerMax) {
		LuaError(l, "incorrect argument");
	}
	unsigned mask = 0;
	for (int p = 0; p < PlayerMax; ++p) {
		if (text[p] == 'X') {
			mask |= 1u << p;
		} else if (text[p] != '_') {
			LuaError(l, "incorrect argument");
		}
	}
	return mask;
}

// Keys that set one number of the unit, with the numbers they take.
struct NumberKey
{
	const char *Key;
	long long Min, Max;
	void (*Set)(CUnit &unit, long long value);
};
const NumberKey NumberKeys[] = {
	{"current-sight-range", 0, 255, [](CUnit &u, long long v) { u.CurrentSightRange = int(v); }},
	{"refs", 1, CycleMax, [](CUnit &u, long long v) { u.Refs = unsigned(v); }},
	{"frame", IntMin, IntMax, [](CUnit &u, long long v) { u.Frame = int(v); }},
	{"seen", IntMin, IntMax, [](CUnit &u, long long v) { u.SeenState.Frame = int(v); }},
	{"direction", 0, 255, [](CUnit &u, long long v) { u.Direction = (unsigned char)v; }},
	{"attacked", 0, CycleMax, [](CUnit &u, long long v) { u.Attacked = (unsigned long)v; }},
	{"ttl", 0, CycleMax, [](CUnit &u, long long v) { u.TTL = (unsigned long)v; }},
	{"group-id", IntMin, IntMax, [](CUnit &u, long long v) { u.GroupId = int(v); }},
	{"last-group", IntMin, IntMax, [](CUnit &u, long long v) { u.LastGroup = int(v); }},
	{"resources-held", IntMin, IntMax, [](CUnit &u, long long v) { u.ResourcesHeld = int(v); }},
	{"sub-action", 0, 255, [](CUnit &u, long long v) { u.SubAction = (unsigned char)v; }},
	{"wait", IntMin, IntMax, [](CUnit &u, long long v) { u.Wait = int(v); }},
	{"state", 0, 255, [](CUnit &u, long long v) { u.State = (unsigned char)v; }},
	{"anim-wait", IntMin, IntMax, [](CUnit &u, long long v) { u.AnimState.Wait = int(v); }},
	{"blink", 0, 7, [](CUnit &u, long long v) { u.Blink = unsigned(v); }},
	{"units-boarded-count", 0, UnitMax, [](CUnit &u, long long v) { u.BoardCount = int(v); }},
	{"order-count", 1, MaxOrders, [](CUnit &u, long long v) { u.OrderCount = (unsigned char)v; }},
	{"order-flush", 0, 255, [](CUnit &u, long long v) { u.OrderFlush = (unsigned char)v; }},
	{"seen-state", 0, 3, [](CUnit &u, long long v) { u.SeenState.State = (unsigned char)v; }},
};

// Keys that stand alone and set a flag.
struct FlagKey
{
	const char *Key;
	void (*Set)(CUnit &unit);
};
const FlagKey FlagKeys[] = {
	{"burning", [](CUnit &u) { u.Burning = 1; }},
	{"destroyed", [](CUnit &u) { u.Destroyed = 1; }},
	{"removed", [](CUnit &u) { u.Removed = 1; }},
	// The selection's own section puts units back into the selection; a
	// flag without its list would leave the two at odds.
	{"selected", [](CUnit &) {}},
	{"auto-repair", [](CUnit &u) { u.AutoRepair = 1; }},
	{"constructed", [](CUnit &u) { u.Constructed = 1; }},
	{"seen-constructed", [](CUnit &u) { u.SeenState.Constructed = true; }},
	{"active", [](CUnit &u) { u.Active = 1; }},
	{"unbreakable", [](CUnit &u) { u.AnimState.Unbreakable = true; }},
	{"moving", [](CUnit &u) { u.Moving = 1; }},
	{"re-cast", [](CUnit &u) { u.ReCast = 1; }},
	{"boarded", [](CUnit &u) { u.Boarded = 1; }},
	{"not-seen", [](CUnit &u) { u.SeenState.Frame = 0x7fffffff; }},
};

// The steps of an animation script: they form one array ended by a step of
// type AnimationNone.
int AnimationLength(const CAnimationStep *first)
{
	int n = 0;
	while (first[n].Type != AnimationNone) {
		++n;
	}
	return n;
}

// "data-move" {"fast", n, "path", {steps}}: steps are direction codes; n,
// the count of a blocked unit's waits, may be left out for 1.
void ReadMoveData(lua_State *l, CUnit &unit, int table)
{
	unit.OrderData.Move.Fast = 0;
	unit.OrderData.Move.Length = 0;
	const int n = int(lua_objlen(l, table));
	for (int j = 1; j <= n; ++j) {
		lua_rawgeti(l, table, j);
		const char *key = NameAt(l, -1);
		if (!strcmp(key, "fast")) {
			unit.OrderData.Move.Fast = 1;
			lua_rawgeti(l, table, j + 1);
			if (lua_type(l, -1) == LUA_TNUMBER) {
				unit.OrderData.Move.Fast = (unsigned char)NumberIn(l, -1, 1, 255);
				++j;
			}
			lua_pop(l, 1);
		} else if (!strcmp(key, "path")) {
			lua_rawgeti(l, table, ++j);
			const int path = lua_gettop(l);
			const int length = lua_istable(l, path) ? int(lua_objlen(l, path)) : -1;
			if (length < 0 || length > int(sizeof(unit.OrderData.Move.Path))) {
				LuaError(l, "incorrect argument");
			}
			for (int i = 0; i < length; ++i) {
				lua_rawgeti(l, path, i + 1);
				unit.OrderData.Move.Path[i] = char(NumberIn(l, -1, 0, 7));
				lua_pop(l, 1);
			}
			unit.OrderData.Move.Length = (unsigned char)length;
			lua_pop(l, 1);
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
		lua_pop(l, 1);
	}
}

// The tables of "data-built", "data-res-worker", "data-repair",
// "data-research", "data-upgrade-to" and "data-train": key, value pairs
// and bare flags.
void ReadOrderData(lua_State *l, CUnit &unit, const char *which, int table)
{
	CUnitOrderData &data = unit.OrderData;
	if (!strcmp(which, "data-built")) {
		data.Built.Worker = nullptr;
		data.Built.Progress = 0;
		data.Built.Cancel = 0;
		data.Built.Frame = nullptr;
	} else if (!strcmp(which, "data-res-worker")) {
		data.ResWorker.TimeToHarvest = 0;
		data.ResWorker.DoneHarvesting = false;
	} else if (!strcmp(which, "data-repair")) {
		data.Repair.Cycles = 0;
	}
	const int n = int(lua_objlen(l, table));
	for (int j = 1; j <= n; ++j) {
		lua_rawgeti(l, table, j);
		const char *key = NameAt(l, -1);
		lua_rawgeti(l, table, j + 1); // the value, for the keys that take one
		const int value = lua_gettop(l);
		bool takesValue = true;
		if (!strcmp(which, "data-built") && !strcmp(key, "worker")) {
			data.Built.Worker = &ReferencedObject(l, NameAt(l, value));
		} else if (!strcmp(which, "data-built") && !strcmp(key, "progress")) {
			data.Built.Progress = int(NumberIn(l, value, 0, IntMax));
		} else if (!strcmp(which, "data-built") && !strcmp(key, "frame")) {
			// The frame by its place in the type's construction; a type
			// without one has none, and files of that time wrote 0.
			const int index = int(NumberIn(l, value, 0, IntMax));
			const CConstruction *construction = unit.Type->Construction;
			if (construction && construction->Frames) {
				data.Built.Frame = ConstructionFrameByIndex(*construction, index);
				if (!data.Built.Frame) {
					LuaError(l, "incorrect argument");
				}
			}
		} else if (!strcmp(which, "data-built") && !strcmp(key, "cancel")) {
			data.Built.Cancel = 1;
			takesValue = false;
		} else if (!strcmp(which, "data-res-worker") && !strcmp(key, "time-to-harvest")) {
			data.ResWorker.TimeToHarvest = int(NumberIn(l, value, IntMin, IntMax));
		} else if (!strcmp(which, "data-res-worker") && !strcmp(key, "done-harvesting")) {
			data.ResWorker.DoneHarvesting = true;
			takesValue = false;
		} else if (!strcmp(which, "data-repair") && !strcmp(key, "cycles")) {
			data.Repair.Cycles = int(NumberIn(l, value, 0, IntMax));
		} else if (!strcmp(which, "data-research") && !strcmp(key, "ident")) {
			const char *ident = NameAt(l, value);
			data.Research = CUpgrade::Get(ident);
			if (!data.Research) {
				LuaErrorFormat(l, "Unsupported tag: %s", ident);
			}
		} else if (!strcmp(which, "data-upgrade-to") && !strcmp(key, "ticks")) {
			data.UpgradeTo.Ticks = int(NumberIn(l, value, IntMin, IntMax));
		} else if (!strcmp(which, "data-train") && !strcmp(key, "ticks")) {
			data.Train.Ticks = int(NumberIn(l, value, IntMin, IntMax));
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
		j += takesValue ? 1 : 0;
		lua_pop(l, 2);
	}
}

// "units-contained": the units inside this one, each put into its ring.
void ReadContained(lua_State *l, CUnit &host, int table)
{
	if (!lua_istable(l, table)) {
		LuaError(l, "incorrect argument");
	}
	const int n = int(lua_objlen(l, table));
	for (int i = 1; i <= n; ++i) {
		lua_rawgeti(l, table, i);
		CUnit &inside = ReferencedObject(l, NameAt(l, -1));
		lua_pop(l, 1);
		if (&inside == &host || inside.Container) {
			LuaError(l, "incorrect argument");
		}
		AddUnitInContainer(inside, host);
	}
}

// "orders": OrderCount orders replace the one InitUnit made.
void ReadOrders(lua_State *l, CUnit &unit, int table)
{
	if (!lua_istable(l, table) || int(lua_objlen(l, table)) != unit.OrderCount) {
		LuaError(l, "incorrect argument");
	}
	for (COrder *order : unit.Orders) {
		delete order;
	}
	unit.Orders.clear();
	for (int i = 1; i <= unit.OrderCount; ++i) {
		// Held by the unit before it is read, so that an error leaves
		// nothing behind that the unit's clean-up would not free.
		unit.Orders.push_back(new COrder());
		lua_rawgeti(l, table, i);
		VsfParseOrder(l, *unit.Orders.back());
		lua_pop(l, 1);
	}
}

// "auto-cast": the spell's byte of the unit.
void ReadAutoCast(lua_State *l, CUnit &unit, int index)
{
	const char *ident = NameAt(l, index);
	const SpellType *spell = SpellTypeByName(ident);
	if (!spell) {
		LuaErrorFormat(l, "Unsupported tag: %s", ident);
	}
	if (unit.AutoCastSpell.size() < SpellTypes.size()) {
		unit.AutoCastSpell.resize(SpellTypes.size(), 0);
	}
	unit.AutoCastSpell[spell->Slot] = 1;
}

// The unit's variable of that name from {Value, Max, Increase, Enable}.
void ReadVariable(lua_State *l, CUnit &unit, int variable, int index)
{
	if (!lua_istable(l, index)) {
		LuaError(l, "incorrect argument");
	}
	ExtendVariableArray(unit.Variable);
	DefineVariableField(l, unit.Variable[variable], index);
}

// The keys of Unit before "player": the type and the seen type.
struct UnitStart
{
	CUnitType *Type = nullptr;
	CUnitType *SeenType = nullptr;
	CUnitType *StatsType = nullptr; // the type whose statistics the unit uses
	CUnitStats *Stats = nullptr;    // as "stats" gave them
	CPlayer *Owner = nullptr;
	bool Joined = false; // registered with its owner
	// The key that filled the order data last; none leaves it zero.
	const char *DataKey = nullptr;
};

// The keys of the order data, one per view of it.
const char *const OrderDataKeys[] = {"resource-active", "data-train",      "data-upgrade-to",
                                     "data-research",   "data-built",      "data-res-worker",
                                     "data-repair",     "data-move"};

// The key's own text in OrderDataKeys, or null when it names no view.
const char *OrderDataKeyOf(const char *key)
{
	for (const char *data : OrderDataKeys) {
		if (!strcmp(key, data)) {
			return data;
		}
	}
	return nullptr;
}


// Registers the unit with its owner. Joining sets the owner's statistics and
// colours: those the file gave come back afterwards (a corpse keeps the
// statistics of the unit it was, a rescued unit its first owner's colours).
void JoinOwner(CUnit &unit, UnitStart &start)
{
	// A destroyed unit only waits for its references: it left its owner's
	// books when it died.
	if (unit.Destroyed) {
		unit.Player = start.Owner;
		unit.Stats = &unit.Type->Stats[start.Owner->Index];
		unit.Colors = &start.Owner->ColorTable;
	} else {
		AssignUnitToPlayer(unit, *start.Owner);
	}
	start.Joined = true;
	if (start.Stats) {
		unit.Stats = start.Stats;
	}
	if (unit.RescuedFrom) {
		unit.Colors = &unit.RescuedFrom->ColorTable;
	}
}

// The unit's footprint at (x, y) lies on the map.
bool FootprintOnMap(const CUnit &unit, int x, int y)
{
	return Map.IsOnMap(x, y) && Map.IsOnMap(x + unit.Type->TileWidth - 1, y + unit.Type->TileHeight - 1);
}

// Applies key (with its value at index + 1 when it takes one) to the unit;
// returns the index of the last argument it used.
int ApplyUnitKey(lua_State *l, CUnit &unit, UnitStart &start, const char *key, int index)
{
	for (const FlagKey &flag : FlagKeys) {
		if (!strcmp(key, flag.Key)) {
			flag.Set(unit);
			return index;
		}
	}
	const int value = index + 1;
	if (value > lua_gettop(l)) {
		LuaError(l, "incorrect argument");
	}
	for (const NumberKey &number : NumberKeys) {
		if (!strcmp(key, number.Key)) {
			number.Set(unit, NumberIn(l, value, number.Min, number.Max));
			return value;
		}
	}
	int pair[2];
	if (!strcmp(key, "next")) {
		// The free-list link: no live unit is on the free list, so the
		// slot is only checked.
		SlotObject(l, value);
	} else if (!strcmp(key, "tile")) {
		NumbersIn(l, value, 2, 0, MaxMapWidth, pair);
		if (!FootprintOnMap(unit, pair[0], pair[1])) {
			LuaError(l, "incorrect argument");
		}
		unit.X = pair[0];
		unit.Y = pair[1];
	} else if (!strcmp(key, "pixel")) {
		NumbersIn(l, value, 2, -128, 127, pair);
		unit.IX = (signed char)pair[0];
		unit.IY = (signed char)pair[1];
	} else if (!strcmp(key, "seen-pixel")) {
		NumbersIn(l, value, 2, -128, 127, pair);
		unit.SeenState.IX = (signed char)pair[0];
		unit.SeenState.IY = (signed char)pair[1];
	} else if (!strcmp(key, "seen-tile")) {
		NumbersIn(l, value, 2, 0, MaxMapWidth, pair);
		if (!Map.IsOnMap(pair[0], pair[1])) {
			LuaError(l, "incorrect argument");
		}
		unit.SeenState.X = pair[0];
		unit.SeenState.Y = pair[1];
	} else if (!strcmp(key, "seen-cframe")) {
		// A step of the seen type's construction.
		const CUnitType *seen = unit.SeenState.Type;
		const int index = int(NumberIn(l, value, 0, IntMax));
		unit.SeenState.CFrame = seen && seen->Construction && seen->Construction->Frames
			? ConstructionFrameByIndex(*seen->Construction, index) : nullptr;
		if (!unit.SeenState.CFrame) {
			LuaError(l, "incorrect argument");
		}
	} else if (!strcmp(key, "stats-type")) {
		start.StatsType = &UnitTypeNamed(l, NameAt(l, value));
	} else if (!strcmp(key, "stats")) {
		const int player = int(NumberIn(l, value, 0, PlayerMax - 1));
		start.Stats = &(start.StatsType ? start.StatsType : unit.Type)->Stats[player];
		unit.Stats = start.Stats;
	} else if (!strcmp(key, "rescued-from")) {
		CPlayer &from = Players[NumberIn(l, value, 0, PlayerMax - 1)];
		unit.RescuedFrom = &from;
		unit.Colors = &from.ColorTable;
	} else if (!strcmp(key, "player-slot")) {
		LoadPlayerSlots[unit.Slot] = int(NumberIn(l, value, 0, UnitMax - 1));
	} else if (!strcmp(key, "host-info")) {
		// The host's placement marks the sight of the units inside it
		// again: the numbers only have to describe a box on the map.
		int box[4];
		NumbersIn(l, value, 4, 0, MaxMapWidth, box);
		if (!Map.IsOnMap(box[0], box[1]) || box[2] < 1 || box[3] < 1 ||
		    !Map.IsOnMap(box[0] + box[2] - 1, box[1] + box[3] - 1)) {
			LuaError(l, "incorrect argument");
		}
	} else if (!strcmp(key, "seen-by-player")) {
		unit.SeenState.ByPlayer = uint16_t(PlayerMaskAt(l, value));
	} else if (!strcmp(key, "seen-destroyed")) {
		unit.SeenState.Destroyed = uint16_t(PlayerMaskAt(l, value));
	} else if (!strcmp(key, "current-resource")) {
		const char *name = NameAt(l, value);
		const int resource = FindResourceByName(name);
		if (resource <= 0) {
			LuaErrorFormat(l, "Unsupported tag: %s", name);
		}
		unit.CurrentResource = (unsigned char)resource;
	} else if (!strcmp(key, "curr-anim")) {
		const long long n = NumberIn(l, value, 0, IntMax);
		if (n >= (long long)AnimationsArray.size()) {
			LuaError(l, "incorrect argument");
		}
		unit.AnimState.CurrAnim = unit.AnimState.Anim = AnimationsArray[n];
	} else if (!strcmp(key, "anim")) {
		if (!unit.AnimState.CurrAnim) {
			LuaError(l, "incorrect argument");
		}
		const int k = int(NumberIn(l, value, 0, AnimationLength(unit.AnimState.CurrAnim) - 1));
		unit.AnimState.Anim = unit.AnimState.CurrAnim + k;
	} else if (!strcmp(key, "units-contained")) {
		ReadContained(l, unit, value);
	} else if (!strcmp(key, "orders")) {
		if (start.Joined) {
			LuaError(l, "incorrect argument");
		}
		ReadOrders(l, unit, value);
		// A unit joins its owner once its current order is known; a building
		// under construction does not count among the owner's types.
		JoinOwner(unit, start);
		if (unit.CurrentAction() == UnitActionBuilt && start.Owner->UnitTypesCount[unit.Type->Slot] > 0) {
			--start.Owner->UnitTypesCount[unit.Type->Slot];
		}
	} else if (!strcmp(key, "critical-order") || !strcmp(key, "saved-order") ||
	           !strcmp(key, "new-order")) {
		COrder &order = key[0] == 'c' ? unit.CriticalOrder : key[0] == 's' ? unit.SavedOrder : unit.NewOrder;
		lua_pushvalue(l, value);
		order = COrder();
		VsfParseOrder(l, order);
		lua_pop(l, 1);
	} else if (!strcmp(key, "resource-active")) {
		unit.OrderData.Resource.Active = int(NumberIn(l, value, 0, UnitMax));
		start.DataKey = "resource-active";
	} else if (!strcmp(key, "data-move")) {
		if (!lua_istable(l, value)) {
			LuaError(l, "incorrect argument");
		}
		ReadMoveData(l, unit, value);
		start.DataKey = "data-move";
	} else if (!strncmp(key, "data-", 5) && OrderDataKeyOf(key)) {
		if (!lua_istable(l, value)) {
			LuaError(l, "incorrect argument");
		}
		ReadOrderData(l, unit, key, value);
		start.DataKey = OrderDataKeyOf(key);
	} else if (!strcmp(key, "goal")) {
		unit.Goal = &SlotObject(l, value);
	} else if (!strcmp(key, "auto-cast")) {
		ReadAutoCast(l, unit, value);
	} else {
		const int variable = GetVariableIndex(key);
		if (variable < 0) {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
		ReadVariable(l, unit, variable, value);
	}
	return value;
}

// Whether the unit a link names was loaded (or there is no link).
bool Loaded(const std::vector<unsigned char> &slots, const CUnit *unit)
{
	return !unit || (unit->Slot < int(slots.size()) && slots[unit->Slot] == SlotLoaded);
}

bool LinksLoaded(const std::vector<unsigned char> &slots, const CUnit &unit)
{
	for (const COrder *order : unit.Orders) {
		if (!Loaded(slots, order->Goal)) {
			return false;
		}
	}
	const bool building = unit.CurrentAction() == UnitActionBuilt;
	return Loaded(slots, unit.SavedOrder.Goal) && Loaded(slots, unit.NewOrder.Goal) &&
	       Loaded(slots, unit.CriticalOrder.Goal) && Loaded(slots, unit.Goal) &&
	       Loaded(slots, unit.Container) && (!building || Loaded(slots, unit.OrderData.Built.Worker));
}

// The counted references the loaded game holds, by slot: order goals and
// the units of the missiles in flight (local missiles hold none). The fog
// pictures of person players hold references too, which no field shows.
std::vector<unsigned> CountedHolders()
{
	std::vector<unsigned> holders(UnitSlotFree, 0);
	const auto hold = [&holders](const CUnit *unit) {
		if (unit) {
			++holders[unit->Slot];
		}
	};
	for (int i = 0; i < NumUnits; ++i) {
		const CUnit &unit = *Units[i];
		for (const COrder *order : unit.Orders) {
			hold(order->Goal);
		}
		hold(unit.SavedOrder.Goal);
		hold(unit.NewOrder.Goal);
		hold(unit.CriticalOrder.Goal);
	}
	for (const Missile *missile : GlobalMissiles) {
		hold(missile->SourceUnit);
		hold(missile->TargetUnit);
	}
	return holders;
}

// What is wrong with a loaded unit whose links all lead to loaded units, or
// null. The game counts on what every unit of a played game is: a dead
// unit is off the map and out of every host, hosts form no ring, a live
// unit has an owner that takes part, and the count of references covers
// every holder, so that the last holder, not an earlier one, releases it.
const char *UnitFault(const CUnit &unit, unsigned holders)
{
	if (unit.Container && !unit.Removed) {
		return "is inside another but on the map";
	}
	if (unit.Destroyed && (!unit.Removed || unit.Container || unit.UnitInside)) {
		return "is destroyed but on the map or in a host";
	}
	if (!unit.Destroyed && unit.Player->Type == PlayerNobody) {
		return "belongs to a player who takes no part";
	}
	if (unit.Refs < holders + (unit.Destroyed ? 0 : 1)) {
		return "has fewer references than holders";
	}
	// A host is at most every other unit away.
	const CUnit *host = unit.Container;
	for (int steps = 0; host; host = host->Container) {
		if (++steps > NumUnits) {
			return "is inside a ring of hosts";
		}
	}
	return nullptr;
}

// Puts every player's unit table into the order the file gave its units
// ("player-slot"; they joined in the order of the unit table). A unit
// without a place (a file written before the places were, or one put
// together by hand) comes after those with one, in the order it joined, and
// so does a unit whose place another took first.
void RestorePlayerTables(const std::vector<int> &places)
{
	for (CPlayer &player : Players) {
		CUnit **table = player.Units;
		const auto place = [&places](const CUnit *unit) {
			const int slot = unit->Slot;
			return slot < int(places.size()) && places[slot] >= 0 ? places[slot] : UnitMax;
		};
		std::stable_sort(table, table + player.TotalNumUnits,
		                 [&place](const CUnit *a, const CUnit *b) { return place(a) < place(b); });
		for (int i = 0; i < player.TotalNumUnits; ++i) {
			table[i]->PlayerSlot = &table[i];
		}
	}
}

} // namespace

// The object a unit reference names: "U" and the slot in hexadecimal. It
// may be filled by a later Unit call; CheckLoadedUnits makes sure it was.
CUnit &ReferencedObject(lua_State *l, const char *text)
{
	char *end = nullptr;
	const long slot = text[0] == 'U' && text[1] ? strtol(text + 1, &end, 16) : -1;
	if (slot < 0 || *end || StateOf(slot) == SlotFree) {
		LuaErrorFormat(l, "Unsupported tag: %s", text);
	}
	return *UnitSlots[slot];
}

// SlotUsage([count, {Slot = n, FreeCycle = c}, ...]): count cleared objects
// for slots 0 ... count - 1, then the free list in argument order.
int VsfSlotUsage(lua_State *l)
{
	if (NumUnits || UnitSlotFree || ReleasedHead) {
		LuaError(l, "incorrect argument"); // the pool is in use
	}
	const int args = lua_gettop(l);
	LoadSlots.clear();
	LoadPlayerSlots.clear();
	if (args == 0) {
		return 0;
	}
	const int count = int(NumberIn(l, 1, 0, UnitSlotMax));
	LoadSlots.assign(count, SlotUnused);
	LoadPlayerSlots.assign(count, -1);
	for (int slot = 0; slot < count; ++slot) {
		UnitSlots[slot] = new CUnit();
		UnitSlots[slot]->Slot = slot;
	}
	UnitSlotFree = unsigned(count);
	for (int i = 2; i <= args; ++i) {
		if (!lua_istable(l, i)) {
			LuaError(l, "incorrect argument");
		}
		long long slot = -1, cycle = 0;
		lua_pushnil(l);
		while (lua_next(l, i)) {
			if (TableKeyIs(l, "Slot")) {
				slot = NumberIn(l, -1, 0, count - 1);
			} else if (TableKeyIs(l, "FreeCycle")) {
				cycle = NumberIn(l, -1, 0, CycleMax);
			} else {
				LuaErrorFormat(l, "Wrong key %s", TableKeyText(l));
			}
			lua_pop(l, 1);
		}
		if (slot < 0 || LoadSlots[slot] != SlotUnused) {
			LuaError(l, "incorrect argument"); // no slot, or one listed twice
		}
		CUnit &object = *UnitSlots[slot];
		LoadSlots[slot] = SlotFree;
		object.Refs = unsigned(cycle);
		object.Next = nullptr;
		if (ReleasedTail) {
			ReleasedTail->Next = &object;
		} else {
			ReleasedHead = &object;
		}
		ReleasedTail = &object;
	}
	return 0;
}

// Unit(slot, key, value, ...): one unit of a saved game. "type" and
// "seen-type" come before "player", which makes the unit; every other key
// after it, in the writer's order.
int VsfUnit(lua_State *l)
{
	const int args = lua_gettop(l);
	const long long slot = NumberIn(l, 1, 0, UnitSlotMax - 1);
	if (StateOf(slot) != SlotUnused) {
		LuaError(l, "incorrect argument"); // no such slot, free, or loaded twice
	}
	if (!Map.Fields) {
		LuaError(l, "incorrect argument"); // units stand on the map, which comes first
	}
	CUnit &unit = *UnitSlots[slot];
	UnitStart start;
	for (int j = 2; j <= args; ++j) {
		const char *key = NameAt(l, j);
		if (start.Owner) {
			j = ApplyUnitKey(l, unit, start, key, j);
		} else if (!strcmp(key, "type") || !strcmp(key, "seen-type")) {
			CUnitType &type = UnitTypeNamed(l, NameAt(l, ++j));
			(key[0] == 't' ? start.Type : start.SeenType) = &type;
		} else if (!strcmp(key, "player") && start.Type) {
			start.Owner = &Players[NumberIn(l, ++j, 0, PlayerMax - 1)];
			if (NumUnits >= UnitMax) {
				LuaErrorFormat(l, "Unit: more than %d live units", UnitMax);
			}
			InitUnit(unit, *start.Type);
			LoadSlots[slot] = SlotLoaded;
			unit.Removed = 0;
			unit.Active = 0;
			unit.SeenState.Type = start.SeenType;
			unit.Player = start.Owner;
			unit.Stats = &start.Type->Stats[start.Owner->Index];
		} else {
			LuaErrorFormat(l, "Unsupported tag: %s", key);
		}
	}
	if (!start.Owner || unit.Orders.size() != size_t(unit.OrderCount)) {
		LuaError(l, "incorrect argument"); // no type or no player, or a short queue
	}
	// The order data is one area read in the view of the current action:
	// data written for another view (a pointer read as a path length) is
	// refused.
	if (start.DataKey && strcmp(start.DataKey, OrderDataKeyFor(unit)) != 0) {
		LuaErrorFormat(l, "Unsupported tag: %s", start.DataKey);
	}
	if (!start.Joined) {
		JoinOwner(unit, start);
		if (!unit.Destroyed) {
			UpdateForNewUnit(unit, 0);
		}
	}
	if (unit.Removed && !unit.Container && unit.Type->Revealer) {
		MapMarkUnitSight(unit);
	}
	return 0;
}

bool CheckLoadedUnits(std::string *error)
{
	const std::vector<unsigned char> slots = LoadSlots;
	const std::vector<int> places = LoadPlayerSlots;
	LoadSlots.clear();
	LoadPlayerSlots.clear();
	for (size_t slot = 0; slot < slots.size(); ++slot) {
		if (slots[slot] == SlotUnused) {
			*error = "slot " + std::to_string(slot) + " holds no unit";
			return false;
		}
	}
	const std::vector<unsigned> holders = CountedHolders();
	for (int i = 0; i < NumUnits; ++i) {
		const CUnit &unit = *Units[i];
		const char *fault = LinksLoaded(slots, unit) ? UnitFault(unit, holders[unit.Slot]) :
		                                               "names a unit that is not in the file";
		if (fault) {
			*error = "unit " + std::to_string(unit.Slot) + " " + fault;
			return false;
		}
		// The worker of a building site is let out of it when the building
		// is complete: one elsewhere would be placed a second time.
		const CUnit *worker =
			unit.CurrentAction() == UnitActionBuilt ? unit.OrderData.Built.Worker : nullptr;
		if (worker && worker->Container != &unit) {
			*error = "unit " + std::to_string(unit.Slot) + " names a worker that is not inside it";
			return false;
		}
	}
	RestorePlayerTables(places);
	return true;
}
