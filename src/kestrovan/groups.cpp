// The control groups, their script function and their saved-game section.
#include "kestrovan/groups.h"

#include <algorithm>

#include "kestrovan/iolib.h"
#include "kestrovan/limits.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_literal.h"
#include "kestrovan/selection.h"
#include "kestrovan/unit_list.h"
#include "unit/unit.h"
#include "unit/unittype.h"

namespace {

struct CUnitGroup
{
	CUnit *Units[UnitMax] = {};
	int Count = 0;
};

CUnitGroup UnitGroups[NumUnitGroups];

bool IsGroupNumber(int n)
{
	return n >= 0 && n < NumUnitGroups;
}

void AppendToGroup(CUnitGroup &group, CUnit &unit, int n)
{
	group.Units[group.Count++] = &unit;
	unit.GroupId |= 1 << n;
}

} // namespace

void InitUnitGroups()
{
}

void CleanUnitGroups()
{
	for (CUnitGroup &group : UnitGroups) {
		std::fill(group.Units, group.Units + UnitMax, nullptr);
		group.Count = 0;
	}
}

int UnitGroupCount(int n)
{
	return IsGroupNumber(n) ? UnitGroups[n].Count : 0;
}

CUnit **UnitGroupUnits(int n)
{
	return IsGroupNumber(n) ? UnitGroups[n].Units : nullptr;
}

void ClearUnitGroup(int n)
{
	if (!IsGroupNumber(n)) {
		return;
	}
	CUnitGroup &group = UnitGroups[n];
	while (group.Count > 0) {
		group.Units[--group.Count]->GroupId &= ~(1 << n);
		group.Units[group.Count] = nullptr;
	}
}

void AddToUnitGroup(CUnit **units, int count, int n)
{
	if (!IsGroupNumber(n) || !units || count < 1) {
		return;
	}
	CUnitGroup &group = UnitGroups[n];
	const int limit = SelectionLimit();
	if (group.Count >= limit ||
	    (group.Count == 1 && !group.Units[0]->Type->SelectableByRectangle)) {
		return;
	}
	const bool alone = count == 1 && group.Count == 0;
	for (int i = 0; i < count && group.Count < limit; ++i) {
		CUnit *unit = units[i];
		if (!unit || IsDeadOrDying(*unit) || (unit->GroupId & (1 << n)) || !ThisPlayer ||
		    !ThisPlayer->IsTeamed(*unit->Player)) {
			continue;
		}
		if (unit->Type->SelectableByRectangle || alone) {
			AppendToGroup(group, *unit, n);
		}
	}
}

void SetUnitGroup(CUnit **units, int count, int n)
{
	ClearUnitGroup(n);
	AddToUnitGroup(units, count, n);
}

void RemoveUnitFromAllGroups(CUnit &unit)
{
	for (int n = 0; n < NumUnitGroups; ++n) {
		if (unit.GroupId & (1 << n)) {
			UnitListRemove(UnitGroups[n].Units, UnitGroups[n].Count, &unit);
		}
	}
	unit.GroupId = 0;
}

void SaveUnitGroups(CFileStream &file)
{
	char ref[6];
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: groups (the ten control groups)\n\n");
	for (int n = 0; n < NumUnitGroups; ++n) {
		const CUnitGroup &group = UnitGroups[n];
		file.Printf("Group(%d, %d, {", n, group.Count);
		for (int i = 0; i < group.Count; ++i) {
			file.Printf("%s, ", ScriptStringLiteral(UnitReference(*group.Units[i], ref)).c_str());
		}
		file.Printf("})\n");
	}
}

namespace {

// Group(n, count, {"U0001", ...}): saved group n. Its list decides which
// units the group holds and which carry its bit: at most count references
// are read, never more than a group holds, and those that name no live unit,
// a dying one or a unit listed already are passed over. A dying unit has
// left its player and every group for good: kept here, it would stay in the
// group after its release.
int VsfGroup(lua_State *l)
{
	LuaCheckArgs(l, 3);
	const int n = ScriptToNumber(l, 1);
	if (!IsGroupNumber(n)) {
		LuaError(l, "Group: the group number must be 0 to 9");
	}
	if (!lua_istable(l, 3)) {
		LuaError(l, "incorrect argument");
	}
	InitUnitGroups();
	ClearUnitGroup(n);
	for (int i = 0; i < NumUnits; ++i) {
		Units[i]->GroupId &= ~(1 << n);
	}
	CUnitGroup &group = UnitGroups[n];
	CUnit *units[UnitMax];
	const int count = ScriptUnitReferences(l, 3, ScriptToNumber(l, 2), units);
	for (int i = 0; i < count; ++i) {
		if (units[i] && !IsDeadOrDying(*units[i]) &&
		    UnitListFind(group.Units, group.Count, units[i]) < 0) {
			AppendToGroup(group, *units[i], n);
		}
	}
	return 0;
}

} // namespace

void GroupScriptRegister()
{
	lua_register(Lua, "Group", VsfGroup);
}
