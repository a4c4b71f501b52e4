// The info panel's drawing steps.
#pragma once

class CUnit;

// Frame `frame` of the panel's background image at its place; nothing
// without an image.
void DrawInfoPanelBackground(int frame);
// The unit's content panels, its icon and, when it is the one selected
// unit, its production or its passengers.
void DrawUnitInfo(const CUnit &unit);
// The small hit-point bar under a unit's icon at (x, y).
void UiDrawLifeBar(const CUnit &unit, int x, int y);
// The variables the contents read for a unit while it is drawn: a copy
// with the computed ones refreshed; null drops it.
void ShowVariablesOf(const CUnit *unit);
