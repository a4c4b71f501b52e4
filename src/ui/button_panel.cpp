// The command button panel: which definitions the selection shows, how
// they are drawn, and what clicking them does. Every order leaves through
// the send functions.
#include "ui/button_panel.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "kestrovan/spells.h"
#include "kestrovan/translate.h"
#include "map/map.h"
#include "network/send.h"
#include "orders/order.h"
#include "sound/sound.h"
#include "ui/button_action.h"
#include "ui/button_style.h"
#include "ui/game_screen.h"
#include "ui/icons.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/status_displays.h"
#include "unit/unit.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"
#include "video/cursor.h"
#include "video/graphic.h"

// Turns the selection into a set of usable buttons, draws that set and carries out clicks on it.
// CButtonPanel::Update copies matching definitions of the current level into CurrentButtons, and
// drawing, clicks and hot keys then read those copies. A click runs at once, switches the level,
// or starts a targeting or placing mode whose details are left in the cursor variables.
// CurrentButtonLevel must be set before UpdateButtonPanel is called, because the rebuild filters
// by it. CancelBuildingMode leads back from those modes to level 0.
int CursorAction = 0;
int CursorValue = 0;

namespace {

// The button group of the command buttons under the cursor.
constexpr int ButtonPanelArea = 5;
// Tested against MouseButtons while drawing, to tell a pressed button from one merely under the
// cursor.
constexpr unsigned LeftButtonBit = 1 << 1;
constexpr int EscapeKey = 27;

int SlotCount()
{
	return static_cast<int>(UI.ButtonPanel.Buttons.size());
}

// The slots that both the panel and the current set have.
int SetSlotCount()
{
	// If the set was built with 9 entries and a script then lays out 6 slots, this gives 6; with
	// 12 slots it gives 9. Loops bounded by it stay inside both arrays.
	return CurrentButtons ? std::min(SlotCount(), CurrentButtonCount) : 0;
}

// The first selected unit is the local player's or a team-mate's.
bool SelectionIsOurs()
{
	// The count is tested first because Selected[0] is read only when something is selected.
	return NumSelected > 0 && ThisPlayer &&
	       (Selected[0]->Player == ThisPlayer || ThisPlayer->IsTeamed(*Selected[0]->Player));
}

const CUnitType *ButtonUnitType(const ButtonAction &button)
{
	const int v = button.Value;
	// The sign test must precede the cast: -1 as a size_t would be a huge number. The result can
	// also be null when the table's own entry is null.
	return v >= 0 && static_cast<size_t>(v) < UnitTypes.size() ? UnitTypes[v] : nullptr;
}

CUpgrade *ButtonUpgrade(const ButtonAction &button)
{
	const int v = button.Value;
	return v >= 0 && static_cast<size_t>(v) < AllUpgrades.size() ? AllUpgrades[v] : nullptr;
}

// A value that names no type, upgrade or spell makes the button unusable
// instead of indexing past a table.
bool ValueNamesSomething(const ButtonAction &button)
{
	switch (button.Action) {
		case ButtonBuild:
		case ButtonTrain:
		case ButtonUpgradeTo:
			return ButtonUnitType(button) != nullptr;
		case ButtonResearch:
			return ButtonUpgrade(button) != nullptr;
		case ButtonSpellCast:
			return SpellTypeBySlot(button.Value) != nullptr;
		default:
			return true;
	}
}

bool Usable(const CUnit &unit, const ButtonAction &button)
{
	// The value is tested even when the definition names its own check, since "check-true" would
	// accept a definition whose type does not exist. RunButton depends on this, because it
	// dereferences the type or upgrade without testing again.
	return ValueNamesSomething(button) && IsButtonAllowed(unit, button);
}

// The text a unit's set is chosen by: its type, or the cancel buttons of
// what it is busy with.
std::string UnitMaskName(const CUnit &unit)
{
	// The two cancel texts stand in for a type identifier, so a definition lists "cancel-build" in
	// ForUnit to appear while the unit is being built. The type's own buttons disappear meanwhile,
	// except those with the mask "*".
	switch (unit.CurrentAction()) {
		case UnitActionUpgradeTo:
		case UnitActionResearch:
			return "cancel-upgrade";
		case UnitActionBuilt:
			return "cancel-build";
		default:
			return unit.Type->Ident;
	}
}

bool AllSelected(bool (*test)(const CUnit &, const ButtonAction &), const ButtonAction &button)
{
	for (int i = 0; i < NumSelected; ++i) {
		if (!test(*Selected[i], button)) {
			return false;
		}
	}
	// Without this an empty selection would pass each test, as the loop would find nothing to
	// refuse.
	return NumSelected > 0;
}

bool OrderIsOneOf(const CUnit &unit, std::initializer_list<int> actions)
{
	for (int action : actions) {
		if (unit.CurrentAction() == action) {
			return true;
		}
	}
	return false;
}

// Bit 4: every selected unit already does what the button orders.
bool ButtonActive(const ButtonAction &button)
{
	// Actions without a row here are never shown as active. Harvest and return-goods share one
	// order, so both light up while the units gather.
	static const struct {
		int button;
		std::initializer_list<int> orders;
	} rows[] = {
		{ButtonMove, {UnitActionMove, UnitActionBuild, UnitActionFollow}},
		{ButtonAttack, {UnitActionAttack}},
		{ButtonRepair, {UnitActionRepair}},
		{ButtonHarvest, {UnitActionResource}},
		{ButtonReturn, {UnitActionResource}},
		{ButtonPatrol, {UnitActionPatrol}},
		{ButtonAttackGround, {UnitActionAttackGround}},
		{ButtonStop, {UnitActionStill}},
		{ButtonStandGround, {UnitActionStandGround}},
	};
	for (const auto &row : rows) {
		if (row.button != button.Action) {
			continue;
		}
		for (int i = 0; i < NumSelected; ++i) {
			if (!OrderIsOneOf(*Selected[i], row.orders)) {
				return false;
			}
		}
		return NumSelected > 0;
	}
	return false;
}

// Bit 0x10: every selected unit has the button's automatic work on.
bool ButtonAuto(const ButtonAction &button)
{
	if (button.Action == ButtonRepair) {
		return AllSelected([](const CUnit &u, const ButtonAction &) { return u.AutoRepair != 0; }, button);
	}
	if (button.Action == ButtonSpellCast) {
		return AllSelected(
		    [](const CUnit &u, const ButtonAction &b) {
			    // The spell slot is checked against the unit's own list, so a unit with a shorter
			    // or empty list counts as off.
			    return b.Value >= 0 && static_cast<size_t>(b.Value) < u.AutoCastSpell.size() &&
			           u.AutoCastSpell[b.Value];
		    },
		    button);
	}
	return false;
}

std::string KeyText(int key)
{
	if (key == EscapeKey) {
		return "ESC";
	}
	return key ? std::string(1, static_cast<char>(toupper(key))) : std::string();
}

int Flush()
{
	// 0 while Shift is held, otherwise 1; the send functions receive it as their flush argument.
	return (KeyModifiers & ModifierShift) ? 0 : 1;
}

void ClearStatusAndCosts()
{
	UI.StatusLine.Clear();
	ClearCosts();
}

void StartTargeting(const ButtonAction &button)
{
	// CursorAction and CursorValue keep what was clicked after the set is rebuilt. Level 9 is set
	// before the rebuild so that the panel shows the buttons defined for targeting, and the prompt
	// is written last.
	CursorState = CursorStateSelect;
	GameCursor = UI.YellowHair.Cursor;
	CursorAction = button.Action;
	CursorValue = button.Value;
	CurrentButtonLevel = 9;
	UpdateButtonPanel();
	UI.StatusLine.Set(Translate("Select Target"));
}

// Control-click on an automatic work: on for every selected unit that has
// it off when any has it off, else off for all; only changes are sent.
void ToggleAuto(bool (*isOn)(const CUnit &, int), void (*send)(CUnit &, int, int), int value)
{
	bool anyOff = false;
	for (int i = 0; i < NumSelected; ++i) {
		anyOff = anyOff || !isOn(*Selected[i], value);
	}
	for (int i = 0; i < NumSelected; ++i) {
		// With units on, off, on, anyOff is true and only the second gets a command, with 1. With
		// all three on, anyOff is false and each gets a command with 0.
		if (isOn(*Selected[i], value) != anyOff) {
			send(*Selected[i], value, anyOff ? 1 : 0);
		}
	}
}

bool AutoRepairOn(const CUnit &unit, int)
{
	return unit.AutoRepair != 0;
}

void SendAutoRepair(CUnit &unit, int, int on)
{
	SendCommandAutoRepair(unit, on);
}

bool AutoCastOn(const CUnit &unit, int spell)
{
	// A negative spell becomes a huge size_t in the cast and so reads as off.
	return static_cast<size_t>(spell) < unit.AutoCastSpell.size() && unit.AutoCastSpell[spell];
}

void SendAutoCast(CUnit &unit, int spell, int on)
{
	SendCommandAutoSpellCast(unit, spell, on);
}

void ForEverySelected(void (*order)(CUnit &, int))
{
	const int flush = Flush();
	for (int i = 0; i < NumSelected; ++i) {
		order(*Selected[i], flush);
	}
}

// What a click on the button does, by its action.
void RunButton(const ButtonAction &button)
{
	// ButtonPanelClick has already made sure that something is selected, so Selected[0] can be
	// used here.
	CUnit &unit = *Selected[0];
	const int flush = Flush();
	const bool control = (KeyModifiers & ModifierControl) != 0;
	switch (button.Action) {
		case ButtonRepair:
			if (control) {
				ToggleAuto(AutoRepairOn, SendAutoRepair, 0);
			} else {
				StartTargeting(button);
			}
			return;
		case ButtonSpellCast:
			if (!control) {
				StartTargeting(button);
			} else if (SpellTypeBySlot(button.Value) && SpellTypeBySlot(button.Value)->AutoCast) {
				ToggleAuto(AutoCastOn, SendAutoCast, button.Value);
			} else {
				PlayGameSound(GameSounds.PlacementError.Sound, 255);
			}
			return;
		case ButtonUnload:
			// A lone idle unit on a coast field, or one that cannot move, unloads where it is.
			// Otherwise the player picks the place.
			if ((NumSelected == 1 && unit.CurrentAction() == UnitActionStill &&
			     Map.IsCoastField(unit.X, unit.Y)) ||
			    !CanMove(unit)) {
				SendCommandUnload(unit, unit.X, unit.Y, nullptr, flush);
			} else {
				StartTargeting(button);
			}
			return;
		case ButtonBuild: {
			const CUnitType &type = *ButtonUnitType(button);
			// Nonzero means the player cannot pay, and the click ends before placing mode begins.
			if (unit.Player->MissingUnitTypeCosts(type)) {
				return;
			}
			UI.StatusLine.Set(Translate("Select Location"));
			ClearCosts();
			// No command is sent yet: CursorBuilding holds the type to place. It points at the
			// entry in the type table, so it outlives the button.
			CursorBuilding = &type;
			CurrentButtonLevel = 9;
			UpdateButtonPanel();
			return;
		}
		case ButtonStop:
			for (int i = 0; i < NumSelected; ++i) {
				SendCommandStop(*Selected[i]);
			}
			return;
		case ButtonButton:
			// The button's Value is the level to open, so a Value of 2 shows the definitions made
			// with Level 2.
			CurrentButtonLevel = button.Value;
			UpdateButtonPanel();
			return;
		case ButtonTrain: {
			CUnitType &type = *UnitTypes[button.Value];
			// The queue is tested again at the click because the unit may have begun training
			// since the set was built.
			if (unit.CurrentAction() == UnitActionTrain && !EnableTrainingQueue) {
				unit.Player->ShowNotice(1, unit.X, unit.Y, "Unit training queue is full");
				return;
			}
			if (unit.Player->CheckUnitLimits(type) < 0 || unit.Player->MissingUnitTypeCosts(type)) {
				return;
			}
			SendCommandTrain(unit, type, flush);
			ClearStatusAndCosts();
			return;
		}
		case ButtonStandGround:
			ForEverySelected(SendCommandStandGround);
			return;
		case ButtonReturn:
			ForEverySelected([](CUnit &u, int f) { SendCommandReturn(u, nullptr, f); });
			return;
		case ButtonResearch: {
			CUpgrade &upgrade = *ButtonUpgrade(button);
			if (unit.Player->MissingCosts(upgrade.Costs)) {
				return;
			}
			SendCommandResearch(unit, upgrade, flush);
			ClearStatusAndCosts();
			return;
		}
		case ButtonUpgradeTo: {
			CUnitType &type = *UnitTypes[button.Value];
			if (unit.Player->MissingUnitTypeCosts(type)) {
				return;
			}
			SendCommandUpgradeTo(unit, type, flush);
			ClearStatusAndCosts();
			return;
		}
		case ButtonCancel:
		case ButtonCancelUpgrade:
			// Only a single selected unit has its work cancelled. The return to level 0 below
			// happens in any case, so the same button also leaves targeting.
			if (NumSelected == 1) {
				if (unit.CurrentAction() == UnitActionUpgradeTo) {
					SendCommandCancelUpgradeTo(unit);
				} else if (unit.CurrentAction() == UnitActionResearch) {
					SendCommandCancelResearch(unit);
				}
			}
			CancelBuildingMode();
			return;
		case ButtonCancelTrain:
			SendCommandCancelTrain(unit, -1, nullptr);
			ClearStatusAndCosts();
			return;
		case ButtonCancelBuild:
			if (NumSelected == 1) {
				SendCommandDismiss(unit);
			}
			ClearStatusAndCosts();
			return;
		default: // move, attack, harvest, patrol, attack-ground
			StartTargeting(button);
			return;
	}
}

} // namespace

void CButtonPanel::Update()
{
	// The old set is freed before the selection is looked at, so an early return leaves a null set
	// with count 0. References into the old set are invalid from here on.
	delete[] CurrentButtons;
	CurrentButtons = nullptr;
	CurrentButtonCount = 0;
	if (!SelectionIsOurs() || Buttons.empty()) {
		return;
	}
	const CUnit &first = *Selected[0];
	bool group = false;
	for (int i = 1; i < NumSelected; ++i) {
		// Several units of one type are not a group: they use that type's own buttons, judged by
		// the first unit alone. Mixed types use the race's "-group" mask, and each unit must pass.
		group = group || Selected[i]->Type != first.Type;
	}
	const std::string maskName =
	    group ? PlayerRaces.Race[ThisPlayer->Race].Name + "-group" : UnitMaskName(first);
	const int slots = static_cast<int>(Buttons.size());
	CurrentButtons = new ButtonAction[slots];
	CurrentButtonCount = slots;
	for (int i = 0; i < slots; ++i) {
		// A new entry starts with Pos 0, which the readers would take for a real button; -1 marks
		// the slot as empty.
		CurrentButtons[i].Pos = -1;
	}
	// A later definition for the same slot replaces an earlier one.
	for (const ButtonAction *def : ButtonDefinitions) {
		if (def->Level != CurrentButtonLevel || def->Pos < 1 || def->Pos > slots ||
		    !ButtonMaskMatches(def->UnitMask, maskName)) {
			continue;
		}
		const bool usable = group ? AllSelected(Usable, *def) : Usable(first, *def);
		if (usable) {
			// Positions count from 1 and the array from 0. An unusable definition is not stored,
			// so an earlier usable one for the same slot stays visible.
			CurrentButtons[def->Pos - 1] = *def;
		}
	}
}

void UpdateButtonPanel()
{
	UI.ButtonPanel.Update();
}

void DrawButtonPanel()
{
	const CButtonPanel &panel = UI.ButtonPanel;
	if (panel.G && panel.G->IsLoaded()) {
		panel.G->DrawSubClip(0, 0, panel.G->ImageWidth, panel.G->ImageHeight, panel.X, panel.Y);
	}
	// A set left over from a selection a script emptied or handed away
	// shows nothing until the next rebuild.
	if (!CurrentButtons || !SelectionIsOurs()) {
		return;
	}
	const int owner = Selected[0]->Player->Index;
	for (int i = 0; i < SetSlotCount(); ++i) {
		const ButtonAction &button = CurrentButtons[i];
		const CUIButton &slot = panel.Buttons[i];
		// Drawing needs the slot's style and the button's icon.
		if (button.Pos == -1 || !slot.Style || !button.Icon.Icon) {
			continue;
		}
		const bool hover = ButtonAreaUnderCursor == ButtonPanelArea && ButtonUnderCursor == i;
		// 1 means the cursor is over the button and 2 that it is also pressed; the other bits are
		// added. A pressed button that is active and automatic gets 2 + 4 + 16 = 22.
		unsigned flags = hover ? ((MouseButtons & LeftButtonBit) ? 2 : 1) : 0;
		if (ButtonActive(button)) {
			flags |= 4;
		}
		if (ButtonAuto(button)) {
			flags |= 0x10;
		}
		DrawUIButton(button.Icon.Icon, owner, slot.Style, flags, slot.X, slot.Y,
		             panel.ShowCommandKey ? KeyText(button.Key) : std::string());
		// The hint and costs are refreshed on each draw while the cursor rests here, but not
		// during chat.
		if (hover && !ChatActive) {
			UpdateStatusLineForButton(button);
		}
	}
}

void ButtonPanelClick(int slot)
{
	// The bounds test comes first, so a negative slot or one beyond the set never reaches the
	// array.
	if (slot < 0 || slot >= SetSlotCount() || CurrentButtons[slot].Pos == -1 ||
	    !SelectionIsOurs()) {
		return;
	}
	PlayGameSound(GameSounds.Click.Sound, 255);
	// The panel may be rebuilt while the button runs.
	const ButtonAction button = CurrentButtons[slot];
	RunButton(button);
}

bool ButtonPanelHotKey(int key)
{
	if (!CurrentButtons) {
		return false;
	}
	// An upper-case letter is lowered first, so 'A' finds a button whose key is 'a'. Codes from
	// 128 up are compared unchanged.
	if (key < 128 && isupper(key)) {
		key = tolower(key);
	}
	for (int i = 0; i < SetSlotCount(); ++i) {
		if (CurrentButtons[i].Pos != -1 && CurrentButtons[i].Key == key) {
			// The lowest slot with the key wins. True is returned even if the click itself is then
			// refused.
			ButtonPanelClick(i);
			return true;
		}
	}
	return false;
}

void UpdateStatusLineForButton(const ButtonAction &button)
{
	UI.StatusLine.Set(button.Hint);
	switch (button.Action) {
		case ButtonBuild:
		case ButtonTrain:
		case ButtonUpgradeTo:
			if (const CUnitType *type = ButtonUnitType(button); type && ThisPlayer) {
				// The costs come from the local player's stats for the type, not from the selected
				// unit's owner, who may be a team-mate.
				SetCosts(0, type->Demand, type->Stats[ThisPlayer->Index].Costs);
				return;
			}
			break;
		case ButtonSpellCast:
			if (const SpellType *spell = SpellTypeBySlot(button.Value)) {
				SetCosts(spell->ManaCost, 0, nullptr);
				return;
			}
			break;
		case ButtonResearch:
			if (const CUpgrade *upgrade = ButtonUpgrade(button)) {
				SetCosts(0, 0, upgrade->Costs);
				return;
			}
			break;
		default:
			break;
	}
	// Reached by actions without costs and by values that name nothing, so the costs of the button
	// shown before do not linger.
	ClearCosts();
}

void CancelBuildingMode()
{
	ClearStatusAndCosts();
	// The level goes back to 0 before the rebuild; in the other order the panel would still show
	// level 9.
	CurrentButtonLevel = 0;
	UpdateButtonPanel();
	GameCursor = UI.Point.Cursor;
	CursorState = CursorStatePoint;
	CursorBuilding = nullptr;
}
