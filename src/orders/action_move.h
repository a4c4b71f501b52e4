// The move step shared by every handler that walks.
#pragma once

class CUnit;

// One cycle of walking along the unit's path: PathFinderSamePosition (goal
// reached), PathFinderUnreachable, 0 (blocked, the unit waits) or a positive
// number when a step was taken or goes on.
int DoActionMove(CUnit &unit);
// The unit's next walk starts with no path: one is searched for at its
// first step.
void ResetPath(CUnit &unit);
// The patrol order's target and its other end point change places.
void SwapPatrolPoints(CUnit &unit);
