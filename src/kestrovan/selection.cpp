// The selection and its script functions.
#include "kestrovan/selection.h"

#include "kestrovan/limits.h"

#include "kestrovan/script.h"
#include "unit/unit.h"

int MaxSelectable = UnitMax;
int NumSelected;
CUnit *Selected[UnitMax] = {};

// For now only the unit's own selection flags and the count are kept.
void RemoveUnitFromSelection(CUnit *unit)
{
	if (unit->Selected) {
		unit->Selected = 0;
		--NumSelected;
	}
	unit->TeamSelectedMask = 0;
}

// For now there are no selection lists to make or free.
void InitSelectionLists()
{
}

void CleanSelectionLists()
{
}

void SaveSelectionState(CFileStream &)
{
}

void SelectionScriptRegister()
{
}

// Team selections are not kept yet.
void ChangeTeamSelection(int, CUnit **, int, int)
{
}
