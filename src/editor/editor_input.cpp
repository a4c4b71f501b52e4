// The editor's input: what lies under the cursor, the status hints, the
// clicks that choose modes, players, types and tiles, painting and placing
// on the map, and the editor's keys.
#include <cstdio>

#include <guichan.hpp>

#include "editor/editor.h"
#include "editor/editor_edit.h"
#include "editor/editor_layout.h"
#include "editor/editor_screen.h"
#include "editor/editor_terrain.h"
#include "kestrovan/kestrovan.h"
#include "kestrovan/mainloop.h"
#include "kestrovan/player.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "sound/sound.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/key_modifiers.h"
#include "ui/lua_action_listener.h"
#include "ui/mouse.h"
#include "ui/script_hooks.h"
#include "unit/build_place.h"
#include "unit/unit.h"
#include "unit/unit_damage.h"
#include "unit/unit_relations.h"
#include "unit/unittype.h"
#include "video/cursor.h"
#include "video/video.h"

// Turns mouse and key events into editing actions. Each mouse move records what lies under the
// cursor in shared state (CursorOn, ButtonUnderCursor and the player, icon and unit under the
// cursor), and a press or key then decides by that record what it applies to. A press is therefore
// only as good as the move before it. Pressing and dragging share one paint-or-place routine, and
// PlacedDuringPress keeps a held button from placing units again and again on one tile.
bool PlacedDuringPress = false;

namespace {

constexpr unsigned LeftButton = 1, MiddleButton = 2, RightButton = 3;
// The left button's bit in MouseButtons: button number 1, so 1 << 1 = 2.
constexpr unsigned LeftBit = 1 << 1;

// -1 matches no map tile, so the first move over the map counts as reaching a new one.
int LastTileX = -1, LastTileY = -1; // the map tile under the cursor last time

// The status line shows a translated text.
void Status(const char *text)
{
	UI.StatusLine.Set(Translate(text));
}

void Play(const GameSound &sound)
{
	PlayGameSound(sound.Sound, 255);
}

bool ModeWithPlayers()
{
	return Editor.Mode == EditorEditUnit || Editor.Mode == EditorSetStartLocation;
}

const int ModeButtons[] = {EditorSelectButton, EditorUnitButton, EditorTileButton,
                           EditorStartButton};
// Indexed by button number minus EditorSelectButton, so the order has to follow the numbers 201 to
// 204: the tile button, 203, gives entry 2.
const char *const ModeHints[] = {"Select mode", "Unit mode", "Tile mode",
                                 "Set start location mode"};

// The mode button under (x, y); 0 when none (tile mode only when terrain
// may be edited).
int ModeButtonAt(int x, int y)
{
	for (int button : ModeButtons) {
		if (button == EditorTileButton && !Editor.TerrainEditable) {
			continue;
		}
		if (ModeButtonHit(button).Holds(x, y)) {
			return button;
		}
	}
	// 0 is EditorMenuButton's number too, but that button is not in ModeButtons, so here it can
	// only mean none.
	return 0;
}

bool OverMinimap(int x, int y)
{
	const CMinimap &mm = UI.Minimap;
	return x >= mm.X && x < mm.X + mm.W && y >= mm.Y && y < mm.Y + mm.H;
}

void CenterOnMinimap(int x, int y)
{
	if (UI.SelectedViewport) {
		// The half-tile offsets aim at the middle of the chosen tile, not at its corner.
		UI.SelectedViewport->Center(UI.Minimap.ScreenToMapX(x), UI.Minimap.ScreenToMapY(y),
		                            TilePixelWidth / 2, TilePixelHeight / 2);
	}
}

} // namespace

const CUnitType *EditorAttachType()
{
	// The choice is cached in CursorBuilding and kept until that is cleared or set anew. That is
	// why EditorButtonPressed clears it on a button and overwrites it on a palette icon.
	if (!CursorBuilding) {
		const int n = static_cast<int>(Editor.ShownTypes.size());
		// A chosen icon outside the shown types attaches nothing; the range check also covers an
		// empty list.
		if (Editor.Mode == EditorEditUnit && Editor.ChosenIcon >= 0 && Editor.ChosenIcon < n) {
			CursorBuilding = Editor.ShownTypes[Editor.ChosenIcon];
		} else if (Editor.Mode == EditorSetStartLocation) {
			CursorBuilding = Editor.StartUnit;
		}
	}
	return CursorBuilding;
}

namespace {

void SetMode(int mode)
{
	Editor.Mode = mode;
	// The slider pages the unit palette, so it shows in unit mode only. It is null while no editor
	// loop runs.
	if (EditorSlider) {
		EditorSlider->setVisible(mode == EditorEditUnit);
	}
}

// Keeps painting or placing at the viewport's edge: the view moves a
// tile outwards and the cursor stays inside it.
void ScrollAtViewportEdge()
{
	CViewport *vp = UI.SelectedViewport;
	if (!vp) {
		return;
	}
	int dx = 0, dy = 0;
	// Touching the border is enough to scroll. The cursor is put back inside below, so waiting for
	// it to get further out would be unreliable.
	if (CursorX <= vp->X) {
		dx = -1;
	} else if (CursorX >= vp->EndX) {
		dx = 1;
	}
	if (CursorY <= vp->Y) {
		dy = -1;
	} else if (CursorY >= vp->EndY) {
		dy = 1;
	}
	if (dx || dy) {
		vp->SetPosition(vp->MapX + dx, vp->MapY + dy, vp->OffsetX, vp->OffsetY);
	}
	// PaintOrPlace runs next in a drag and reads the cursor position, so the cursor has to be back
	// inside the viewport by then.
	RestrictCursorToViewport();
}

void PaintOrPlace(bool fromMove)
{
	// Tiles are painted on every call, units at most once until PlacedDuringPress is lifted. With
	// fromMove set, sounds and the error text are left out, or a drag would repeat them on tile
	// after tile.
	int tx, ty;
	if (!EditorTileUnderCursor(&tx, &ty)) {
		return;
	}
	if (Editor.Mode == EditorEditTile) {
		EditTilesMirrored(tx, ty, Tools.ChosenTile, Tools.BrushSize);
		return;
	}
	if (Editor.Mode != EditorEditUnit || PlacedDuringPress) {
		return;
	}
	const CUnitType *attached = EditorAttachType();
	if (!attached) {
		return;
	}
	CUnitType &type = const_cast<CUnitType &>(*attached);
	// Only the spot under the cursor is checked here, because EditorPlaceUnitMirrored leaves that
	// one to its caller; it checks the mirror images itself.
	if (CanBuildUnitType(nullptr, type, tx, ty, true)) {
		if (!fromMove) {
			Play(GameSounds.PlacementSuccess);
		}
		EditorPlaceUnitMirrored(tx, ty, type, Players[Editor.ChosenPlayer]);
		// Holds until EditorMouseMoved sees another tile or the left button is released.
		PlacedDuringPress = true;
		UI.StatusLine.Clear();
	} else if (!fromMove) {
		Status("Unit can't be placed here.");
		Play(GameSounds.PlacementError);
	}
}

void ShowUnitStatus(const CUnit &unit)
{
	char text[256];
	snprintf(text, sizeof(text), "#%d '%s' Player:#%d %s", unit.Slot, unit.Type->Name.c_str(),
	         unit.Player ? unit.Player->Index : -1, unit.Active ? "active" : "passive");
	// The amount is appended to a string, not to the buffer, so it still shows when a long type
	// name has filled the 256 characters.
	std::string line = text;
	if (unit.Type->GivesResource) {
		snprintf(text, sizeof(text), " Amount %d", unit.ResourcesHeld);
		line += text;
	}
	UI.StatusLine.Set(line);
}

// What lies under the cursor once nothing is held; see EditorMouseMoved.
void UpdateUnderCursor(int x, int y)
{
	// The reset comes first because the tests below return at the first hit and set only their own
	// values. UnitUnderCursor is not reset here: it changes only when the map test further down is
	// reached.
	GameCursor = UI.Point.Cursor;
	ButtonUnderCursor = -1;
	ButtonAreaUnderCursor = -1;
	CursorOn = -1;
	Editor.IconUnderCursor = Editor.PlayerUnderCursor = -1;
	// The minimap is noted without returning: the button tests below still run, and a hit there
	// replaces the value with 1.
	if (OverMinimap(x, y)) {
		CursorOn = CursorOnMinimap;
	}
	if (ModeWithPlayers()) {
		// No player or icon is recorded over the slider, so a press here chooses nothing in
		// EditorButtonPressed.
		if (Editor.Mode == EditorEditUnit && SliderArea().Holds(x, y)) {
			return;
		}
		for (int i = 0; i < PlayerMax; ++i) {
			if (!PlayerButtonRect(i).Holds(x, y)) {
				continue;
			}
			// An unused player is still recorded as under the cursor; EditorButtonPressed tests
			// the type again before it chooses one.
			if (Map.Info.PlayerType[i] == PlayerNobody) {
				UI.StatusLine.Clear();
			} else {
				char text[64];
				snprintf(text, sizeof(text), Translate("Select player #%d"), i);
				UI.StatusLine.Set(text);
			}
			Editor.PlayerUnderCursor = i;
			return;
		}
		if (Editor.Mode == EditorEditUnit) {
			const std::vector<EditorRect> cells = UnitPaletteCells();
			const int n = static_cast<int>(Editor.ShownTypes.size());
			for (size_t j = 0; j < cells.size(); ++j) {
				// Cell j shows the type j places after the page's first: on a page starting at 18,
				// cell 2 is type 20. The last page may have cells without a type, which the range
				// check skips.
				const int index = Editor.FirstShownIcon + static_cast<int>(j);
				if (index >= n || !cells[j].Holds(x, y)) {
					continue;
				}
				const CUnitType &type = *Editor.ShownTypes[index];
				char text[256];
				snprintf(text, sizeof(text), "%s \"%s\"", type.Ident.c_str(), type.Name.c_str());
				UI.StatusLine.Set(text);
				Editor.IconUnderCursor = index;
				return;
			}
		}
	}
	if (Editor.Mode == EditorEditTile) {
		for (int n = 0; n < 6; ++n) {
			if (BrushTextHit(n).Holds(x, y)) {
				ButtonUnderCursor = EditorBrushButton0 + n;
				// The value 1 stands for any button; EditorButtonPressed tests for the same 1
				// before it reads ButtonUnderCursor.
				CursorOn = 1;
				return;
			}
		}
		for (const TilePaletteEntry &entry : TilePaletteEntries()) {
			if (entry.Rect.Holds(x, y)) {
				ButtonUnderCursor = EditorTileButton0 + entry.Index;
				CursorOn = 1;
				return;
			}
		}
	}
	if (const int button = ModeButtonAt(x, y)) {
		ButtonUnderCursor = button;
		CursorOn = 1;
		Status(ModeHints[button - EditorSelectButton]);
		return;
	}
	if (UI.MenuButton.Present() && UI.MenuButton.Contains(x, y)) {
		ButtonAreaUnderCursor = 6; // the menu buttons' group
		ButtonUnderCursor = EditorMenuButton;
		CursorOn = 1;
		return;
	}
	// Going on would forget the unit under the cursor and clear the status line.
	if (CursorOn == CursorOnMinimap) {
		return;
	}
	UnitUnderCursor = nullptr;
	if (x >= UI.MapArea.X && x <= UI.MapArea.EndX && y >= UI.MapArea.Y && y <= UI.MapArea.EndY) {
		UI.MouseViewport = GetViewport(x, y);
		CursorOn = CursorOnMap;
		if (const CViewport *vp = UI.MouseViewport; vp && vp->ScreenPointOnMap(x, y)) {
			// Screen position to map pixels. With x = 300, a viewport at X = 176, MapX = 10,
			// 32-pixel tiles and OffsetX = 8, mx is 300 - 176 + 320 + 8 = 452.
			const int mx = x - vp->X + vp->MapX * TilePixelWidth + vp->OffsetX;
			const int my = y - vp->Y + vp->MapY * TilePixelHeight + vp->OffsetY;
			UnitUnderCursor = UnitOnScreen(nullptr, mx, my);
		}
		if (UnitUnderCursor) {
			ShowUnitStatus(*UnitUnderCursor);
			return;
		}
	}
	if (UI.MouseScroll && HandleMouseScrollArea(x, y)) {
		return;
	}
	UI.StatusLine.Clear();
}

void ChangeOwner(int player)
{
	if (!UnitUnderCursor || player < 0 || player >= PlayerMax) {
		return;
	}
	// The neutral player may receive units even when its slot is unused; any other new owner has
	// to be in use.
	if (player != PlayerNumNeutral && Map.Info.PlayerType[player] == PlayerNobody) {
		return;
	}
	ChangeUnitOwner(*UnitUnderCursor, Players[player]);
	Status("Unit owner modified");
}

// Indexed by Tools.MirrorMode, so a further mode needs a text here and a larger modulus in
// EditorKeyPressed.
const char *const MirrorTexts[] = {"Mirror editing disabled", "Mirror editing enabled: 2-side",
                                   "Mirror editing enabled: 4-side"};

// The key-scroll bit of an arrow or keypad key; 0 for other keys.
int ScrollBit(unsigned key)
{
	switch (key) {
	case SDLK_UP:
	case SDLK_KP8: return ScrollUp;
	case SDLK_DOWN:
	case SDLK_KP2: return ScrollDown;
	case SDLK_LEFT:
	case SDLK_KP4: return ScrollLeft;
	case SDLK_RIGHT:
	case SDLK_KP6: return ScrollRight;
	default: return 0;
	}
}

} // namespace

void ResetEditorInputState()
{
	PlacedDuringPress = false;
	LastTileX = LastTileY = -1;
	KeyScrollState = 0;
	MouseScrollState = 0;
	CursorBuilding = nullptr;
	UnitUnderCursor = nullptr;
}

bool EditorTileUnderCursor(int *x, int *y)
{
	// The viewport is the one UpdateUnderCursor stored. That does not run during a paint drag, so
	// a drag keeps to the viewport it began in.
	const CViewport *vp = UI.MouseViewport;
	if (!vp || !vp->ScreenPointOnMap(CursorX, CursorY)) {
		return false;
	}
	*x = vp->ScreenToMapX(CursorX);
	*y = vp->ScreenToMapY(CursorY);
	// Both outputs are already written when this is false, so callers may use them only on true.
	return Map.IsOnMap(*x, *y);
}

void EditorMouseMoved(int x, int y)
{
	ClampCursorToScreen(x, y);
	x = CursorX;
	y = CursorY;
	// The scroll cursor itself marks a middle-button scroll in progress. The null test matters:
	// two null cursors would also compare equal.
	if (GameCursor && GameCursor == UI.Scroll.Cursor) {
		// The middle-button scroll: a tile a move towards the motion.
		if (CViewport *vp = UI.MouseViewport ? UI.MouseViewport : UI.SelectedViewport) {
			const int reverse = UI.MouseScrollSpeedDefault < 0 ? -1 : 1;
			// The comparisons give only the sign of the motion: from 100 to 110 is 1 - 0 = 1, from
			// 100 to 90 is 0 - 1 = -1. A negative default scroll speed turns the direction round.
			const int dx = (x > CursorStartX) - (x < CursorStartX);
			const int dy = (y > CursorStartY) - (y < CursorStartY);
			vp->SetPosition(vp->MapX + reverse * dx, vp->MapY + reverse * dy, vp->OffsetX,
			                vp->OffsetY);
		}
		CursorStartX = x;
		CursorStartY = y;
		return;
	}
	int tx, ty;
	// Reaching another tile allows placing again, so a drag can set a row of units, at most one
	// attempt succeeding per tile.
	if (EditorTileUnderCursor(&tx, &ty) && (tx != LastTileX || ty != LastTileY)) {
		LastTileX = tx;
		LastTileY = ty;
		PlacedDuringPress = false;
	}
	// Returning before UpdateUnderCursor leaves CursorOn as it was, so a drag begun on the map
	// goes on painting and does not pick up buttons it passes.
	if (CursorOn == CursorOnMap && (MouseButtons & LeftBit) &&
	    (Editor.Mode == EditorEditTile || Editor.Mode == EditorEditUnit)) {
		ScrollAtViewportEdge();
		PaintOrPlace(true);
		return;
	}
	if (CursorOn == CursorOnMinimap && (MouseButtons & LeftBit)) {
		// The cursor is held inside the minimap first, so the coordinates passed on are always
		// ones the minimap covers.
		RestrictCursorToMinimap();
		CenterOnMinimap(CursorX, CursorY);
		return;
	}
	UpdateUnderCursor(x, y);
}

void EditorButtonPressed(unsigned button)
{
	// The low byte is the button number; higher bits are ignored here and on release.
	const unsigned number = button & 0xFF;
	if (CursorOn == 1) {
		if (ButtonUnderCursor == EditorMenuButton && ButtonAreaUnderCursor == 6) {
			// The press only arms the menu button. Its callback runs in EditorButtonReleased.
			if (number == LeftButton && !MenuButtonClicked) {
				Play(GameSounds.Click);
				MenuButtonClicked = true;
			}
			return;
		}
		// Dropping the attached type lets EditorAttachType pick one that fits the new mode.
		CursorBuilding = nullptr;
		switch (ButtonUnderCursor) {
		case EditorSelectButton: SetMode(EditorSelecting); return;
		case EditorUnitButton: SetMode(EditorEditUnit); return;
		case EditorTileButton: SetMode(EditorEditTile); return;
		case EditorStartButton: SetMode(EditorSetStartLocation); return;
		default: break;
		}
		if (Editor.Mode == EditorEditTile) {
			const int b = ButtonUnderCursor;
			if (b >= EditorBrushButton0 && b < EditorBrushButton0 + 4) {
				Tools.BrushSize = b - EditorBrushButton0 + 1;
			} else if (b == EditorBrushButton0 + 4) {
				Tools.RandomTiles = !Tools.RandomTiles;
			} else if (b == EditorBrushButton0 + 5) {
				Tools.FillerTiles = !Tools.FillerTiles;
			} else if (b >= EditorTileButton0 && b < EditorSelectButton) {
				// An index that is not among the palette's entries leaves ChosenTile unchanged.
				for (const TilePaletteEntry &entry : TilePaletteEntries()) {
					if (entry.Index == b - EditorTileButton0) {
						Tools.ChosenTile = entry.Index;
					}
				}
			}
		}
		return;
	}
	if (CursorOn == CursorOnMinimap) {
		if (number == LeftButton) {
			CenterOnMinimap(CursorX, CursorY);
		}
		return;
	}
	if (ModeWithPlayers() && Editor.PlayerUnderCursor != -1) {
		const int i = Editor.PlayerUnderCursor;
		if (Map.Info.PlayerType[i] != PlayerNobody) {
			Editor.ChosenPlayer = i;
			ThisPlayer = &Players[i];
		}
		return;
	}
	if (Editor.Mode == EditorEditUnit && Editor.IconUnderCursor != -1) {
		Editor.ChosenIcon = Editor.IconUnderCursor;
		// Set directly, since EditorAttachType would otherwise keep returning the type attached
		// before.
		CursorBuilding = Editor.ShownTypes[Editor.ChosenIcon];
		return;
	}
	if (Editor.Mode == EditorSelecting && number == RightButton && UnitUnderCursor) {
		if (UnitUnderCursor->Type->GivesResource) {
			EditResourceDialog(*UnitUnderCursor);
		} else {
			EditAiDialog(*UnitUnderCursor);
		}
		return;
	}
	if (CursorOn != CursorOnMap) {
		return;
	}
	// Edge scrolling and minimap centring act on the selected viewport, so a press on the map
	// selects the one it falls in.
	if (UI.MouseViewport) {
		UI.SelectedViewport = UI.MouseViewport;
	}
	if (number == LeftButton) {
		int tx, ty;
		if (Editor.Mode == EditorSetStartLocation && EditorTileUnderCursor(&tx, &ty)) {
			Players[Editor.ChosenPlayer].StartX = tx;
			Players[Editor.ChosenPlayer].StartY = ty;
		} else {
			PaintOrPlace(false);
		}
	} else if (number == MiddleButton) {
		// EditorMouseMoved measures the scroll from this point, and setting the cursor is what
		// starts it.
		CursorStartX = CursorX;
		CursorStartY = CursorY;
		GameCursor = UI.Scroll.Cursor;
	}
}

void EditorButtonReleased(unsigned button)
{
	// While scrolling, the release of any button ends the scroll and does nothing else.
	if (GameCursor && GameCursor == UI.Scroll.Cursor) {
		GameCursor = UI.Point.Cursor;
		return;
	}
	if ((button & 0xFF) != LeftButton) {
		return;
	}
	// Disarmed in either case, but the callback runs only if the cursor is still on the button, so
	// moving away before the release cancels it.
	if (MenuButtonClicked) {
		MenuButtonClicked = false;
		if (CursorOn == 1 && ButtonUnderCursor == EditorMenuButton && UI.MenuButton.Callback) {
			UI.MenuButton.Callback->action("");
		}
	}
	PlacedDuringPress = false;
}

void EditorKeyPressed(unsigned key, unsigned keychar)
{
	if (HandleKeyModifiersDown(key, keychar)) {
		return;
	}
	const bool ctrl = (KeyModifiers & ModifierControl) != 0;
	const bool alt = (KeyModifiers & ModifierAlt) != 0;
	if (key >= '0' && key <= '9' && !ctrl && !alt) {
		// '1' to '9' mean players 0 to 8, '0' the neutral player.
		ChangeOwner(key == '0' ? PlayerNumNeutral : static_cast<int>(key - '1'));
		return;
	}
	if (const int bit = ScrollBit(key)) {
		// The bit stays set while the key is held; EditorKeyReleased clears it. Two arrows
		// together give both bits.
		KeyScrollState |= bit;
		return;
	}
	switch (key) {
	case SDLK_DELETE:
		if (UnitUnderCursor) {
			EditorRemoveUnit(*UnitUnderCursor);
			UnitUnderCursor = nullptr;
			Status("Unit deleted");
		}
		return;
	case 'm':
		if (ctrl) {
			Tools.MirrorMode = (Tools.MirrorMode + 1) % 3;
			Status(MirrorTexts[Tools.MirrorMode]);
			return;
		}
		break;
	case 'r':
		if (ctrl) {
			EditorCreateRandomMap();
			return;
		}
		break;
	case 'f':
		if (ctrl || alt) {
			ToggleFullScreen();
			return;
		}
		break;
	case 'x':
		if (ctrl || alt) {
			Exit(0);
		}
		break;
	case 'v':
		CycleViewportMode((KeyModifiers & ModifierShift) ? -1 : 1);
		return;
	default: break;
	}
	// Keys that no case consumed go to the script hook, among them 'm' and 'r' without Control.
	CallCommandKeyHook(key);
}

void EditorKeyReleased(unsigned key, unsigned keychar)
{
	if (HandleKeyModifiersUp(key, keychar)) {
		return;
	}
	// Other keys have bit 0, and masking with ~0 changes nothing.
	KeyScrollState &= ~ScrollBit(key);
}
