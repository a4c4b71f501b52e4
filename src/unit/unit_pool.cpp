// The unit pool: live-unit tables, slot numbers, recycling of released
// objects, reference counts and registration with the owner.
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "unit/unit.h"
#include "unit/unit_damage.h"
#include "unit/unit_place.h"
#include "unit/unit_sight.h"
#include "unit/unittype.h"

CUnit *Units[UnitSlotMax];
int NumUnits;
CUnit *UnitSlots[UnitSlotMax];
unsigned UnitSlotFree;
CUnit *ReleasedHead;
CUnit *ReleasedTail;

void InitUnits()
{
	for (CUnit *&slot : UnitSlots) {
		slot = nullptr;
	}
	NumUnits = 0;
	UnitSlotFree = 0;
	ReleasedHead = ReleasedTail = nullptr;
}

// Takes the oldest released object when its wait is over, else a new slot.
static CUnit *AllocUnitObject()
{
	// Refs holds the last cycle of the wait: the object comes back from the
	// cycle after it, so a unit released at c is reused at c + 501.
	if (ReleasedHead && ReleasedHead->Refs < GameCycle) {
		CUnit *unit = ReleasedHead;
		ReleasedHead = unit->Next;
		if (!ReleasedHead) {
			ReleasedTail = nullptr;
		}
		const int slot = unit->Slot;
		unit->~CUnit();
		new (unit) CUnit();
		unit->Slot = slot;
		return unit;
	}
	if (UnitSlotFree >= UnitSlotMax) {
		return nullptr;
	}
	CUnit *unit = new CUnit();
	unit->Slot = UnitSlotFree++;
	UnitSlots[unit->Slot] = unit;
	return unit;
}

CUnit *MakeUnit(CUnitType &type, CPlayer *player)
{
	if (NumUnits >= UnitMax) {
		return nullptr;
	}
	CUnit *unit = AllocUnitObject();
	if (!unit) {
		return nullptr;
	}
	InitUnit(*unit, type);
	if (player) {
		AssignUnitToPlayer(*unit, *player);
	}
	return unit;
}

CUnit *MakeUnitAndPlace(int x, int y, CUnitType &type, CPlayer *player)
{
	CUnit *unit = MakeUnit(type, player);
	if (unit) {
		PlaceUnit(*unit, x, y);
	}
	return unit;
}

void InitUnit(CUnit &unit, CUnitType &type)
{
	unit.Refs = 1;
	unit.UnitSlot = &Units[NumUnits];
	Units[NumUnits++] = &unit;

	unit.SeenState.Frame = 0x7fffffff;
	unit.Frame = type.StillFrame;
	unit.Type = &type;
	unit.Variable = type.Variable;

	if (type.NumDirections > 1 && type.Sprite && !type.Building) {
		unit.Direction = FirstFacing(unit);
		UnitUpdateHeading(unit);
	}
	if (!type.CanCastSpell.empty()) {
		unit.AutoCastSpell.assign(type.CanCastSpell.size(), 0);
		for (size_t i = 0; i < unit.AutoCastSpell.size(); ++i) {
			unit.AutoCastSpell[i] = type.AutoCastsByDefault(int(i)) ? 1 : 0;
		}
	}
	unit.Active = 1;
	unit.Removed = 1;

	COrder *order = new COrder();
	order->Action = UnitActionStill;
	unit.Orders.assign(1, order);
	unit.OrderCount = 1;
	unit.SavedOrder.Action = UnitActionStill;
	unit.NewOrder.Action = UnitActionStill;
	unit.CriticalOrder.Action = UnitActionStill;
}

// Takes the unit out of the compact live table.
static void UnlinkFromUnits(CUnit &unit)
{
	CUnit *last = Units[--NumUnits];
	*unit.UnitSlot = last;
	last->UnitSlot = unit.UnitSlot;
	Units[NumUnits] = nullptr;
	unit.UnitSlot = nullptr;
}

static void DeleteOrders(CUnit &unit)
{
	for (COrder *order : unit.Orders) {
		delete order;
	}
	unit.Orders.clear();
}

void ReleaseUnit(CUnit &unit)
{
	assert(unit.Type);
	if (unit.Destroyed && unit.Refs > 0) {
		// Released twice while references are out: the last DecreaseRefs
		// releases it, not this call.
		assert(!"unit released twice");
		return;
	}
	// The unit's link (a caster's portal) ends with it: the linked unit is
	// released in its turn once nothing else holds it.
	if (CUnit *linked = unit.Goal) {
		unit.Goal = nullptr;
		linked->DecreaseRefs();
	}
	if (!unit.Destroyed) {
		unit.Destroyed = 1;
		if (unit.Container) {
			// A passenger that dies aboard frees its seat.
			if (unit.Boarded) {
				--unit.Container->BoardCount;
				unit.Boarded = 0;
			}
			MapUnmarkUnitSight(unit);
			RemoveUnitFromContainer(unit);
		}
		if (--unit.Refs > 0) {
			return; // the last DecreaseRefs comes back here
		}
	}
	UnlinkFromUnits(unit);
	unit.Next = nullptr;
	if (ReleasedTail) {
		ReleasedTail->Next = &unit;
	} else {
		ReleasedHead = &unit;
	}
	ReleasedTail = &unit;
	unit.Refs = unsigned(GameCycle) + UnitReleaseDelay;
	unit.Type = nullptr;
	DeleteOrders(unit);
}

void CUnit::IncreaseRefs()
{
	if (!SaveGameLoading) {
		++Refs;
	}
}

void CUnit::DecreaseRefs()
{
	if (SaveGameLoading) {
		return;
	}
	assert(Type && Refs > 0); // a released object holds its free cycle here
	--Refs;
	if (Destroyed && Refs == 0) {
		ReleaseUnit(*this);
	}
}

void UnitClearOrders(CUnit &unit)
{
	for (size_t i = unit.Orders.size(); i-- > 0;) {
		if (i > 0) {
			ReleaseOrderGoal(*unit.Orders[i]);
			delete unit.Orders[i];
			unit.Orders.pop_back();
		} else {
			ReleaseCurrentOrderGoal(unit);
		}
	}
	unit.OrderCount = 1;
	ReleaseOrderGoal(unit.NewOrder);
	ReleaseOrderGoal(unit.SavedOrder);
	// The data of the work dropped is no path: a still or dying unit saves
	// its data as one. A still unit keeps its own (a site's workers).
	if (unit.Orders[0]->Action != UnitActionStill) {
		ClearOrderData(unit.OrderData);
	}
	unit.Orders[0]->Action = UnitActionStill;
	unit.SubAction = 0;
	unit.State = 0;
}

void CleanUnits()
{
	// Every object ever made keeps its slot: live units, released ones and
	// those a saved game's pool made but never filled.
	for (unsigned slot = 0; slot < UnitSlotFree; ++slot) {
		if (CUnit *unit = UnitSlots[slot]) {
			DeleteOrders(*unit);
			delete unit;
		}
	}
	for (int i = 0; i < NumUnits; ++i) {
		Units[i] = nullptr;
	}
	// The players' books of their units go with the units: the records
	// stay until the next game, and the script functions that read a
	// player's units between games find none.
	for (CPlayer &player : Players) {
		std::fill_n(player.Units, UnitMax, nullptr);
		std::fill_n(player.UnitTypesCount, UnitTypeMax, 0);
		player.TotalNumUnits = player.NumBuildings = 0;
		player.Supply = player.Demand = 0;
	}
	InitUnits();
	HelpMeLastCycle = 0;
}

void UnitHook()
{
}

const char *UnitReference(const CUnit &unit, char *buf)
{
	snprintf(buf, 6, "U%04X", unsigned(unit.Slot) & 0xFFFF);
	return buf;
}

CUnit *UnitFromReference(const char *text)
{
	if (!text[0] || !text[1]) {
		return nullptr;
	}
	char *end = nullptr;
	const long slot = strtol(text + 1, &end, 16);
	if (*end || slot < 0 || slot >= long(UnitSlotFree) || !UnitSlots[slot] ||
	    !UnitSlots[slot]->Type) {
		return nullptr;
	}
	return UnitSlots[slot];
}
