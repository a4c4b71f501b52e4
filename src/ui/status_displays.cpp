// The game screen's text and number displays: the status line, the cost
// line, the resource bar and the game timer.
#include <cstdio>

#include "game/trigger.h"
#include "kestrovan/player.h"
#include "ui/game_screen.h"
#include "ui/interface.h"
#include "ui/status_displays.h"
#include "video/font.h"
#include "video/graphic.h"
#include "video/video.h"

int Costs[MaxCostEntries];
int CostsMana = 0;

namespace {

// Game cycles in a second of the timer.
constexpr int TimerCyclesPerSecond = 30;

// A resource-bar entry's icon, when it has an image.
void DrawResourceIcon(const CResourceInfo &info, int frame, int x, int y)
{
	if (info.G && info.G->IsLoaded()) {
		info.G->DrawFrameClip(frame, x, y);
	}
}

// A stock in the game font, or from 100000 on in the small font 3 pixels
// lower so that it fits.
void DrawStock(const CResourceInfo &info, int value)
{
	if (value >= 100000 && SmallFont) {
		DrawNumber(info.TextX, info.TextY + 3, SmallFont, value);
	} else {
		DrawNumber(info.TextX, info.TextY, GameFont, value);
	}
}

} // namespace

void CStatusLine::Draw() const
{
	if (StatusText.empty()) {
		return;
	}
	PushClipping();
	SetClipping(TextX, TextY, TextX + Width - 1, Video.Height - 1);
	DrawTextClip(TextX, TextY, Font, StatusText);
	PopClipping();
}

void DrawStatusLine()
{
	UI.StatusLine.Draw();
}

void SetCosts(int mana, int food, const int *costs)
{
	CostsMana = mana;
	for (int i = 0; i < MaxCosts; ++i) {
		Costs[i] = costs ? costs[i] : 0;
	}
	Costs[FoodCost] = food;
}

void ClearCosts()
{
	SetCosts(0, 0, nullptr);
}

void DrawCosts()
{
	int x = UI.StatusLine.TextX + 268;
	const int y = UI.StatusLine.TextY;
	if (CostsMana) {
		DrawResourceIcon(UI.Resources[1], 3, x, y);
		DrawNumber(x + 15, y, GameFont, CostsMana);
		x = UI.StatusLine.TextX + 328;
	}
	for (int i = 1; i < MaxCostEntries; ++i) {
		if (!Costs[i]) {
			continue;
		}
		DrawResourceIcon(UI.Resources[i], UI.Resources[i].IconFrame, x, y);
		DrawNumber(x + 15, y, GameFont, Costs[i]);
		x += 60;
		if (x > Video.Width - 60) {
			break;
		}
	}
}

void DrawResources()
{
	for (const CResourceInfo &info : UI.Resources) {
		DrawResourceIcon(info, info.IconFrame, info.IconX, info.IconY);
	}
	if (!ThisPlayer) {
		return;
	}
	for (int i = 0; i < MaxCosts; ++i) {
		if (UI.Resources[i].TextX != -1) {
			DrawStock(UI.Resources[i], ThisPlayer->Resources[i]);
		}
	}
	const CResourceInfo &food = UI.Resources[FoodCost];
	if (food.TextX != -1) {
		char text[32];
		snprintf(text, sizeof(text), "%d/%d", ThisPlayer->Demand, ThisPlayer->Supply);
		if (ThisPlayer->Demand > ThisPlayer->Supply) {
			DrawReverseText(food.TextX, food.TextY, GameFont, text);
		} else {
			DrawText(food.TextX, food.TextY, GameFont, text);
		}
	}
	if (UI.Resources[ScoreCost].TextX != -1) {
		DrawStock(UI.Resources[ScoreCost], ThisPlayer->Score);
	}
}

std::string TimerText(uint32_t cycles)
{
	const uint32_t s = cycles / TimerCyclesPerSecond;
	char text[32];
	if (s >= 3600) {
		snprintf(text, sizeof(text), "%u:%02u:%02u", s / 3600, (s / 60) % 60, s % 60);
	} else {
		snprintf(text, sizeof(text), "%u:%02u", s / 60, s % 60);
	}
	return text;
}

void DrawTimer()
{
	if (TriggerTimer.Set) {
		DrawText(UI.Timer.X, UI.Timer.Y, UI.Timer.Font, TimerText(TriggerTimer.Cycles));
	}
}
