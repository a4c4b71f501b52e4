// The game screen's number displays: the cost line beside the status line
// (what the hovered button costs) and the game timer's text.
#pragma once

#include <cstdint>
#include <string>

#include "kestrovan/limits.h"

// The resource bar's entries after the resources: food and score.
constexpr int FoodCost = MaxCosts;
constexpr int ScoreCost = MaxCosts + 1;

// Entries 0-6 the resources, 7 food. Display-only.
constexpr int MaxCostEntries = MaxCosts + 1;
extern int Costs[MaxCostEntries];
extern int CostsMana;

// The line shows mana, food and the seven costs (none: all 0).
void SetCosts(int mana, int food, const int *costs);
void ClearCosts();

// The timer's text for a count of game cycles: "m:ss", from an hour on
// "h:mm:ss".
std::string TimerText(uint32_t cycles);
