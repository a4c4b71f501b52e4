// The info panel: one selected unit's content panels and production, the
// icons of several selected units, or with none the unit under the cursor
// or the list of players.
#include <cstdio>

#include "kestrovan/player.h"
#include "kestrovan/selection.h"
#include "map/map.h"
#include "orders/order.h"
#include "ui/button_style.h"
#include "ui/game_screen.h"
#include "ui/icons.h"
#include "ui/info_panel.h"
#include "ui/input.h"
#include "ui/interface.h"
#include "ui/panel_contents.h"
#include "unit/unit.h"
#include "unit/unit_variables_update.h"
#include "unit/unittype.h"
#include "unit/upgrade.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

namespace {

// The button groups of the info panel under the cursor.
enum { AreaSelected = 0, AreaTraining, AreaUpgrading, AreaResearching, AreaTransporting };
// MouseButtons holds button b as bit 1 << b (ButtonBit in ui/input.cpp); the left button is number
// 1.
constexpr unsigned LeftButtonBit = 1 << 1;

bool CursorOnIcon(int area, int index)
{
	return ButtonAreaUnderCursor == area && ButtonUnderCursor == index;
}

// Hover while the cursor is on the icon, pressed while the left button is
// held there.
unsigned IconFlags(int area, int index)
{
	if (!CursorOnIcon(area, index)) {
		return 0;
	}
	// 3 is hover and pressed together in DrawUIButton's flags. The bit says that the button is
	// down, not where it was pressed.
	return (MouseButtons & LeftButtonBit) ? 3 : 1;
}

void DrawIconSlot(const CIcon *icon, int player, const CUIButton &slot, int area, int index)
{
	DrawUIButton(icon, player, slot.Style, IconFlags(area, index), slot.X, slot.Y, "");
}

const CIcon *TypeIcon(const CUnitType *type)
{
	// A null result may be passed on: DrawUIButton draws nothing for it.
	return type ? type->Icon.Icon : nullptr;
}

bool SeenAsOwn(const CUnit &unit)
{
	// ThisPlayer can be null, so it is tested before the team and alliance checks use it.
	return ReplayRevealMap || unit.Player == ThisPlayer ||
	       (ThisPlayer && (unit.IsTeamed(*ThisPlayer) || ThisPlayer->IsAllied(unit)));
}

int BackgroundFrame(const CUnit &unit)
{
	if (!SeenAsOwn(unit)) {
		return 0;
	}
	// Work in progress is tested before mana, so a unit with mana that is training shows frame 3,
	// not 2.
	switch (unit.CurrentAction()) {
		case UnitActionTrain:
		case UnitActionUpgradeTo:
		case UnitActionResearch:
		case UnitActionBuilt:
			return 3;
		default:
			break;
	}
	const CUnitVariable *mana = UnitStatsVariable(unit, MANA_INDEX);
	return mana && mana->Max > 0 ? 2 : 1;
}

// The training queue: one trained type with its caption, or the queue's
// icons under the queue's caption.
void DrawTraining(const CUnit &unit)
{
	// Orders[1] is read only when the count is not 1, so the order of the two tests matters; the
	// unit must have at least one order. Train followed by train is a queue, train followed by
	// another action is shown as single.
	const bool single = unit.OrderCount == 1 || unit.Orders[1]->Action != UnitActionTrain;
	if (single) {
		if (!UI.SingleTrainingText.empty()) {
			DrawText(UI.SingleTrainingTextX, UI.SingleTrainingTextY, UI.SingleTrainingFont,
			         UI.SingleTrainingText);
		}
		if (UI.SingleTrainingButton) {
			DrawIconSlot(TypeIcon(unit.CurrentOrder()->Type), unit.Player->Index,
			             *UI.SingleTrainingButton, AreaTraining, 0);
		}
		return;
	}
	if (!UI.TrainingText.empty()) {
		DrawTextCentered(UI.TrainingTextX, UI.TrainingTextY, UI.TrainingFont, UI.TrainingText);
	}
	// The slot number is the order's place in the queue. With train, train, another action, train,
	// the slots 0, 1 and 3 are filled and 2 stays empty; the icons do not move up. Orders beyond
	// the last button are not shown.
	for (size_t j = 0; j < unit.OrderCount && j < UI.TrainingButtons.size(); ++j) {
		const COrder &order = *unit.Orders[j];
		if (order.Action == UnitActionTrain) {
			DrawIconSlot(TypeIcon(order.Type), unit.Player->Index, UI.TrainingButtons[j],
			             AreaTraining, static_cast<int>(j));
		}
	}
}

// The passengers' icons with their life and mana bars.
void DrawPassengers(const CUnit &unit)
{
	CUnit *passenger = unit.UnitInside;
	size_t slot = 0;
	// The walk ends by InsideCount as well as by a null link, so it does not depend on the list
	// ending in null. Units inside that have not boarded are passed over without using a slot:
	// boarded, not boarded, boarded fills slots 0 and 1.
	for (int i = 0; i < unit.InsideCount && passenger; ++i, passenger = passenger->NextContained) {
		if (!passenger->Boarded) {
			continue;
		}
		if (slot >= UI.TransportingButtons.size()) {
			break;
		}
		const CUIButton &button = UI.TransportingButtons[slot];
		const CIcon *icon = TypeIcon(passenger->Type);
		DrawIconSlot(icon, passenger->Player->Index, button, AreaTransporting, static_cast<int>(slot));
		UiDrawLifeBar(*passenger, button.X, button.Y);
		const CUnitVariable *mana = UnitStatsVariable(*passenger, MANA_INDEX);
		if (icon && icon->G && !passenger->Type->CanCastSpell.empty() && passenger->Variable.size() > MANA_INDEX &&
		    passenger->Variable[MANA_INDEX].Max > 0) {
			const int w = icon->G->Width;
			// The life bar starts right below the icon and is 7 high; this bar starts 3 lower and
			// is 4 high, so it covers the life bar's lower rows and has to be drawn after it.
			const int y = button.Y + icon->G->Height + 3;
			FillRectangleClip(ColorBlack, button.X, y, w, 4);
			if (mana && mana->Max > 0) {
				const CUnitVariable &own = passenger->Variable[MANA_INDEX];
				// The value is the passenger's own while the maximum comes from UnitStatsVariable,
				// so the share is clamped to 0 to 100 before it is scaled. The product is taken in
				// 64 bits. 50 of 200 on an icon 46 wide gives 25 percent and 11 pixels.
				const long long percent = static_cast<long long>(own.Value) * 100 / mana->Max;
				const int fill = static_cast<int>(std::min(100LL, std::max(0LL, percent)) * w / 100);
				FillRectangleClip(ColorBlue, button.X + 1, y + 1, fill, 2);
			}
		}
		if (CursorOnIcon(AreaTransporting, static_cast<int>(slot))) {
			UI.StatusLine.Set(passenger->Type->Name);
		}
		++slot;
	}
}

// The list of players when nothing is selected and nothing is under the
// cursor.
void DrawPlayerList(const CInfoPanel &panel)
{
	DrawText(panel.X + 1, panel.Y + 1, GameFont, "Kestrovan");
	std::string normal, reverse;
	// The default text colours are shared by later drawing: they are saved here, changed for each
	// row and put back after the loop.
	GetDefaultTextColors(&normal, &reverse);
	int y = panel.Y + 25;
	// The loop stops before the last player slot. The number shown is the player's index while y
	// advances only for listed players: with players 0 and 3 in use, they stand in adjacent rows,
	// 10 pixels apart.
	for (int i = 0; i < PlayerMax - 1; ++i) {
		const CPlayer &p = Players[i];
		if (p.Type == PlayerNobody) {
			continue;
		}
		const char *colour = !ThisPlayer ? nullptr
		                     : ThisPlayer->IsAllied(p) ? "green"
		                     : ThisPlayer->IsEnemy(p)  ? "red"
		                                               : nullptr;
		// Set in each row, so a player who is neither ally nor enemy does not inherit the colour
		// of the row before.
		SetDefaultTextColors(colour ? colour : normal, reverse);
		DrawNumber(panel.X + 9, y, GameFont, i);
		DrawRectangleClip(ColorWhite, panel.X + 1, y, 6, 6);
		FillRectangleClip(p.Color, panel.X + 2, y + 1, 4, 4);
		DrawText(panel.X + 17, y, GameFont, p.Name);
		DrawNumber(panel.X + 65, y, GameFont, p.Score);
		y += 10;
	}
	SetDefaultTextColors(normal, reverse);
}

} // namespace

void DrawInfoPanelBackground(int frame)
{
	if (CGraphic *g = UI.InfoPanel.G) {
		if (g->IsLoaded()) {
			g->DrawFrameClip(frame, UI.InfoPanel.X, UI.InfoPanel.Y);
		}
	}
}

void UiDrawLifeBar(const CUnit &unit, int x, int y)
{
	const CIcon *icon = TypeIcon(unit.Type);
	// The bar takes its width and place from the icon, and the size check keeps the HP_INDEX
	// access below within the vector.
	if (!icon || !icon->G || unit.Variable.size() <= HP_INDEX) {
		return;
	}
	const int w = icon->G->Width;
	y += icon->G->Height;
	FillRectangleClip(ColorBlack, x, y, w, 7);
	const CUnitVariable &hp = unit.Variable[HP_INDEX];
	if (hp.Value > 0) {
		// A maximum of 0 gives 0 percent instead of a division by zero, and a value above the
		// maximum counts as 100. 30 of 60 points on an icon 46 wide fills 23 pixels; 1 of 200
		// rounds down to 0 and leaves the bar black.
		const int percent = hp.Max > 0 ? static_cast<int>(std::min(100LL, static_cast<long long>(hp.Value) * 100 / hp.Max)) : 0;
		FillRectangleClip(LifeBarColor(percent), x + 1, y + 1, percent * w / 100, 5);
	}
}

void DrawUnitInfo(const CUnit &unit)
{
	// The computed variables are refreshed in a copy: the display leaves
	// the game state as every host has it.
	ShowVariablesOf(&unit);
	for (const InfoPanelContent *panel : UI.InfoPanelContents) {
		// A panel's condition covers all its contents; each content then has its own condition as
		// well.
		if (!CanShowContent(panel->Condition.get(), unit)) {
			continue;
		}
		for (const auto &content : panel->Contents) {
			if (CanShowContent(content->Condition.get(), unit)) {
				content->Draw(unit, panel->DefaultFont);
			}
		}
	}
	// Dropped only after the last content has drawn, since the contents read their values from
	// that copy.
	ShowVariablesOf(nullptr);
	if (UI.SingleSelectedButton) {
		DrawIconSlot(TypeIcon(unit.Type), unit.Player->Index, *UI.SingleSelectedButton, AreaSelected, 0);
	}
	// CInfoPanel::Draw also comes here for the unit under the cursor with nothing selected; that
	// unit gets its contents and icon but not its production or passengers.
	if (NumSelected != 1 || Selected[0] != &unit) {
		return;
	}
	const COrder &order = *unit.CurrentOrder();
	// The three production cases return, so passengers are drawn only for a unit doing none of
	// them.
	switch (order.Action) {
		case UnitActionTrain:
			DrawTraining(unit);
			return;
		case UnitActionUpgradeTo:
			if (UI.UpgradingButton) {
				DrawIconSlot(TypeIcon(order.Type), unit.Player->Index, *UI.UpgradingButton, AreaUpgrading, 0);
			}
			return;
		case UnitActionResearch:
			// Arg1.Ptr carries no type; it is read as an upgrade only under the research action.
			if (UI.ResearchingButton && order.Arg1.Ptr) {
				const CIcon *icon = static_cast<const CUpgrade *>(order.Arg1.Ptr)->Icon;
				DrawIconSlot(icon, unit.Player->Index, *UI.ResearchingButton, AreaResearching, 0);
			}
			return;
		default:
			break;
	}
	if (!unit.Type->CanTransport.empty() && unit.BoardCount > 0) {
		DrawPassengers(unit);
	}
}

void CInfoPanel::Draw() const
{
	if (NumSelected == 1) {
		const CUnit &unit = *Selected[0];
		DrawInfoPanelBackground(BackgroundFrame(unit));
		DrawUnitInfo(unit);
		if (CursorOnIcon(AreaSelected, 0)) {
			UI.StatusLine.Set(unit.Type->Name);
		}
		return;
	}
	DrawInfoPanelBackground(0);
	if (NumSelected > 1) {
		const size_t slots = UI.SelectedButtons.size();
		// Selected units beyond the available buttons get no icon; they are counted in the text
		// below.
		for (size_t i = 0; i < static_cast<size_t>(NumSelected) && i < slots; ++i) {
			const CUnit &unit = *Selected[i];
			const CUIButton &button = UI.SelectedButtons[i];
			DrawUIButton(TypeIcon(unit.Type), ThisPlayer ? ThisPlayer->Index : 0, button.Style,
			             IconFlags(AreaSelected, static_cast<int>(i)), button.X, button.Y, "");
			UiDrawLifeBar(unit, button.X, button.Y);
			if (CursorOnIcon(AreaSelected, static_cast<int>(i))) {
				UI.StatusLine.Set(unit.Type->Name);
			}
		}
		if (static_cast<size_t>(NumSelected) > slots) {
			char text[16];
			// 12 units selected with 9 buttons gives "+3". A plus sign, ten digits and the
			// terminator fit the 16 bytes.
			snprintf(text, sizeof(text), "+%u", static_cast<unsigned>(NumSelected - slots));
			DrawText(UI.MaxSelectedTextX, UI.MaxSelectedTextY, UI.MaxSelectedFont, text);
		}
		return;
	}
	// A unit under the cursor that ThisPlayer cannot see is treated as none, and the player list
	// is drawn instead of its details.
	if (UnitUnderCursor && ThisPlayer && UnitUnderCursor->IsVisible(*ThisPlayer)) {
		DrawUnitInfo(*UnitUnderCursor);
		return;
	}
	DrawPlayerList(*this);
}

void DrawInfoPanel()
{
	UI.InfoPanel.Draw();
}
