// Control groups and their script functions.
#include "kestrovan/groups.h"

#include "kestrovan/script.h"
#include "unit/unit.h"

// For now there are no groups to empty.
void InitUnitGroups()
{
}

void CleanUnitGroups()
{
}

void SaveUnitGroups(CFileStream &)
{
}

void GroupScriptRegister()
{
}

// No group holds units yet: the unit only forgets its group bits.
void RemoveUnitFromAllGroups(CUnit &unit)
{
	unit.GroupId = 0;
}
