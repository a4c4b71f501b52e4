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

// For now only the local selection is kept: its units and their flags.
static CUnit *BackupSelected[UnitMax];
static int BackupNumSelected;

void BackupSelection()
{
	for (int i = 0; i < NumSelected; ++i) {
		BackupSelected[i] = Selected[i];
	}
	BackupNumSelected = NumSelected;
}

void RestoreBackupSelection()
{
	for (int i = 0; i < NumSelected; ++i) {
		Selected[i]->Selected = 0;
	}
	for (int i = 0; i < BackupNumSelected; ++i) {
		Selected[i] = BackupSelected[i];
		Selected[i]->Selected = 1;
	}
	NumSelected = BackupNumSelected;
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
