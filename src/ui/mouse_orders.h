// The orders a click on the map or the minimap gives the selected units:
// the right click's rules by target, and the pending command button's.
#pragma once

// A right click at map pixel (x, y): per selected unit, follow, board,
// harvest, return goods, repair, attack, cast or move.
void RightClickOnMap(int x, int y);
// The command button waiting for a target, carried out at map pixel (x, y).
void SendCommandAtCursor(int x, int y);
