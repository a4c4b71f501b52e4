// A view that follows a unit keeps it centred, and lets go when it dies.
#include "kestrovan/mainloop.h"
#include "map/viewport.h"
#include "orders/order.h"
#include "support/test_screen.h"
#include "ui/interface.h"
#include "unit/unit_world.h"

TEST_F(UnitWorld, ViewFollowsItsUnitUntilItDies)
{
	OpenTestScreen();
	MakeWorld(40, 40);
	CUnitType &type = MakeType({});
	CUnit *unit = MakeUnitAndPlace(25, 30, type, &Players[0]);
	ASSERT_NE(nullptr, unit);
	UI.NumViewports = 1;
	CViewport &vp = UI.Viewports[0];
	vp.X = 0;
	vp.Y = 0;
	vp.EndX = 159;
	vp.EndY = 119;
	// The view starts at the map's corner with the unit outside it, so the first draw has to move
	// it.
	vp.SetPosition(0, 0, 0, 0);
	vp.Unit = unit;
	UI.SelectedViewport = &vp;

	DrawMapViewports();
	EXPECT_EQ(unit, vp.Unit);
	EXPECT_EQ(159 / 2, vp.MapToScreenX(25) + TilePixelWidth / 2);
	EXPECT_EQ(119 / 2, vp.MapToScreenY(30) + TilePixelHeight / 2);

	// The unit stays on its field and only its action changes, so the action alone makes the view
	// let go. The saved MapX shows that letting go does not scroll.
	unit->Orders[0]->Action = UnitActionDie;
	const int mapX = vp.MapX;
	DrawMapViewports();
	EXPECT_EQ(nullptr, vp.Unit);
	EXPECT_EQ(mapX, vp.MapX);
	UI.NumViewports = 0;
	UI.SelectedViewport = nullptr;
}
