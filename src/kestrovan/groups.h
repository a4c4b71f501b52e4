// The ten control groups: stored selections the local person recalls by
// number, and their saved-game section.
//
// Ownership: the groups hold plain pointers, not counted references. A unit
// leaves every group when it leaves its player (RemoveUnitFromPlayer, on
// death and on a change of owner), which comes before its object can go
// back to the pool; so no group takes a dying unit, which has left its
// player already.
// Invariant: bit n of a unit's GroupId is set exactly while group n holds
// the unit, and a group holds a unit at most once.
#pragma once

class CFileStream;
class CUnit;

constexpr int NumUnitGroups = 10;

// Game start and end. The groups have room for UnitMax units from the
// start, so there is nothing to make; the clean-up empties them without
// touching the units, which are gone by then.
void InitUnitGroups();
void CleanUnitGroups();

// Group n's units: UnitGroupUnits(n)[0 .. UnitGroupCount(n) - 1]. A number
// outside 0-9 names an empty group (null units).
int UnitGroupCount(int n);
CUnit **UnitGroupUnits(int n);
// Every unit of group n leaves it.
void ClearUnitGroup(int n);
// Adds the units to group n while it has room (SelectionLimit()): the own
// and team-mates' units, not dying, that may be picked by rectangle, or a
// lone other unit given alone to an empty group, which then takes no more
// units.
void AddToUnitGroup(CUnit **units, int count, int n);
// Group n becomes the units, as AddToUnitGroup takes them.
void SetUnitGroup(CUnit **units, int count, int n);
// Takes the unit out of every control group it belongs to.
void RemoveUnitFromAllGroups(CUnit &unit);

// The groups' section of a saved game: one Group call for each.
void SaveUnitGroups(CFileStream &file);
// Registers Group.
void GroupScriptRegister();
