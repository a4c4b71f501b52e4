// The lines of the selected units' orders: from the unit to each order's
// goal in turn, coloured by what the order does.
#include "map/map.h"
#include "map/map_draw.h"
#include "map/viewport.h"
#include "orders/order.h"
#include "unit/animation.h"
#include "unit/unit.h"
#include "unit/unit_draw.h"
#include "unit/unittype.h"
#include "video/video.h"

namespace {

// The screen centre of a unit's box of fields.
void UnitCentre(const CUnit &unit, int *x, int *y)
{
	const CViewport &vp = *CurrentViewport;
	*x = vp.MapToScreenX(unit.X) + unit.IX + unit.Type->TileWidth * TilePixelWidth / 2;
	*y = vp.MapToScreenY(unit.Y) + unit.IY + unit.Type->TileHeight * TilePixelHeight / 2;
}

void TileCentre(int tx, int ty, int *x, int *y)
{
	*x = CurrentViewport->MapToScreenX(tx) + TilePixelWidth / 2;
	*y = CurrentViewport->MapToScreenY(ty) + TilePixelHeight / 2;
}

// How an order is drawn: with a line or as a dot only, and its colours.
struct OrderLook {
	bool Line;
	Uint32 Color;
	Uint32 EndColor;
};

OrderLook LookOf(const CUnit &unit, const COrder &order)
{
	switch (order.Action) {
	case UnitActionStandGround: return {false, ColorGreen, ColorGreen};
	case UnitActionAttack:
	case UnitActionAttackGround:
		return {true, ColorRed, (unit.SubAction & 2) ? ColorBlue : ColorRed};
	case UnitActionSpellCast: return {true, ColorBlue, ColorBlue};
	case UnitActionPatrol:
	case UnitActionBuild:
	case UnitActionFollow:
	case UnitActionMove:
	case UnitActionBoard:
	case UnitActionUnload:
	case UnitActionRepair: return {true, ColorGreen, ColorGreen};
	case UnitActionResource:
	case UnitActionReturnGoods: return {true, ColorYellow, ColorYellow};
	default: return {false, ColorGray, ColorGray};
	}
}

// A dot at the start and, with a line, the line and a larger dot at its end.
void DrawOrderLine(const OrderLook &look, int x1, int y1, int x2, int y2)
{
	FillCircleClip(look.Color, x1, y1, 2);
	if (look.Line) {
		DrawLineClip(look.Color, x1, y1, x2, y2);
		FillCircleClip(look.EndColor, x2, y2, 3);
	}
}

} // namespace

void GetOrderPosition(const CUnit &unit, const COrder &order, int *x, int *y)
{
	if (order.Goal && !order.Goal->Removed) {
		UnitCentre(*order.Goal, x, y);
	} else if (order.X < 0 || order.Y < 0) {
		UnitCentre(unit, x, y);
	} else {
		TileCentre(order.X, order.Y, x, y);
		// A building's site is told by its centre.
		if (order.Action == UnitActionBuild && order.Type) {
			*x += (order.Type->TileWidth - 1) * TilePixelWidth / 2;
			*y += (order.Type->TileHeight - 1) * TilePixelHeight / 2;
		}
	}
}

void ShowSingleOrder(const CUnit &unit, int x, int y, const COrder &order)
{
	int ex, ey;
	GetOrderPosition(unit, order, &ex, &ey);
	OrderLook look = LookOf(unit, order);
	switch (order.Action) {
	case UnitActionAttackGround:
		TileCentre(order.X, order.Y, &ex, &ey);
		break;
	case UnitActionPatrol:
		// The way out in green, the way back from the second end in blue.
		DrawLineClip(ColorGreen, x, y, ex, ey);
		TileCentre(order.Arg1.Int, order.Arg2, &x, &y);
		look = {true, ColorBlue, ColorBlue};
		break;
	case UnitActionBuild:
		if (order.Type) {
			const int bx = ex - order.Type->BoxWidth / 2, by = ey - order.Type->BoxHeight / 2;
			DrawSelection(ColorGray, bx, by, bx + order.Type->BoxWidth, by + order.Type->BoxHeight);
		}
		break;
	default:
		break;
	}
	DrawOrderLine(look, x, y, ex, ey);
}

void ShowOrder(const CUnit &unit)
{
	if (unit.Destroyed || !CurrentViewport || unit.Orders.empty()) {
		return;
	}
	int x, y;
	UnitCentre(unit, &x, &y);
	const int first = unit.OrderCount > 1 && unit.OrderFlush ? 1 : 0;
	const int count = std::min<int>(unit.OrderCount, static_cast<int>(unit.Orders.size()));
	for (int i = first; i < count; ++i) {
		if (i > first) {
			GetOrderPosition(unit, *unit.Orders[i - 1], &x, &y);
		}
		ShowSingleOrder(unit, x, y, *unit.Orders[i]);
	}
	// A building shows where the units it trains will go.
	const CAnimations *anims = unit.Type->Animations;
	if (!anims || !anims->Move) {
		if (count > first) {
			GetOrderPosition(unit, *unit.Orders[count - 1], &x, &y);
		}
		ShowSingleOrder(unit, x, y, unit.NewOrder);
	}
}
