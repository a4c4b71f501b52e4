// Mouse handling on the game screen. The display state it changes (the
// cursor, the views, the selection) is the local player's; orders leave
// only through the send functions.
#include "ui/mouse.h"

#include <algorithm>
#include <cstdlib>

#include "kestrovan/mainloop.h"
#include "kestrovan/missile.h"
#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "network/commands.h"
#include "network/netgame.h"
#include "network/send.h"
#include "orders/order.h"
#include "sound/sound.h"
#include "ui/button_action.h"
#include "ui/button_panel.h"
#include "ui/button_style.h"
#include "ui/game_screen.h"
#include "ui/icons.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/lua_action_listener.h"
#include "ui/mouse_orders.h"
#include "ui/status_displays.h"
#include "ui/ui_script_functions.h"
#include "unit/build_place.h"
#include "unit/unit.h"
#include "unit/unit_find.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

namespace {

// Button numbers of the handlers and bits of MouseButtons.
constexpr unsigned LeftButtonNumber = 1, MiddleButtonNumber = 2, RightButtonNumber = 3;
// Each bit is one shifted by the button's number, so left is 2 and right is 8. ButtonDownOverMap
// builds the same kind of bit from the number when it tests the pie menu's mask.
constexpr unsigned LeftBit = 1 << 1, RightBit = 1 << 3;
// The areas of ButtonAreaUnderCursor.
enum { AreaSelected = 0, AreaTraining, AreaUpgrading, AreaResearching, AreaTransporting,
	AreaButtonPanel, AreaMenu };
constexpr int EdgeZone = 7;

// The low byte holds the button number. Higher bits carry click flags, so a raw button value must
// pass through here before it is compared with a button number.
unsigned Number(unsigned button)
{
	return button & 0xFF;
}

// DoubleClickFlag is used as a shift count, not as a mask: the byte that starts at that bit is
// nonzero for a double click.
bool IsDoubleClick(unsigned button)
{
	return ((button >> DoubleClickFlag) & 0xFF) != 0;
}

bool Inside(const CUIButton &slot, int x, int y)
{
	return slot.Contains(x, y);
}

// A paused game counts as observing, so the handlers that ask here withhold orders during a pause
// too, while centring and the menu buttons keep working.
bool Observing()
{
	return GameObserve || GamePaused;
}

void PlaySound(const GameSound &sound)
{
	PlayGameSound(sound.Sound, 255);
}

// The map pixel under a screen point of the view.
int MapPixelX(const CViewport &vp, int x)
{
	// Takes off the view's screen origin, then adds its scroll position. With 32-pixel tiles, a
	// view at X 176 showing tile 10 with offset 5 maps screen x 200 to 200 - 176 + 320 + 5 = 349.
	return x - vp.X + vp.MapX * TilePixelWidth + vp.OffsetX;
}

int MapPixelY(const CViewport &vp, int y)
{
	return y - vp.Y + vp.MapY * TilePixelHeight + vp.OffsetY;
}

bool MapTileExplored(int tx, int ty)
{
	// The player and the map bounds are tested before the field is read. Any nonzero visibility is
	// enough here, whereas ClickedUnit asks for at least 2.
	return ReplayRevealMap || (ThisPlayer && Map.IsOnMap(tx, ty) &&
	                           Map.GetFieldVisibility(*ThisPlayer, tx, ty) != 0);
}

void CenterOnMinimapTile(int x, int y)
{
	if (UI.SelectedViewport) {
		UI.SelectedViewport->Center(UI.Minimap.ScreenToMapX(x), UI.Minimap.ScreenToMapY(y),
		                            TilePixelWidth / 2, TilePixelHeight / 2);
	}
}

// Takes map pixels, not screen points. An empty or unregistered ClickMissileName means that no
// marker is made, and the callers carry on with their order regardless.
void MakeClickMissile(int x, int y, int gx, int gy)
{
	if (ClickMissileName.empty()) {
		return;
	}
	const auto it = MissileTypesByIdent.find(ClickMissileName);
	if (it != MissileTypesByIdent.end()) {
		CreateLocalMissile(*it->second, x, y, gx, gy);
	}
}

// Leaves target selection. The button level goes back to 0 before UpdateButtonPanel runs, so that
// the panel is rebuilt for the top level and not for the one that asked for a target.
void EndTargeting()
{
	UI.StatusLine.Clear();
	ClearCosts();
	GameCursor = UI.Point.Cursor;
	CurrentButtonLevel = 0;
	CursorState = CursorStatePoint;
	UpdateButtonPanel();
}

// Teammates' units count as ours here. The NumSelected and ThisPlayer tests come first, so a
// caller that gets true may use Selected[0] and ThisPlayer without testing them again.
bool FirstSelectedIsOurs()
{
	return NumSelected && ThisPlayer &&
	       (Selected[0]->Player == ThisPlayer || ThisPlayer->IsTeamed(*Selected[0]->Player));
}

// The index names the button for the later press and release: 0 is the single-player menu, 1 the
// network menu and 2 diplomacy. Nothing is changed when the button is absent or not hit.
void CheckMenuButton(const CUIButton &button, int index, int x, int y)
{
	if (button.Present() && Inside(button, x, y)) {
		ButtonAreaUnderCursor = AreaMenu;
		ButtonUnderCursor = index;
		CursorOn = 1;
	}
}

// The panel's icon slots: true when one is under the cursor.
bool OverIcon(const CUIButton *slot, int area, int index, int x, int y)
{
	// Some slots are optional pointers in the interface layout, so a null slot counts as not hit.
	// The three cursor fields are written only on a hit, which lets callers try one slot after
	// another.
	if (slot && Inside(*slot, x, y)) {
		ButtonAreaUnderCursor = area;
		ButtonUnderCursor = index;
		CursorOn = 1;
		return true;
	}
	return false;
}

// Tries the icons of a single selected unit in a fixed order: passengers, then the current work,
// then the unit itself. The loops run from the last slot down, so where slots overlap the higher
// index wins.
bool OverInfoPanelIcons(int x, int y)
{
	if (NumSelected == 1) {
		const CUnit &unit = *Selected[0];
		if (unit.Type->MaxOnBoard && unit.BoardCount > 0) {
			// Only slots that exist and are occupied can be hit: with 6 aboard and 4 slots,
			// indices 3 down to 0 are tried.
			const int n = std::min<int>(unit.BoardCount, UI.TransportingButtons.size());
			for (int i = n - 1; i >= 0; --i) {
				if (OverIcon(&UI.TransportingButtons[i], AreaTransporting, i, x, y)) {
					return true;
				}
			}
		}
		const int action = unit.CurrentAction();
		if (action == UnitActionTrain) {
			if (unit.OrderCount == 1) {
				if (OverIcon(UI.SingleTrainingButton, AreaTraining, 0, x, y)) {
					return true;
				}
			} else {
				const int n = std::min<int>(unit.OrderCount, UI.TrainingButtons.size());
				for (int i = n - 1; i >= 0; --i) {
					// Slot i stands for order i of the queue, so orders of another kind leave a
					// gap rather than shift the icons. The index found here is later sent as the
					// queue position to cancel.
					if (unit.Orders[i]->Action == UnitActionTrain &&
					    OverIcon(&UI.TrainingButtons[i], AreaTraining, i, x, y)) {
						return true;
					}
				}
			}
		} else if (action == UnitActionUpgradeTo) {
			if (OverIcon(UI.UpgradingButton, AreaUpgrading, 0, x, y)) {
				return true;
			}
		} else if (action == UnitActionResearch) {
			if (OverIcon(UI.ResearchingButton, AreaResearching, 0, x, y)) {
				return true;
			}
		}
		return OverIcon(UI.SingleSelectedButton, AreaSelected, 0, x, y);
	}
	const int n = std::min<int>(UI.SelectedButtons.size(), NumSelected);
	for (int i = n - 1; i >= 0; --i) {
		if (OverIcon(&UI.SelectedButtons[i], AreaSelected, i, x, y)) {
			return true;
		}
	}
	return false;
}

// A filler covers the map only where its picture is opaque. Transparent pixels let the pointer
// through, so irregular panel borders do not block map clicks beside them.
bool OverOpaqueFiller(int x, int y)
{
	for (const CFiller &filler : UI.Fillers) {
		const CGraphic *g = filler.G;
		if (g && g->IsLoaded() && x >= filler.X && y >= filler.Y && x < filler.X + g->ImageWidth &&
		    y < filler.Y + g->ImageHeight && !g->TransparentPixel(x - filler.X, y - filler.Y)) {
			return true;
		}
	}
	return false;
}

// The unit at the clicked point, when its field is seen.
CUnit *ClickedUnit()
{
	const CViewport *vp = UI.MouseViewport;
	if (!vp || !ThisPlayer) {
		return nullptr;
	}
	const int mx = MapPixelX(*vp, CursorX), my = MapPixelY(*vp, CursorY);
	const int tx = mx / TilePixelWidth, ty = my / TilePixelHeight;
	if (!Map.IsOnMap(tx, ty)) {
		return nullptr;
	}
	// Explored but currently unseen fields give a visibility below 2, and a click there selects
	// nothing, unless a replay reveals the map.
	if (!ReplayRevealMap && Map.GetFieldVisibility(*ThisPlayer, tx, ty) < 2) {
		return nullptr;
	}
	return UnitOnScreen(nullptr, mx, my);
}

// The order of the tests decides the sound: a unit still under construction is heard as a building
// site even when it burns, and a burning one gives the fire sound whoever owns it. Only then does
// ownership choose between the unit's voice and a plain click.
void SelectionSound(CUnit &unit)
{
	if (unit.CurrentAction() == UnitActionBuilt) {
		PlayUnitSound(unit, UnitVoiceBuilding);
	} else if (unit.Burning) {
		PlayGameSound(FindSoundByName("burning"), 255);
	} else if (unit.Player == ThisPlayer || ThisPlayer->IsTeamed(*unit.Player) ||
	           unit.Player->Type == PlayerNeutral) {
		PlayUnitSound(unit, UnitVoiceSelected);
	} else {
		PlaySound(GameSounds.Click);
	}
}

// Drops whatever the previous selection had in progress: status text, costs, button level and
// building placement. The sound and the unit count follow only for exactly one selected unit.
void AfterSelection()
{
	UI.StatusLine.Clear();
	ClearCosts();
	CurrentButtonLevel = 0;
	CancelBuildingMode();
	if (NumSelected != 1) {
		return;
	}
	CUnit &unit = *Selected[0];
	SelectionSound(unit);
	if (unit.Player == ThisPlayer) {
		const int count = ThisPlayer->CountUnitsOfTypeName(unit.Type->Ident);
		char text[256];
		// The translated format must keep taking an integer and then a string, as the arguments
		// are passed in that order. Text beyond 255 bytes is cut.
		snprintf(text, sizeof(text),
		         TranslateFormat(count > 1 ? "You have ~<%d~> %ss" : "You have ~<%d~> %s(s)"), count,
		         unit.Type->Name.c_str());
		UI.StatusLine.Set(text);
	}
}

// The rectangle's or click's selection at the release of the left button.
void FinishSelection()
{
	// Stays 0 when nothing was hit, and then the old selection and the panel's state are left as
	// they were.
	int selected = 0;
	const bool shift = KeyModifiers & ModifierShift, alt = KeyModifiers & ModifierAlt,
	           control = KeyModifiers & ModifierControl;
	const CViewport *vp = UI.MouseViewport ? UI.MouseViewport : UI.SelectedViewport;
	// A movement of one pixel still counts as a click: a press at 100 released at 101 picks a
	// unit, while a release at 102 selects a rectangle.
	if (vp && (std::abs(CursorStartX - CursorX) > 1 || std::abs(CursorStartY - CursorY) > 1)) {
		const int x = MapPixelX(*vp, CursorX), y = MapPixelY(*vp, CursorY);
		// The starting corner was stored in map pixels at the press, so it stays on the same
		// ground if the view scrolls during the drag. Sorting the corners lets the drag run in any
		// direction.
		const int x0 = std::min(CursorStartScrMapX, x), x1 = std::max(CursorStartScrMapX, x);
		const int y0 = std::min(CursorStartScrMapY, y), y1 = std::max(CursorStartScrMapY, y);
		if (shift) {
			selected = alt ? AddGroundUnitsInRectangle(x0, y0, x1, y1)
			           : control ? AddAirUnitsInRectangle(x0, y0, x1, y1)
			                     : AddUnitsInRectangle(x0, y0, x1, y1);
		} else {
			selected = alt ? SelectGroundUnitsInRectangle(x0, y0, x1, y1)
			           : control ? SelectAirUnitsInRectangle(x0, y0, x1, y1)
			                     : SelectUnitsInRectangle(x0, y0, x1, y1);
		}
	} else if (CUnit *unit = ClickedUnit()) {
		// ClickedUnit returns null without a ThisPlayer, so this branch may use ThisPlayer freely.
		// Control and a double click mean the same, and both take precedence over Alt.
		if (control || DoubleClickEnded) {
			selected = shift ? AddSameTypeOnScreen(*unit) : SelectSameTypeOnScreen(*unit);
		} else if (alt && unit->LastGroup) {
			selected = shift ? SelectUnitsWithGroupId(*unit) : SelectGroupOfUnit(*unit);
		} else {
			const bool foreign = unit->Player != ThisPlayer && !ThisPlayer->IsTeamed(*unit->Player);
			// A lone building or a lone foreign unit cannot be extended by shift-click. With a
			// town hall selected, shift-clicking a soldier replaces the selection instead of
			// adding to it.
			const bool single = NumSelected == 1 && (Selected[0]->Type->Building ||
			                    (Selected[0]->Player != ThisPlayer &&
			                     !ThisPlayer->IsTeamed(*Selected[0]->Player)));
			if (shift && !foreign && !unit->Type->Building && !single) {
				selected = ToggleUnitSelection(*unit);
				// With a zero result there is no newly chosen unit to announce, so AfterSelection
				// with its sound and status text is skipped and only the placement mode is
				// cancelled.
				if (!selected) {
					CancelBuildingMode();
					return;
				}
			} else {
				SelectSingleUnit(*unit);
				selected = 1;
			}
		}
	}
	if (selected) {
		AfterSelection();
	}
}

// The cases are tried in order of precedence: a building being placed takes every press, then the
// pie menu's buttons, and only then the ordinary left, middle and right actions.
void ButtonDownOverMap(unsigned button)
{
	const unsigned n = Number(button);
	CViewport *vp = UI.MouseViewport;
	// The left press makes the view under the pointer the selected one. UIHandleMouseMove then
	// clamps the selection rectangle to that view.
	if (n == LeftButtonNumber && vp) {
		UI.SelectedViewport = vp;
	}
	if (!vp) {
		// A rectangle starts in the selected view when no view is under the
		// pointer.
		vp = UI.SelectedViewport;
	}
	if (!vp) {
		return;
	}
	const int mx = MapPixelX(*vp, CursorX), my = MapPixelY(*vp, CursorY);
	const int tx = mx / TilePixelWidth, ty = my / TilePixelHeight;
	const bool onMap = vp->ScreenPointOnMap(CursorX, CursorY);
	if (CursorBuilding) {
		// Only a left press on the map places the building. Another button, an empty selection or
		// a point off the map ends the placement without an order.
		if (NumSelected && (MouseButtons & LeftBit) && onMap) {
			const CUnitType &type = *CursorBuilding;
			bool explored = true;
			// Every field of the footprint must be explored, not just the clicked one. A 3 by 3
			// building at (10, 20) checks columns 10 to 12 and rows 20 to 22, stopping at the
			// first unexplored field.
			for (int y = ty; y < ty + type.TileHeight && explored; ++y) {
				for (int x = tx; x < tx + type.TileWidth && explored; ++x) {
					explored = MapTileExplored(x, y);
				}
			}
			// A refused place returns with the building still on the cursor, so the player can try
			// another spot.
			if (!explored || !CanBuildUnitType(Selected[0], type, tx, ty, false)) {
				PlaySound(GameSounds.PlacementError);
				return;
			}
			PlaySound(GameSounds.PlacementSuccess);
			SendCommandBuild(*Selected[0], tx, ty, const_cast<CUnitType &>(type),
			                 (KeyModifiers & ModifierShift) ? 0 : 1);
			// Holding Shift or Alt keeps the building on the cursor for another placement. Only
			// Shift also changes the last argument of the command.
			if (!(KeyModifiers & (ModifierShift | ModifierAlt))) {
				EndBuildingPlacement();
			}
		} else {
			EndBuildingPlacement();
		}
		return;
	}
	// PieMenu.MouseButton is a mask with one bit per button number, so right, number 3, is bit 8.
	// A button assigned to the pie menu loses its usual map action because this is tested first.
	if (UI.PieMenu.MouseButton & (1u << n)) {
		GameCursor = UI.Point.Cursor;
		UnitUnderCursor = nullptr;
		CursorStartX = CursorX;
		CursorStartY = CursorY;
		// The menu opens only for the player's own unit, not a teammate's, and not while another
		// cursor state is active. The start point stored above becomes the menu's centre.
		if (FirstSelectedIsOurs() && Selected[0]->Player == ThisPlayer && CursorState == CursorStatePoint) {
			CursorState = CursorStatePieMenu;
		}
	} else if (n == LeftButtonNumber) {
		CursorStartX = CursorX;
		CursorStartY = CursorY;
		// The start is kept twice: in screen pixels to tell a click from a drag, and in map pixels
		// as the fixed corner of the rectangle.
		CursorStartScrMapX = mx;
		CursorStartScrMapY = my;
		GameCursor = UI.Cross.Cursor;
		CursorState = CursorStateRectangle;
	} else if (n == MiddleButtonNumber) {
		CursorStartX = CursorX;
		CursorStartY = CursorY;
		GameCursor = UI.Scroll.Cursor;
	} else if (n == RightButtonNumber && !Observing() && onMap) {
		// When a unit is targeted, the order goes to the corner of its field and the unit blinks.
		// Otherwise the exact pixel is sent and a click marker shows it. With 32-pixel tiles,
		// pixel 349 lies in field 10, whose corner is 320.
		CUnit *tile = UnitOnMapTile(tx, ty);
		if (UnitUnderCursor && tile && !UnitUnderCursor->Type->Decoration) {
			tile->Blink = 4;
			RightClickOnMap(tx * TilePixelWidth, ty * TilePixelHeight);
		} else {
			MakeClickMissile(mx, my, 0, 0);
			RightClickOnMap(mx, my);
		}
	}
}

void ButtonDownOverMinimap(unsigned button)
{
	const int tx = UI.Minimap.ScreenToMapX(CursorX), ty = UI.Minimap.ScreenToMapY(CursorY);
	if (Number(button) == LeftButtonNumber) {
		CenterOnMinimapTile(CursorX, CursorY);
	} else if (Number(button) == RightButtonNumber && !Observing()) {
		// The marker is drawn in the middle of the field, while the order itself carries the
		// field's corner.
		MakeClickMissile(tx * TilePixelWidth + TilePixelWidth / 2, ty * TilePixelHeight + TilePixelHeight / 2, 0, 0);
		RightClickOnMap(tx * TilePixelWidth, ty * TilePixelHeight);
	}
}

// The icon clicked of several selected units: selection variants.
void ClickSelectedIcon(unsigned button)
{
	// Relies on the caller having checked that the index is below NumSelected. The reference is
	// taken before the selection functions run, since they may rearrange Selected.
	CUnit &unit = *Selected[ButtonUnderCursor];
	const bool shift = KeyModifiers & ModifierShift;
	if ((KeyModifiers & ModifierControl) || IsDoubleClick(button)) {
		shift ? AddSameTypeOnScreen(unit) : SelectSameTypeOnScreen(unit);
	} else if (KeyModifiers & ModifierAlt) {
		shift ? SelectUnitsWithGroupId(unit) : SelectGroupOfUnit(unit);
	} else if (shift) {
		ToggleUnitSelection(unit);
	} else {
		SelectSingleUnit(unit);
	}
	UI.StatusLine.Clear();
	ClearCosts();
	CurrentButtonLevel = 0;
	CancelBuildingMode();
}

// Presses are first sorted by button: left on one of several selected icons changes the selection,
// middle on the single icon ties the view to the unit or releases it, and the other areas take
// only the left button.
void ButtonDownOverButton(unsigned button)
{
	const unsigned n = Number(button);
	const int index = ButtonUnderCursor;
	if (NumSelected > 1 && ButtonAreaUnderCursor == AreaSelected && !Observing() && index < NumSelected &&
	    n == LeftButtonNumber) {
		ClickSelectedIcon(button);
		return;
	}
	if (n == MiddleButtonNumber) {
		if (ButtonAreaUnderCursor == AreaSelected && index == 0 && NumSelected == 1 && UI.SelectedViewport) {
			PlaySound(GameSounds.Click);
			CViewport &vp = *UI.SelectedViewport;
			vp.Unit = vp.Unit ? nullptr : Selected[0];
		}
		return;
	}
	if (n != LeftButtonNumber) {
		return;
	}
	// Orders need a running game and a unit of ours. Centring on the selected unit and the menu
	// buttons do not ask for this, so observers can still use them.
	const bool ours = !Observing() && FirstSelectedIsOurs();
	switch (ButtonAreaUnderCursor) {
		case AreaSelected:
			if (index == 0 && NumSelected == 1 && UI.SelectedViewport) {
				PlaySound(GameSounds.Click);
				const CUnit &u = *Selected[0];
				// The centre is the unit's field plus its pixel offset within the field and half a
				// tile, so a unit in mid-step is centred where it is drawn.
				UI.SelectedViewport->Center(u.X, u.Y, u.IX + TilePixelWidth / 2, u.IY + TilePixelHeight / 2);
			}
			break;
		case AreaTraining:
			// The order is tested again at the click, because the cancel command must name a
			// training order that is still at this place in the queue.
			if (ours && index < Selected[0]->OrderCount &&
			    Selected[0]->Orders[index]->Action == UnitActionTrain) {
				SendCommandCancelTrain(*Selected[0], index, Selected[0]->Orders[index]->Type);
			}
			break;
		case AreaUpgrading:
			if (ours && index == 0 && NumSelected == 1) {
				SendCommandCancelUpgradeTo(*Selected[0]);
			}
			break;
		case AreaResearching:
			if (ours && index == 0 && NumSelected == 1) {
				SendCommandCancelResearch(*Selected[0]);
			}
			break;
		case AreaTransporting:
			if (ours && NumSelected == 1 && index < Selected[0]->BoardCount) {
				// The index-th unit aboard that is marked boarded.
				CUnit &transporter = *Selected[0];
				// The slots count only units marked boarded, while the chain holds every contained
				// unit. With A unmarked and B and C boarded, index 1 skips A, counts B as 0 and
				// unloads C.
				CUnit *u = transporter.UnitInside;
				int seen = 0;
				for (int i = 0; i < transporter.InsideCount && u; ++i, u = u->NextContained) {
					if (u->Boarded && seen++ == index) {
						SendCommandUnload(transporter, transporter.X, transporter.Y, u,
						                  (KeyModifiers & ModifierShift) ? 0 : 1);
						break;
					}
				}
			}
			break;
		case AreaButtonPanel:
			if (ours) {
				ButtonPanelClick(index);
			}
			break;
		case AreaMenu:
			// The press only marks the button. The action runs in UIHandleButtonUp, and only if
			// the pointer is still over the button, so sliding off cancels it.
			if (index <= 1 && !MenuButtonClicked) {
				PlaySound(GameSounds.Click);
				MenuButtonClicked = true;
			} else if (index == 2 && !DiplomacyButtonClicked) {
				PlaySound(GameSounds.Click);
				DiplomacyButtonClicked = true;
			}
			break;
		default:
			break;
	}
}

void ButtonDownInSelectState(unsigned button)
{
	const unsigned n = Number(button);
	if (CursorOn == CursorOnMap) {
		CViewport *vp = UI.MouseViewport;
		// On the map any button ends the targeting, but only the left one sends the order, so the
		// others serve as a cancel.
		if (vp && vp->ScreenPointOnMap(CursorX, CursorY)) {
			EndTargeting();
			if (n == LeftButtonNumber) {
				const int mx = MapPixelX(*vp, CursorX), my = MapPixelY(*vp, CursorY);
				MakeClickMissile(mx, my, mx, my);
				SendCommandAtCursor(mx, my);
			}
		}
		return;
	}
	if (CursorOn == CursorOnMinimap) {
		// Other buttons look around on the minimap without giving up the targeting, and
		// UIHandleMouseMove continues this while the right button is held.
		if (n != LeftButtonNumber) {
			CenterOnMinimapTile(CursorX, CursorY);
			return;
		}
		EndTargeting();
		const int tx = UI.Minimap.ScreenToMapX(CursorX), ty = UI.Minimap.ScreenToMapY(CursorY);
		MakeClickMissile(tx * TilePixelWidth + TilePixelWidth / 2, ty * TilePixelHeight + TilePixelHeight / 2, 0, 0);
		SendCommandAtCursor(tx * TilePixelWidth, ty * TilePixelHeight);
		return;
	}
	// A click on another panel button goes straight to that button without ending the targeting
	// first. A press anywhere else outside the map and minimap cancels it below.
	if (ButtonAreaUnderCursor == AreaButtonPanel && CursorOn == 1) {
		ButtonPanelClick(ButtonUnderCursor);
		return;
	}
	EndTargeting();
}

// The menu button's release over it: the game pauses and its callback
// runs with an empty text.
void ReleaseMenuButton(int index)
{
	const CUIButton &button = index == 1 ? UI.NetworkMenuButton : UI.MenuButton;
	// A network game keeps running behind its menu, since one player's menu must not pause the
	// local simulation alone.
	if (!IsNetworkGame()) {
		GamePaused = true;
		UI.StatusLine.Set(Translate("Game Paused"));
	}
	if (button.Callback) {
		button.Callback->action("");
	}
}

} // namespace

bool DoubleClickEnded = false;

void ClampCursorToScreen(int x, int y)
{
	// The inner maximum keeps the upper bound at 0 or more, as std::clamp needs a lower bound that
	// does not exceed the upper one even when the screen has no size yet.
	CursorX = std::clamp(x, 0, std::max(0, Video.Width - 1));
	CursorY = std::clamp(y, 0, std::max(0, Video.Height - 1));
}

bool HandleMouseScrollArea(int x, int y)
{
	// Both sides are seven pixels wide: on a screen 640 wide, left is 0 to 6 and right is 633 to
	// 639.
	const bool left = x < EdgeZone, right = x > Video.Width - EdgeZone - 1;
	const bool top = y < EdgeZone, bottom = y > Video.Height - EdgeZone - 1;
	if (!left && !right && !top && !bottom) {
		return false;
	}
	// The scroll values combine as bits: up 1, down 2, left 4 and right 8, so the upper left
	// corner is 4 + 1 = 5. All four flags must match exactly, so corners never match a plain side
	// and the order of rows does not matter.
	static const struct {
		bool left, right, top, bottom;
		int scroll, on;
		CursorConfig CUserInterface::*cursor;
	} zones[] = {
		{true, false, true, false, 5, 7, &CUserInterface::ArrowNW},
		{true, false, false, true, 6, 8, &CUserInterface::ArrowSW},
		{true, false, false, false, 4, 5, &CUserInterface::ArrowW},
		{false, true, true, false, 9, 9, &CUserInterface::ArrowNE},
		{false, true, false, true, 10, 10, &CUserInterface::ArrowSE},
		{false, true, false, false, 8, 6, &CUserInterface::ArrowE},
		{false, false, true, false, 1, 3, &CUserInterface::ArrowN},
		{false, false, false, true, 2, 4, &CUserInterface::ArrowS},
	};
	for (const auto &zone : zones) {
		if (zone.left == left && zone.right == right && zone.top == top && zone.bottom == bottom) {
			MouseScrollState = zone.scroll;
			CursorOn = zone.on;
			GameCursor = (UI.*zone.cursor).Cursor;
			return true;
		}
	}
	return false;
}

// The first area that matches wins: menu buttons, panel buttons, info icons, minimap, opaque
// fillers, then the map. All results except MouseViewport are reset first; that one changes only
// when the pointer is over the map area.
void UpdateCursorArea(int x, int y)
{
	MouseScrollState = 0;
	ButtonUnderCursor = -1;
	ButtonAreaUnderCursor = -1;
	CursorOn = -1;
	if (BigMapMode) {
		CursorOn = CursorOnMap;
	} else if (!IsNetworkGame() && UI.MenuButton.Present() && Inside(UI.MenuButton, x, y)) {
		CheckMenuButton(UI.MenuButton, 0, x, y);
		return;
	} else if (IsNetworkGame() && ((UI.NetworkMenuButton.Present() && Inside(UI.NetworkMenuButton, x, y)) ||
	                               (UI.NetworkDiplomacyButton.Present() && Inside(UI.NetworkDiplomacyButton, x, y)))) {
		CheckMenuButton(UI.NetworkMenuButton, 1, x, y);
		CheckMenuButton(UI.NetworkDiplomacyButton, 2, x, y);
		return;
	} else {
		for (size_t i = 0; i < UI.ButtonPanel.Buttons.size(); ++i) {
			if (!Inside(UI.ButtonPanel.Buttons[i], x, y)) {
				continue;
			}
			ButtonAreaUnderCursor = AreaButtonPanel;
			// An empty panel slot does not end the search. CursorOn stays unset for it, so a press
			// there is not taken as a click on a button.
			if (CurrentButtons && static_cast<int>(i) < CurrentButtonCount && CurrentButtons[i].Pos != -1) {
				ButtonUnderCursor = static_cast<int>(i);
				CursorOn = 1;
				return;
			}
		}
		if (NumSelected && OverInfoPanelIcons(x, y)) {
			return;
		}
		const CMinimap &mm = UI.Minimap;
		if (x >= mm.X && x < mm.X + mm.W && y >= mm.Y && y < mm.Y + mm.H) {
			CursorOn = CursorOnMinimap;
			return;
		}
		if (OverOpaqueFiller(x, y)) {
			CursorOn = -1;
		} else if (x >= UI.MapArea.X && x <= UI.MapArea.EndX && y >= UI.MapArea.Y && y <= UI.MapArea.EndY) {
			UI.MouseViewport = GetViewport(x, y);
			CursorOn = CursorOnMap;
		}
	}
	// Reached only over the map, a filler or no area at all, since buttons, icons and the minimap
	// return earlier. A panel touching the screen's edge can thus be used without scrolling, and
	// elsewhere the edge replaces the area found above.
	if (UI.MouseScroll) {
		HandleMouseScrollArea(x, y);
	}
}

void RestrictCursorToViewport()
{
	if (const CViewport *vp = UI.SelectedViewport) {
		CursorX = std::clamp(CursorX, vp->X, std::max(vp->X, vp->EndX - 1));
		CursorY = std::clamp(CursorY, vp->Y, std::max(vp->Y, vp->EndY - 1));
	}
	CursorStartX = UI.MouseWarpX = CursorX;
	CursorStartY = UI.MouseWarpY = CursorY;
	CursorOn = CursorOnMap;
}

// Besides clamping, this sets CursorOn back to the minimap. The next move then again sees the drag
// as coming from there, which keeps the drag alive while the pointer tries to leave.
void RestrictCursorToMinimap()
{
	const CMinimap &mm = UI.Minimap;
	CursorX = std::clamp(CursorX, mm.X, std::max(mm.X, mm.X + mm.W - 1));
	CursorY = std::clamp(CursorY, mm.Y, std::max(mm.Y, mm.Y + mm.H - 1));
	CursorStartX = UI.MouseWarpX = CursorX;
	CursorStartY = UI.MouseWarpY = CursorY;
	CursorOn = CursorOnMinimap;
}

void UIHandleMouseMove(int x, int y)
{
	// Kept before UpdateCursorArea overwrites it, as the minimap drag below has to compare the old
	// area with the new one.
	const int old = CursorOn;
	if (CursorState == CursorStateRectangle) {
		if (const CViewport *vp = UI.SelectedViewport) {
			CursorX = std::clamp(CursorX, vp->X, std::max(vp->X, vp->EndX - 1));
			CursorY = std::clamp(CursorY, vp->Y, std::max(vp->Y, vp->EndY - 1));
		}
		// The pointer is pulled back only when it left the view: a warp
		// asked for where it already stands would stay pending and pull it
		// back after the rectangle.
		if (CursorX != x || CursorY != y) {
			UI.MouseWarpX = CursorX;
			UI.MouseWarpY = CursorY;
		}
		return;
	}
	if (GameCursor && GameCursor == UI.Scroll.Cursor) {
		const int speed = (KeyModifiers & ModifierControl) ? UI.MouseScrollSpeedControl : UI.MouseScrollSpeedDefault;
		if (CViewport *vp = UI.MouseViewport ? UI.MouseViewport : UI.SelectedViewport) {
			// The pointer's distance from the drag's start is scaled and added to the view's
			// offset: 3 pixels to the right at speed 4 moves the view by 12.
			vp->SetPosition(vp->MapX, vp->MapY, vp->OffsetX + speed * (x - CursorStartX),
			                vp->OffsetY + speed * (y - CursorStartY));
		}
		// The pointer goes back to where the drag began. The motion of that
		// warp asks for nothing: a warp to where the pointer stands would
		// stay pending and pull it back at the first move after the drag.
		if (x != CursorStartX || y != CursorStartY) {
			UI.MouseWarpX = CursorStartX;
			UI.MouseWarpY = CursorStartY;
		}
		return;
	}
	GameCursor = UI.Point.Cursor;
	UnitUnderCursor = nullptr;
	UpdateCursorArea(x, y);
	if (CursorState == CursorStatePieMenu && CursorOn == CursorOnMap) {
		const int rx = UI.PieMenu.X[2], ry = UI.PieMenu.Y[4];
		// The menu is dragged along once the pointer goes beyond its radius. With its centre at
		// 200, a radius of 60 and the pointer at 300, the centre moves to 240.
		CursorStartX = std::clamp(CursorStartX, x - rx, x + rx);
		CursorStartY = std::clamp(CursorStartY, y - ry, y + ry);
		return;
	}
	if (old == CursorOnMinimap && CursorOn != CursorOnMinimap && (MouseButtons & LeftBit)) {
		RestrictCursorToMinimap();
		CenterOnMinimapTile(CursorX, CursorY);
		return;
	}
	if (MenuButtonClicked || DiplomacyButtonClicked) {
		return;
	}
	if (CursorOn == CursorOnMap && UI.MouseViewport && UI.MouseViewport->ScreenPointOnMap(x, y)) {
		const CViewport &vp = *UI.MouseViewport;
		const int mx = MapPixelX(vp, x), my = MapPixelY(vp, y);
		if (MapTileExplored(mx / TilePixelWidth, my / TilePixelHeight)) {
			UnitUnderCursor = UnitOnScreen(nullptr, mx, my);
		}
	} else if (CursorOn == CursorOnMinimap) {
		const int tx = UI.Minimap.ScreenToMapX(x), ty = UI.Minimap.ScreenToMapY(y);
		if (MapTileExplored(tx, ty)) {
			UnitUnderCursor = UnitOnMapTile(tx, ty);
		}
	}
	// The lookups above ask only whether the field is explored. A unit there that the player may
	// not target must not shape the cursor or receive orders.
	if (UnitUnderCursor && !ReplayRevealMap && ThisPlayer && !UnitUnderCursor->IsVisibleAsGoal(*ThisPlayer)) {
		UnitUnderCursor = nullptr;
	}
	if (CursorState == CursorStateSelect) {
		if (CursorOn == CursorOnMap || CursorOn == CursorOnMinimap) {
			GameCursor = UI.YellowHair.Cursor;
			// Green marks own and allied units and red the other players' units. Neutral units,
			// decorations and empty ground keep the yellow cursor.
			if (UnitUnderCursor && !UnitUnderCursor->Type->Decoration && ThisPlayer) {
				if (ThisPlayer->IsAllied(*UnitUnderCursor) || UnitUnderCursor->Player == ThisPlayer) {
					GameCursor = UI.GreenHair.Cursor;
				} else if (UnitUnderCursor->Player->Index != PlayerNumNeutral) {
					GameCursor = UI.RedHair.Cursor;
				}
			}
			if (CursorOn == CursorOnMinimap && (MouseButtons & RightBit)) {
				CenterOnMinimapTile(x, y);
			}
		}
		return;
	}
	if (CursorOn == CursorOnMap && UnitUnderCursor && !UnitUnderCursor->Type->Decoration &&
	    (ReplayRevealMap || (ThisPlayer && UnitUnderCursor->IsVisible(*ThisPlayer)))) {
		GameCursor = UI.Glass.Cursor;
	}
	if (CursorOn == CursorOnMinimap && (MouseButtons & LeftBit)) {
		CenterOnMinimapTile(x, y);
		CursorStartX = x;
		CursorStartY = y;
	}
}

void UIHandleButtonDown(unsigned button)
{
	if (CursorState == CursorStateRectangle) {
		return;
	}
	// The area is worked out again at the press, since the panel or the selection may have changed
	// while the pointer stood still.
	UpdateCursorArea(CursorX, CursorY);
	if (CursorState == CursorStateSelect) {
		if (!Observing()) {
			ButtonDownInSelectState(button);
		}
		return;
	}
	if (CursorState == CursorStatePieMenu) {
		if (CursorOn == CursorOnMap) {
			HandlePieMenuMouseSelection();
			return;
		}
		CursorState = CursorStatePoint;
	}
	if (CursorOn == CursorOnMap) {
		ButtonDownOverMap(button);
	} else if (CursorOn == CursorOnMinimap) {
		ButtonDownOverMinimap(button);
	} else if (CursorOn == 1) {
		ButtonDownOverButton(button);
	}
}

void UIHandleButtonUp(unsigned button)
{
	// The release of any button ends a scroll drag, and it does nothing else.
	if (GameCursor && GameCursor == UI.Scroll.Cursor) {
		GameCursor = UI.Point.Cursor;
		return;
	}
	// A release at the place of the press leaves the menu open, so the next press chooses from it.
	// A release more than one pixel away chooses at once, in a single press-and-drag.
	if (CursorState == CursorStatePieMenu &&
	    (std::abs(CursorX - CursorStartX) > 1 || std::abs(CursorY - CursorStartY) > 1)) {
		HandlePieMenuMouseSelection();
	}
	if (Number(button) == LeftButtonNumber) {
		if (MenuButtonClicked) {
			MenuButtonClicked = false;
			if (ButtonAreaUnderCursor == AreaMenu && (ButtonUnderCursor == 0 || ButtonUnderCursor == 1)) {
				ReleaseMenuButton(ButtonUnderCursor);
			}
			return;
		}
		if (DiplomacyButtonClicked) {
			DiplomacyButtonClicked = false;
			if (ButtonAreaUnderCursor == AreaMenu && ButtonUnderCursor == 2 && UI.NetworkDiplomacyButton.Callback) {
				UI.NetworkDiplomacyButton.Callback->action("");
			}
			return;
		}
	}
	// MouseButtons must already have lost the left bit when the release arrives here, or the
	// rectangle would stay open. Releasing another button while left is held leaves the drag
	// running.
	if (CursorState == CursorStateRectangle && !(MouseButtons & LeftBit)) {
		// Hands the double click to FinishSelection, which then selects by type. It is cleared
		// right after, so that it cannot affect a later single click.
		DoubleClickEnded = IsDoubleClick(button);
		FinishSelection();
		DoubleClickEnded = false;
		GameCursor = UI.Point.Cursor;
		CursorState = CursorStatePoint;
		CursorStartX = CursorStartY = 0;
	}
}

int GetPieUnderCursor()
{
	if (UI.ButtonPanel.Buttons.empty() || !UI.ButtonPanel.Buttons[0].Style) {
		return -1;
	}
	const int w = UI.ButtonPanel.Buttons[0].Style->Width, h = UI.ButtonPanel.Buttons[0].Style->Height;
	for (int i = 0; i < 8; ++i) {
		// Half an icon is added because the menu's positions are icon centres. With icons 46 wide
		// and a position of 60, the hit range is 38 to 82 pixels right of the menu's centre,
		// borders excluded.
		const int px = CursorX + w / 2 - CursorStartX, py = CursorY + h / 2 - CursorStartY;
		if (UI.PieMenu.X[i] < px && px < UI.PieMenu.X[i] + w && UI.PieMenu.Y[i] < py &&
		    py < UI.PieMenu.Y[i] + h) {
			return i;
		}
	}
	return -1;
}

void HandlePieMenuMouseSelection()
{
	if (!CurrentButtons) {
		return;
	}
	const int slot = GetPieUnderCursor();
	// A choice outside the icons closes the menu. The limit also covers positions of the pie that
	// have no panel button or no current action behind them.
	if (slot < 0 || slot >= std::min<int>(UI.ButtonPanel.Buttons.size(), CurrentButtonCount)) {
		CursorState = CursorStatePoint;
		CursorOn = -1;
		UIHandleMouseMove(CursorX, CursorY);
		return;
	}
	// Read before the click, because ButtonPanelClick may replace the current button set.
	const int action = CurrentButtons[slot].Action;
	ButtonPanelClick(slot);
	// This action keeps the pie menu open, and it moves to the pointer so that the next choice
	// starts from its centre.
	if (action == ButtonButton) {
		CursorStartX = CursorX;
		CursorStartY = CursorY;
		return;
	}
	// If the click started targeting, that state must survive. Otherwise the menu is closed. The
	// area is then cleared and worked out again, so the cursor's shape fits the new state without
	// a mouse move.
	if (CursorState != CursorStateSelect) {
		CursorState = CursorStatePoint;
	}
	CursorOn = -1;
	UIHandleMouseMove(CursorX, CursorY);
}

void DrawPieMenu()
{
	if (CursorState != CursorStatePieMenu) {
		return;
	}
	// The set belongs to the first selected unit, which a script may have
	// taken away without a rebuild.
	if (!CurrentButtons || !NumSelected) {
		CursorState = CursorStatePoint;
		return;
	}
	const CViewport *vp = UI.SelectedViewport;
	if (!vp || UI.ButtonPanel.Buttons.empty() || !UI.ButtonPanel.Buttons[0].Style) {
		return;
	}
	PushClipping();
	SetClipping(vp->X, vp->Y, vp->EndX, vp->EndY);
	if (CGraphic *g = UI.PieMenu.G; g && g->IsLoaded()) {
		g->DrawFrameClip(0, CursorStartX - g->Width / 2, CursorStartY - g->Height / 2);
	}
	const ButtonStyle &style = *UI.ButtonPanel.Buttons[0].Style;
	// The pie has 8 positions, but the panel or the current set may have fewer entries, and the
	// smallest of the three bounds the loop.
	const int slots = std::min<int>({8, static_cast<int>(UI.ButtonPanel.Buttons.size()), CurrentButtonCount});
	for (int i = 0; i < slots; ++i) {
		const ButtonAction &button = CurrentButtons[i];
		if (button.Pos == -1 || !button.Icon.Icon) {
			continue;
		}
		// Centres the icon on its position, matching the area that GetPieUnderCursor tests.
		const int x = CursorStartX + UI.PieMenu.X[i] - style.Width / 2;
		const int y = CursorStartY + UI.PieMenu.Y[i] - style.Height / 2;
		button.Icon.Icon->DrawIcon(Selected[0]->Player->Index, x, y);
		if (UI.ButtonPanel.ShowCommandKey && button.Key) {
			const std::string key = button.Key == 27 ? "ESC" : std::string(1, static_cast<char>(toupper(button.Key)));
			DrawTextClip(x + 4, y + 4, GameFont, key);
		}
	}
	PopClipping();
	const int under = GetPieUnderCursor();
	if (under >= 0 && under < slots && CurrentButtons[under].Pos != -1 && !ChatActive) {
		UpdateStatusLineForButton(CurrentButtons[under]);
	}
}

void HandleMouseMove(int x, int y)
{
	ClampCursorToScreen(x, y);
	UIHandleMouseMove(CursorX, CursorY);
}

void HandleButtonDown(unsigned button)
{
	UIHandleButtonDown(button);
}

void HandleButtonUp(unsigned button)
{
	UIHandleButtonUp(button);
}

void HandleMouseExit()
{
	// Without this option, leaving the window changes nothing. With it, scrolling stops and the
	// cursor goes to the middle of the screen, away from the edge zones that would start it again.
	if (!LeaveStops) {
		return;
	}
	CursorOn = -1;
	KeyScrollState = MouseScrollState = 0;
	CursorX = Video.Width / 2;
	CursorY = Video.Height / 2;
	GameCursor = UI.Point.Cursor;
}
