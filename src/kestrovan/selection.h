// The selection: the units the local person has picked, the team
// selections the other hosts report for their players, the backup kept
// around a change of type, the pickers (by rectangle, by type on screen, by
// group and by selection group id) and the selection's saved-game section.
//
// Ownership: the lists hold plain pointers. A unit leaves the selection and
// every team selection when it leaves the map (RemoveUnit), and units that
// are removed or destroyed never enter them, so no list outlives its units.
// Invariants: a unit has its Selected flag exactly while Selected holds it,
// and bit p of its TeamSelectedMask exactly while TeamSelected[p] holds it.
#pragma once

#include "kestrovan/limits.h"

class CFileStream;
class CUnit;

// The most units a selection or a control group may hold (SetMaxSelectable).
extern int MaxSelectable;
// MaxSelectable as the lists can hold it: 0 ... UnitMax.
int SelectionLimit();

// The local selection: Selected[0 .. NumSelected - 1].
extern int NumSelected;
extern CUnit *Selected[UnitMax];
// The id units selected together share in their LastGroup; a fresh one for
// every new selection, never 0 once changed.
extern int SelectionGroupId;
// Per player, the units that player's host reports as selected.
extern CUnit *TeamSelected[PlayerMax][UnitMax];
extern int TeamNumSelected[PlayerMax];
// Consecutive clicks on the one selected unit.
extern int ExplodeClickCount;

// Empties the selection and takes a fresh selection group id.
void ClearSelection();
// 1 when the unit joined the selection, 0 when it was refused: a revealer,
// removed or destroyed, the selection full, the unit in it already, or (in
// a running game) of a type that cannot be selected.
int AddUnitToSelection(CUnit &unit);
// Takes the unit out of every team selection and the local selection; the
// units that stay selected together share a fresh selection group id.
void RemoveUnitFromSelection(CUnit *unit);
// 0 when the unit was selected (it no longer is), else 1 after trying to add
// it.
int ToggleUnitSelection(CUnit &unit);
// The selection becomes the given units that may be selected, at most
// SelectionLimit() of them; a single unit that explodes after some clicks
// counts the click first. The change is reported to the team-mates' hosts.
void ReplaceSelection(CUnit **units, int count);
void SelectSingleUnit(CUnit &unit);
// Control group n as the selection; NumSelected, or 0 for an empty group.
int SelectUnitGroup(int n);
// Adds every unit on the map selected together with the unit (its
// LastGroup) while there is room; SelectGroupOfUnit selects only them.
int SelectUnitsWithGroupId(CUnit &unit);
int SelectGroupOfUnit(CUnit &unit);
// A click on the unit: the count of clicks on the one selected unit; at the
// type's ClicksToExplode the unit is dismissed. Nothing while observing.
void CountExplodeClick(CUnit &unit);

// Player's team selection: mode 0 replaces it with the units, 2 adds them,
// 1 takes them out; other modes do nothing. Units that are null, removed,
// destroyed, of a type that cannot be selected or in it already are passed
// over, and it never holds more than SelectionLimit() units.
void ChangeTeamSelection(int player, CUnit **units, int mode, int count);

// The selection and the team selections are copied away before a unit
// changes type and put back afterwards.
void BackupSelection();
void RestoreBackupSelection();

// Map-pixel rectangles (x0, y0) - (x1, y1). The Select forms replace the
// selection with the own units there that may be picked by rectangle (all,
// flying or ground units); the Add forms add them. Each returns NumSelected.
int SelectUnitsInRectangle(int x0, int y0, int x1, int y1);
int AddUnitsInRectangle(int x0, int y0, int x1, int y1);
int SelectAirUnitsInRectangle(int x0, int y0, int x1, int y1);
int AddAirUnitsInRectangle(int x0, int y0, int x1, int y1);
int SelectGroundUnitsInRectangle(int x0, int y0, int x1, int y1);
int AddGroundUnitsInRectangle(int x0, int y0, int x1, int y1);
// The unit and the own units of its type in the viewport under the pointer:
// selected in place of the selection, or added to it. Each returns
// NumSelected, or 0 when the unit cannot be picked.
int SelectSameTypeOnScreen(CUnit &unit);
int AddSameTypeOnScreen(CUnit &unit);

// For the pickers: whether the unit is the local player's or a team-mate's;
// appends the unit and flags it, without AddUnitToSelection's checks (the
// caller has made them and keeps within SelectionLimit()); and, with more
// than one unit selected, gives every selected unit the current id.
bool IsOwnUnit(const CUnit &unit);
void AppendToSelection(CUnit &unit);
void ShareSelectionGroupId();

struct lua_State;
// For the loaders: the units named by the references "U" + hexadecimal slot
// in the table at index, of which at most count, and never more than
// SelectionLimit(), are read. References that name no live unit give null.
// Returns the number read; raises a script error for an entry that is not
// a text.
int ScriptUnitReferences(lua_State *l, int index, int count, CUnit **units);

// Game start and end. The lists have room for UnitMax units from the start,
// so there is nothing to make; the clean-up empties them without touching
// the units, which are gone by then.
void InitSelectionLists();
void CleanSelectionLists();

// The selection's section of a saved game: its group id and its units.
void SaveSelectionState(CFileStream &file);
// Registers SetGroupId and Selection.
void SelectionScriptRegister();
