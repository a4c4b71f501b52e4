// Drawing units: what a viewport shows in which order, and each unit with
// its shadow, selection mark, body, range circles, decorations and group
// number. The drawing reads the game state and never writes it.
#include "unit/unit_draw.h"

#include <algorithm>
#include <climits>

#include "editor/editor.h"
#include "kestrovan/construct.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "map/map_draw.h"
#include "map/viewport.h"
#include "ui/interface.h"
#include "unit/decoration.h"
#include "unit/unit.h"
#include "unit/unit_cache.h"
#include "unit/unit_variables_update.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

DrawSelectionFunc *DrawSelection = DrawSelectionNone;

/*----------------------------------------------------------------------------
--  Selection styles
----------------------------------------------------------------------------*/

void DrawSelectionNone(Uint32, int, int, int, int)
{
}

void DrawSelectionRectangle(Uint32 color, int x1, int y1, int x2, int y2)
{
	DrawRectangleClip(color, x1, y1, x2 - x1, y2 - y1);
}

void DrawSelectionRectangleWithTrans(Uint32 color, int x1, int y1, int x2, int y2)
{
	DrawRectangleClip(color, x1, y1, x2 - x1, y2 - y1);
	FillTransRectangleClip(color, x1 + 1, y1 + 1, x2 - x1 - 2, y2 - y1 - 2, 75);
}

void DrawSelectionCorners(Uint32 color, int x1, int y1, int x2, int y2)
{
	constexpr int Down = 6, Across = 5;
	DrawVLineClip(color, x1, y1, Down);
	DrawHLineClip(color, x1 + 1, y1, Across);
	DrawVLineClip(color, x2, y1, Down);
	DrawHLineClip(color, x2 - Across, y1, Across);
	DrawVLineClip(color, x1, y2 - Across, Down);
	DrawHLineClip(color, x1, y2, Across);
	DrawVLineClip(color, x2, y2 - Across, Down);
	DrawHLineClip(color, x2 - Across, y2, Across);
}

void DrawSelectionCircle(Uint32 color, int x1, int y1, int x2, int y2)
{
	DrawCircle(color, (x1 + x2) / 2, (y1 + y2) / 2, std::min((x2 - x1) / 2, (y2 - y1) / 2) + 2);
}

void DrawSelectionCircleWithTrans(Uint32 color, int x1, int y1, int x2, int y2)
{
	const int r = std::min((x2 - x1) / 2, (y2 - y1) / 2);
	FillTransCircle(color, (x1 + x2) / 2, (y1 + y2) / 2, r, 95);
	DrawCircle(color, (x1 + x2) / 2, (y1 + y2) / 2, r);
}

/*----------------------------------------------------------------------------
--  Which units, in which order
----------------------------------------------------------------------------*/

namespace {

// The draw level of a unit: a dying one's corpse decides where it lies.
int DrawLevelOf(const CUnit &unit)
{
	if (unit.CurrentAction() == UnitActionDie && unit.Type->CorpseType) {
		return unit.Type->CorpseType->DrawLevel;
	}
	return unit.Type->DrawLevel;
}

bool DrawsBefore(const CUnit *a, const CUnit *b)
{
	const int la = DrawLevelOf(*a), lb = DrawLevelOf(*b);
	if (la != lb) {
		return la < lb;
	}
	const int ya = a->IY + a->Y * TilePixelHeight + a->Type->Height;
	const int yb = b->IY + b->Y * TilePixelHeight + b->Type->Height;
	if (ya != yb) {
		return ya < yb;
	}
	if (a->X != b->X) {
		return a->X < b->X;
	}
	return a->Slot < b->Slot;
}

} // namespace

int CollectUnitsToDraw(const CViewport &vp, std::vector<CUnit *> &table)
{
	static CUnit *found[UnitMax];
	// One field more on every side: units walking in from there show.
	const int n = UnitCacheSelect(vp.MapX - 1, vp.MapY - 1, vp.MapX + vp.ViewWidth + 1,
	                              vp.MapY + vp.ViewHeight + 1, found);
	table.clear();
	for (int i = 0; i < n; ++i) {
		if (found[i]->IsVisibleInViewport(vp)) {
			table.push_back(found[i]);
		}
	}
	std::sort(table.begin(), table.end(), DrawsBefore);
	return static_cast<int>(table.size());
}

/*----------------------------------------------------------------------------
--  One unit
----------------------------------------------------------------------------*/

void DrawShadow(const CUnit *unit, const CUnitType *type, int frame, int x, int y)
{
	if (unit && unit->CurrentAction() == UnitActionDie) {
		return;
	}
	if (!type) {
		if (!unit) {
			return;
		}
		type = unit->Type;
	}
	if (!type->ShadowSprite) {
		return;
	}
	x += type->ShadowOffsetX + type->OffsetX - (type->ShadowWidth - TilePixelWidth * type->TileWidth) / 2;
	y += type->ShadowOffsetY + type->OffsetY - (type->ShadowHeight - TilePixelHeight * type->TileHeight) / 2;
	bool mirror;
	const int image = UnitTypeImageFrame(*type, frame, &mirror);
	if (mirror) {
		type->ShadowSprite->DrawFrameClipX(image, x, y);
	} else {
		type->ShadowSprite->DrawFrameClip(image, x, y);
	}
}

namespace {

// The colour of a unit's selection mark; false when it has none.
bool SelectionColor(const CUnit &unit, Uint32 *color)
{
	if (EditorIsEditing() && Editor.Mode == 0 && &unit == UnitUnderCursor) {
		*color = ColorWhite;
		return true;
	}
	const CPlayer &owner = *unit.Player;
	const bool own = ThisPlayer && (&owner == ThisPlayer || ThisPlayer->IsTeamed(owner));
	if (unit.Selected || unit.TeamSelectedMask || (unit.Blink & 1)) {
		if (owner.Index == PlayerNumNeutral) {
			*color = ColorYellow;
		} else if ((unit.Selected || (unit.Blink & 1)) && own) {
			*color = ColorGreen;
		} else if (ThisPlayer && ThisPlayer->IsEnemy(unit)) {
			*color = ColorRed;
		} else {
			*color = owner.Color;
			for (int i = 0; i < PlayerMax; ++i) {
				if (unit.TeamSelectedMask & (1 << i)) {
					*color = Players[i].Color;
					break;
				}
			}
		}
		return true;
	}
	if (CursorBuilding && unit.Type->Building && unit.CurrentAction() != UnitActionDie && own) {
		*color = ColorGray;
		return true;
	}
	return false;
}

// The frame width of the type's image, its Width without one.
int SpriteFrameWidth(const CUnitType &type)
{
	return type.Sprite ? type.Sprite->Width : type.Width;
}

int SpriteFrameHeight(const CUnitType &type)
{
	return type.Sprite ? type.Sprite->Height : type.Height;
}

} // namespace

void DrawUnitSelection(const CUnit &unit)
{
	Uint32 color;
	if (!CurrentViewport || !SelectionColor(unit, &color)) {
		return;
	}
	const CUnitType &type = *unit.Type;
	const int x1 = CurrentViewport->MapToScreenX(unit.X) + unit.IX + type.TileWidth * TilePixelWidth / 2 -
	               type.BoxWidth / 2 - (type.Width - SpriteFrameWidth(type)) / 2;
	const int y1 = CurrentViewport->MapToScreenY(unit.Y) + unit.IY + type.TileHeight * TilePixelHeight / 2 -
	               type.BoxHeight / 2 - (type.Height - SpriteFrameHeight(type)) / 2;
	DrawSelection(color, x1, y1, x1 + type.BoxWidth, y1 + type.BoxHeight);
}

namespace {

// What is drawn of a unit: its live state, or what the local player saw.
struct DrawnState {
	int X, Y;                 // screen pixel of the top-left field
	int Frame;
	const CUnitType *Type;
	int State;                // 1 being built, 2 upgrading, 0 other
	bool Constructed;
	const CConstructionFrame *CFrame; // the construction's step shown
};

bool DrawnStateOf(const CUnit &unit, DrawnState &s)
{
	const CViewport &vp = *CurrentViewport;
	const bool visible = ReplayRevealMap || (ThisPlayer && unit.IsVisible(*ThisPlayer));
	if (visible) {
		const int action = unit.CurrentAction();
		s.X = vp.MapToScreenX(unit.X) + unit.IX;
		s.Y = vp.MapToScreenY(unit.Y) + unit.IY;
		s.Frame = unit.Frame;
		s.Type = unit.Type;
		s.State = action == UnitActionUpgradeTo ? 2 : action == UnitActionBuilt ? 1 : 0;
		if (s.State == 2 && unit.CurrentOrder()->Type) {
			s.Type = unit.CurrentOrder()->Type;
		}
		s.Constructed = unit.Constructed;
		s.CFrame = s.State == 1 ? unit.OrderData.Built.Frame : nullptr;
		return true;
	}
	const CUnitSeenState &seen = unit.SeenState;
	if (seen.Frame == INT_MAX || !seen.Type) {
		return false; // never seen
	}
	s.X = vp.MapToScreenX(seen.X) + seen.IX;
	s.Y = vp.MapToScreenY(seen.Y) + seen.IY;
	s.Frame = seen.Frame;
	s.Type = seen.Type;
	s.State = seen.State == 1 || seen.State == 2 ? seen.State : 0;
	s.Constructed = seen.Constructed;
	s.CFrame = seen.CFrame;
	return true;
}

// The image of the unit: a harvester's carrying or empty image, else its
// type's.
CPlayerColorGraphic *UnitSprite(const CUnit &unit, const CUnitType &type)
{
	if (type.Harvester && unit.CurrentResource && unit.CurrentResource < MaxCosts) {
		if (const ResourceInfo *info = type.ResInfo[unit.CurrentResource]) {
			CPlayerColorGraphic *sprite = unit.ResourcesHeld ? info->SpriteWhenLoaded : info->SpriteWhenEmpty;
			if (sprite) {
				return sprite;
			}
		}
	}
	return type.Sprite;
}

// A frame of a picture that has only east-facing frames: a negative frame
// f is frame -f-1 mirrored.
void DrawPlainFrame(const CGraphic &image, int frame, int x, int y)
{
	if (frame < 0) {
		image.DrawFrameClipX(-(frame + 1), x, y);
	} else {
		image.DrawFrameClip(frame, x, y);
	}
}

// The shadow of a building going up: its construction site's or, once
// the step shows the building itself, the building's.
void DrawConstructionShadow(const CUnitType &type, const CConstructionFrame &cframe, int x, int y)
{
	if (cframe.File == ConstructionFileMain) {
		if (type.ShadowSprite) {
			DrawPlainFrame(*type.ShadowSprite, cframe.Frame,
			               x - (type.ShadowWidth - type.TileWidth * TilePixelWidth) / 2 +
			                   type.ShadowOffsetX + type.OffsetX,
			               y - (type.ShadowHeight - type.TileHeight * TilePixelHeight) / 2 +
			                   type.ShadowOffsetY + type.OffsetY);
		}
	} else if (const CConstruction *site = type.Construction) {
		if (site->ShadowSprite) {
			DrawPlainFrame(*site->ShadowSprite, cframe.Frame,
			               x - (site->Width - type.TileWidth * TilePixelWidth) / 2 + type.OffsetX,
			               y - (site->Height - type.TileHeight * TilePixelHeight) / 2 + type.OffsetY);
		}
	}
}

// The body of a building going up, centred on its fields.
void DrawConstruction(const CUnitType &type, const CConstructionFrame &cframe, int player, int x,
                      int y)
{
	const int cx = x + type.TileWidth * TilePixelWidth / 2;
	const int cy = y + type.TileHeight * TilePixelHeight / 2;
	const int frame = cframe.Frame;
	if (cframe.File == ConstructionFileMain) {
		if (type.Sprite) {
			// The building's own picture is never mirrored here.
			type.Sprite->DrawPlayerColorFrameClip(player, frame < 0 ? -(frame + 1) : frame,
			                                      cx + type.OffsetX - type.Width / 2,
			                                      cy + type.OffsetY - type.Height / 2);
		}
		return;
	}
	const CConstruction *site = type.Construction;
	if (!site || !site->Sprite) {
		return;
	}
	const int sx = cx - site->Width / 2, sy = cy - site->Height / 2;
	if (frame < 0) {
		site->Sprite->DrawPlayerColorFrameClipX(player, -(frame + 1), sx, sy);
	} else {
		site->Sprite->DrawPlayerColorFrameClip(player, frame, sx, sy);
	}
}

// The maximum of a variable of the unit's statistics, 0 without one.
int StatsMax(const CUnit &unit, int index)
{
	if (!unit.Stats || index >= static_cast<int>(unit.Stats->Variables.size())) {
		return 0;
	}
	return unit.Stats->Variables[index].Max;
}

// The radius in pixels of a range of fields around a unit of the type,
// plus extra pixels; ranges may be any int a script gives.
int RangeRadius(const CUnitType &type, int range, int extra)
{
	const long long r = static_cast<long long>(TilePixelWidth) * (static_cast<long long>(range) + type.TileWidth - 1) + extra;
	return static_cast<int>(std::clamp<long long>(r, INT_MIN, INT_MAX));
}

// The sight, reaction and attack ranges of a unit selected alone.
void DrawRangeCircles(const CUnit &unit, const CUnitType &type, int cx, int cy)
{
	if (Preference.ShowSightRange) {
		DrawCircle(ColorGreen, cx, cy, RangeRadius(type, StatsMax(unit, SIGHTRANGE_INDEX), -1));
	}
	if (!type.CanAttack) {
		return;
	}
	if (Preference.ShowReactionRange) {
		const int range = unit.Player->Type == PlayerPerson ? type.ReactRangePerson : type.ReactRangeComputer;
		if (range) {
			DrawCircle(ColorBlue, cx, cy, RangeRadius(type, range, 0));
		}
	}
	if (Preference.ShowAttackRange) {
		const int range = StatsMax(unit, ATTACKRANGE_INDEX);
		if (range) {
			DrawCircle(ColorRed, cx, cy, RangeRadius(type, range, 1));
		}
	}
}

// Whether a decoration shows for the unit's variable var.
bool DecorationShows(const CDecoVar &deco, const CUnit &unit, const CUnitVariable &var)
{
	const int v = var.Value, m = var.Max;
	if (m <= 0 || (v == 0 && !deco.ShowWhenNull) || (v == m && !deco.ShowWhenMax) ||
	    (deco.HideHalf && v != 0 && v != m) || (!var.Enable && !deco.ShowIfNotEnable) ||
	    (deco.ShowOnlySelected && !unit.Selected) ||
	    (deco.HideNeutral && unit.Player->Type == PlayerNeutral)) {
		return false;
	}
	if (ThisPlayer && ThisPlayer->IsEnemy(unit) && !deco.ShowOpponent) {
		return false;
	}
	if (ThisPlayer && ThisPlayer->IsAllied(unit) && unit.Player != ThisPlayer && deco.HideAllied) {
		return false;
	}
	return true;
}

void DrawDecorations(const CUnit &unit, const CUnitType &type, int x, int y)
{
	// The refreshed values are the display's own copy.
	static std::vector<CUnitVariable> variables;
	DisplayUnitVariables(unit, variables);
	for (const CDecoVar *deco : DecoVarList) {
		if (deco->Index < 0 || deco->Index >= static_cast<int>(variables.size())) {
			continue;
		}
		// A value beyond its range shows as empty or full.
		CUnitVariable var = variables[deco->Index];
		var.Value = std::clamp(var.Value, 0, std::max(var.Max, 0));
		if (!DecorationShows(*deco, unit, var)) {
			continue;
		}
		// Offsets and percentages may be any int: summed in 64 bits.
		const long long across = static_cast<long long>(type.TileWidth) * TilePixelWidth * deco->OffsetXPercent / 100;
		const long long down = static_cast<long long>(type.TileHeight) * TilePixelHeight * deco->OffsetYPercent / 100;
		deco->Draw(DecorationPosition(static_cast<long long>(x) + deco->OffsetX + across),
		           DecorationPosition(static_cast<long long>(y) + deco->OffsetY + down), type, var);
	}
}

// The lowest control group of a selected unit, at its box's bottom right.
void DrawGroupNumber(const CUnit &unit, const CUnitType &type, int x, int y)
{
	if (!unit.Selected || !unit.GroupId || !GameFont) {
		return;
	}
	int group = 0;
	while (group < 9 && !(unit.GroupId & (1 << group))) {
		++group;
	}
	const std::string text = std::to_string(group);
	DrawNumberClip(x + (type.BoxWidth + type.TileWidth * TilePixelWidth) / 2 - GameFont->Width(text),
	               y + (type.BoxHeight + type.TileHeight * TilePixelHeight) / 2 - GameFont->Height(),
	               GameFont, group);
}

} // namespace

void DrawUnit(const CUnit &unit)
{
	if (!CurrentViewport || unit.Type->Revealer) {
		return;
	}
	DrawnState s;
	if (!DrawnStateOf(unit, s)) {
		return;
	}
	const CUnitType &type = *s.Type;
	const bool building = s.State == 1 && s.Constructed;
	if (building && s.CFrame) {
		DrawConstructionShadow(type, *s.CFrame, s.X, s.Y);
	} else {
		DrawShadow(&unit, nullptr, s.Frame, s.X, s.Y);
	}
	DrawUnitSelection(unit);

	const CPlayer &colors = unit.RescuedFrom ? *unit.RescuedFrom : *unit.Player;
	CPlayerColorGraphic *sprite = UnitSprite(unit, type);
	if (s.State == 1) {
		// Just begun, nothing stands there yet; then the site's steps.
		if (building && s.CFrame) {
			DrawConstruction(type, *s.CFrame, colors.Index, s.X, s.Y);
		}
	} else if (s.State == 2) {
		DrawUnitType(type, type.Sprite, colors.Index, s.Frame < 0 ? -2 : 1, s.X, s.Y);
	} else {
		DrawUnitType(type, sprite, colors.Index, s.Frame, s.X, s.Y);
	}

	const int cx = s.X + type.TileWidth * TilePixelWidth / 2;
	const int cy = s.Y + type.TileHeight * TilePixelHeight / 2;
	if (NumSelected == 1 && Selected[0] == &unit) {
		DrawRangeCircles(unit, type, cx, cy);
	}
	if (unit.CurrentAction() == UnitActionDie ||
	    (!ReplayRevealMap && (!ThisPlayer || !unit.IsVisible(*ThisPlayer)))) {
		return;
	}
	DrawDecorations(unit, type, s.X, s.Y);
	DrawGroupNumber(unit, type, s.X, s.Y);
}
