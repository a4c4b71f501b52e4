// Drawing units on the map.
#pragma once

#include <vector>

class CUnit;
class CViewport;

// The units a viewport shows, sorted by draw level; their number.
int CollectUnitsToDraw(const CViewport &vp, std::vector<CUnit *> &table);
// Draws one unit at its place in the current viewport.
void DrawUnit(const CUnit &unit);
// Draws the orders of a selected unit.
void ShowOrder(const CUnit &unit);
