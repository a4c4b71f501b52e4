// The selection.
#pragma once

class CUnit;

// The most units a selection may hold (SetMaxSelectable), 1 ... UnitMax.
extern int MaxSelectable;
// Number of units in the local selection.
extern int NumSelected;
// The units of the local selection, NumSelected of them.
extern CUnit *Selected[];
// Replaces (mode 0), removes (1) or adds (2) count units in a player's
// team selection.
void ChangeTeamSelection(int player, CUnit **units, int mode, int count);
// Takes the unit out of the local selection and the team selections.
void RemoveUnitFromSelection(CUnit *unit);

// Game start and end: the selection and the team selections.
void InitSelectionLists();
void CleanSelectionLists();

class CFileStream;
// The selection's section of a saved game; the selection is not kept yet,
// so there is nothing to write.
void SaveSelectionState(CFileStream &file);

// Registers the script functions of the selection.
void SelectionScriptRegister();
