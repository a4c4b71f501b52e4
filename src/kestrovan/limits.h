// Fixed limits shared by every module.
#pragma once

constexpr int PlayerMax = 16;     // players 0-15; the last is neutral
constexpr int PlayerNumNeutral = PlayerMax - 1;
constexpr int MaxCosts = 7;       // resource slots, 0 is time
constexpr int UnitMax = 512;      // live units at once
constexpr int UnitTypeMax = 257;  // unit-type slots
constexpr int UpgradeMax = 256;   // upgrade slots
