// Mouse handling on the game screen: the cursor's area and shape, edge and
// drag scrolling, selection by click and rectangle, building placement, the
// pie menu, the minimap and the panels' icons, and the menu button.
#pragma once

// Clamps the position to the screen into CursorX, CursorY.
void ClampCursorToScreen(int x, int y);
// What lies under the cursor, the unit under it, the cursor's shape and
// the drags in progress.
void UIHandleMouseMove(int x, int y);
void UIHandleButtonDown(unsigned button);
void UIHandleButtonUp(unsigned button);
// Sets CursorOn, ButtonAreaUnderCursor, ButtonUnderCursor, MouseViewport
// and, at the screen's edges, the edge scrolling.
void UpdateCursorArea(int x, int y);
// In a 7-pixel edge zone: the scroll directions, CursorOn and the arrow
// cursor; false elsewhere.
bool HandleMouseScrollArea(int x, int y);
void RestrictCursorToViewport();
void RestrictCursorToMinimap();
// The pie-menu slot under the cursor, -1 none.
int GetPieUnderCursor();
void HandlePieMenuMouseSelection();
// Set while the release that ends a double click is handled.
extern bool DoubleClickEnded;
