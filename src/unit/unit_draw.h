// Drawing units in the viewport being drawn: the collection sorted by draw
// level, the unit with its shadow, selection mark, body, range circles,
// decorations and group number, and the lines of its orders.
#pragma once

#include <vector>

#include <SDL.h>

class COrder;
class CUnit;
class CUnitType;
class CViewport;

// A selection mark around the screen box x1, y1 .. x2, y2.
typedef void DrawSelectionFunc(Uint32 color, int x1, int y1, int x2, int y2);
DrawSelectionFunc DrawSelectionNone;
DrawSelectionFunc DrawSelectionRectangle;
DrawSelectionFunc DrawSelectionRectangleWithTrans;
DrawSelectionFunc DrawSelectionCorners;
DrawSelectionFunc DrawSelectionCircle;
DrawSelectionFunc DrawSelectionCircleWithTrans;
// The style in use (SetSelectionStyle); display only.
extern DrawSelectionFunc *DrawSelection;

// The units a viewport shows, sorted by draw level, then from the top of
// the screen down, then from the left, then by slot; their number.
int CollectUnitsToDraw(const CViewport &vp, std::vector<CUnit *> &table);
// Draws one unit, live or as the local player last saw it.
void DrawUnit(const CUnit &unit);
// The unit's shadow (the type's when a type is given) at screen pixel (x, y).
void DrawShadow(const CUnit *unit, const CUnitType *type, int frame, int x, int y);
// The selection mark of a selected, team-selected or blinking unit.
void DrawUnitSelection(const CUnit &unit);

// The lines of a unit's orders, from the unit through each queued order.
void ShowOrder(const CUnit &unit);
// One order drawn from screen pixel (x, y).
void ShowSingleOrder(const CUnit &unit, int x, int y, const COrder &order);
// Where an order leads on the screen: its goal's centre, its tile's centre,
// or the unit's own centre.
void GetOrderPosition(const CUnit &unit, const COrder &order, int *x, int *y);
