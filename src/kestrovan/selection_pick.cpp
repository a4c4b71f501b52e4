// Picking units for the selection: by a rectangle of map pixels (all,
// flying or ground units) and by type in the viewport under the pointer.
#include "kestrovan/selection.h"

#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "map/map.h"
#include "network/netgame.h"
#include "ui/interface.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unittype.h"

namespace {

// Which units of a rectangle a picker takes.
enum class PickKind { All, Air, Ground };

bool OfKind(const CUnit &unit, PickKind kind)
{
	switch (kind) {
	case PickKind::Air: return unit.Type->UnitKind == UnitTypeFly;
	case PickKind::Ground: return unit.Type->UnitKind != UnitTypeFly;
	default: return true;
	}
}

// The units whose selection box meets the rectangle, in the unit cache's
// order. The fields searched reach two beyond the rectangle on the near
// sides and three on the far ones, for boxes larger than their fields.
int RectangleCandidates(int x0, int y0, int x1, int y1, CUnit **table)
{
	const int tw = TilePixelWidth, th = TilePixelHeight;
	const int found = UnitCacheSelect(x0 / tw - 2, y0 / th - 2, x1 / tw + 3, y1 / th + 3, table);
	int kept = 0;
	for (int i = 0; i < found; ++i) {
		CUnit &unit = *table[i];
		const CUnitType &type = *unit.Type;
		const int left = unit.X * tw + unit.IX - (type.BoxWidth - type.TileWidth * tw) / 2 + type.OffsetX;
		const int top = unit.Y * th + unit.IY - (type.BoxHeight - type.TileHeight * th) / 2 + type.OffsetY;
		if (left + type.BoxWidth >= x0 && left <= x1 && top + type.BoxHeight >= y0 && top <= y1) {
			table[kept++] = &unit;
		}
	}
	return kept;
}

// What a rectangle may pick: own units that may be picked by rectangle,
// usable and in no team selection.
bool Pickable(const CUnit &unit)
{
	return IsOwnUnit(unit) && unit.Type->SelectableByRectangle && !unit.IsUnusable() &&
	       !unit.TeamSelectedMask;
}

// The pickable candidates of the kind, at most SelectionLimit() of them.
int PickableCandidates(CUnit *const *candidates, int count, PickKind kind, CUnit **picked)
{
	const int limit = SelectionLimit();
	int n = 0;
	for (int i = 0; i < count && n < limit; ++i) {
		if (Pickable(*candidates[i]) && OfKind(*candidates[i], kind)) {
			picked[n++] = candidates[i];
		}
	}
	return n;
}

// Shown to the local player in the selected viewport: a building only when
// the player sees it on the map now.
bool VisibleForPicking(const CUnit &unit)
{
	const CViewport *vp = UI.SelectedViewport;
	return vp && unit.IsVisibleInViewport(*vp) &&
	       (!unit.Type->Building || (ThisPlayer && unit.IsVisibleOnMap(*ThisPlayer)));
}

// The one unit a rectangle selects when it holds nothing to pick: an own
// unit, else a visible resource, else any visible unit.
CUnit *SingleCandidate(CUnit *const *candidates, int count)
{
	const struct {
		bool (*Takes)(const CUnit &unit);
	} choices[] = {
		{[](const CUnit &u) { return IsOwnUnit(u) && !u.Removed && !IsDeadOrDying(u); }},
		{[](const CUnit &u) { return VisibleForPicking(u) && u.Type->GivesResource && !u.Removed; }},
		{[](const CUnit &u) { return VisibleForPicking(u) && !u.Removed && !IsDeadOrDying(u); }},
	};
	for (const auto &choice : choices) {
		for (int i = 0; i < count; ++i) {
			if (choice.Takes(*candidates[i])) {
				return candidates[i];
			}
		}
	}
	return nullptr;
}

int SelectInRectangle(int x0, int y0, int x1, int y1, PickKind kind)
{
	CUnit *candidates[UnitMax];
	CUnit *picked[UnitMax];
	const int count = RectangleCandidates(x0, y0, x1, y1, candidates);
	const int n = PickableCandidates(candidates, count, kind, picked);
	if (n > 0) {
		ReplaceSelection(picked, n);
		return NumSelected;
	}
	if (kind != PickKind::All) {
		return 0;
	}
	CUnit *single = SingleCandidate(candidates, count);
	if (!single) {
		return 0;
	}
	SelectSingleUnit(*single);
	return NumSelected;
}

int AddInRectangle(int x0, int y0, int x1, int y1, PickKind kind)
{
	if (NumSelected == 0) {
		return SelectInRectangle(x0, y0, x1, y1, kind);
	}
	// A lone unit that a rectangle could not have picked takes no company.
	if (NumSelected == 1 && (!IsOwnUnit(*Selected[0]) || !Selected[0]->Type->SelectableByRectangle)) {
		return NumSelected;
	}
	CUnit *candidates[UnitMax];
	CUnit *picked[UnitMax];
	const int count = RectangleCandidates(x0, y0, x1, y1, candidates);
	const int n = PickableCandidates(candidates, count, kind, picked);
	for (int i = 0; i < n && NumSelected < SelectionLimit(); ++i) {
		AddUnitToSelection(*picked[i]);
	}
	return NumSelected;
}

// The units of the viewport under the pointer, its fields enlarged by one
// on every side.
int ScreenCandidates(CUnit **table)
{
	const CViewport *vp = UI.MouseViewport;
	if (!vp) {
		return 0;
	}
	return UnitCacheSelect(vp->MapX - 1, vp->MapY - 1, vp->MapX + vp->ViewWidth + 1,
	                       vp->MapY + vp->ViewHeight + 1, table);
}

// Whether a candidate joins the unit in a selection by type.
bool SameTypeCompanion(const CUnit &candidate, const CUnit &unit)
{
	return &candidate != &unit && candidate.Type == unit.Type && IsOwnUnit(candidate) &&
	       !candidate.IsUnusable() && !candidate.TeamSelectedMask;
}

} // namespace

int SelectUnitsInRectangle(int x0, int y0, int x1, int y1)
{
	return SelectInRectangle(x0, y0, x1, y1, PickKind::All);
}

int AddUnitsInRectangle(int x0, int y0, int x1, int y1)
{
	return AddInRectangle(x0, y0, x1, y1, PickKind::All);
}

int SelectAirUnitsInRectangle(int x0, int y0, int x1, int y1)
{
	return SelectInRectangle(x0, y0, x1, y1, PickKind::Air);
}

int AddAirUnitsInRectangle(int x0, int y0, int x1, int y1)
{
	return AddInRectangle(x0, y0, x1, y1, PickKind::Air);
}

int SelectGroundUnitsInRectangle(int x0, int y0, int x1, int y1)
{
	return SelectInRectangle(x0, y0, x1, y1, PickKind::Ground);
}

int AddGroundUnitsInRectangle(int x0, int y0, int x1, int y1)
{
	return AddInRectangle(x0, y0, x1, y1, PickKind::Ground);
}

int SelectSameTypeOnScreen(CUnit &unit)
{
	if (unit.Type->ClicksToExplode) {
		CountExplodeClick(unit);
	}
	if (unit.Removed || IsDeadOrDying(unit) || (unit.Type->IsNotSelectable && GameRunning) ||
	    unit.TeamSelectedMask) {
		return 0;
	}
	ClearSelection();
	AppendToSelection(unit);
	if (IsOwnUnit(unit) && unit.Type->SelectableByRectangle) {
		CUnit *candidates[UnitMax];
		const int count = ScreenCandidates(candidates);
		for (int i = 0; i < count && NumSelected < SelectionLimit(); ++i) {
			if (SameTypeCompanion(*candidates[i], unit)) {
				AppendToSelection(*candidates[i]);
			}
		}
	}
	ShareSelectionGroupId();
	NetworkSendSelection(Selected, NumSelected);
	return NumSelected;
}

int AddSameTypeOnScreen(CUnit &unit)
{
	if (unit.Removed || IsDeadOrDying(unit) || !IsOwnUnit(unit) || !unit.Type->SelectableByRectangle ||
	    !AddUnitToSelection(unit)) {
		return 0;
	}
	CUnit *candidates[UnitMax];
	const int count = ScreenCandidates(candidates);
	for (int i = 0; i < count; ++i) {
		if (SameTypeCompanion(*candidates[i], unit) && !AddUnitToSelection(*candidates[i])) {
			return NumSelected;
		}
	}
	NetworkSendSelection(Selected, NumSelected);
	return NumSelected;
}
