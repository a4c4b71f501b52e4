// Lists of unit pointers with a count: the selection, the team selections,
// their backups and the control groups. Entries 0 .. count - 1 are in use;
// appending keeps the order, taking a unit out moves the last entry into
// its place and nulls the freed one.
#pragma once

class CUnit;

// The index of unit in the list, or -1.
inline int UnitListFind(CUnit *const *list, int count, const CUnit *unit)
{
	for (int i = 0; i < count; ++i) {
		if (list[i] == unit) {
			return i;
		}
	}
	return -1;
}

// Takes the unit's first entry out; false when the list does not hold it.
inline bool UnitListRemove(CUnit **list, int &count, const CUnit *unit)
{
	const int i = UnitListFind(list, count, unit);
	if (i < 0) {
		return false;
	}
	list[i] = list[--count];
	list[count] = nullptr;
	return true;
}
