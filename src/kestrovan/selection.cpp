// The selection's lists and their basic operations, the team selections,
// the backup, and the saved-game section with its script functions.
#include "kestrovan/selection.h"

#include <algorithm>

#include "kestrovan/groups.h"
#include "kestrovan/iolib.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/script.h"
#include "kestrovan/script_literal.h"
#include "kestrovan/unit_list.h"
#include "network/commands.h"
#include "network/netgame.h"
#include "network/send.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/unittype_script.h"

// Keeps the local selection, one team selection per player, and a backup of both, as arrays of
// unit pointers with counts. Each unit mirrors its membership in Selected and in one bit per
// player of TeamSelectedMask, so tests need no search; a change to a list must change the flag
// too, and only CleanSelectionLists leaves the units alone. ReplaceSelection also sends the new
// selection over the network. A saved game holds the selection as two script calls, which the
// functions registered at the end carry out.
int MaxSelectable = UnitMax;
int NumSelected = 0;
CUnit *Selected[UnitMax] = {};
int SelectionGroupId = 0;
CUnit *TeamSelected[PlayerMax][UnitMax] = {};
int TeamNumSelected[PlayerMax] = {};
int ExplodeClickCount = 0;

namespace {

CUnit *BackupSelected[UnitMax];
int BackupNumSelected;
CUnit *BackupTeamSelected[PlayerMax][UnitMax];
int BackupTeamNumSelected[PlayerMax];

// The next id, skipping 0; past the largest int it wraps to the smallest.
void NextSelectionGroupId()
{
	// Added as unsigned, since signed overflow is undefined. From -1 the sum is 0 and the id
	// becomes 1, because a LastGroup of 0 means no group to SelectUnitsWithGroupId.
	SelectionGroupId = int(unsigned(SelectionGroupId) + 1u);
	if (SelectionGroupId == 0) {
		SelectionGroupId = 1;
	}
}

// Whether a unit may stand in a selection or a team selection at all: the
// lists hold no unit that is off the map or dead, so that none outlives its
// unit.
bool Selectable(const CUnit *unit)
{
	return unit && !unit->Destroyed && !unit->Removed && !unit->Type->IsNotSelectable;
}

} // namespace

int SelectionLimit()
{
	// Whatever MaxSelectable holds, the arrays cannot be overrun: -5 gives 0, UnitMax + 1 gives
	// UnitMax.
	return std::clamp(MaxSelectable, 0, UnitMax);
}

bool IsOwnUnit(const CUnit &unit)
{
	return ThisPlayer && unit.Player && ThisPlayer->IsTeamed(*unit.Player);
}

void AppendToSelection(CUnit &unit)
{
	Selected[NumSelected++] = &unit;
	unit.Selected = 1;
}

void ShareSelectionGroupId()
{
	// A lone unit keeps its old LastGroup, so SelectGroupOfUnit can still bring back the group it
	// was last selected with.
	if (NumSelected > 1) {
		for (int i = 0; i < NumSelected; ++i) {
			Selected[i]->LastGroup = SelectionGroupId;
		}
	}
}

void ClearSelection()
{
	// The units cleared below keep their LastGroup; the fresh id keeps the next selection apart
	// from them.
	NextSelectionGroupId();
	while (NumSelected > 0) {
		CUnit *unit = Selected[--NumSelected];
		Selected[NumSelected] = nullptr;
		unit->Selected = 0;
	}
}

int AddUnitToSelection(CUnit &unit)
{
	if (unit.Type->Revealer || unit.Removed || unit.Destroyed || NumSelected >= SelectionLimit() ||
	    unit.Selected || (unit.Type->IsNotSelectable && GameRunning)) {
		return 0;
	}
	AppendToSelection(unit);
	if (NumSelected > 1) {
		// Selected[0] is written as well because it got no id while it was alone. Adding A, B and
		// C leaves A unchanged at first, then marks A and B, then C.
		Selected[0]->LastGroup = unit.LastGroup = SelectionGroupId;
	}
	return 1;
}

void RemoveUnitFromSelection(CUnit *unit)
{
	for (int p = 0; p < PlayerMax; ++p) {
		if (unit->TeamSelectedMask & (1 << p)) {
			UnitListRemove(TeamSelected[p], TeamNumSelected[p], unit);
		}
	}
	unit->TeamSelectedMask = 0;
	if (unit->Selected) {
		UnitListRemove(Selected, NumSelected, unit);
		if (NumSelected > 1) {
			// The unit taken out keeps the old id, so the rest need a new one: of three units with
			// id 7, the two that stay get 8.
			NextSelectionGroupId();
			ShareSelectionGroupId();
		}
		unit->Selected = 0;
	}
}

int ToggleUnitSelection(CUnit &unit)
{
	if (unit.Selected) {
		RemoveUnitFromSelection(&unit);
		return 0;
	}
	AddUnitToSelection(unit);
	return 1;
}

void ReplaceSelection(CUnit **units, int count)
{
	// A copy: the units may be a list that the clearing or a dismissal below
	// changes (the selection itself, a control group).
	CUnit *given[UnitMax];
	// A null list counts as empty, so the copy below reads nothing; otherwise the count is held to
	// the size of given.
	count = std::clamp(count, 0, units ? UnitMax : 0);
	std::copy(units, units + count, given);
	if (count == 1 && given[0] && given[0]->Type->ClicksToExplode &&
	    !given[0]->Type->IsNotSelectable) {
		// Counted before ClearSelection, because CountExplodeClick compares the unit with the
		// selection as it was before this click.
		CountExplodeClick(*given[0]);
		if (IsDeadOrDying(*given[0])) {
			NetworkSendSelection(given, count);
			return;
		}
	}
	ClearSelection();
	NetworkSendSelection(given, count);
	const int limit = SelectionLimit();
	for (int i = 0; i < count && NumSelected < limit; ++i) {
		CUnit *unit = given[i];
		// ClearSelection has reset the flags, so a set Selected here means a duplicate: A, A, B
		// selects A and B. A unit in any player's team selection is passed over too.
		if (!Selectable(unit) || unit->TeamSelectedMask || unit->Selected) {
			continue;
		}
		AppendToSelection(*unit);
		// This tests the number given, not the number accepted: when one of two units is refused,
		// the other still takes the new id.
		if (count > 1) {
			unit->LastGroup = SelectionGroupId;
		}
	}
}

void SelectSingleUnit(CUnit &unit)
{
	CUnit *units[] = {&unit};
	ReplaceSelection(units, 1);
}

int SelectUnitGroup(int n)
{
	const int count = UnitGroupCount(n);
	// Returns before ReplaceSelection, so an empty group leaves the current selection as it is.
	if (count == 0) {
		return 0;
	}
	ReplaceSelection(UnitGroupUnits(n), count);
	return NumSelected;
}

int SelectUnitsWithGroupId(CUnit &unit)
{
	// Taken first: adding units gives the first selected unit a new id.
	const int group = unit.LastGroup;
	if (group == 0) {
		return NumSelected;
	}
	for (int i = 0; i < NumUnits && NumSelected < SelectionLimit(); ++i) {
		CUnit &other = *Units[i];
		// Destroyed units and those selected already pass this test; AddUnitToSelection refuses
		// them.
		if (other.LastGroup == group && !other.Removed) {
			AddUnitToSelection(other);
		}
	}
	return NumSelected;
}

int SelectGroupOfUnit(CUnit &unit)
{
	if (unit.LastGroup == 0) {
		return NumSelected;
	}
	ClearSelection();
	return SelectUnitsWithGroupId(unit);
}

void CountExplodeClick(CUnit &unit)
{
	if (GameObserve) {
		return;
	}
	// With ClicksToExplode at 3, the first click on an unselected unit counts 1 and
	// ReplaceSelection then selects it; the next two count 2 and 3, and the third dismisses it. A
	// click on another unit starts again at 1.
	if (NumSelected == 1 && Selected[0] == &unit) {
		++ExplodeClickCount;
	} else {
		ExplodeClickCount = 1;
	}
	const int clicks = unit.Type->ClicksToExplode;
	if (clicks > 0 && ExplodeClickCount >= clicks) {
		SendCommandDismiss(unit);
		ExplodeClickCount = 0;
	}
}

void ChangeTeamSelection(int player, CUnit **units, int mode, int count)
{
	if (player < 0 || player >= PlayerMax || (mode != 0 && mode != 1 && mode != 2)) {
		return;
	}
	const int bit = 1 << player;
	CUnit **team = TeamSelected[player];
	int &held = TeamNumSelected[player];
	if (!units) {
		count = 0;
	}
	// Mode 0 empties the list and goes on to the adding loop it shares with mode 2. The bits must
	// be cleared first, or units in both the old and the new list would be passed over as held
	// already.
	if (mode == 0) {
		while (held > 0) {
			team[--held]->TeamSelectedMask &= ~bit;
			team[held] = nullptr;
		}
	}
	if (mode == 1) {
		for (int i = 0; i < count; ++i) {
			if (units[i] && (units[i]->TeamSelectedMask & bit)) {
				UnitListRemove(team, held, units[i]);
				units[i]->TeamSelectedMask &= ~bit;
			}
		}
		return;
	}
	const int limit = SelectionLimit();
	for (int i = 0; i < count && held < limit; ++i) {
		CUnit *unit = units[i];
		if (Selectable(unit) && !(unit->TeamSelectedMask & bit)) {
			team[held++] = unit;
			unit->TeamSelectedMask |= bit;
		}
	}
}

void BackupSelection()
{
	std::copy(Selected, Selected + NumSelected, BackupSelected);
	BackupNumSelected = NumSelected;
	for (int p = 0; p < PlayerMax; ++p) {
		std::copy(TeamSelected[p], TeamSelected[p] + TeamNumSelected[p], BackupTeamSelected[p]);
		BackupTeamNumSelected[p] = TeamNumSelected[p];
	}
}

void RestoreBackupSelection()
{
	ClearSelection();
	for (int p = 0; p < PlayerMax; ++p) {
		const int bit = 1 << p;
		// Clears the bits through the current list before it is overwritten; a unit missing from
		// the backup would otherwise keep a bit with no entry behind it.
		for (int i = 0; i < TeamNumSelected[p]; ++i) {
			TeamSelected[p][i]->TeamSelectedMask &= ~bit;
		}
		TeamNumSelected[p] = BackupTeamNumSelected[p];
		for (int i = 0; i < TeamNumSelected[p]; ++i) {
			TeamSelected[p][i] = BackupTeamSelected[p][i];
			TeamSelected[p][i]->TeamSelectedMask |= bit;
		}
	}
	for (int i = 0; i < BackupNumSelected; ++i) {
		// The saved pointers are used unchecked, so every unit in the backup must still exist when
		// it is put back.
		AppendToSelection(*BackupSelected[i]);
	}
}

void InitSelectionLists()
{
}

void CleanSelectionLists()
{
	SelectionGroupId = 0;
	// With the backup counts at 0 as well, a later restore puts back no unit of the game that
	// ended.
	NumSelected = BackupNumSelected = 0;
	ExplodeClickCount = 0;
	std::fill(Selected, Selected + UnitMax, nullptr);
	for (int p = 0; p < PlayerMax; ++p) {
		TeamNumSelected[p] = BackupTeamNumSelected[p] = 0;
		std::fill(TeamSelected[p], TeamSelected[p] + UnitMax, nullptr);
	}
}

void SaveSelectionState(CFileStream &file)
{
	// Room for a reference such as U0001, five characters and the terminating null.
	char ref[6];
	file.Printf("\n--- -----------------------------------------\n");
	file.Printf("--- MODULE: selection (the local selection)\n\n");
	file.Printf("SetGroupId(%d)\n", SelectionGroupId);
	file.Printf("Selection(%d, {", NumSelected);
	for (int i = 0; i < NumSelected; ++i) {
		// Two units give Selection(2, {"U0001", "U0002", }); Lua accepts the comma after the last
		// entry.
		file.Printf("%s, ", ScriptStringLiteral(UnitReference(*Selected[i], ref)).c_str());
	}
	file.Printf("})\n");
}

int ScriptUnitReferences(lua_State *l, int index, int count, CUnit **units)
{
	// The smallest of the three wins: 12 asked for, 9 in the table and a limit of 6 read 6. A
	// negative count reads none. The limit also keeps the writes within a caller's array of
	// UnitMax entries.
	count = std::min({count, int(lua_objlen(l, index)), SelectionLimit()});
	count = std::max(count, 0);
	for (int i = 0; i < count; ++i) {
		lua_rawgeti(l, index, i + 1);
		// The exact type is tested because lua_isstring would accept numbers too.
		if (lua_type(l, -1) != LUA_TSTRING) {
			LuaErrorFormat(l, "entry %d of the unit list is no unit reference", i + 1);
		}
		// Looked up before the pop, since Lua guarantees the text only while its value is on the
		// stack.
		CUnit *unit = UnitFromReference(lua_tostring(l, -1));
		lua_pop(l, 1);
		units[i] = unit && !unit->Destroyed ? unit : nullptr;
	}
	return count;
}

namespace {

// SetGroupId(id): the selection group id; returns the one before.
int VsfSetGroupId(lua_State *l)
{
	LuaCheckArgs(l, 1);
	const int previous = SelectionGroupId;
	SelectionGroupId = ScriptToNumber(l, 1);
	lua_pushnumber(l, previous);
	return 1;
}

// Selection(count, {"U0001", ...}): the saved selection. The references
// decide: at most count of them are read, never more than the selection
// holds, and those that name no live unit on the map, or a unit read
// already, are passed over.
int VsfSelection(lua_State *l)
{
	LuaCheckArgs(l, 2);
	if (!lua_istable(l, 2)) {
		LuaError(l, "incorrect argument");
	}
	InitSelectionLists();
	// Emptied by hand, because ClearSelection would take a new id and lose the one SetGroupId has
	// just restored from the saved game.
	while (NumSelected > 0) {
		Selected[--NumSelected]->Selected = 0;
		Selected[NumSelected] = nullptr;
	}
	CUnit *units[UnitMax];
	const int count = ScriptUnitReferences(l, 2, ScriptToNumber(l, 1), units);
	for (int i = 0; i < count; ++i) {
		if (units[i] && !units[i]->Removed && !units[i]->Selected) {
			AppendToSelection(*units[i]);
		}
	}
	return 0;
}

} // namespace

void SelectionScriptRegister()
{
	// These names must match the calls that SaveSelectionState writes, or saved games fail to
	// load.
	lua_register(Lua, "SetGroupId", VsfSetGroupId);
	lua_register(Lua, "Selection", VsfSelection);
}
