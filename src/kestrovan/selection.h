// The selection.
#pragma once

class CUnit;

// Number of units in the local selection.
extern int NumSelected;
// Takes the unit out of the local selection and the team selections.
void RemoveUnitFromSelection(CUnit *unit);

// Game start and end: the selection and the team selections.
void InitSelectionLists();
void CleanSelectionLists();

// Registers the script functions of the selection.
void SelectionScriptRegister();
